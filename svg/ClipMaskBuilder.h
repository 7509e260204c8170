#pragma once

#include "svg/Dom.h"
#include <QHash>
#include <memory>

namespace tavu::svg {

class BuildSession;
class ClipPath;
class CompositeNode;
class GraphicsNode;
class Mask;
class Style;

// Clip paths and masks, each built once per element. A value that names an
// element of another kind sets broken: the element it applies to is hidden.
class ClipMaskBuilder {
public:
  explicit ClipMaskBuilder(BuildSession& session) : session_(session) {}

  std::shared_ptr<const ClipPath> clipPath(const QString& value, int depth, bool* broken);
  std::shared_ptr<const Mask> mask(const QString& value, int depth, bool* broken);
  // The clip a shape function (isBasicShape) stands for on a built node;
  // none when the value is invalid.
  std::shared_ptr<const ClipPath> shapeClip(const QString& value, const GraphicsNode& node, const Style& style) const;

private:
  // The clipPath or mask a value references.
  DomElement effectElement(const QString& value, const char16_t* kind, bool* broken) const;
  std::unique_ptr<CompositeNode> buildClipContent(const DomElement& element, int depth);
  // Whether following masks' own masks from a mask comes round to one already passed:
  // the mask's own mask is then left out.
  bool ownMasksLoop(const DomElement& element);

  BuildSession& session_;
  QHash<const void*, std::shared_ptr<const ClipPath>> clips_;
  QHash<const void*, std::shared_ptr<const Mask>> masks_;
};

}  // namespace tavu::svg
