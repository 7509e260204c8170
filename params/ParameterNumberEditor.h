#pragma once

#include <QWidget>

#include "params/ParameterField.h"
#include "params/ValueChangedListeners.h"

namespace tavu {

class ButtonBitmap;
class ParameterBasic;
class ScrollableTextField;

// What the int and float editors share: a number field with an up and a
// down arrow button beside it. The field commits its text to the parameter
// when it reports a change; an arrow steps the value once when pressed
// and, held and moved up or down, drags it one step per pixel.
class ParameterNumberEditor : public QWidget, public ParameterField, public ValueChangedListener {
 public:
  // Pixels of vertical movement before a press on an arrow becomes a drag.
  static constexpr int dragCutoff = 5;
  static inline const QString imagesRoot = QStringLiteral(":/images/interface/");

  ~ParameterNumberEditor() override;

  void setValue(const QString& text) override;
  QString getValue() const override;
  void addValueChangedListener(ValueChangedListener* listener) override { valueListeners.add(listener); }
  void removeValueChangedListener(ValueChangedListener* listener) override { valueListeners.remove(listener); }
  bool holdsValidText() const override;
  QWidget* getComponent() override { return this; }

  // The field reported a change: commit it and tell the listeners.
  void valueChanged(const QVariant& source) override;
  // Shows the parameter's value.
  void updateEditor();

  ScrollableTextField* getTextField() const { return textField; }
  ButtonBitmap* getButtonUp() const { return buttonUp; }
  ButtonBitmap* getButtonDown() const { return buttonDown; }

 protected:
  ParameterNumberEditor(ParameterBasic& parameter, bool integerMode, QWidget* parent);

  // The field's text goes into the parameter and the parameter's value is
  // shown back; false (on the debug output) for a text that is not a
  // finite number, which the field keeps.
  bool commitText();
  // One step of an arrow press, sign +1 or -1.
  virtual void doIncrement(int sign) = 0;
  // The start of a drag on an arrow, then its moves by pixels up.
  virtual void startDrag() = 0;
  virtual void dragBy(int pixelsUp) = 0;
  // Whether holding an arrow repeats its step.
  virtual bool repeats() const = 0;
  void informListeners();

 private:
  class ButtonMouseListener;

  ButtonBitmap* makeArrow(int sign);

  ParameterBasic& parameter;
  ScrollableTextField* textField;
  ButtonBitmap* buttonUp;
  ButtonBitmap* buttonDown;
  ValueChangedListeners valueListeners;
};

}  // namespace tavu
