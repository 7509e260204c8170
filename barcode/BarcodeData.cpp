#include "barcode/BarcodeData.h"

#include <QIODevice>
#include <QRegularExpression>
#include <QStringList>
#include <array>
#include <charconv>
#include <climits>
#include <cmath>
#include <stdexcept>

#include "barcode/BarcodeManager.h"
#include "barcode/BarcodePaths.h"
#include "util/StandardStreams.h"

namespace tavu {

namespace {

// The reader decodes "\" followed by a character; a line end would end the
// line of the record.
QString escaped(const QString& value) {
  QString text;
  text.reserve(value.size());
  for (const QChar c : value) {
    switch (c.unicode()) {
      case u'\\': text += QStringLiteral("\\\\"); break;
      case u'"': text += QStringLiteral("\\\""); break;
      case u'\n': text += QStringLiteral("\\n"); break;
      case u'\r': text += QStringLiteral("\\r"); break;
      default: text += c;
    }
  }
  return text;
}

QString attribute(const QString& name, const QString& value) {
  return u' ' + name + QStringLiteral("=\"") + value + u'"';
}

// A decimal number as the platform reads one: blanks around it, an optional
// sign, digits with an optional fraction and exponent, nothing else.
double decimalValue(const QString& text) {
  const QByteArray bytes = text.trimmed().toLatin1();
  const char* begin = bytes.constData();
  const char* end = begin + bytes.size();
  if (begin != end && *begin == '+' && end - begin > 1 && begin[1] != '-') ++begin;
  double value = 0;
  const auto [stop, error] = std::from_chars(begin, end, value);
  if (bytes.isEmpty() || error != std::errc() || stop != end)
    throw BarcodeData::FormatError("not a number: \"" + text.toStdString() + "\"");
  return value;
}

// Toward zero, saturating at the ends of int; not a number gives 0.
int truncatedToInt(double value) {
  if (std::isnan(value)) return 0;
  if (value >= INT_MAX) return INT_MAX;
  if (value <= INT_MIN) return INT_MIN;
  return static_cast<int>(value);
}

std::vector<int> codeSlots(const QString& text) {
  std::vector<int> numbers;
  for (const QString& part : text.split(QRegularExpression(QStringLiteral("[ ,]")), Qt::SkipEmptyParts)) {
    bool ok = false;
    numbers.push_back(part.toInt(&ok));
    if (!ok) throw BarcodeData::FormatError("not a slot number: \"" + part.toStdString() + "\"");
  }
  if (numbers.size() < 3) throw BarcodeData::FormatError("a code needs three slots: \"" + text.toStdString() + "\"");
  return numbers;
}

QString slotsText(const std::vector<int>& code) {
  QStringList numbers;
  for (const int slot : code) numbers << QString::number(slot);
  return numbers.join(u',');
}

}  // namespace

int BarcodeData::ComparatorCode::compare(const BarcodeData& a, const BarcodeData& b) const {
  return BarcodeManager::ComparatorInt().compare(a.index, b.index);
}

BarcodeData::BarcodeData() = default;

BarcodeData::BarcodeData(const QString& filePath, int index, int codeRange, const QRectF& viewPort,
                         const QRectF& printPort, const QString& title, const QString& description)
    : title(title),
      description(description),
      filePath(filePath),
      barcode(BarcodeManager::getCode(codeRange, index)),
      index(index),
      codeRange(codeRange) {
  const std::array<double, 8> values = rectangleValues(viewPort, printPort);
  for (size_t i = 0; i < values.size(); ++i) this->*rectangleAttributes()[i].second = round(values[i]);
  if (barcode.empty())
    throw std::invalid_argument("BarcodeData: index " + std::to_string(index) + " has no code over " +
                                std::to_string(codeRange) + " slots");
  out().println("BarcodeData: " + slotsText(barcode) + " index: " + QString::number(index));
}

// The rectangle values of the record, in the order of the line.
const std::array<std::pair<QString, double BarcodeData::*>, 8>& BarcodeData::rectangleAttributes() {
  static const std::array<std::pair<QString, double BarcodeData::*>, 8> attributes{{
      {TAG_X, &BarcodeData::v_x},
      {TAG_Y, &BarcodeData::v_y},
      {TAG_WIDTH, &BarcodeData::v_width},
      {TAG_HEIGHT, &BarcodeData::v_height},
      {TAG_PX, &BarcodeData::p_x},
      {TAG_PY, &BarcodeData::p_y},
      {TAG_PWIDTH, &BarcodeData::p_width},
      {TAG_PHEIGHT, &BarcodeData::p_height},
  }};
  return attributes;
}

std::array<double, 8> BarcodeData::rectangleValues(const QRectF& viewPort, const QRectF& printPort) {
  return {viewPort.x(),  viewPort.y(),  viewPort.width(),  viewPort.height(),
          printPort.x(), printPort.y(), printPort.width(), printPort.height()};
}

bool BarcodeData::equals(const QString& path, const QRectF& viewPort, const QRectF& printPort) const {
  const std::array<double, 8> theirs = rectangleValues(viewPort, printPort);
  for (size_t i = 0; i < theirs.size(); ++i)
    if (!(std::abs(this->*rectangleAttributes()[i].second - theirs[i]) < TOLERANCE)) return false;
  return path == filePath;
}

QString BarcodeData::toSaveString(const QString& folder) const {
  QString line = TAG_START + attribute(TAG_CODERANGE, QString::number(codeRange)) +
                 attribute(TAG_INDEX, QString::number(index)) +
                 attribute(TAG_PATH, escaped(pathRelativeTo(folder, filePath)));
  for (const auto& [name, field] : rectangleAttributes()) line += attribute(name, str(this->*field));
  line += attribute(TAG_TITLE, escaped(title)) + attribute(TAG_DESC, escaped(description));
  if (clip) line += attribute(TAG_CLIP, escaped(*clip));
  if (selection) line += attribute(TAG_SELECTION, escaped(*selection));
  return line + TAG_END;
}

FixedStreamTokenizer BarcodeData::makeStreamTokenizer(QTextStream* line) {
  FixedStreamTokenizer tokenizer(line);
  tokenizer.wordChars('a', 'z');
  tokenizer.wordChars('A', 'Z');
  tokenizer.wordChars(160, 255);
  tokenizer.wordChars('0', '9');
  for (const char c : {'_', '-', '.', '/', '<', '>'}) tokenizer.wordChars(c, c);
  tokenizer.whitespaceChars(0, ' ');
  tokenizer.whitespaceChars('=', '=');
  tokenizer.quoteChar('"');
  tokenizer.quoteChar('\'');
  tokenizer.slashSlashComments(true);
  tokenizer.slashStarComments(true);
  return tokenizer;
}

BarcodeData BarcodeData::parse(const QString& folder, const QString& line) {
  out().println("BArcodeData.parse()" + folder);
  BarcodeData record;
  QString text = line;
  QTextStream stream(&text, QIODevice::ReadOnly);
  FixedStreamTokenizer tokens = makeStreamTokenizer(&stream);
  if (tokens.nextToken() == FixedStreamTokenizer::TT_WORD && tokens.sval.compare(TAG_START, Qt::CaseInsensitive) != 0)
    throw FormatError(("Wrong start of barcode: " + line).toStdString());
  for (;;) {
    const int type = tokens.nextToken();
    if (type == FixedStreamTokenizer::TT_EOF) return record;
    if (type != FixedStreamTokenizer::TT_WORD)
      throw FormatError((line + "\n wrong tag in barcode: " + QString::number(type)).toStdString());
    const QString key = tokens.sval.toLower();
    if (key == TAG_END) return record;
    tokens.nextToken();
    record.readAttribute(key, tokens.sval, folder, line);
  }
}

void BarcodeData::readAttribute(const QString& key, const QString& value, const QString& folder,
                                const QString& line) {
  for (const auto& [name, field] : rectangleAttributes()) {
    if (key == name) {
      this->*field = decimalValue(value);
      return;
    }
  }
  if (key == TAG_CODE) {
    index = BarcodeManager::getCodeIndex(codeRange, codeSlots(value));
  } else if (key == TAG_INDEX) {
    index = truncatedToInt(decimalValue(value));
    barcode = BarcodeManager::getCode(codeRange, index);
  } else if (key == TAG_CODERANGE) {
    codeRange = truncatedToInt(decimalValue(value));
  } else if (key == TAG_PATH) {
    readPath(folder, value);
  } else if (key == TAG_TITLE) {
    title = value;
  } else if (key == TAG_DESC) {
    description = value;
  } else if (key == TAG_CLIP) {
    clip = value;
  } else if (key == TAG_SELECTION) {
    selection = value;
  } else {
    throw FormatError((line + "\n wrong tag in barcode:  " + key).toStdString());
  }
}

void BarcodeData::readPath(const QString& folder, const QString& value) {
  out().println("path: " + value);
  filePath = value.startsWith(u'/') ? value : canonicalPath(folder + u'/' + value);
  out().println("bcode.filePath: " + filePath);
}

double BarcodeData::round(double v) {
  // From here on a double holds no thousandths, and v * 1000 could overflow.
  if (!(std::abs(v) < 1e15)) return v;
  return std::round(v * 1000) / 1000;
}

QString BarcodeData::str(double v) {
  const double value = round(v);
  if (std::isnan(value)) return QStringLiteral("NaN");
  if (std::isinf(value)) return value > 0 ? QStringLiteral("Infinity") : QStringLiteral("-Infinity");
  // The shortest digits that read back as value, as d.ddde±x.
  std::array<char, 64> buffer{};
  const auto end = std::to_chars(buffer.data(), buffer.data() + buffer.size(), std::abs(value),
                                 std::chars_format::scientific).ptr;
  const QString scientific = QString::fromLatin1(buffer.data(), end - buffer.data());
  const qsizetype e = scientific.indexOf(u'e');
  QString digits = scientific.left(e).remove(u'.');
  const int exponent = scientific.mid(e + 1).toInt();
  const QString sign = std::signbit(value) ? QStringLiteral("-") : QString();
  if (std::abs(value) >= 1e7)
    return sign + digits.left(1) + u'.' + (digits.size() > 1 ? digits.mid(1) : QStringLiteral("0")) + u'E' +
           QString::number(exponent);
  if (exponent < 0) return sign + QStringLiteral("0.") + QString(-exponent - 1, u'0') + digits;
  if (digits.size() <= exponent + 1) digits += QString(exponent + 2 - digits.size(), u'0');
  return sign + digits.left(exponent + 1) + u'.' + digits.mid(exponent + 1);
}

}  // namespace tavu
