#include "params/DecimalText.h"

#include <locale.h>
#include <stdlib.h>

#include <QRegularExpression>
#include <charconv>
#include <cmath>

namespace tavu::decimal_text {

namespace {

// Reads the C locale's way whatever the process's locale is.
locale_t cLocale() {
  static const locale_t locale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
  return locale;
}

std::optional<QByteArray> decimalBytes(const QString& text) {
  static const QRegularExpression decimal(QStringLiteral(R"(^[+-]?(\d+\.?\d*|\.\d+)([eE][+-]?\d+)?$)"));
  const QString trimmed = text.trimmed();
  if (!decimal.match(trimmed).hasMatch()) return std::nullopt;
  return trimmed.toLatin1();
}

template <typename Number>
QString shortest(Number value, std::chars_format format) {
  char text[64];
  const auto result = std::to_chars(text, text + sizeof text, value, format);
  return QString::fromLatin1(text, result.ptr - text);
}

// "5e-04" as "5.0E-4".
template <typename Number>
QString exponentForm(Number value) {
  const QString scientific = shortest(value, std::chars_format::scientific);
  const qsizetype e = scientific.indexOf(u'e');
  QString mantissa = scientific.left(e);
  if (!mantissa.contains(u'.')) mantissa += u".0";
  const int exponent = scientific.mid(e + 1).toInt();
  return mantissa + u'E' + QString::number(exponent);
}

template <typename Number>
QString pointForm(Number value, bool withExponent) {
  const Number magnitude = std::fabs(value);
  if (withExponent && value != 0 && (magnitude < Number(1e-3) || magnitude >= Number(1e7)))
    return exponentForm(value);
  QString text = shortest(value, std::chars_format::fixed);
  if (!text.contains(u'.')) text += u".0";
  return text;
}

}  // namespace

std::optional<double> toDouble(const QString& text) {
  const auto bytes = decimalBytes(text);
  if (!bytes) return std::nullopt;
  return strtod_l(bytes->constData(), nullptr, cLocale());
}

std::optional<double> toFiniteDouble(const QString& text) {
  const std::optional<double> number = toDouble(text);
  if (!number || !std::isfinite(*number)) return std::nullopt;
  return number;
}

std::optional<float> toFloat(const QString& text) {
  const auto bytes = decimalBytes(text);
  if (!bytes) return std::nullopt;
  return strtof_l(bytes->constData(), nullptr, cLocale());
}

QString floatText(float value, bool exponentForm) { return pointForm(value, exponentForm); }

QString doublePointText(double value) { return pointForm(value, true); }

QString doubleText(double value) { return shortest(value, std::chars_format::general); }

}  // namespace tavu::decimal_text
