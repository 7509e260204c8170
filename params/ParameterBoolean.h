#pragma once

#include <concepts>

#include "params/ParameterBasic.h"

namespace tavu {

// On or off.
class ParameterBoolean : public ParameterBasic {
 public:
  ParameterBoolean(const QString& name, const QString& desc, bool value);
  ParameterBoolean(const QString& name, bool value);

  // "on" or "off".
  QString getValue() const override;
  bool getBoolValue() const { return value; }
  // True for "on" in any case, false for any other text.
  void setValue(const QString& text) override;
  // Only a bool: a text must not pass as a pointer that is never null.
  template <std::same_as<bool> Bool>
  void setValue(Bool newValue) {
    value = newValue;
  }

 protected:
  ParameterField* makeEditor() override;

 private:
  std::atomic<bool> value;
};

}  // namespace tavu
