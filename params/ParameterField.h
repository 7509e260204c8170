#pragma once

#include <QMetaType>
#include <QString>

#include "util/ValueChangedListener.h"

class QWidget;

namespace tavu {

// The editor of a parameter in a dialog row. Editors write each change into
// their parameter at once and then tell their listeners, each with the
// editor as the value. An editor belongs to its parameter: a dialog only
// borrows its widget and hands it back before it goes.
class ParameterField {
 public:
  virtual ~ParameterField() = default;
  // Shows a text form.
  virtual void setValue(const QString& text) = 0;
  // The text form shown.
  virtual QString getValue() const = 0;
  virtual void addValueChangedListener(ValueChangedListener* listener) = 0;
  virtual void removeValueChangedListener(ValueChangedListener* listener) = 0;
  // False while the shown text is not one the parameter can take (a
  // number field holding a word): a dialog then commits nothing.
  virtual bool holdsValidText() const { return true; }
  // The editor's widget, to be placed in a dialog row.
  virtual QWidget* getComponent() = 0;
};

}  // namespace tavu

Q_DECLARE_METATYPE(tavu::ParameterField*)
