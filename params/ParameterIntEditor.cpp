#include "params/ParameterIntEditor.h"

#include "params/ParameterInt.h"

namespace tavu {

ParameterIntEditor::ParameterIntEditor(ParameterInt& parameter, QWidget* parent)
    : ParameterNumberEditor(parameter, true, parent), parameter(parameter) {}

// The sum in 64 bits: the parameter clamps it before it becomes an int32.
void ParameterIntEditor::doIncrement(int sign) {
  parameter.setValue(int64_t{parameter.getIntValue()} + sign);
  informListeners();
}

void ParameterIntEditor::startDrag() { startDragValue = parameter.getIntValue(); }

void ParameterIntEditor::dragBy(int pixelsUp) {
  parameter.setValue(int64_t{startDragValue} + int64_t{pixelsUp} * startDragIncrement);
  informListeners();
}

}  // namespace tavu
