#pragma once

#include "params/ParameterNumberEditor.h"

namespace tavu {

class ParameterInt;

// The editor of an int parameter: a whole-number field with arrows. An
// arrow held repeats its step at the arrow's cadence; a drag on it moves
// the value one per pixel from where the drag began.
class ParameterIntEditor : public ParameterNumberEditor {
 public:
  explicit ParameterIntEditor(ParameterInt& parameter, QWidget* parent = nullptr);

 protected:
  void doIncrement(int sign) override;
  void startDrag() override;
  void dragBy(int pixelsUp) override;
  bool repeats() const override { return true; }

 private:
  ParameterInt& parameter;
  int32_t startDragValue = 0;
  static constexpr int startDragIncrement = 1;
};

}  // namespace tavu
