#pragma once

#include "params/ParameterField.h"
#include "params/ValueChangedListeners.h"
#include "speechui/SCheckBox.h"

namespace tavu {

class ParameterBoolean;

// The editor of a boolean parameter: a speaking check box whose every
// change, by the user or the program, goes into the parameter.
class ParameterBooleanEditor : public SCheckBox, public ParameterField {
 public:
  explicit ParameterBooleanEditor(ParameterBoolean& parameter, QWidget* parent = nullptr);

  // The parameter takes the text ("on" or anything else), the box shows it.
  void setValue(const QString& text) override;
  // "on" or "off".
  QString getValue() const override;
  void addValueChangedListener(ValueChangedListener* listener) override { valueListeners.add(listener); }
  void removeValueChangedListener(ValueChangedListener* listener) override { valueListeners.remove(listener); }
  QWidget* getComponent() override { return this; }

 private:
  void stateChanged(bool checked);

  ParameterBoolean& parameter;
  ValueChangedListeners valueListeners;
};

}  // namespace tavu
