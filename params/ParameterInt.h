#pragma once

#include <cstdint>
#include <limits>

#include "params/ParameterBasic.h"

namespace tavu {

// A 32-bit integer held within bottom..top.
class ParameterInt : public ParameterBasic {
 public:
  static constexpr int32_t MIN = std::numeric_limits<int32_t>::min();
  static constexpr int32_t MAX = std::numeric_limits<int32_t>::max();

  ParameterInt(const QString& name, const QString& desc, int32_t value, int32_t bottom, int32_t top);
  ParameterInt(const QString& name, const QString& desc, int32_t value);
  ParameterInt(const QString& name, int32_t value, int32_t bottom, int32_t top);
  ParameterInt(const QString& name, int32_t value);

  QString getValue() const override;
  int32_t getIntValue() const { return value; }
  // Clamps to bottom, then to top. Wider than the value so that a step past
  // either end of the int32 range is clamped instead of wrapping round.
  void setValue(int64_t newValue);
  // A decimal number, truncated toward zero (beyond the int32 range: its
  // nearest end), then as setValue(int64_t). Throws NumberFormatException
  // for a text that is not a number and keeps the value.
  void setValue(const QString& text) override;
  // The value is not clamped now.
  void setBottomTop(int32_t newBottom, int32_t newTop);

 protected:
  ParameterField* makeEditor() override;

 private:
  std::atomic<int32_t> value;
  std::atomic<int32_t> bottom;
  std::atomic<int32_t> top;
};

}  // namespace tavu
