#pragma once

#include "svg/Dom.h"
#include <QHash>
#include <QString>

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
  bool isSpecified(const QString& property) const { return declared_.contains(property); }
  const Style* parent() const { return parent_; }

  static bool isInherited(const QString& property);
  static QString initialValue(const QString& property);
  static bool isPresentationAttribute(const QString& name);

private:
  void declare(const QString& name, const QString& value);
  void declareFont(const QString& value);

  const Style* parent_;
  QHash<QString, QString> declared_;
};

}  // namespace tavu::svg
