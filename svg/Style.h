#pragma once

#include "svg/Dom.h"
#include <QString>
#include <vector>

namespace tavu::svg {

class CssStyleSheet;

// The cascaded style of one element as drawn: presentation attributes,
// then the document's sheets by specificity and order, then the style
// attribute, with !important on top. Values not given are inherited from
// the parent style for inherited properties, or are the initial value.
class Style {
public:
  Style(const DomElement& element, const Style* parent, const CssStyleSheet& sheet);

  // The value in force for a property: specified, inherited or initial.
  QString value(const QString& property) const;
  // The value given on this element itself (after "inherit" is resolved).
  QString own(const QString& property) const;
  bool isSpecified(const QString& property) const;
  const Style* parent() const { return parent_; }

  static bool isInherited(const QString& property);
  static QString initialValue(const QString& property);
  static bool isPresentationAttribute(const QString& name);

private:
  // A property by its place in the table of known ones.
  struct Declaration {
    int property;
    QString value;
  };
  void declare(const QString& name, const QString& value);
  void declareFont(const QString& value);
  void set(int property, const QString& value);
  const QString* find(int property) const;

  const Style* parent_;
  // Elements declare a few properties each, and every element has a style
  // for as long as the build lasts: a short list costs far less than a hash.
  std::vector<Declaration> declared_;
};

}  // namespace tavu::svg
