#include "svg/Style.h"

#include "svg/CssStyleSheet.h"

#include <QHash>
#include <QSet>
#include <iterator>
#include <utility>

namespace tavu::svg {

namespace {

// The known properties with their initial values, in a fixed order: a
// style names each by its place here.
constexpr std::pair<const char*, const char*> PROPERTIES[] = {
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
    {"font-variant-ligatures", "normal"}, {"white-space", "normal"}, {"clip", "auto"}};
constexpr int PROPERTY_COUNT = int(std::size(PROPERTIES));

struct PropertyTable {
  QHash<QString, int> indexes;
  QString initials[PROPERTY_COUNT];
  bool inherited[PROPERTY_COUNT];
};

const PropertyTable& propertyTable() {
  static const PropertyTable table = [] {
    const QSet<QString> notInherited = {
        "opacity", "display", "clip-path", "mask", "stop-color", "stop-opacity", "overflow",
        "transform", "text-decoration", "baseline-shift", "alignment-baseline", "mix-blend-mode",
        "isolation", "filter", "unicode-bidi", "transform-origin", "clip"};
    PropertyTable t;
    for (int i = 0; i < PROPERTY_COUNT; ++i) {
      const QString name = QString::fromLatin1(PROPERTIES[i].first);
      t.indexes.insert(name, i);
      t.initials[i] = QString::fromLatin1(PROPERTIES[i].second);
      t.inherited[i] = !notInherited.contains(name);
    }
    return t;
  }();
  return table;
}

// The property's place in the table; -1 for an unknown one.
int indexOf(const QString& property) { return propertyTable().indexes.value(property, -1); }

}  // namespace

bool Style::isInherited(const QString& property) {
  const int index = indexOf(property);
  return index < 0 || propertyTable().inherited[index];
}

QString Style::initialValue(const QString& property) {
  const int index = indexOf(property);
  return index < 0 ? QString() : propertyTable().initials[index];
}

// Blending and isolation come from style sheets and style attributes only.
bool Style::isPresentationAttribute(const QString& name) {
  return indexOf(name) >= 0 && name != u"transform-origin" && name != u"mix-blend-mode" &&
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
  declared_.shrink_to_fit();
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
  for (auto it = font.cbegin(); it != font.cend(); ++it) set(indexOf(it.key()), it.value());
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
  const int index = indexOf(name);
  if (index < 0) return;
  set(index, value == u"inherit" ? (parent_ ? parent_->value(name) : propertyTable().initials[index]) : value);
}

void Style::set(int property, const QString& value) {
  for (Declaration& d : declared_)
    if (d.property == property) {
      d.value = value;
      return;
    }
  declared_.push_back({property, value});
}

const QString* Style::find(int property) const {
  for (const Declaration& d : declared_)
    if (d.property == property) return &d.value;
  return nullptr;
}

bool Style::isSpecified(const QString& property) const {
  const int index = indexOf(property);
  return index >= 0 && find(index);
}

QString Style::own(const QString& property) const {
  const int index = indexOf(property);
  const QString* found = index < 0 ? nullptr : find(index);
  return found ? *found : QString();
}

QString Style::value(const QString& property) const {
  const int index = indexOf(property);
  if (index < 0) return QString();
  const PropertyTable& table = propertyTable();
  for (const Style* style = this; style; style = style->parent_) {
    if (const QString* found = style->find(index)) return *found;
    if (!table.inherited[index]) break;
  }
  return table.initials[index];
}

}  // namespace tavu::svg
