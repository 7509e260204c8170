#pragma once

#include <QWidget>

#include "params/ParameterField.h"
#include "params/ValueChangedListeners.h"

namespace tavu {

class ParameterChoice;
class SChoice;

// The editor of a choice parameter: a speaking drop-down of its items. An
// item the user selects goes into the parameter.
class ParameterChoiceEditor : public QWidget, public ParameterField {
 public:
  explicit ParameterChoiceEditor(ParameterChoice& parameter, QWidget* parent = nullptr);

  // Selects the item equal to the text, if there is one.
  void setValue(const QString& text) override;
  // The selected item.
  QString getValue() const override;
  void addValueChangedListener(ValueChangedListener* listener) override { valueListeners.add(listener); }
  void removeValueChangedListener(ValueChangedListener* listener) override { valueListeners.remove(listener); }
  QWidget* getComponent() override { return this; }

  // The parameter's items again, its index selected; quietly, as neither
  // is a choice of the user's.
  void updateEditor();
  SChoice* getChoice() const { return choice; }

 private:
  void fill();
  void itemStateChanged(int index);

  ParameterChoice& parameter;
  SChoice* choice;
  ValueChangedListeners valueListeners;
};

}  // namespace tavu
