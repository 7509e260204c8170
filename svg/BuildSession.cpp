#include "svg/BuildSession.h"

#include "svg/BridgeContext.h"
#include "svg/ContextPaintServer.h"
#include "svg/Limits.h"
#include "svg/PaintServer.h"
#include "svg/Style.h"
#include "svg/SvgNames.h"
#include "svg/UserAgent.h"
#include "svg/ValueParsers.h"

namespace tavu::svg {

BuildSession::BuildSession(BridgeContext& context, int documentNesting, std::shared_ptr<BuildBudget> budget)
    : context_(context),
      documentNesting_(documentNesting),
      budget_(std::move(budget)),
      report_(context.url()),
      elements_(*this),
      shapes_(*this),
      paints_(*this),
      clipsAndMasks_(*this),
      uses_(*this),
      images_(*this),
      texts_(*this) {
  for (const QString& language : context_.userAgent().getLanguages().split(u',', Qt::SkipEmptyParts))
    languages_.append(language.trimmed().toLower());
}

BuildSession::~BuildSession() = default;

const Style* BuildSession::newStyle(const DomElement& element, const Style* parent) {
  styles_.push_back(std::make_unique<Style>(element, parent, sheet_));
  return styles_.back().get();
}

const Style* BuildSession::treeStyle(const DomElement& element) {
  const void* key = domKey(element);
  if (const Style* known = treeStyles_.value(key)) return known;
  // Ancestors first, without recursion: documents may be deep.
  QList<DomElement> chain;
  for (DomNode n = element; n.isElement(); n = n.parentNode()) {
    if (treeStyles_.contains(domKey(n))) break;
    chain.prepend(n.toElement());
  }
  const Style* parent = nullptr;
  if (!chain.isEmpty()) {
    const DomNode above = chain.front().parentNode();
    if (above.isElement()) parent = treeStyles_.value(domKey(above));
  }
  for (const DomElement& e : chain) {
    parent = newStyle(e, parent);
    treeStyles_.insert(domKey(e), parent);
  }
  return treeStyles_.value(key);
}

LengthContext BuildSession::lengthContext(const Style& style) const {
  return LengthContext{fontSize(style), viewport(), initialViewport()};
}

double BuildSession::length(const DomElement& element, const char* name, const Style& style, Axis axis,
                            double fallback) const {
  const QString attribute = QString::fromLatin1(name);
  if (!element.hasAttribute(attribute)) return fallback;
  const auto value = parseLength(element.attribute(attribute));
  if (!value) return fallback;
  return lengthContext(style).toUser(*value, axis);
}

double BuildSession::fontSize(const Style& style) const {
  // Resolved from the outermost ancestor in, since sizes are relative.
  QList<const Style*> chain;
  for (const Style* s = &style; s; s = s->parent())
    if (s->isSpecified(QStringLiteral("font-size"))) chain.prepend(s);
  const double medium = context_.userAgent().getMediumFontSize();
  double size = medium;
  static const QHash<QString, double> keywords = {
      {"xx-small", 3.0 / 5}, {"x-small", 3.0 / 4}, {"small", 8.0 / 9}, {"medium", 1},
      {"large", 6.0 / 5},    {"x-large", 3.0 / 2}, {"xx-large", 2}};
  for (const Style* s : chain) {
    const QString value = s->own(QStringLiteral("font-size")).trimmed();
    if (keywords.contains(value)) size = medium * keywords.value(value);
    else if (value == u"larger") size *= 1.2;
    else if (value == u"smaller") size /= 1.2;
    else if (const auto l = parseLength(value)) {
      LengthContext lengths{size, viewport(), initialViewport()};
      if (l->unit == LengthUnit::Percent) size = size * l->value / 100;
      else if (l->value >= 0) size = lengths.toUser(*l, Axis::Diagonal);
    }
  }
  return size;
}

QSizeF BuildSession::initialViewport() const {
  const QSizeF shown = context_.viewportSize();
  return shown.isEmpty() ? documentSize_ : shown;
}

BuildSession::ContextPaint BuildSession::contextPaintOf(const Style& style, const GraphicsNode* box,
                                                         const GraphicsNode* space, int depth) {
  auto laid = [&](const char* property) -> std::shared_ptr<const PaintServer> {
    auto paint = paints_.paintServer(style.value(QString::fromLatin1(property)), style, depth);
    if (!paint || dynamic_cast<const SolidPaint*>(paint.get())) return paint;
    return std::make_shared<ContextPaintServer>(std::move(paint), box, space);
  };
  return {laid("fill"), laid("stroke")};
}

DomElement BuildSession::elementById(const QString& id) const {
  if (id.isEmpty()) return {};
  return context_.elementById(id);
}

DomElement BuildSession::referencedElement(const DomElement& element) const {
  return elementById(referencedId(hrefOf(element)));
}

void BuildSession::badReference(const QString& what, const QString& reference) {
  report_.leftOut(BuildReport::Problem::BadReference,
                  QStringLiteral("%1 refers to '%2', which is missing or cannot be used").arg(what, reference.trimmed()));
}

bool BuildSession::takeNodes(int count) {
  return copying() ? budget_->takeCopiedNodes(count, context_.userAgent(), report_)
                   : budget_->takeNodes(count, context_.userAgent(), report_);
}

bool BuildSession::takeCharacters(int count, int copied) {
  const int charged = copying() ? count : copied;
  return charged == 0 || budget_->takeCopiedCharacters(charged, context_.userAgent(), report_);
}

bool BuildSession::takePixels(qint64 count) { return budget_->takePixels(count, context_.userAgent(), report_); }

}  // namespace tavu::svg
