#include "util/L.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <vector>

#include "util/QSort.h"
#include "util/StandardStreams.h"
#include "util/TextLines.h"
#include "util/WhiteSpace.h"
#include "util/WholeFile.h"

namespace tavu {

namespace {

QMutex staticMutex;
std::shared_ptr<L> currentL;
QString folder;
QStringList languages;

// Names equal but for case ("selected", "Selected") keep one order, so that
// the same catalogue is always written the same way.
class CatalogueOrder : public Comparator<QString> {
 public:
  int compare(const QString& a, const QString& b) const override {
    const int order = caseInsensitive.compare(a, b);
    return order != 0 ? order : a.compare(b);
  }

 private:
  L::StringComparator caseInsensitive;
};

QStringList sortedCaseInsensitive(QStringList names) {
  QSort::quickSort(names, 0, names.size() - 1, CatalogueOrder());
  return names;
}

}  // namespace

int L::StringComparator::compare(const QString& a, const QString& b) const {
  const qsizetype common = std::min(a.size(), b.size());
  for (qsizetype i = 0; i < common; ++i) {
    const QChar x = a.at(i), y = b.at(i);
    if (x == y || x.toUpper() == y.toUpper() || x.toLower() == y.toLower()) continue;
    return static_cast<int>(x.toLower().unicode()) - static_cast<int>(y.toLower().unicode());
  }
  return static_cast<int>(a.size() - b.size());
}

void L::init(const QString& localeFolder) {
  {
    QMutexLocker lock(&staticMutex);
    folder = localeFolder;
  }
  const QDir dir(localeFolder);
  if (!QFileInfo(localeFolder).isDir()) {
    out().println("can't initialize locale in folder: " + localeFolder);
    makeCurrent(std::make_shared<L>("en", "US"));
    return;
  }
  QStringList found;
  for (const QString& name : dir.entryList(QDir::Files, QDir::Name)) {
    if (name.startsWith(LOCALE) && name.endsWith(TXT) && name.size() >= LOCALE.size() + TXT.size())
      found.append(name.mid(LOCALE.size(), name.size() - LOCALE.size() - TXT.size()));
  }
  {
    QMutexLocker lock(&staticMutex);
    languages = found;
  }
  auto catalogue = std::make_shared<L>("en", "US");
  makeCurrent(catalogue);
  out().println("reading locale from file: " + catalogue->getPath());
  catalogue->readFile(catalogue->getPath());
}

void L::setLocale(const QString& id) {
  out().println("L.setLocale(" + id + ")");
  if (id == getCurrentL()->getLocaleID()) return;
  const QString name = LOCALE + id + TXT;
  if (!QFileInfo(pathInFolder(name)).isFile()) {
    out().println("can't find language: " + name);
    return;
  }
  auto catalogue = std::make_shared<L>(id);
  catalogue->readFile(catalogue->getPath());
  makeCurrent(catalogue);
}

void L::makeCurrent(std::shared_ptr<L> catalogue) {
  QMutexLocker lock(&staticMutex);
  currentL = std::move(catalogue);
}

std::shared_ptr<L> L::getCurrentL() {
  QMutexLocker lock(&staticMutex);
  if (!currentL) currentL = std::make_shared<L>("en", "US");
  return currentL;
}

QString L::get(const QString& section, const QString& key) { return getCurrentL()->getText(section, key); }

QStringList L::getLanguagesList() {
  QMutexLocker lock(&staticMutex);
  return languages;
}

std::shared_ptr<L> L::getLocaleFromFile(const QString& path) {
  auto catalogue = std::make_shared<L>("en", "US");
  catalogue->readFile(path);
  return catalogue;
}

L::L(QString languageID, QString countryID) : languageID_(std::move(languageID)), countryID_(std::move(countryID)) {}

L::L(const QString& id) {
  out().println("L(" + id + ")");
  const qsizetype underscore = id.indexOf(u'_');
  languageID_ = underscore < 0 ? id : id.left(underscore);
  countryID_ = underscore < 0 ? QString() : id.mid(underscore + 1);
  out().println("languageID:" + languageID_);
  out().println("countryID:" + countryID_);
}

QString L::trim(const QString& text) { return stripWhiteSpace(text); }

QString L::getText(const QString& sectionName, const QString& key) {
  const QString trimmed = trim(key);
  QMutexLocker lock(&mutex_);
  Section& section = sections_[sectionName];
  const auto found = section.constFind(trimmed);
  if (found != section.constEnd()) return isUndefined(*found) ? trimmed : *found;
  section.insert(trimmed, UNDEFINED);
  modified_ = true;
  return trimmed;
}

L::Section L::getSection(const QString& name) {
  QMutexLocker lock(&mutex_);
  return sections_[name];
}

void L::addData(const QString& section, const QString& line) {
  if (section.isNull()) {
    out().println("L.addData(null," + line + ")");
    return;
  }
  const qsizetype equals = line.indexOf(u'=');
  const QString key = equals < 0 ? line : trim(line.left(equals));
  const QString value = equals < 0 ? UNDEFINED : trim(line.mid(equals + 1));
  QMutexLocker lock(&mutex_);
  sections_[section].insert(key, value);
}

bool L::isModified() const {
  QMutexLocker lock(&mutex_);
  return modified_;
}

QString L::pathInFolder(const QString& name) {
  QMutexLocker lock(&staticMutex);
  return folder.isEmpty() ? name : QDir(folder).filePath(name);
}

QString L::getPath() const { return pathInFolder(LOCALE + getLocaleID() + TXT); }

void L::readFile(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    out().println("L.readFile(" + path + "): " + file.errorString());
    return;
  }
  const QByteArray bytes = file.readAll();
  if (file.error() != QFileDevice::NoError) out().println("L.readFile(" + path + "): " + file.errorString());
  const QStringList lines = splitLines(QString::fromUtf8(bytes));
  QString section;  // null until the first "#" line
  for (qsizetype i = 1; i < lines.size(); ++i) {
    QString line = lines.at(i);
    if (line.isEmpty() || line.startsWith(QChar(0xFEFF)) || line.startsWith(u"//")) continue;
    if (line.startsWith(u'#')) {
      section = line.mid(1);
      continue;
    }
    // A backslash continues the entry on the next line, as a line feed.
    QString appended = line;
    while (appended.contains(u'\\')) {
      line = line.left(line.lastIndexOf(u'\\')) + u'\n';
      if (i + 1 >= lines.size()) break;
      appended = lines.at(++i);
      line += appended;
    }
    addData(section, line);
  }
}

