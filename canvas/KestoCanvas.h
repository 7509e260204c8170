#pragma once

#include "canvas/ATextChunk.h"
#include "svg/SVGCanvas.h"

#include "svg/Dom.h"
#include <QList>
#include <QRect>
#include <QRectF>
#include <QTransform>
#include <functional>
#include <memory>
#include <optional>

namespace tavu {

class KestoUserAgent;

namespace svg {
class GraphicsNode;
class TextNode;
class TextPainter;
class TextRun;
}  // namespace svg

// The area of the window that shows the drawing. It keeps three ports of
// its own and maps the view port (document units, the root element's user
// space) onto the screen port (canvas pixels), the area that corresponds
// to the embossed sheet on the touch pad; the print port (inches) is where
// the view port lies on the paper. It finds the nodes under a point, turns
// elements into spoken descriptions and keeps the selection with its
// outlines. The selection and the text chunk name nodes of the installed
// tree: every new tree, of a load or of a rebuild, empties them. GUI thread
// only.
class KestoCanvas : public svg::SVGCanvas {
 public:
  static constexpr int SCREENPORT_FIXED = 2;
  static constexpr int SCREENPORT_WINDOW = 3;
  // The share of the canvas that a fitted screen port may fill.
  static constexpr double IMAGE_SIZE = 0.99;

  // Makes the painter that lays out and paints every text of the drawing.
  using TextPainterFactory = std::function<std::shared_ptr<const svg::TextPainter>(KestoCanvas&)>;
  // The toolkit's own text painter.
  static std::shared_ptr<const svg::TextPainter> defaultTextPainter(KestoCanvas&);

  class ACanvasUserAgent;
  class KestoListener;
  class OverlayPainter;

  explicit KestoCanvas(std::shared_ptr<KestoUserAgent> userAgent,
                       TextPainterFactory makeTextPainter = defaultTextPainter, QWidget* parent = nullptr);
  ~KestoCanvas() override;

  // Empties the selection (no repaint) and loads.
  void loadSVGDocument(const QUrl& url) override;
  bool updateRenderingTransform() override;

  // Ports and transforms.
  void setViewPort(double x, double y, double w, double h);
  // The document area that the screen port shows now.
  QRectF getViewPort() const;
  // The view port becomes rect, widened to the current view port's aspect.
  void fitToWindow(const QRectF& rect);
  QRectF getScreenPort() const;
  void setScreenPortMode(int mode);
  int getScreenPortMode() const { return screenPortMode; }
  // Maps the view port onto the screen port.
  void initTransform();
  void setPrintTransform(const QRectF& viewPort, const QRectF& printPort);
  // Ports for the next document only, applied when its tree is installed.
  void setPrintTransformWhenReady(const QRectF& viewPort, const QRectF& printPort);
  // Inches on the sheet to absolute screen pixels.
  void setCalibrationTransform(const QRectF& printRect, const QRectF& screenRect);
  // Document units to canvas pixels.
  QTransform getViewBoxTransform_VB() const;
  // Inches of the print port to canvas pixels.
  QTransform getScreenTransform() const;
  // A document rectangle in canvas pixels.
  QRectF getScreenRect(const QRectF& rect) const;
  // The document's viewBox, or the bounds of the drawing when it has none.
  const std::optional<QRectF>& getViewBox() const { return viewBox; }
  // The program's text painter, made on first request.
  std::shared_ptr<const svg::TextPainter> getTextPainter();

  // Hit testing: the nodes under a point in canvas pixels, within size
  // pixels for shapes, the topmost first.
  QList<svg::GraphicsNode*> getNodesAt(const QPointF& point, double size);
  // The text run found by the last getNodesAt, or none.
  const ATextChunk* getSelectedTextChunk() const { return selectedTextChunk.get(); }

  // Descriptions.
  // The text spoken for a touch; none for a null element.
  std::optional<QString> getElementDescription(const DomElement& element) const;
  // The title and desc of the element or of its nearest ancestor that has
  // one.
  QString getFullDescription(const DomElement& element) const;
  // The report of the whole selection.
  QString getDescription() const;
  // Appends every descendant element with an SVG title child, in pre-order.
  static void getElementsWithTitle(const DomElement& element, QList<DomElement>& list);

  // Elements and nodes.
  // The element of the node or of its nearest ancestor that has one.
  DomElement getElement(const svg::GraphicsNode* node) const;
  svg::GraphicsNode* getGraphicsNode(const DomElement& element) const;
  // The toolkit's: the root of the installed tree.
  using SVGCanvas::getGraphicsNode;
  DomElement getRootElement() const;
  // A node's outline in document units; none when it has no bounds.
  static std::optional<QRectF> getNodeBounds(const svg::GraphicsNode* node);

  // Selection.
  void setSelectedNode(svg::GraphicsNode* node);
  void addNodeToSelection(svg::GraphicsNode* node);
  void toggleNodeSelection(svg::GraphicsNode* node);
  void clearSelection() { setSelectedNode(nullptr); }
  // Selects the graphics node of an element; other nodes are ignored.
  void setSelectedElement(const DomNode& node);
  int getSelectionCount() const { return int(selectedNodes.size()); }
  DomElement getSelectedElement() const;
  // The union of the outlines, document units.
  std::optional<QRectF> getSelectionRect() const;
  void drawSelectionRects(QPainter& graphics) const;

 protected:
  std::unique_ptr<svg::SVGCanvasListener> createListener() override;
  std::unique_ptr<svg::CanvasUserAgent> createUserAgent() override;
  void setGraphicsNode(std::unique_ptr<svg::RootGraphicsNode> tree,
                       std::shared_ptr<svg::BridgeContext> context) override;

 private:
  void readViewBox(const DomElement& root);
  void fitViewBoxIntoPrintPort();
  // Sets the rendering transform unless it holds infinities or NaN or
  // cannot be inverted; then the last sound one stays and a line says so.
  void setSoundRenderingTransform(const QTransform& transform);
  // Each number truncated toward zero.
  static QRect truncatedRect(const QRectF& rect);
  // The text chunk of a touch: all runs of the node, under the one touched.
  void setTextChunk(const svg::TextNode& node, const svg::TextRun& under);
  void appendToSelection(svg::GraphicsNode* node);

  std::shared_ptr<KestoUserAgent> kestoUserAgent;
  TextPainterFactory makeTextPainter;
  std::unique_ptr<OverlayPainter> overlayPainter;

  QRectF viewPort{0, 0, 1, 1};
  QRectF printPort{0, 0, 11, 8.5};
  QTransform calibrationTransform;
  std::optional<QRectF> newViewPort, newPrintPort;
  std::optional<QRectF> viewBox;
  int screenPortMode = SCREENPORT_WINDOW;
  std::shared_ptr<const svg::TextPainter> textPainter;

  QList<svg::GraphicsNode*> selectedNodes;
  QList<std::optional<QRectF>> selectedRects;
  std::unique_ptr<ATextChunk> selectedTextChunk;
};

}  // namespace tavu
