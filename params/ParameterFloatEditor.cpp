#include "params/ParameterFloatEditor.h"

#include <cmath>

#include "params/ParameterFloat.h"
#include "params/ScrollableTextField.h"

namespace tavu {

namespace {

// The single-precision 0.00001.
constexpr double SMALLEST_INCREMENT = 1e-5f;

}  // namespace

ParameterFloatEditor::ParameterFloatEditor(ParameterFloat& parameter, QWidget* parent)
    : ParameterNumberEditor(parameter, false, parent), parameter(parameter) {}

void ParameterFloatEditor::setEditable(bool editable) { getTextField()->setReadOnly(!editable); }

double ParameterFloatEditor::round(double v, double increment) {
  double c = std::fabs(increment);
  if (c < SMALLEST_INCREMENT) return std::floor(v * 1000000 + 0.5) / 1000000;
  if (c == 1) return std::floor(v + 0.5);
  if (c > 1) {
    double m = 10;
    while (c > m) m *= 10;
    return m * std::floor(v / m + 0.5);
  }
  double d = 1;
  while (c < 0.1) {
    c *= 10;
    d *= 10;
  }
  const double m = d * 10;
  return std::floor(v * m + 0.5) / m;
}

void ParameterFloatEditor::doIncrement(int sign) {
  const double increment = parameter.getIncrement();
  const float v = static_cast<float>(round(parameter.getFloatValue() + sign * increment, increment));
  parameter.setValue(double{v});
  informListeners();
}

void ParameterFloatEditor::startDrag() {
  startDragValue = parameter.getFloatValue();
  startDragIncrement = parameter.getIncrement();
}

void ParameterFloatEditor::dragBy(int pixelsUp) {
  parameter.setValue(round(startDragValue + pixelsUp * startDragIncrement, startDragIncrement));
  informListeners();
}

}  // namespace tavu
