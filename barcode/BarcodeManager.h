#pragma once

#include <QRectF>
#include <QString>
#include <QStringList>
#include <optional>
#include <set>
#include <stdexcept>
#include <vector>

#include "barcode/BarcodeData.h"
#include "util/Comparator.h"

namespace tavu {

// The barcode library: the records of one library file, the code scheme
// that turns a record's index into the three slots printed on its page, and
// the look-ups of the print command, the barcode reader and the index list.
class BarcodeManager {
 public:
  // Every index of the library is in use; no page can get a code of its own.
  class LibraryFull : public std::runtime_error {
   public:
    LibraryFull() : std::runtime_error(LIBRARY_FULL.toStdString()) {}
  };

  // Orders records by index, ascending.
  using ComparatorBarcode = BarcodeData::ComparatorCode;

  // Orders integers ascending.
  class ComparatorInt : public Comparator<int> {
   public:
    int compare(const int& a, const int& b) const override;
  };

  static constexpr int codeRange = 20;
  static constexpr int codeSize = 3;
  static inline const QStringList FILE_NAME_FILTER{QStringLiteral(".tavu")};
  // What the print command reports when LibraryFull refuses a page.
  static inline const QString LIBRARY_FULL = QStringLiteral("barcode library full");

  // The slots {j, k, l} of the index-th ascending triple over range slots;
  // empty when index is below 1 or above the number of triples.
  static std::vector<int> getCode(int range, int index);
  // The index of the first three entries of code, -1 when they are no
  // ascending triple within range.
  static int getCodeIndex(int range, const std::vector<int>& code);
  // The number of ways to choose size of range, range itself for a size
  // below 2.
  static int getMaxSize(int range, int size);
  // Length difference, else the first differing entry's difference.
  static int compareCode(const std::vector<int>& a, const std::vector<int>& b);

  // The library of the file at path, read at once; a relative path is taken
  // in userFolder. A missing or unreadable file gives an empty library; a
  // line that cannot be read is reported on standard error and kept as it
  // is for saving, and the index it names is never given out. A line that
  // gives no record (no index, or one below 1) is kept as it is too.
  BarcodeManager(const QString& path, const QString& userFolder);

  // Replaces the library file through a temporary file; throws
  // std::runtime_error when it cannot be written, leaving the old file, and
  // when the file exists but could not be read: its records would be lost.
  void save() const;
  // Writes the library to path and, when that worked, makes it the
  // library's file; throws std::runtime_error as save() does.
  void saveAs(const QString& path);
  // False when the file exists but could not be opened, or holds text of
  // which no line is a record: it is no library this program may write.
  bool isReadable() const { return unreadFileError.isEmpty(); }

  // The record of a printed view: the one printed before with the same
  // document and view, or a new record with the lowest free index. Throws
  // LibraryFull when every index is in use.
  BarcodeData makeBarcodeData(const QString& documentPath, const QRectF& viewPort, const QRectF& printPort);
  // The lowest index that neither a record nor an unreadable line of the
  // file holds; throws LibraryFull when there is none.
  int createBarcodeIndex() const;
  // Appends record unless its index is taken.
  void addData(const BarcodeData& record);

  std::optional<BarcodeData> getData(const std::vector<int>& code) const;
  std::optional<BarcodeData> getDataByCodeIndex(int index) const;
  // The records' indexes, ascending.
  std::vector<int> getIndexArray() const;
  // Throw std::out_of_range outside 0 to getCount() - 1.
  const BarcodeData& getDataAtIndex(int i) const;
  int getCodeAt(int i) const;
  int getCount() const { return static_cast<int>(allData.size()); }
  int getCodeRange() const { return codeRange; }
  // Does nothing outside 0 to getCount() - 1.
  void removeDataAtIndex(int i);
  void sort(const Comparator<BarcodeData>& comparator);
  void sort();

  QString getFilePath() const { return filePath; }
  QString getFolderPath() const { return folderPath; }
  QString getFileName() const;

 private:
  void load();
  void keepUnreadLine(const QString& line);
  bool isIndexTaken(int index) const;
  void writeLibrary(const QString& path, const QString& folder) const;
  void refuseToOverwrite(const QString& path) const;
  static QString folderOf(const QString& path);

  int maxSize;
  QString filePath;
  QString folderPath;
  std::vector<BarcodeData> allData;
  // Why a library file that exists could not be read.
  QString unreadFileError;
  // Lines of the file that gave no record, written back as they were.
  QStringList unreadLines;
  std::set<int> unreadIndexes;
};

}  // namespace tavu