QString L::escapeLineFeeds(const QString& text) {
  QString escaped = text;
  return escaped.replace(u'\n', QStringLiteral("\\\r\n"));
}

QByteArray L::serialize() const {
  QMutexLocker lock(&mutex_);
  QString text = QStringLiteral("\r\n");
  for (const QString& name : sortedCaseInsensitive(sections_.keys())) {
    text += "\r\n#" + name + "\r\n\r\n";
    const Section& section = sections_.value(name);
    for (const QString& key : sortedCaseInsensitive(section.keys())) {
      const QString value = section.value(key);
      text += escapeLineFeeds(key) + " = " + (isUndefined(value) ? UNDEFINED : escapeLineFeeds(value)) + "\r\n";
    }
  }
  return text.toUtf8();
}

bool L::writeToFile(const QString& path) const {
  out().println("writeToFile()" + path);
  QString error;
  if (writeWholeFile(path, serialize(), &error)) return true;
  out().println("L.writeToFile(" + path + "): " + error);
  return false;
}

bool L::save() {
  if (!isModified()) return true;
  const QString path = getPath();
  const QString backup = path + ".bak";
  // The backup is a copy, so the catalogue itself stays until the new one
  // replaces it in one rename.
  if (QFileInfo::exists(path)) {
    QFile::remove(backup);
    if (!QFile::copy(path, backup)) {
      out().println("L.save(): can't keep a backup " + backup);
      return false;
    }
  }
  if (!writeToFile(path)) return false;
  QMutexLocker lock(&mutex_);
  modified_ = false;
  return true;
}

}  // namespace tavu
