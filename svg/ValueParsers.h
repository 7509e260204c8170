#pragma once

#include <QColor>
#include <QList>
#include <QString>
#include <QStringView>
#include <QTransform>
#include <optional>

namespace tavu::svg {

// A colour value: "#rgb", "#rrggbb", "#rgba", "#rrggbbaa", rgb()/rgba(),
// hsl()/hsla(), the SVG colour keywords and "transparent". "currentColor"
// is the caller's: it gives none here.
std::optional<QColor> parseColor(QStringView text);

// A transform list; none when the text is not a valid list.
std::optional<QTransform> parseTransform(QStringView text);

// A list of numbers separated by blanks or commas; none on a syntax error.
std::optional<QList<double>> parseNumberList(QStringView text);

// A single number, none unless the whole text is one.
std::optional<double> parseNumber(QStringView text);

// A number or a percentage (0.5 or 50%), as a fraction when percent.
std::optional<double> parseNumberOrPercent(QStringView text);

// Splits a list of words separated by blanks or commas.
QStringList splitList(QStringView text);

// The id referenced by "url(#id)" or by "#id"; empty when none.
QString referencedId(QStringView text);

}  // namespace tavu::svg
