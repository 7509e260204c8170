#pragma once

#include "svg/Dom.h"
#include <QString>
#include <QUrl>
#include <memory>
#include <optional>

#include "main/Main.h"
#include "svg/SVGCanvasListener.h"

namespace tavu {

// Speaks how a load ended and keeps the title. Each report belongs to the
// load it comes from: once another load has begun, what an earlier one
// reports is dropped, so it can neither name the newer file nor take it
// off the recent files.
class Main::MainDocumentListener : public svg::SVGCanvasListener {
 public:
  explicit MainDocumentListener(Main& owner) : owner(owner) {}

  // The file at url is loaded next; filePath is the document's path for it.
  void expectLoad(const QString& filePath, const QUrl& url);
  // A document made in memory is shown next.
  void expectDocument(const QString& filePath, std::shared_ptr<DomDocument> document);

  void documentLoadingCompleted(const svg::SVGDocumentLoaderEvent& event) override;
  void documentLoadingFailed(const svg::SVGDocumentLoaderEvent& event) override;
  void gvtRenderingCompleted(const svg::GVTTreeRendererEvent& event) override;
  void gvtRenderingFailed(const svg::GVTTreeRendererEvent& event) override;

 private:
  // The load awaited: its file and, once loaded, its document.
  struct Load {
    QString filePath;
    QUrl url;
    std::shared_ptr<DomDocument> document;
  };

  bool isOfCurrentLoad(const QUrl& url) const;
  // Whether the canvas shows the document of the current load.
  bool showsCurrentLoad() const;
  static void dropped(const QString& report);

  Main& owner;
  std::optional<Load> load;
};

}  // namespace tavu
