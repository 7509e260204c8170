#include "barcode/BarcodeManager.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QIODevice>
#include <climits>
#include <stdexcept>

#include "barcode/BarcodePaths.h"
#include "util/QSort.h"
#include "util/StandardStreams.h"
#include "util/WholeFile.h"

namespace tavu {

namespace {

// The ascending triples that begin with slot j: C(range - 1 - j, 2).
long long triplesFrom(int range, int j) {
  const long long rest = static_cast<long long>(range) - 1 - j;
  return rest * (rest - 1) / 2;
}

// The lines of a text whose lines end with LF, CR or CR LF.
QStringList linesOf(QString text) {
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  text.replace(u'\r', u'\n');
  return text.split(u'\n');
}

// The indexes that the index attributes of an unreadable line name.
std::vector<int> indexesNamedBy(const QString& line) {
  QString text = line;
  QTextStream stream(&text, QIODevice::ReadOnly);
  FixedStreamTokenizer tokens = BarcodeData::makeStreamTokenizer(&stream);
  std::vector<int> indexes;
  while (tokens.nextToken() != FixedStreamTokenizer::TT_EOF) {
    if (tokens.ttype != FixedStreamTokenizer::TT_WORD ||
        tokens.sval.compare(BarcodeData::TAG_INDEX, Qt::CaseInsensitive) != 0)
      continue;
    tokens.nextToken();
    bool ok = false;
    const double value = tokens.sval.trimmed().toDouble(&ok);
    if (ok && value >= 1 && value < INT_MAX) indexes.push_back(static_cast<int>(value));
  }
  return indexes;
}

}  // namespace

int BarcodeManager::ComparatorInt::compare(const int& a, const int& b) const { return a < b ? -1 : (a > b ? 1 : 0); }

// Walks the triples in lexicographic order a block (one first slot) and a
// run (one second slot) at a time, so a huge range from a damaged file
// cannot stall the walk.
std::vector<int> BarcodeManager::getCode(int range, int index) {
  if (index < 1) return {};
  long long rest = index;
  for (int j = 0; j + 2 < range; ++j) {
    if (rest > triplesFrom(range, j)) {
      rest -= triplesFrom(range, j);
      continue;
    }
    for (int k = j + 1;; ++k) {
      const long long run = static_cast<long long>(range) - 1 - k;
      if (rest <= run) return {j, k, static_cast<int>(k + rest)};
      rest -= run;
    }
  }
  return {};
}

int BarcodeManager::getCodeIndex(int range, const std::vector<int>& code) {
  if (code.size() < 3) return -1;
  const int j = code[0], k = code[1], l = code[2];
  if (j < 0 || j >= k || k >= l || l >= range) return -1;
  long long index = l - k;
  for (int a = 0; a < j && index <= INT_MAX; ++a) index += triplesFrom(range, a);
  for (int b = j + 1; b < k && index <= INT_MAX; ++b) index += static_cast<long long>(range) - 1 - b;
  return index <= INT_MAX ? static_cast<int>(index) : -1;
}

int BarcodeManager::getMaxSize(int range, int size) {
  if (size < 2) return range;
  if (range < size) return 0;
  long long count = 1;
  for (int i = 0; i < size && count <= INT_MAX; ++i) count = count * (range - i) / (i + 1);
  return count <= INT_MAX ? static_cast<int>(count) : INT_MAX;
}

int BarcodeManager::compareCode(const std::vector<int>& a, const std::vector<int>& b) {
  if (a.size() != b.size()) return static_cast<int>(a.size()) - static_cast<int>(b.size());
  for (size_t i = 0; i < a.size(); ++i)
    if (a[i] != b[i]) return a[i] - b[i];
  return 0;
}

BarcodeManager::BarcodeManager(const QString& path, const QString& userFolder)
    : maxSize(getMaxSize(codeRange, codeSize)),
      filePath(QDir::isAbsolutePath(path) ? path : userFolder + u'/' + path),
      folderPath(folderOf(filePath)) {
  out().println("new BarcodeManager()" + filePath + ", " + folderPath);
  load();
}

// Relative document paths are written against the canonical folder, the
// form the documents' own paths are kept in.
QString BarcodeManager::folderOf(const QString& path) { return canonicalPath(QFileInfo(path).path()); }

void BarcodeManager::load() {
  QFile file(filePath);
  if (!file.open(QIODevice::ReadOnly)) {
    out().println("Can't read file: " + filePath);
    err().println("BarcodeManager: " + filePath + ": " + file.errorString());
    if (file.exists()) unreadFileError = file.errorString();
    return;
  }
  const QStringList lines = linesOf(QString::fromUtf8(file.readAll()));
  for (qsizetype number = 0; number < lines.size(); ++number) {
    try {
      const BarcodeData record = BarcodeData::parse(folderPath, lines[number]);
      if (record.getIndex() >= 1)
        allData.push_back(record);
      else if (!lines[number].trimmed().isEmpty())
        keepUnreadLine(lines[number]);
    } catch (const BarcodeData::FormatError& e) {
      err().println(filePath + u':' + QString::number(number + 1) + ": kept unread: " + describeException(e));
      keepUnreadLine(lines[number]);
    }
  }
  if (allData.empty() && !unreadLines.isEmpty()) unreadFileError = QStringLiteral("no line is a barcode record");
}

void BarcodeManager::keepUnreadLine(const QString& line) {
  unreadLines << line;
  for (const int index : indexesNamedBy(line)) unreadIndexes.insert(index);
}

void BarcodeManager::writeLibrary(const QString& path, const QString& folder) const {
  QString text;
  for (const BarcodeData& record : allData) text += record.toSaveString(folder) + QStringLiteral("\r\n");
  for (const QString& line : unreadLines) text += line + QStringLiteral("\r\n");
  QString error;
  // The first print of a new user creates the user folder too.
  QDir().mkpath(QFileInfo(path).path());
  if (!writeWholeFile(path, text.toUtf8(), &error))
    throw std::runtime_error(("Can't write barcode library " + path + ": " + error).toStdString());
}

void BarcodeManager::refuseToOverwrite(const QString& path) const {
  if (!unreadFileError.isEmpty() && canonicalPath(path) == canonicalPath(filePath))
    throw std::runtime_error(
        ("Barcode library " + path + " was not read (" + unreadFileError + "), so it is not overwritten")
            .toStdString());
}

void BarcodeManager::save() const {
  refuseToOverwrite(filePath);
  writeLibrary(filePath, folderPath);
}

void BarcodeManager::saveAs(const QString& path) {
  refuseToOverwrite(path);
  const QString folder = folderOf(path);
  writeLibrary(path, folder);
  filePath = path;
  folderPath = folder;
  unreadFileError.clear();
}

BarcodeData BarcodeManager::makeBarcodeData(const QString& documentPath, const QRectF& viewPort,
                                            const QRectF& printPort) {
  const QString path = canonicalPath(documentPath);
  for (const BarcodeData& record : allData)
    if (record.equals(path, viewPort, printPort)) return record;
  const BarcodeData record(path, createBarcodeIndex(), codeRange, viewPort, printPort, QString(), QString());
  addData(record);
  return record;
}

int BarcodeManager::createBarcodeIndex() const {
  for (int index = 1; index <= maxSize; ++index)
    if (!isIndexTaken(index)) return index;
  out().println(QStringLiteral("barcode data base is full. Clean it "));
  throw LibraryFull();
}

bool BarcodeManager::isIndexTaken(int index) const {
  return unreadIndexes.contains(index) || getDataByCodeIndex(index).has_value();
}

void BarcodeManager::addData(const BarcodeData& record) {
  if (isIndexTaken(record.getIndex())) {
    err().println(QStringLiteral("BarcodeManager.addData(): attempt to add dublicate code"));
    return;
  }
  allData.push_back(record);
}

std::optional<BarcodeData> BarcodeManager::getData(const std::vector<int>& code) const {
  for (const BarcodeData& record : allData)
    if (!record.getBarcode().empty() && compareCode(record.getBarcode(), code) == 0) return record;
  return std::nullopt;
}

std::optional<BarcodeData> BarcodeManager::getDataByCodeIndex(int index) const {
  for (const BarcodeData& record : allData)
    if (record.getIndex() == index) return record;
  return std::nullopt;
}

std::vector<int> BarcodeManager::getIndexArray() const {
  std::vector<int> indexes;
  indexes.reserve(allData.size());
  for (const BarcodeData& record : allData) indexes.push_back(record.getIndex());
  QSort::quickSort(indexes, 0, static_cast<long>(indexes.size()) - 1, ComparatorInt());
  return indexes;
}

const BarcodeData& BarcodeManager::getDataAtIndex(int i) const {
  if (i < 0 || i >= getCount())
    throw std::out_of_range("BarcodeManager: record " + std::to_string(i) + " of " + std::to_string(getCount()));
  return allData[static_cast<size_t>(i)];
}

int BarcodeManager::getCodeAt(int i) const { return getDataAtIndex(i).getIndex(); }

void BarcodeManager::removeDataAtIndex(int i) {
  if (i >= 0 && i < getCount()) allData.erase(allData.begin() + i);
}

void BarcodeManager::sort(const Comparator<BarcodeData>& comparator) {
  QSort::quickSort(allData, 0, static_cast<long>(allData.size()) - 1, comparator);
}

void BarcodeManager::sort() { sort(ComparatorBarcode()); }

QString BarcodeManager::getFileName() const { return QFileInfo(filePath).fileName(); }

}  // namespace tavu
