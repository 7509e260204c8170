#pragma once

#include <QString>

#include "util/ValueChangedListener.h"

namespace tavu {

// The editor of a parameter in a dialog row. Editors write each change into
// their parameter at once and then tell their listeners.
class ParameterField {
 public:
  virtual ~ParameterField() = default;
  // Shows a text form.
  virtual void setValue(const QString& text) = 0;
  // The text form shown.
  virtual QString getValue() const = 0;
  virtual void addValueChangedListener(ValueChangedListener* listener) = 0;
};

}  // namespace tavu
