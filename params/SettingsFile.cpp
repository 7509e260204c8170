#include "params/SettingsFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTextStream>
#include <fcntl.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <optional>

#include "params/DecimalText.h"
#include "util/FixedStreamTokenizer.h"
#include "util/StandardStreams.h"
#include "util/WholeFile.h"

namespace tavu {

namespace {

// The settings file's syntax: "=" is white space; words begin with a
// letter, "_" or a character from 160 up and go on through digits and "-";
// numbers begin with a digit or "-"; texts are in double quotes; "//",
// "/*" and "/" begin comments.
void setSettingsSyntax(FixedStreamTokenizer& tokenizer) {
  tokenizer.whitespaceChars('=', '=');
  tokenizer.wordChars('_', '_');
  tokenizer.parseNumbers();
  tokenizer.ordinaryChar('.');  // a point only inside a number
  tokenizer.slashSlashComments(true);
  tokenizer.slashStarComments(true);
}

// A number as a parameter reads it: an integral one as an integer.
QString numberText(double value) {
  if (value == std::trunc(value) && value >= -2147483648.0 && value <= 2147483647.0)
    return QString::number(static_cast<qint64>(value));
  return decimal_text::doubleText(value);
}

// "5.0E-4", as earlier files hold small and large floats, arrives as the
// number 5.0 and the word "E-4".
bool isExponent(const QString& word) {
  static const QRegularExpression exponent(QStringLiteral("^[eE]-?\\d+$"));
  return exponent.match(word).hasMatch();
}

// The file's tokens as texts, or none after printing where the first bad
// character stands.
std::optional<QStringList> readTokens(QFile& file) {
  QTextStream reader(&file);
  FixedStreamTokenizer tokenizer(&reader);
  setSettingsSyntax(tokenizer);
  QStringList tokens;
  bool afterNumber = false;
  for (int type; (type = tokenizer.nextToken()) != FixedStreamTokenizer::TT_EOF;) {
    if (type == FixedStreamTokenizer::TT_WORD && afterNumber && isExponent(tokenizer.sval)) {
      tokens.last() = numberText(decimal_text::toDouble(tokens.last() + tokenizer.sval).value_or(NAN));
    } else if (type == FixedStreamTokenizer::TT_WORD || type == '"') {
      tokens.append(tokenizer.sval);
    } else if (type == FixedStreamTokenizer::TT_NUMBER) {
      tokens.append(numberText(tokenizer.nval));
    } else {
      out().println("line: " + QString::number(tokenizer.lineno()));
      out().println("wrong character in parameters: " + QString(QChar(static_cast<char16_t>(type))) + "(" +
                    QString::number(type) + ")");
      return std::nullopt;
    }
    afterNumber = type == FixedStreamTokenizer::TT_NUMBER;
  }
  return tokens;
}

Parameter* parameterNamed(const QString& key, const std::vector<Parameter*>& params) {
  for (Parameter* parameter : params)
    if (parameter->getName().compare(key, Qt::CaseInsensitive) == 0) return parameter;
  return nullptr;
}

// Applies the pairs of tokens; false when a parameter refused its value.
bool applyPairs(const QStringList& tokens, const std::vector<Parameter*>& params) {
  for (qsizetype i = 0; i + 1 < tokens.size(); i += 2) {
    Parameter* parameter = parameterNamed(tokens.at(i), params);
    if (!parameter) continue;
    try {
      parameter->setStoredValue(tokens.at(i + 1));
    } catch (const std::exception& e) {
      out().println(describeException(e));
      return false;
    }
  }
  return true;
}

QString asideName(const QString& path, int copy) {
  return path + (copy == 1 ? QStringLiteral(".bad") : ".bad." + QString::number(copy));
}

// Renames the file to the first free aside name; an earlier copy is never
// replaced.
bool keepAside(const QString& path) {
  const QByteArray from = QFile::encodeName(path);
  for (int copy = 1; copy <= SettingsFile::MAX_KEPT_ASIDE; ++copy) {
    const QString aside = asideName(path, copy);
    if (renameat2(AT_FDCWD, from.constData(), AT_FDCWD, QFile::encodeName(aside).constData(), RENAME_NOREPLACE) ==
        0) {
      out().println("the settings file could not be read; it is kept as " + aside);
      return true;
    }
    if (errno != EEXIST) {
      out().println("can't keep the unreadable settings file as " + aside + ": " +
                    QString::fromLocal8Bit(std::strerror(errno)));
      return false;
    }
  }
  out().println("can't keep the unreadable settings file aside: " + asideName(path, SettingsFile::MAX_KEPT_ASIDE) +
                " is taken");
  return false;
}

QString where(const char* operation, const QString& path) {
  return QStringLiteral("SettingsFile.") + operation + "(" + path + "): ";
}

}  // namespace

void SettingsFile::savePreferences(const QString& path, const std::vector<Parameter*>& params) {
  const QString folder = QFileInfo(path).absolutePath();
  if (!QDir().mkpath(folder)) {
    out().println(where("savePreferences", path) + "can't create the folder " + folder);
    return;
  }
  QString text;
  for (const Parameter* parameter : params) text += parameter->getName() + " = " + parameter->getStoredValue() + "\r\n";
  QString error;
  if (!writeWholeFile(path, text.toUtf8(), &error)) out().println(where("savePreferences", path) + error);
}

bool SettingsFile::readPreferences(const QString& path, const std::vector<Parameter*>& params) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    out().println(where("readPreferences", path) + file.errorString());
    return !QFileInfo::exists(path) || keepAside(path);
  }
  const std::optional<QStringList> tokens = readTokens(file);
  const bool readWhole = tokens && file.error() == QFileDevice::NoError;
  if (tokens && !readWhole) out().println(where("readPreferences", path) + file.errorString());
  file.close();
  if (readWhole && applyPairs(*tokens, params)) return true;
  return keepAside(path);
}

}  // namespace tavu
