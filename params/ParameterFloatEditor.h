#pragma once

#include "params/ParameterNumberEditor.h"

namespace tavu {

class ParameterFloat;

// The editor of a float parameter: a number field with arrows. Each press
// on an arrow steps the value once by the parameter's step for its
// magnitude; a drag on an arrow moves it one such step per pixel.
class ParameterFloatEditor : public ParameterNumberEditor {
 public:
  explicit ParameterFloatEditor(ParameterFloat& parameter, QWidget* parent = nullptr);

  // Commits the field's text (see commitText).
  bool updateParameter() { return commitText(); }
  void setEditable(bool editable);
  // v rounded to the decimal of the increment: to six decimals below
  // 0.00001, to tens for 1 < increment <= 10, hundreds up to 100 and so on.
  static double round(double v, double increment);

 protected:
  void doIncrement(int sign) override;
  void startDrag() override;
  void dragBy(int pixelsUp) override;
  bool repeats() const override { return false; }

 private:
  ParameterFloat& parameter;
  double startDragValue = 0;
  double startDragIncrement = 0;
};

}  // namespace tavu
