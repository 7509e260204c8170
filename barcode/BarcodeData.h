#pragma once

#include <QRectF>
#include <QString>
#include <QTextStream>
#include <array>
#include <optional>
#include <stdexcept>
#include <utility>
#include <vector>

#include "util/Comparator.h"
#include "util/FixedStreamTokenizer.h"

namespace tavu {

// One printed page of the barcode library: which document, which part of it
// (the view port, in document units), where on the paper (the print port, in
// inches) and the index whose code the page carries. A library file holds
// one record per line.
class BarcodeData {
 public:
  // A library line that cannot be read as a record.
  class FormatError : public std::runtime_error {
   public:
    using std::runtime_error::runtime_error;
  };

  // Orders records by index, ascending.
  class ComparatorCode : public Comparator<BarcodeData> {
   public:
    int compare(const BarcodeData& a, const BarcodeData& b) const override;
  };

  static constexpr double TOLERANCE = 0.001;
  static inline const QString TAG_START = QStringLiteral("<BarcodeData");
  static inline const QString TAG_END = QStringLiteral("/>");
  static inline const QString TAG_CODERANGE = QStringLiteral("coderange");
  static inline const QString TAG_INDEX = QStringLiteral("index");
  static inline const QString TAG_PATH = QStringLiteral("path");
  static inline const QString TAG_TITLE = QStringLiteral("title");
  static inline const QString TAG_DESC = QStringLiteral("description");
  static inline const QString TAG_X = QStringLiteral("x");
  static inline const QString TAG_Y = QStringLiteral("y");
  static inline const QString TAG_WIDTH = QStringLiteral("width");
  static inline const QString TAG_HEIGHT = QStringLiteral("height");
  static inline const QString TAG_PX = QStringLiteral("px");
  static inline const QString TAG_PY = QStringLiteral("py");
  static inline const QString TAG_PWIDTH = QStringLiteral("pwidth");
  static inline const QString TAG_PHEIGHT = QStringLiteral("pheight");
  static inline const QString TAG_CODE = QStringLiteral("code");
  static inline const QString TAG_CLIP = QStringLiteral("clip");
  static inline const QString TAG_SELECTION = QStringLiteral("selection");

  // A new record; the eight rectangle values are rounded to thousandths.
  // Throws std::invalid_argument when index has no code over codeRange.
  BarcodeData(const QString& filePath, int index, int codeRange, const QRectF& viewPort, const QRectF& printPort,
              const QString& title, const QString& description);

  QString getTitle() const { return title; }
  void setTitle(const QString& text) { title = text; }
  QString getDescription() const { return description; }
  void setDescription(const QString& text) { description = text; }
  QString getFilePath() const { return filePath; }
  void setFilePath(const QString& path) { filePath = path; }
  int getIndex() const { return index; }
  int getCodeRange() const { return codeRange; }
  // The slots of the code; empty when the index has no code.
  const std::vector<int>& getBarcode() const { return barcode; }
  QRectF getViewPort() const { return {v_x, v_y, v_width, v_height}; }
  QRectF getPrintPort() const { return {p_x, p_y, p_width, p_height}; }

  // The same document (exact path) printed with the same view: each of the
  // eight values closer than TOLERANCE.
  bool equals(const QString& path, const QRectF& viewPort, const QRectF& printPort) const;

  // The record's line of the library in folder, without a line end; the
  // path is relative when the document lies under folder. The clip and
  // selection values are written back as the record's line gave them.
  QString toSaveString(const QString& folder) const;
  // The record of a library line; relative paths are taken in folder. An
  // empty line gives index 0. Throws FormatError.
  static BarcodeData parse(const QString& folder, const QString& line);
  // The tokenizer of a library line read from line, which must outlive it.
  static FixedStreamTokenizer makeStreamTokenizer(QTextStream* line);
  // v to the nearest thousandth.
  static double round(double v);

 private:
  BarcodeData();
  static const std::array<std::pair<QString, double BarcodeData::*>, 8>& rectangleAttributes();
  // The eight values of the two rectangles, in the same order.
  static std::array<double, 8> rectangleValues(const QRectF& viewPort, const QRectF& printPort);
  void readAttribute(const QString& key, const QString& value, const QString& folder, const QString& line);
  void readPath(const QString& folder, const QString& value);
  static QString str(double v);

  QString title;
  double v_x = 0, v_y = 0, v_width = 0, v_height = 0;
  double p_x = 0.75, p_y = 0.5, p_width = 10.0, p_height = 7.75;
  QString description;
  QString filePath;
  // As read; none when the line did not give them.
  std::optional<QString> clip;
  std::optional<QString> selection;
  std::vector<int> barcode;
  int index = 0;
  int codeRange = 30;
};

}  // namespace tavu
