#include "svg/Style.h"

#include "svg/CssStyleSheet.h"

#include <QSet>

namespace tavu::svg {

namespace {

const QHash<QString, QString>& initialValues() {
  static const QHash<QString, QString> values = {
      {"fill", "black"}, {"fill-opacity", "1"}, {"fill-rule", "nonzero"}, {"stroke", "none"},
      {"stroke-width", "1"}, {"stroke-opacity", "1"}, {"stroke-linecap", "butt"},
      {"stroke-linejoin", "miter"}, {"stroke-miterlimit", "4"}, {"stroke-dasharray", "none"},
      {"stroke-dashoffset", "0"}, {"opacity", "1"}, {"display", "inline"},
      {"visibility", "visible"}, {"color", "black"}, {"font-family", ""}, {"font-size", "medium"},
      {"font-weight", "normal"}, {"font-style", "normal"}, {"font-stretch", "normal"},
      {"font-size-adjust", "none"}, {"font-variant", "normal"}, {"letter-spacing", "normal"}, {"word-spacing", "normal"},
      {"text-anchor", "start"}, {"text-decoration", "none"}, {"clip-path", "none"},
      {"clip-rule", "nonzero"}, {"mask", "none"}, {"marker-start", "none"}, {"marker-mid", "none"},
      {"marker-end", "none"}, {"stop-color", "black"}, {"stop-opacity", "1"},
      {"paint-order", "normal"}, {"mix-blend-mode", "normal"}, {"isolation", "auto"},
      {"overflow", "visible"}, {"transform", ""}, {"image-rendering", "auto"},
      {"shape-rendering", "auto"}, {"text-rendering", "auto"}, {"dominant-baseline", "auto"},
      {"alignment-baseline", "auto"}, {"baseline-shift", "baseline"}, {"writing-mode", "lr-tb"},
      {"direction", "ltr"}, {"unicode-bidi", "normal"}, {"filter", "none"},
      {"font-kerning", "auto"}, {"kerning", "auto"}, {"transform-origin", ""},
      {"text-orientation", "mixed"}, {"glyph-orientation-vertical", "auto"},
      {"font-variant-ligatures", "normal"}, {"white-space", "normal"}};
  return values;
}

const QSet<QString>& notInherited() {
  static const QSet<QString> names = {
      "opacity", "display", "clip-path", "mask", "stop-color", "stop-opacity", "overflow",
      "transform", "text-decoration", "baseline-shift", "alignment-baseline", "mix-blend-mode",
      "isolation", "filter", "unicode-bidi", "transform-origin"};
  return names;
}

}  // namespace

bool Style::isInherited(const QString& property) { return !notInherited().contains(property); }

QString Style::initialValue(const QString& property) { return initialValues().value(property); }

// Blending and isolation come from style sheets and style attributes only.
bool Style::isPresentationAttribute(const QString& name) {
  return initialValues().contains(name) && name != u"transform-origin" && name != u"mix-blend-mode" &&
         name != u"isolation";
}

Style::Style(const DomElement& element, const Style* parent, const CssStyleSheet& sheet)
    : parent_(parent) {
  const DomNamedNodeMap attributes = element.attributes();
  for (int i = 0; i < attributes.count(); ++i) {
    const DomAttr attribute = attributes.item(i).toAttr();
    const QString name = attribute.localName().isEmpty() ? attribute.name() : attribute.localName();
    if (!attribute.namespaceURI().isEmpty()) continue;
    if ((isPresentationAttribute(name) && name != u"transform") || name == u"font")
      declare(name, attribute.value().trimmed());
  }
  const auto rules = sheet.matching(element);
  const auto styleAttribute = parseCssDeclarations(element.attribute(QStringLiteral("style")));
  for (const auto& rule : rules)
    for (const auto& d : *rule.declarations)
      if (!d.important) declare(d.name, d.value);
  for (const auto& d : styleAttribute)
    if (!d.important) declare(d.name, d.value);
  for (const auto& rule : rules)
    for (const auto& d : *rule.declarations)
      if (d.important) declare(d.name, d.value);
  for (const auto& d : styleAttribute)
    if (d.important) declare(d.name, d.value);
}

// The font shorthand: [style] [variant] [weight] [stretch] size[/height] family.
// It sets every font property, the ones it leaves out to their initial values.
void Style::declareFont(const QString& value) {
  static const QSet<QString> styles = {"italic", "oblique"}, variants = {"small-caps"},
                             weights = {"bold", "bolder", "lighter", "100", "200", "300", "400", "500", "600", "700",
                                        "800", "900"},
                             stretches = {"ultra-condensed", "extra-condensed", "condensed", "semi-condensed",
                                          "semi-expanded", "expanded", "extra-expanded", "ultra-expanded"};
  QHash<QString, QString> font = {{"font-style", "normal"}, {"font-variant", "normal"}, {"font-weight", "normal"},
                                  {"font-stretch", "normal"}, {"font-kerning", "auto"}};
  const QStringList words = value.simplified().split(u' ');
  qsizetype i = 0;
  for (; i < words.size(); ++i) {
    const QString& w = words[i];
    if (w == u"normal") continue;
    if (styles.contains(w)) font["font-style"] = w;
    else if (variants.contains(w)) font["font-variant"] = w;
    else if (weights.contains(w)) font["font-weight"] = w;
    else if (stretches.contains(w)) font["font-stretch"] = w;
    else break;
  }
  if (i + 1 >= words.size()) return;  // a size and a family are required
  font["font-size"] = words[i].section(u'/', 0, 0);
  font["font-family"] = words.mid(i + 1).join(u' ');
  for (auto it = font.cbegin(); it != font.cend(); ++it) declared_.insert(it.key(), it.value());
}

void Style::declare(const QString& name, const QString& value) {
  if (name == u"font") {
    declareFont(value);
    return;
  }
  if (name == u"marker") {
    for (const char* part : {"marker-start", "marker-mid", "marker-end"}) declare(part, value);
    return;
  }
  if (!initialValues().contains(name)) return;
  if (value == u"inherit") {
    declared_.insert(name, parent_ ? parent_->value(name) : initialValue(name));
    return;
  }
  declared_.insert(name, value);
}

QString Style::own(const QString& property) const { return declared_.value(property); }

QString Style::value(const QString& property) const {
  for (const Style* style = this; style; style = style->parent_) {
    const auto found = style->declared_.constFind(property);
    if (found != style->declared_.constEnd()) return *found;
    if (!isInherited(property)) break;
  }
  return initialValue(property);
}

}  // namespace tavu::svg
