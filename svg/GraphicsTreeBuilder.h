#pragma once

#include "svg/CssStyleSheet.h"
#include "svg/Length.h"
#include "svg/PathParser.h"
#include "svg/TextStyle.h"

#include <QDomElement>
#include <QHash>
#include <QList>
#include <QSet>
#include <QSizeF>
#include <deque>
#include <memory>

namespace tavu::svg {

class BridgeContext;
class CanvasGraphicsNode;
class ClipPath;
class CompositeNode;
class GraphicsNode;
class Mask;
class PaintServer;
class RootGraphicsNode;
class ShapeNode;
class Style;
struct AttributedText;

// Builds the graphics tree of a document: one node per drawn element,
// linked to its element in the context. Bad content never stops the
// build: an element in error is left out, a broken path is drawn up to
// the error, and every reference, nesting and size is bounded.
class GraphicsTreeBuilder {
public:
  explicit GraphicsTreeBuilder(BridgeContext& context, int documentNesting = 0);
  ~GraphicsTreeBuilder();

  std::unique_ptr<RootGraphicsNode> build();
  // The root element's width and height in user units (its viewport).
  QSizeF documentSize() const { return documentSize_; }

private:
  // Elements and structure.
  std::unique_ptr<GraphicsNode> buildElement(const QDomElement& element, const Style* parentStyle,
                                             int depth);
  void buildChildren(const QDomElement& element, const Style* style, CompositeNode& group, int depth);
  std::unique_ptr<GraphicsNode> buildSwitch(const QDomElement& element, const Style* style, int depth);
  std::unique_ptr<GraphicsNode> buildNestedSvg(const QDomElement& element, const Style* style, int depth,
                                               const QSizeF* useSize);
  std::unique_ptr<GraphicsNode> buildUse(const QDomElement& element, const Style* style, int depth);
  std::unique_ptr<GraphicsNode> buildImage(const QDomElement& element, const Style* style);
  std::unique_ptr<GraphicsNode> buildSvgImage(const QByteArray& bytes, const QString& reference,
                                              const QRectF& viewport, const QString& aspect);
  bool passesConditions(const QDomElement& element) const;
  void applyTransform(GraphicsNode& node, const QDomElement& element, const Style& style) const;
  void applyGroupEffects(GraphicsNode& node, const Style& style, int depth);
  // A transform about the element's transform-origin.
  QTransform aroundOrigin(const QTransform& transform, const QDomElement& element, const Style& style) const;

  // Shapes.
  std::unique_ptr<GraphicsNode> buildShape(const QDomElement& element, const Style& style, int depth);
  std::optional<PathData> shapeGeometry(const QDomElement& element, const Style& style) const;
  void applyPaint(ShapeNode& shape, const Style& style, int depth);
  std::unique_ptr<CompositeNode> buildMarkers(const PathData& data, const Style& style, double strokeWidth,
                                              int depth);
  std::unique_ptr<GraphicsNode> buildMarker(const QDomElement& marker, const QPointF& at, double angle,
                                            double strokeWidth, int depth);

  // Paint servers, clips and masks, each built once per element.
  TextPaint textPaint(const Style& style, int depth);
  std::shared_ptr<const PaintServer> paintServer(const QString& value, const Style& style, int depth);
  std::shared_ptr<const PaintServer> referencedPaint(const QDomElement& element, int depth);
  std::shared_ptr<const PaintServer> buildGradient(const QDomElement& element);
  std::shared_ptr<const PaintServer> buildPattern(const QDomElement& element, int depth);
  // The clipPath or mask a value references; sets broken when it names an
  // element of another kind.
  QDomElement effectElement(const QString& value, const char16_t* kind, bool* broken) const;
  std::shared_ptr<const ClipPath> clipPath(const QString& value, int depth, bool* broken);
  std::shared_ptr<const Mask> mask(const QString& value, int depth, bool* broken);
  StrokeStyle strokeStyle(const Style& style) const;
  QString paintValue(const Style& style, const QString& property) const;

  // Text.
  std::unique_ptr<GraphicsNode> buildText(const QDomElement& element, const Style& style, int depth);
  void collectText(const QDomElement& element, const Style& style, AttributedText& text,
                   std::shared_ptr<const TextStyle> parentStyle, int depth, QList<QDomElement>& spans,
                   QList<QPair<int, int>>& ranges, int path = -1);
  // Registers the path of a textPath; the index for its characters.
  int textPathIndex(const QDomElement& textPath, const Style& style, AttributedText& text);
  std::shared_ptr<TextStyle> textStyle(const Style& style, const TextStyle* parent, int depth);

  // Values.
  const Style* newStyle(const QDomElement& element, const Style* parent);
  const Style* treeStyle(const QDomElement& element);
  LengthContext lengthContext(const Style& style) const;
  double length(const QDomElement& element, const char* name, const Style& style, Axis axis,
                double fallback) const;
  double fontSize(const Style& style) const;
  QDomElement referencedElement(const QDomElement& element) const;
  QDomElement elementById(const QString& id) const;

  // A guard against reference cycles: true when the element may be entered.
  bool enter(const QDomElement& element);
  void leave(const QDomElement& element);

  BridgeContext& context_;
  int documentNesting_;
  CssStyleSheet sheet_;
  std::deque<std::unique_ptr<Style>> styles_;
  QHash<const void*, const Style*> treeStyles_;
  QHash<const void*, std::shared_ptr<const PaintServer>> paints_;
  QHash<const void*, std::shared_ptr<const ClipPath>> clips_;
  QHash<const void*, std::shared_ptr<const Mask>> masks_;
  QSet<const void*> active_;
  QList<QSizeF> viewports_;
  QSizeF documentSize_{100, 100};
  // The fill and stroke that context-fill and context-stroke stand for:
  // those of the shape whose markers, or the use whose content, is built.
  struct ContextPaint {
    std::shared_ptr<const PaintServer> fill, stroke;
  };
  QList<ContextPaint> contextPaints_;
  int instanceDepth_ = 0;   // inside a use: nodes are not linked
  bool clipContent_ = false;  // building a clipPath's shapes
  int nodes_ = 0;  // elements built so far
  QStringList languages_;
};

}  // namespace tavu::svg
