#include "params/ParameterInt.h"

#include <algorithm>
#include <cmath>

#include "params/DecimalText.h"
#include "params/NumberFormatException.h"
#include "params/ParameterIntEditor.h"

namespace tavu {

ParameterInt::ParameterInt(const QString& name, const QString& desc, int32_t value, int32_t bottom, int32_t top)
    : ParameterBasic(name, desc, true), value(value), bottom(bottom), top(top) {}

ParameterInt::ParameterInt(const QString& name, const QString& desc, int32_t value)
    : ParameterInt(name, desc, value, MIN, MAX) {}

ParameterInt::ParameterInt(const QString& name, int32_t value, int32_t bottom, int32_t top)
    : ParameterInt(name, QString(), value, bottom, top) {}

ParameterInt::ParameterInt(const QString& name, int32_t value) : ParameterInt(name, QString(), value, MIN, MAX) {}

QString ParameterInt::getValue() const { return QString::number(value); }

void ParameterInt::setValue(int64_t newValue) {
  {
    std::lock_guard lock(mutex);
    int64_t clamped = newValue;
    if (clamped < bottom) clamped = bottom;
    if (clamped > top) clamped = top;
    value = static_cast<int32_t>(clamped);
  }
  setModified();
  updateEditor();
}

void ParameterInt::setValue(const QString& text) {
  const std::optional<double> number = decimal_text::toDouble(text);
  if (!number) throw NumberFormatException(text);
  const double truncated = std::trunc(*number);
  if (truncated >= MAX)
    setValue(int64_t{MAX});
  else if (truncated <= MIN)
    setValue(int64_t{MIN});
  else
    setValue(static_cast<int64_t>(truncated));
}

void ParameterInt::setBottomTop(int32_t newBottom, int32_t newTop) {
  std::lock_guard lock(mutex);
  bottom = newBottom;
  top = newTop;
}

ParameterField* ParameterInt::makeEditor() { return new ParameterIntEditor(*this); }

}  // namespace tavu
