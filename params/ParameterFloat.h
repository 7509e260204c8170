#pragma once

#include <limits>

#include "params/ParameterBasic.h"

namespace tavu {

// A number held within bottom..top, written in the shortest form of its
// single-precision value.
class ParameterFloat : public ParameterBasic {
 public:
  // The step of a zero value, and the rounding of setValue(double).
  static constexpr double minIncrement = 0.01;
  static constexpr double roundFactor = 1000000;
  static constexpr double LARGEST = std::numeric_limits<float>::max();

  ParameterFloat(const QString& name, const QString& desc, double value, double bottom, double top);
  ParameterFloat(const QString& name, const QString& desc, double value);
  ParameterFloat(const QString& name, double value, double bottom, double top);
  ParameterFloat(const QString& name, double value);

  // "1.2", "10.0"; below 0.001 and from 10000000 up "5.0E-4", "1.0E7".
  QString getValue() const override;
  // Always plain decimals ("0.0005"), since the settings file's reader has
  // no exponent syntax of its own.
  QString getStoredValue() const override;
  double getFloatValue() const { return value; }
  // Sets the modified flag; takes the nearest single-precision number of a
  // decimal text (plain or with exponent) and keeps the value for any other
  // text; then clamps.
  void setValue(const QString& text) override;
  // Rounds to six decimals and clamps; NaN keeps the value.
  void setValue(double x);
  // floor(x * 1000000 + 0.5) / 1000000.
  static double round(double x);
  // The step of the arrow buttons for the current value.
  double getIncrement() const { return getIncrement(value); }
  // 0.01 for 0; from 1 up a hundredth of the next power of ten at or above
  // |v|; below 1 a tenth of the power of ten at or below |v|.
  static double getIncrement(double v);

 protected:
  ParameterField* makeEditor() override;

 private:
  // Clamps a new value, or the old one when candidate is NaN; then sets the
  // flag and updates the editor.
  void store(double candidate);

  std::atomic<double> value;
  const double bottom;
  const double top;
};

}  // namespace tavu
