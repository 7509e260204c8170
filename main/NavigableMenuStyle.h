#pragma once

#include <QProxyStyle>

namespace tavu {

// The program's style: the keyboard also reaches disabled menu items, so
// that a user who cannot see the menu hears every item in its place.
class NavigableMenuStyle : public QProxyStyle {
 public:
  using QProxyStyle::QProxyStyle;

  int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                QStyleHintReturn* returnData) const override;
};

}  // namespace tavu
