#include "svg/ValueParsers.h"

#include "svg/ValueScanner.h"

#include <QRegularExpression>
#include <cmath>

namespace tavu::svg {

namespace {

std::optional<QColor> parseHexColor(QStringView hex) {
  for (QChar c : hex)
    if (!isxdigit(c.toLatin1())) return std::nullopt;
  auto digit = [&](int i) { return QStringView(hex).mid(i, 1).toInt(nullptr, 16); };
  auto pair = [&](int i) { return QStringView(hex).mid(i, 2).toInt(nullptr, 16); };
  switch (hex.size()) {
    case 3: return QColor(digit(0) * 17, digit(1) * 17, digit(2) * 17);
    case 4: return QColor(digit(0) * 17, digit(1) * 17, digit(2) * 17, digit(3) * 17);
    case 6: return QColor(pair(0), pair(2), pair(4));
    case 8: return QColor(pair(0), pair(2), pair(4), pair(6));
    default: return std::nullopt;
  }
}

// One component of rgb(): a number 0..255 or a percentage.
int colorComponent(const QString& text) {
  const QString t = text.trimmed();
  double value = 0;
  if (t.endsWith(u'%')) value = t.chopped(1).toDouble() * 255.0 / 100.0;
  else value = t.toDouble();
  return int(std::lround(std::clamp(value, 0.0, 255.0)));
}

int alphaComponent(const QString& text) {
  const QString t = text.trimmed();
  double value = t.endsWith(u'%') ? t.chopped(1).toDouble() / 100.0 : t.toDouble();
  return int(std::lround(std::clamp(value, 0.0, 1.0) * 255.0));
}

std::optional<QColor> parseFunctionColor(QStringView text) {
  static const QRegularExpression function(
      QStringLiteral(R"(^\s*(rgba?|hsla?)\s*\(([^)]*)\)\s*$)"),
      QRegularExpression::CaseInsensitiveOption);
  const auto match = function.match(text);
  if (!match.hasMatch()) return std::nullopt;
  const QString name = match.captured(1).toLower();
  static const QRegularExpression separators(QStringLiteral("[,/\\s]+"));
  QStringList parts = match.captured(2).split(separators, Qt::SkipEmptyParts);
  if (parts.size() != 3 && parts.size() != 4) return std::nullopt;
  QColor color;
  if (name.startsWith(u"rgb")) {
    // The three channels are all numbers or all percentages, never mixed.
    const auto isPercent = [](const QString& part) { return part.trimmed().endsWith(u'%'); };
    if (isPercent(parts[0]) != isPercent(parts[1]) || isPercent(parts[0]) != isPercent(parts[2])) return std::nullopt;
    color = QColor(colorComponent(parts[0]), colorComponent(parts[1]), colorComponent(parts[2]));
  } else {
    const double hue = std::fmod(std::fmod(parts[0].toDouble(), 360.0) + 360.0, 360.0);
    auto percent = [](const QString& p) {
      return std::clamp(QString(p).remove(u'%').toDouble() / 100.0, 0.0, 1.0);
    };
    color = QColor::fromHslF(float(hue / 360.0), float(percent(parts[1])), float(percent(parts[2])));
  }
  if (parts.size() == 4) color.setAlpha(alphaComponent(parts[3]));
  return color;
}

}  // namespace

std::optional<QColor> parseColor(QStringView text) {
  const QStringView t = text.trimmed();
  if (t.isEmpty()) return std::nullopt;
  if (t.startsWith(u'#')) return parseHexColor(t.mid(1));
  if (t.compare(u"transparent", Qt::CaseInsensitive) == 0) return QColor(0, 0, 0, 0);
  if (auto color = parseFunctionColor(t)) return color;
  for (QChar c : t)
    if (!c.isLetter()) return std::nullopt;
  const QColor named = QColor::fromString(t.toString().toLower());
  if (named.isValid()) return named;
  return std::nullopt;
}

std::optional<QTransform> parseTransform(QStringView text) {
  ValueScanner scanner(text);
  QTransform result;
  scanner.skipSpaces();
  while (!scanner.atEnd()) {
    const QString name = scanner.word().toString();
    scanner.skipSpaces();
    if (scanner.peek() != u'(') return std::nullopt;
    scanner.advance();
    QList<double> args;
    scanner.skipSpaces();
    while (scanner.peek() != u')') {
      const auto value = scanner.number();
      if (!value) return std::nullopt;
      args.append(*value);
      scanner.skipSeparator();
    }
    scanner.advance();
    const qsizetype n = args.size();
    if (name == u"matrix" && n == 6) {
      result = QTransform(args[0], args[1], args[2], args[3], args[4], args[5]) * result;
    } else if (name == u"translate" && (n == 1 || n == 2)) {
      result.translate(args[0], n == 2 ? args[1] : 0);
    } else if (name == u"scale" && (n == 1 || n == 2)) {
      result.scale(args[0], n == 2 ? args[1] : args[0]);
    } else if (name == u"rotate" && (n == 1 || n == 3)) {
      if (n == 3) result.translate(args[1], args[2]);
      result.rotate(args[0]);
      if (n == 3) result.translate(-args[1], -args[2]);
    } else if (name == u"skewX" && n == 1) {
      result.shear(std::tan(args[0] * M_PI / 180.0), 0);
    } else if (name == u"skewY" && n == 1) {
      result.shear(0, std::tan(args[0] * M_PI / 180.0));
    } else {
      return std::nullopt;
    }
    scanner.skipSeparator();
  }
  return result;
}

std::optional<QList<double>> parseNumberList(QStringView text) {
  ValueScanner scanner(text);
  QList<double> values;
  scanner.skipSpaces();
  while (!scanner.atEnd()) {
    const auto value = scanner.number();
    if (!value) return std::nullopt;
    values.append(*value);
    scanner.skipSeparator();
  }
  return values;
}

std::optional<double> parseNumber(QStringView text) {
  ValueScanner scanner(text);
  scanner.skipSpaces();
  const auto value = scanner.number();
  scanner.skipSpaces();
  if (!value || !scanner.atEnd()) return std::nullopt;
  return value;
}

std::optional<double> parseNumberOrPercent(QStringView text) {
  const QStringView t = text.trimmed();
  if (t.endsWith(u'%')) {
    const auto value = parseNumber(t.chopped(1));
    if (!value) return std::nullopt;
    return *value / 100.0;
  }
  return parseNumber(t);
}

QStringList splitList(QStringView text) {
  static const QRegularExpression separators(QStringLiteral("[\\s,]+"));
  return text.toString().split(separators, Qt::SkipEmptyParts);
}

QString referencedId(QStringView text) {
  QStringView t = text.trimmed();
  if (t.startsWith(u"url(")) {
    const qsizetype close = t.indexOf(u')');
    if (close < 0) return {};
    t = t.mid(4, close - 4).trimmed();
    if (t.size() >= 2 && (t.front() == u'\'' || t.front() == u'"')) t = t.mid(1, t.size() - 2);
  }
  if (!t.startsWith(u'#')) return {};
  return t.mid(1).toString();
}

}  // namespace tavu::svg
