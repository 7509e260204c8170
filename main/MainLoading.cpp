// Loading drawings and page indexes, the empty new document and the
// recent-files list.
#include <QUrl>

#include "barcode/BarcodeData.h"
#include "barcode/BarcodeManager.h"
#include "barcode/BarcodePaths.h"
#include "canvas/KestoCanvas.h"
#include "document/KestoDocument.h"
#include "dialogs/Dlg_Message.h"
#include "document/MultiPagesDocument.h"
#include "main/AFrame.h"
#include "main/Main.h"
#include "main/MainDocumentListener.h"
#include "params/DecimalText.h"
#include "params/Preferences.h"
#include "svg/SvgNames.h"
#include "util/L.h"
#include "util/StandardStreams.h"

namespace tavu {

namespace {

// Opens a drawing directly or through an HTML page index, which is told by its ending in upper or
// lower case. The path form of loadFile clears what belonged to the last drawing, finds the page
// to show and hands it to loadSVGFile, where the page commands join the same route. A barcode
// record takes that route too, but brings its own view and print ports. The recent-files list
// lives in the preferences, newest first.
bool isPageIndex(const QString& path) {
  const QString lower = path.toLower();
  return lower.endsWith(Main::EXT_HTML) || lower.endsWith(Main::EXT_HTM);
}

// Points of a length in inches: "612.0" for 8.5.
QString pointsText(double inches) { return decimal_text::floatText(float(inches) * 72.0f, false); }

}  // namespace

void Main::loadFile(const QString& path) {
  // All of this is dropped before the try block, so a load that fails leaves no ports or
  // pushed-out entries of the drawing before it.
  setSelectionMode();
  multiPagesDocument.reset();
  lastViewPort.reset();
  lastPrintPort.reset();
  recentPushedOut.clear();
  out().println("loadFile(" + path + ")");
  try {
    const QString resolved = resolveInUserFolder(path);
    QString drawing = resolved;
    if (isPageIndex(resolved)) {
      // The index stays in the member because initPagesMenu and the page commands read their
      // position from it.
      multiPagesDocument = std::make_unique<MultiPagesDocument>(resolved);
      const std::optional<QString> page = multiPagesDocument->getCurrentPagePath();
      if (!page) {
        multiPagesDocument.reset();
        Dlg_Message::show(frame, L::get(L::MESSAGE, QStringLiteral("can't load file:")) + u' ' + path);
        return;
      }
      drawing = *page;
      out().println("page 0:" + drawing);
    }
    loadSVGFile(drawing);
    // The entry names the index and not its page, so that choosing it again brings back all the
    // pages.
    recentPushedOut = addRecentFile(getRecentFileEntry(resolved));
  } catch (const std::exception& failure) {
    printException(failure);
  }
}

void Main::loadSVGFile(const QString& path) {
  const QString filePath = canonicalPath(path);
  svgDocument->setModified(false);
  svgDocument->setFilePath(filePath);
  const QUrl url = QUrl::fromLocalFile(filePath);
  // The listener must know the path and address before the canvas starts, or a load reported at
  // once would find it unprepared.
  documentListener->expectLoad(filePath, url);
  svgCanvas->loadSVGDocument(url);
  // Both loadFile and showPage end here, so the page items follow each change of page.
  initPagesMenu();
}

void Main::loadFile(const BarcodeData& record) {
  out().println("loadFile() " + record.toSaveString(barcodeManager->getFolderPath()));
  out().println("  fileName:  " + record.getFilePath());
  const QRectF viewPort = record.getViewPort(), printPort = record.getPrintPort();
  if (record.getFilePath() == svgDocument->getFilePath()) {
    out().println(QStringLiteral("current file, new transform"));
    svgCanvas->setPrintTransform(viewPort, printPort);
    svgCanvas->initTransform();
  } else {
    out().println(QStringLiteral(" new file"));
    svgCanvas->setPrintTransformWhenReady(viewPort, printPort);
    loadFile(record.getFilePath());
  }
  // Set after loadFile, which resets both ports.
  lastPrintPort = printPort;
  lastViewPort = viewPort;
  // print() and calibrateFromImage() read these settings, so they go on with the sheet of this
  // record.
  Preferences::PrintPortX.setValue(printPort.x());
  Preferences::PrintPortY.setValue(printPort.y());
  Preferences::PrintPortWidth.setValue(printPort.width());
  Preferences::PrintPortHeight.setValue(printPort.height());
}

void Main::makeNewFile(double width, double height) {
  auto document = std::make_shared<DomDocument>();
  DomElement root = document->createElementNS(svg::SVG_NAMESPACE, QStringLiteral("svg"));
  root.setAttribute(QStringLiteral("width"), pointsText(width));
  root.setAttribute(QStringLiteral("height"), pointsText(height));
  root.setAttribute(QStringLiteral("viewBox"), "0 0 " + pointsText(width) + u' ' + pointsText(height));
  document->appendChild(root);
  documentListener->expectDocument(NEW_FILE, document);
  svgCanvas->setSVGDocument(document);
  svgDocument->setFilePath(NEW_FILE);
  svgDocument->setDocument(document);
}

// Drawings are never modified, so nothing is ever lost.
bool Main::canDiscardChanges() const {
  out().println(QStringLiteral("canDiscardChanges()") + (svgDocument->getModified() ? "true" : "false"));
  return true;
}

// Both paths are made canonical, so that one file gives one entry and addRecentFile can find its
// duplicate.
QString Main::getRecentFileEntry(const QString& path) const {
  return pathRelativeTo(canonicalPath(userHome), canonicalPath(path));
}

// Returns the entries that no longer fit, in list order. With a limit of 3, adding d to a, b, c
// stores d, a, b and returns c; adding b instead stores b, a, c and returns nothing. A limit of 0
// empties the list.
QStringList Main::addRecentFile(const QString& entry) {
  QStringList entries = Preferences::RecentFiles.getValues();
  entries.removeAll(entry);
  const int limit = Preferences::RecentFilesLength.getIntValue();
  QStringList pushedOut;
  while (!entries.isEmpty() && entries.size() >= limit) pushedOut.prepend(entries.takeLast());
  if (limit > 0) entries.prepend(entry);
  Preferences::RecentFiles.setValue(entries);
  return pushedOut;
}

void Main::removeRecentFile(const QString& entry) { Preferences::RecentFiles.remove(entry); }

}  // namespace tavu
