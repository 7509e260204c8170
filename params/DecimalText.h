#pragma once

#include <QString>
#include <optional>

namespace tavu::decimal_text {

// A decimal number: an optional sign, digits with an optional point, an
// optional exponent ("E-4"), white space around it ignored. None for any
// other text, words such as NaN and Infinity included. A magnitude beyond
// the type's range gives an infinity.
std::optional<double> toDouble(const QString& text);
// As toDouble, but none for a magnitude beyond the range.
std::optional<double> toFiniteDouble(const QString& text);
// The nearest single-precision number, read straight from the decimals.
std::optional<float> toFloat(const QString& text);

// The shortest text that reads back as the same float, with at least one
// digit after the point: "1.2", "10.0". With exponentForm, magnitudes below
// 0.001 and from 10000000 up take the form "5.0E-4", "1.0E7".
QString floatText(float value, bool exponentForm);

// The double as floatText writes a float with the exponent form: "14.0",
// "1.1", "5.0E-4".
QString doublePointText(double value);

// The shortest text that reads back as the same double.
QString doubleText(double value);

}  // namespace tavu::decimal_text
