#pragma once

#include <QLabel>

namespace tavu {

// A label captioned from the catalogue's "LABEL" section; it never speaks.
class SLabel : public QLabel {
 public:
  explicit SLabel(const QString& key, QWidget* parent = nullptr);
};

}  // namespace tavu
