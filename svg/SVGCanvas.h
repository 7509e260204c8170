#pragma once

#include "svg/CanvasEvents.h"
#include "svg/SVGCanvasListener.h"
#include "svg/TextSelection.h"

#include <QImage>
#include <QList>
#include <QTransform>
#include <QUrl>
#include <QWidget>
#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

namespace tavu::svg {

class BridgeContext;
class CanvasGraphicsNode;
class CanvasUserAgent;
class Overlay;
class RootGraphicsNode;
class UserAgent;

// The interactive canvas: loads a document from a URL and builds its
// graphics tree on a worker thread, renders the tree through the rendering
// transform into a back buffer, paints the overlays after the drawing and
// tells its listeners of each step on the GUI thread. The tree is only
// ever replaced on the GUI thread, never while it is painted.
class SVGCanvas : public QWidget {
public:
  explicit SVGCanvas(std::shared_ptr<UserAgent> userAgent, QWidget* parent = nullptr);
  ~SVGCanvas() override;

  // Loads a document; a relative URL is resolved against the current one.
  virtual void loadSVGDocument(const QUrl& url);
  // Shows a document made in memory: it is built as a loaded one is,
  // without loading events, and has no URL.
  void setSVGDocument(std::shared_ptr<DomDocument> document);
  // Builds the tree of the current document again, after a change to its
  // DOM, and swaps it in.
  void rebuildGraphicsNode();

  const std::shared_ptr<DomDocument>& getSVGDocument() const { return document_; }
  const QUrl& getURI() const { return url_; }
  RootGraphicsNode* getGraphicsNode() const { return tree_.get(); }
  // A shared owner of the installed tree: a thread that paints it (a print)
  // keeps it alive while a load or a rebuild installs another one.
  std::shared_ptr<const RootGraphicsNode> shareGraphicsNode() const { return tree_; }
  // The node of the document's root element, under the tree's root.
  CanvasGraphicsNode* getCanvasGraphicsNode() const;
  // The links between elements and nodes of the installed tree.
  BridgeContext* getBridgeContext() const { return context_.get(); }
  // The user agent the document's questions go to.
  UserAgent& getUserAgent();

  // Canvas pixels = rendering transform applied to the root node's space.
  const QTransform& getRenderingTransform() const { return renderingTransform_; }
  // Renders again (when render) only if the transform changes.
  virtual void setRenderingTransform(const QTransform& transform, bool render = true);
  // Brings the rendering transform up to date (on resize); true when the
  // tree is to be rendered again. The canvas itself keeps it as it is.
  virtual bool updateRenderingTransform();

  // Painted after the drawing, in order; the canvas does not own them.
  QList<Overlay*>& getOverlays() { return overlays_; }
  void addListener(SVGCanvasListener* listener);
  void removeListener(SVGCanvasListener* listener);

  // Renders the tree again into the back buffer and repaints.
  void renderAgain();

  // Selects and highlights the characters between two marks of one text
  // node. Marks of different nodes, or of a node that is not in the
  // installed tree (any more), select nothing. A new tree ends the
  // selection.
  void select(const TextMark& start, const TextMark& end);
  void clearTextSelection();
  const std::optional<TextSelection>& getTextSelection() const { return textSelection_; }

  QSize sizeHint() const override;

protected:
  // The canvas's own listener and user agent, made on first use; a
  // subclass may return its own kinds of them.
  virtual std::unique_ptr<SVGCanvasListener> createListener();
  virtual std::unique_ptr<CanvasUserAgent> createUserAgent();
  // Installs a newly built tree and the context that links it.
  virtual void setGraphicsNode(std::unique_ptr<RootGraphicsNode> tree, std::shared_ptr<BridgeContext> context);

  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

  // The canvas's part of loading and building, done by its own listener.
  class CanvasListener;

private:
  void startBuild(const std::shared_ptr<DomDocument>& document, const QUrl& url);
  void finishBuild(quint64 generation, std::shared_ptr<BridgeContext> context,
                   std::shared_ptr<std::unique_ptr<RootGraphicsNode>> tree, const QString& error);
  template <typename Call>
  void tellListeners(Call call);
  void ensureHelpers();
  void startWorker(std::function<void()> job);
  void render();
  void paintTextSelection(QPainter& painter) const;

  std::shared_ptr<UserAgent> givenAgent_;
  std::shared_ptr<CanvasUserAgent> userAgent_;
  std::unique_ptr<SVGCanvasListener> ownListener_;
  QList<SVGCanvasListener*> listeners_;
  QList<Overlay*> overlays_;
  std::shared_ptr<DomDocument> document_;
  QUrl url_;
  std::shared_ptr<RootGraphicsNode> tree_;
  std::shared_ptr<BridgeContext> context_;
  std::unique_ptr<RootGraphicsNode> pendingTree_;  // built, not yet installed
  QTransform renderingTransform_;
  QImage backBuffer_;
  bool dirty_ = true;
  std::optional<TextSelection> textSelection_;
  struct Worker {
    std::thread thread;
    std::shared_ptr<std::atomic<bool>> finished;
  };
  std::vector<Worker> workers_;
  std::atomic<quint64> generation_{0};
};

}  // namespace tavu::svg
