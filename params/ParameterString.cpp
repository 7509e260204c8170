#include "params/ParameterString.h"

#include "params/ParameterStringEditor.h"

namespace tavu {

ParameterString::ParameterString(const QString& name, const QString& desc, const QString& value)
    : ParameterBasic(name, desc, false), value(value) {}

ParameterString::ParameterString(const QString& name, const QString& value) : ParameterString(name, QString(), value) {}

QString ParameterString::getValue() const { return quoted(unquotedValue()); }

QString ParameterString::getStoredValue() const { return quotedForFile(unquotedValue()); }

void ParameterString::setValue(const QString& text) { setStringValue(stripQuotas(text)); }

void ParameterString::setStoredValue(const QString& text) { setStringValue(text); }

QString ParameterString::getStringValue() const {
  std::lock_guard lock(mutex);
  return value;
}

void ParameterString::setStringValue(const QString& text) {
  std::lock_guard lock(mutex);
  value = text;
}

ParameterField* ParameterString::makeEditor() {
  return new ParameterStringEditor(*this, getDescriptionKey());
}

}  // namespace tavu
