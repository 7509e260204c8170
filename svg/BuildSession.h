#pragma once

#include "svg/BuildBudget.h"
#include "svg/BuildReport.h"
#include "svg/ClipMaskBuilder.h"
#include "svg/CssStyleSheet.h"
#include "svg/ElementBuilder.h"
#include "svg/ImageBuilder.h"
#include "svg/Length.h"
#include "svg/PaintServerBuilder.h"
#include "svg/ShapeBuilder.h"
#include "svg/TextBuilder.h"
#include "svg/UseBuilder.h"

#include "svg/Dom.h"
#include <QHash>
#include <QList>
#include <QSet>
#include <QSizeF>
#include <QStringList>
#include <deque>
#include <memory>

namespace tavu::svg {

class BridgeContext;
class GraphicsNode;
class PaintServer;
class Style;

// What the feature builders of one document's build share: the context,
// styles, viewports, the references being built and the feature builders
// themselves, which call one another through it.
class BuildSession {
public:
  // A document's own build, or (with its budget) one of an svg image inside another.
  explicit BuildSession(BridgeContext& context, int documentNesting = 0,
                        std::shared_ptr<BuildBudget> budget = std::make_shared<BuildBudget>());
  ~BuildSession();
  BuildSession(const BuildSession&) = delete;
  BuildSession& operator=(const BuildSession&) = delete;

  BridgeContext& context() const { return context_; }
  // How many svg images this document lies inside.
  int documentNesting() const { return documentNesting_; }

  ElementBuilder& elements() { return elements_; }
  ShapeBuilder& shapes() { return shapes_; }
  PaintServerBuilder& paints() { return paints_; }
  ClipMaskBuilder& clipsAndMasks() { return clipsAndMasks_; }
  UseBuilder& uses() { return uses_; }
  ImageBuilder& images() { return images_; }
  TextBuilder& texts() { return texts_; }

  // Styles: a fresh cascade, or the one of an element where it stands in the tree.
  void addStyleSheet(const QString& text) { sheet_.add(text); }
  const Style* newStyle(const DomElement& element, const Style* parent);
  const Style* treeStyle(const DomElement& element);

  // Lengths in the viewport in force.
  LengthContext lengthContext(const Style& style) const;
  double length(const DomElement& element, const char* name, const Style& style, Axis axis,
                double fallback) const;
  double fontSize(const Style& style) const;
  QSizeF viewport() const { return viewports_.isEmpty() ? QSizeF(100, 100) : viewports_.last(); }
  // What vw and vh refer to: the area the context shows the document in, else the document's own size.
  QSizeF initialViewport() const;

  DomElement elementById(const QString& id) const;
  // The element an element's href names, or a null one.
  DomElement referencedElement(const DomElement& element) const;

  // The elements being built: for a ReferenceGuard.
  QSet<const void*>& activeReferences() { return active_; }
  const QStringList& languages() const { return languages_; }

  // A viewport in force while the scope lives.
  class ViewportScope {
  public:
    ViewportScope(BuildSession& session, const QSizeF& size) : session_(session) {
      session_.viewports_.append(size);
    }
    ~ViewportScope() { session_.viewports_.removeLast(); }
    ViewportScope(const ViewportScope&) = delete;
    ViewportScope& operator=(const ViewportScope&) = delete;

  private:
    BuildSession& session_;
  };

  // Content built while the scope lives is an instance: its nodes are not
  // linked to elements. That of a pattern, clip or mask is built once per
  // element (a definition); that of a use, a marker or what a pattern
  // inherits through href at every reference (a copy), counted against the
  // budget of copies.
  class InstanceScope {
  public:
    enum class Kind { Definition, Copy };
    InstanceScope(BuildSession& session, Kind kind) : session_(session), wasCopy_(session.inCopy_) {
      ++session_.instanceDepth_;
      session_.inCopy_ = kind == Kind::Copy;
    }
    ~InstanceScope() {
      --session_.instanceDepth_;
      session_.inCopy_ = wasCopy_;
    }
    InstanceScope(const InstanceScope&) = delete;
    InstanceScope& operator=(const InstanceScope&) = delete;

  private:
    BuildSession& session_;
    bool wasCopy_;
  };
  int instanceDepth() const { return instanceDepth_; }
  // True while a copy is built, or anything inside an svg image.
  bool copying() const { return inCopy_ || documentNesting_ > 0; }

  // The fill and stroke that context-fill and context-stroke stand for:
  // those of the shape whose markers, or the use whose content, is built,
  // already laid on that element's bounding box (see ContextPaintServer).
  struct ContextPaint {
    std::shared_ptr<const PaintServer> fill, stroke;
  };
  // The context paint of an element's fill and stroke: box is the element's
  // node, space the node the borrowing content hangs from.
  ContextPaint contextPaintOf(const Style& style, const GraphicsNode* box, const GraphicsNode* space, int depth);
  class ContextPaintScope {
  public:
    ContextPaintScope(BuildSession& session, ContextPaint paint) : session_(session) {
      session_.contextPaints_.append(std::move(paint));
    }
    ~ContextPaintScope() { session_.contextPaints_.removeLast(); }
    ContextPaintScope(const ContextPaintScope&) = delete;
    ContextPaintScope& operator=(const ContextPaintScope&) = delete;

  private:
    BuildSession& session_;
  };
  const ContextPaint* contextPaint() const { return contextPaints_.isEmpty() ? nullptr : &contextPaints_.last(); }

  // True while a clipPath's shapes are built: no paint, markers or effects.
  bool clipContent() const { return clipContent_; }
  class ClipContentScope {
  public:
    ClipContentScope(BuildSession& session, bool on) : session_(session), before_(session.clipContent_) {
      session_.clipContent_ = on;
    }
    ~ClipContentScope() { session_.clipContent_ = before_; }
    ClipContentScope(const ClipContentScope&) = delete;
    ClipContentScope& operator=(const ClipContentScope&) = delete;

  private:
    BuildSession& session_;
    bool before_;
  };

  // Counts nodes against the build's budget (of copies while copying);
  // false once it is spent.
  bool takeNodes(int count);
  // Counts the characters of a text, copied of them copied from elsewhere,
  // against the budget of copies (all of them while copying): the document's
  // own text is bounded by its size.
  bool takeCharacters(int count, int copied);
  bool takePixels(qint64 count);
  const std::shared_ptr<BuildBudget>& budget() const { return budget_; }
  BuildReport& report() { return report_; }
  // Reports a reference (an href or url() of what) that names nothing usable.
  void badReference(const QString& what, const QString& reference);

  // The root element's width and height in user units (its viewport).
  QSizeF documentSize() const { return documentSize_; }
  void setDocumentSize(const QSizeF& size) { documentSize_ = size; }

private:
  BridgeContext& context_;
  int documentNesting_;
  CssStyleSheet sheet_;
  std::deque<std::unique_ptr<Style>> styles_;
  QHash<const void*, const Style*> treeStyles_;
  QSet<const void*> active_;
  QList<QSizeF> viewports_;
  QList<ContextPaint> contextPaints_;
  QSizeF documentSize_{100, 100};
  int instanceDepth_ = 0;
  bool inCopy_ = false;
  bool clipContent_ = false;
  std::shared_ptr<BuildBudget> budget_;
  BuildReport report_;
  QStringList languages_;

  ElementBuilder elements_;
  ShapeBuilder shapes_;
  PaintServerBuilder paints_;
  ClipMaskBuilder clipsAndMasks_;
  UseBuilder uses_;
  ImageBuilder images_;
  TextBuilder texts_;
};

}  // namespace tavu::svg
