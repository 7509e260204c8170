#pragma once

#include "params/ParameterField.h"
#include "speechui/STextField.h"

namespace tavu {

class ParameterString;

// The editor of a string parameter: a speaking text field. It never writes
// into its parameter itself: a dialog's OK does.
class ParameterStringEditor : public STextField, public ParameterField {
 public:
  // The description is looked up in "UI_DESCRIPTION".
  ParameterStringEditor(ParameterString& parameter, const QString& descriptionKey, QWidget* parent = nullptr);

  void setValue(const QString& text) override { setText(text); }
  QString getValue() const override { return text(); }
  // It changes no parameter, so it has nobody to tell.
  void addValueChangedListener(ValueChangedListener*) override {}
  void removeValueChangedListener(ValueChangedListener*) override {}
  QWidget* getComponent() override { return this; }
};

}  // namespace tavu
