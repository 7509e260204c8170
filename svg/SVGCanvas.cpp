#include "svg/SVGCanvas.h"

#include "svg/BridgeContext.h"
#include "svg/CanvasGraphicsNode.h"
#include "svg/CanvasUserAgent.h"
#include "svg/DocumentLoader.h"
#include "svg/GraphicsTreeBuilder.h"
#include "svg/HitTest.h"
#include "svg/Overlay.h"
#include "svg/RootGraphicsNode.h"
#include "svg/SvgNames.h"
#include "svg/TextNode.h"

#include <QMetaObject>
#include <QMouseEvent>
#include <QPainter>
#include <QPolygonF>
#include <algorithm>

namespace tavu::svg {

// Starts the build once a document is loaded and installs the tree once
// it is built.
class SVGCanvas::CanvasListener : public SVGCanvasListener {
public:
  explicit CanvasListener(SVGCanvas* canvas) : canvas_(canvas) {}
  // The build starts once every listener has heard of the load.
  void documentLoadingCompleted(const SVGDocumentLoaderEvent& event) override {
    QMetaObject::invokeMethod(
        canvas_,
        [canvas = canvas_, event, generation = quint64(canvas_->generation_)] {
          if (generation == canvas->generation_) canvas->startBuild(event.document, event.url);
        },
        Qt::QueuedConnection);
  }
  void gvtBuildCompleted(const GVTTreeBuilderEvent& event) override {
    if (canvas_->pendingTree_) canvas_->setGraphicsNode(std::move(canvas_->pendingTree_), event.context);
  }

private:
  SVGCanvas* canvas_;
};

namespace {

// The node's user space to the space of the tree's top.
QTransform toTreeTop(const GraphicsNode* node) {
  QTransform transform;
  for (; node; node = node->parent()) transform *= node->transformOrIdentity();
  return transform;
}

}  // namespace

SVGCanvas::SVGCanvas(std::shared_ptr<UserAgent> userAgent, QWidget* parent)
    : QWidget(parent), givenAgent_(std::move(userAgent)) {
  setAttribute(Qt::WA_OpaquePaintEvent);
}

SVGCanvas::~SVGCanvas() {
  ++generation_;
  // The workers post to the canvas and ask its user agent: they end first.
  for (Worker& worker : workers_) worker.thread.join();
}

void SVGCanvas::ensureHelpers() {
  if (!userAgent_) userAgent_ = createUserAgent();
  if (!ownListener_) ownListener_ = createListener();
}

std::unique_ptr<SVGCanvasListener> SVGCanvas::createListener() { return std::make_unique<CanvasListener>(this); }

std::unique_ptr<CanvasUserAgent> SVGCanvas::createUserAgent() {
  return std::make_unique<CanvasUserAgent>(this, givenAgent_);
}

UserAgent& SVGCanvas::getUserAgent() {
  ensureHelpers();
  return *userAgent_;
}

CanvasGraphicsNode* SVGCanvas::getCanvasGraphicsNode() const { return tree_ ? tree_->canvasNode() : nullptr; }

void SVGCanvas::addListener(SVGCanvasListener* listener) {
  if (listener && !listeners_.contains(listener)) listeners_.append(listener);
}

void SVGCanvas::removeListener(SVGCanvasListener* listener) { listeners_.removeAll(listener); }

template <typename Call>
void SVGCanvas::tellListeners(Call call) {
  ensureHelpers();
  call(*ownListener_);
  for (SVGCanvasListener* listener : QList<SVGCanvasListener*>(listeners_)) call(*listener);
}

void SVGCanvas::startWorker(std::function<void()> job) {
  // Workers of superseded loads run on, unwaited for; their results are
  // ignored. Those that have ended are joined here, at no wait.
  std::erase_if(workers_, [](Worker& worker) {
    if (!*worker.finished) return false;
    worker.thread.join();
    return true;
  });
  auto finished = std::make_shared<std::atomic<bool>>(false);
  workers_.push_back({std::thread([job = std::move(job), finished] {
                        job();
                        *finished = true;
                      }),
                      finished});
}

void SVGCanvas::loadSVGDocument(const QUrl& url) {
  ensureHelpers();
  const QUrl resolved = url_.isEmpty() ? url : url_.resolved(url);
  const quint64 generation = ++generation_;
  SVGDocumentLoaderEvent started{resolved, nullptr, {}};
  tellListeners([&](SVGCanvasListener& l) { l.documentLoadingStarted(started); });
  startWorker([this, resolved, generation] {
    const LoadedDocument loaded = DocumentLoader::load(resolved);
    QMetaObject::invokeMethod(
        this,
        [this, loaded, generation] {
          if (generation != generation_) return;
          const SVGDocumentLoaderEvent event{loaded.url, loaded.document, loaded.error};
          if (!loaded.ok()) {
            userAgent_->displayError(loaded.error);
            tellListeners([&](SVGCanvasListener& l) { l.documentLoadingFailed(event); });
            return;
          }
          document_ = loaded.document;
          url_ = loaded.url;
          tellListeners([&](SVGCanvasListener& l) { l.documentLoadingCompleted(event); });
        },
        Qt::QueuedConnection);
  });
}

void SVGCanvas::startBuild(const std::shared_ptr<DomDocument>& document, const QUrl& url) {
  if (!document) return;
  auto context = std::make_shared<BridgeContext>(document, url, userAgent_);
  const GVTTreeBuilderEvent started{context, nullptr, {}};
  tellListeners([&](SVGCanvasListener& l) { l.gvtBuildStarted(started); });
  const quint64 generation = generation_;
  startWorker([this, context, generation] {
    auto tree = std::make_shared<std::unique_ptr<RootGraphicsNode>>();
    QString error;
    try {
      GraphicsTreeBuilder builder(*context);
      *tree = builder.build();
    } catch (const std::exception& failure) {
      error = QString::fromUtf8(failure.what());
    }
    QMetaObject::invokeMethod(
        this, [this, context, tree, error, generation] { finishBuild(generation, context, tree, error); },
        Qt::QueuedConnection);
  });
}

void SVGCanvas::finishBuild(quint64 generation, std::shared_ptr<BridgeContext> context,
                            std::shared_ptr<std::unique_ptr<RootGraphicsNode>> tree, const QString& error) {
  if (generation != generation_) return;
  if (!*tree) {
    const GVTTreeBuilderEvent failed{context, nullptr, error};
    userAgent_->displayError(error);
    tellListeners([&](SVGCanvasListener& l) { l.gvtBuildFailed(failed); });
    return;
  }
  // The tree changes hands here, on the GUI thread, while nothing paints it.
  pendingTree_ = std::move(*tree);
  const GVTTreeBuilderEvent completed{context, pendingTree_.get(), {}};
  tellListeners([&](SVGCanvasListener& l) { l.gvtBuildCompleted(completed); });
  pendingTree_.reset();
}

void SVGCanvas::setSVGDocument(std::shared_ptr<DomDocument> document) {
  ensureHelpers();
  ++generation_;
  document_ = std::move(document);
  url_ = QUrl();
  startBuild(document_, url_);
}

void SVGCanvas::rebuildGraphicsNode() {
  if (!document_) return;
  ensureHelpers();
  auto context = std::make_shared<BridgeContext>(document_, url_, userAgent_);
  const GVTTreeBuilderEvent started{context, nullptr, {}};
  tellListeners([&](SVGCanvasListener& l) { l.gvtBuildStarted(started); });
  GraphicsTreeBuilder builder(*context);
  finishBuild(generation_, context, std::make_shared<std::unique_ptr<RootGraphicsNode>>(builder.build()), {});
}

void SVGCanvas::setGraphicsNode(std::unique_ptr<RootGraphicsNode> tree, std::shared_ptr<BridgeContext> context) {
  tree_ = std::move(tree);
  context_ = std::move(context);
  textSelection_.reset();
  updateRenderingTransform();
  renderAgain();
}

void SVGCanvas::setRenderingTransform(const QTransform& transform, bool render) {
  if (transform == renderingTransform_) return;
  renderingTransform_ = transform;
  if (render) renderAgain();
}

bool SVGCanvas::updateRenderingTransform() { return false; }

void SVGCanvas::renderAgain() {
  dirty_ = true;
  update();
}

void SVGCanvas::render() {
  dirty_ = false;
  const qreal ratio = devicePixelRatioF();
  backBuffer_ = QImage(size() * ratio, QImage::Format_ARGB32_Premultiplied);
  backBuffer_.setDevicePixelRatio(ratio);
  backBuffer_.fill(Qt::white);
  if (!tree_) return;
  tellListeners([](SVGCanvasListener& l) { l.gvtRenderingStarted({}); });
  try {
    QPainter painter(&backBuffer_);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    painter.setTransform(renderingTransform_, true);
    tree_->paint(painter);
  } catch (const std::exception& failure) {
    const GVTTreeRendererEvent failed{QString::fromUtf8(failure.what())};
    tellListeners([&](SVGCanvasListener& l) { l.gvtRenderingFailed(failed); });
    return;
  }
  tellListeners([](SVGCanvasListener& l) { l.gvtRenderingCompleted({}); });
}

void SVGCanvas::select(const TextMark& start, const TextMark& end) {
  textSelection_.reset();
  const bool ofTree = tree_ && start.treeGeneration == tree_->generation() &&
                      end.treeGeneration == tree_->generation();
  if (start.node && start.node == end.node && ofTree) {
    const int from = start.position(), to = end.position();
    textSelection_ = TextSelection{start.node, std::min(from, to), std::max(from, to)};
  }
  update();
}

void SVGCanvas::clearTextSelection() {
  textSelection_.reset();
  update();
}

void SVGCanvas::paintTextSelection(QPainter& painter) const {
  if (!textSelection_) return;
  const TextNode& node = *textSelection_->node;
  const QTransform toCanvas = toTreeTop(&node) * renderingTransform_;
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(Qt::NoPen);
  painter.setBrush(QColor(0, 120, 215, 110));
  for (const QRectF& cell : node.characterCells(textSelection_->begin, textSelection_->end))
    painter.drawPolygon(toCanvas.map(QPolygonF(cell)));
}

void SVGCanvas::paintEvent(QPaintEvent*) {
  if (dirty_ || backBuffer_.deviceIndependentSize().toSize() != size()) render();
  QPainter painter(this);
  painter.drawImage(0, 0, backBuffer_);
  painter.save();
  paintTextSelection(painter);
  painter.restore();
  for (Overlay* overlay : overlays_) {
    painter.save();
    overlay->paint(painter);
    painter.restore();
  }
}

void SVGCanvas::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // A back buffer of another size renders again at the next paint anyway;
  // a resize to the same size renders nothing.
  if (tree_ && updateRenderingTransform()) renderAgain();
}

void SVGCanvas::mouseReleaseEvent(QMouseEvent* event) {
  QWidget::mouseReleaseEvent(event);
  CanvasGraphicsNode* root = getCanvasGraphicsNode();
  if (!root || event->button() != Qt::LeftButton) return;
  // A click on a link's content activates the link.
  bool invertible = false;
  QTransform toRoot = renderingTransform_.inverted(&invertible);
  if (!invertible) return;
  if (const auto inverse = root->inverseTransform()) toRoot = toRoot * *inverse;
  const auto hits = hitsUnderPointer(*root, toRoot.map(event->position()), 0);
  if (hits.empty()) return;
  DomElement element;
  for (const GraphicsNode* n = hits.front().node; n && element.isNull(); n = n->parent())
    element = context_->element(n);
  for (DomNode n = element; n.isElement(); n = n.parentNode()) {
    const DomElement e = n.toElement();
    if (isSvgElement(e, u"a") && !hrefOf(e).isEmpty()) {
      userAgent_->openLink(hrefOf(e), e.attribute(QStringLiteral("target")) == u"_blank");
      return;
    }
  }
}

QSize SVGCanvas::sizeHint() const { return QSize(400, 300); }

}  // namespace tavu::svg
