#include "params/ParameterStringArray.h"

#include <stdexcept>
#include <string>

namespace tavu {

namespace {

QStringList splitAtUnescapedCommas(const QString& joined) {
  QStringList pieces;
  QString piece;
  for (qsizetype i = 0; i < joined.size(); ++i) {
    const QChar c = joined.at(i);
    const bool escapes = c == u'\\' && i + 1 < joined.size() && (joined.at(i + 1) == u',' || joined.at(i + 1) == u'\\');
    if (escapes) {
      piece += joined.at(++i);
    } else if (c == u',') {
      if (!piece.isEmpty()) pieces.append(piece);
      piece.clear();
    } else {
      piece += c;
    }
  }
  if (!piece.isEmpty()) pieces.append(piece);
  return pieces;
}

QString escapedElement(QString element) {
  return element.replace(u'\\', QStringLiteral("\\\\")).replace(u',', QStringLiteral("\\,"));
}

}  // namespace

ParameterStringArray::ParameterStringArray(const QString& name, const QString& desc, const QString& value)
    : ParameterString(name, desc, value) {
  setValue(value);
}

ParameterStringArray::ParameterStringArray(const QString& name, const QString& value)
    : ParameterStringArray(name, QString(), value) {}

void ParameterStringArray::setValue(const QString& text) {
  ParameterString::setValue(text);
  setElements(stripQuotas(text));
}

void ParameterStringArray::setStoredValue(const QString& text) {
  ParameterString::setStoredValue(text);
  setElements(text);
}

void ParameterStringArray::setElements(const QString& joined) {
  const QStringList elements = splitAtUnescapedCommas(joined);
  std::lock_guard lock(mutex);
  array = elements;
}

void ParameterStringArray::setValue(const QStringList& texts) {
  setModified();
  std::lock_guard lock(mutex);
  array = texts;
}

QString ParameterStringArray::unquotedValue() const {
  std::lock_guard lock(mutex);
  QStringList escaped;
  for (const QString& element : array) escaped.append(escapedElement(element));
  return escaped.join(u',');
}

QString ParameterStringArray::getValue(int i) const {
  std::lock_guard lock(mutex);
  if (array.isEmpty()) return QStringLiteral("none");
  const qsizetype count = array.size();
  return array.at(((i % count) + count) % count);
}

QStringList ParameterStringArray::getValues() const {
  std::lock_guard lock(mutex);
  return array;
}

int ParameterStringArray::getItemCount() const {
  std::lock_guard lock(mutex);
  return static_cast<int>(array.size());
}

void ParameterStringArray::add(const QString& text) {
  std::lock_guard lock(mutex);
  array.append(text);
}

void ParameterStringArray::add(int index, const QString& text) {
  std::lock_guard lock(mutex);
  if (index < 0 || index > array.size())
    throw std::out_of_range("ParameterStringArray.add: no position " + std::to_string(index));
  array.insert(index, text);
}

void ParameterStringArray::remove(const QString& text) {
  std::lock_guard lock(mutex);
  array.removeAll(text);
}

}  // namespace tavu
