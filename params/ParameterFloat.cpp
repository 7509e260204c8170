#include "params/ParameterFloat.h"

#include <cmath>

#include "params/DecimalText.h"
#include "params/ParameterFloatEditor.h"

namespace tavu {

ParameterFloat::ParameterFloat(const QString& name, const QString& desc, double value, double bottom, double top)
    : ParameterBasic(name, desc, true), value(value), bottom(bottom), top(top) {}

ParameterFloat::ParameterFloat(const QString& name, const QString& desc, double value)
    : ParameterFloat(name, desc, value, -LARGEST, LARGEST) {}

ParameterFloat::ParameterFloat(const QString& name, double value, double bottom, double top)
    : ParameterFloat(name, QString(), value, bottom, top) {}

ParameterFloat::ParameterFloat(const QString& name, double value)
    : ParameterFloat(name, QString(), value, -LARGEST, LARGEST) {}

QString ParameterFloat::getValue() const { return decimal_text::floatText(static_cast<float>(value), true); }

QString ParameterFloat::getStoredValue() const { return decimal_text::floatText(static_cast<float>(value), false); }

void ParameterFloat::setValue(const QString& text) {
  setModified();
  const std::optional<float> number = decimal_text::toFloat(text);
  store(number ? *number : std::nan(""));
}

void ParameterFloat::setValue(double x) { store(round(x)); }

void ParameterFloat::store(double candidate) {
  {
    std::lock_guard lock(mutex);
    double clamped = std::isnan(candidate) ? value.load() : candidate;
    if (bottom > clamped) clamped = bottom;
    if (top < clamped) clamped = top;
    value = clamped;
  }
  setModified();
  updateEditor();
}

double ParameterFloat::round(double x) { return std::floor(x * roundFactor + 0.5) / roundFactor; }

double ParameterFloat::getIncrement(double v) {
  double a = std::fabs(v);
  if (a == 0 || !std::isfinite(a)) return minIncrement;
  if (a >= 1) {
    double e = 1;
    while (a > 1) {
      e *= 10;
      a /= 10;
    }
    return e / 100;
  }
  double s = 1;
  while (a < 1) {
    s /= 10;
    a *= 10;
  }
  return s / 10;
}

ParameterField* ParameterFloat::makeEditor() { return new ParameterFloatEditor(*this); }

}  // namespace tavu
