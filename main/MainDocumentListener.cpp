/*
 * Matches the canvas's loader and renderer reports to the one awaited load. An expect call has to
 * precede the reports it is meant to match, and it replaces any wait still open. A file's load
 * starts with a null document, receives it from documentLoadingCompleted and ends at the first
 * rendering of that same document. A document made in memory skips the loading step and waits for
 * its rendering alone.
 */
#include "main/MainDocumentListener.h"

#include "canvas/KestoCanvas.h"
#include "document/KestoDocument.h"
#include "main/AFrame.h"
#include "util/L.h"
#include "util/StandardStreams.h"

namespace tavu {

namespace {

QUrl normalized(const QUrl& url) { return url.adjusted(QUrl::NormalizePathSegments); }

}  // namespace

void Main::MainDocumentListener::expectLoad(const QString& filePath, const QUrl& url) {
  load = Load{filePath, url, nullptr};
}

void Main::MainDocumentListener::expectDocument(const QString& filePath, std::shared_ptr<DomDocument> document) {
  load = Load{filePath, QUrl(), std::move(document)};
}

bool Main::MainDocumentListener::isOfCurrentLoad(const QUrl& url) const {
  return load && !load->document && normalized(url) == normalized(load->url);
}

bool Main::MainDocumentListener::showsCurrentLoad() const {
  // The null test matters: without it, a canvas that has no document would match a load still
  // waiting for its file.
  return load && load->document && owner.svgCanvas->getSVGDocument() == load->document;
}

void Main::MainDocumentListener::dropped(const QString& report) {
  out().println("MainDocumentListener: a superseded load's report dropped: " + report);
}

void Main::MainDocumentListener::documentLoadingCompleted(const svg::SVGDocumentLoaderEvent& event) {
  if (isOfCurrentLoad(event.url)) load->document = event.document;
}

void Main::MainDocumentListener::documentLoadingFailed(const svg::SVGDocumentLoaderEvent& event) {
  if (!isOfCurrentLoad(event.url)) return dropped(event.url.toString() + " loading failed");
  owner.sayAndDisplay(load->filePath + u' ' + L::get(L::MESSAGE, QStringLiteral("loading failed.")));
  owner.frame->setWindowTitle(APP_TITLE + " [" + L::get(L::MESSAGE, QStringLiteral("no file")) + u']');
  owner.takeBackRecentFile(owner.getRecentFileEntry(load->filePath));
}

// The first rendering of the awaited load tells how it ended, once: later
// renderings (a resize, a zoom, a rebuild) belong to no load.
void Main::MainDocumentListener::gvtRenderingCompleted(const svg::GVTTreeRendererEvent&) {
  if (!load) return;
  if (!showsCurrentLoad()) return dropped(QStringLiteral("rendering completed"));
  load.reset();
  // svgDocument takes the new document before the title is read, since both the spoken message and
  // updateTitle ask svgDocument for it.
  owner.svgDocument->setDocument(owner.svgCanvas->getSVGDocument());
  const std::optional<QString> title = owner.svgDocument->getDocumentTitle();
  owner.sayAndDisplay(title ? L::get(L::MESSAGE, QStringLiteral("Document loaded. Title:")) + u' ' + *title
                            : L::get(L::MESSAGE, QStringLiteral("Document loaded. No title.")));
  owner.updateTitle();
}

void Main::MainDocumentListener::gvtRenderingFailed(const svg::GVTTreeRendererEvent& event) {
  // A failed rendering ends the wait too, but svgDocument, the window title and the recent files
  // stay as they are.
  if (!load) return;
  if (!showsCurrentLoad()) return dropped(QStringLiteral("rendering failed"));
  load.reset();
  owner.sayAndDisplay(L::get(L::MESSAGE, QStringLiteral("Document rendering failed.")));
  out().println("rendering failed: " + event.message);
}

}  // namespace tavu
