#include "tests/print/PrintTestSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <map>

#include "braille/QZFont.h"
#include "braille/ZltBraille.h"
#include "params/ParameterFloat.h"
#include "params/Preferences.h"
#include "svg/DocumentLoader.h"
#include "svg/GraphicsTreeBuilder.h"
#include "svg/TextPainter.h"
#include "svg/UserAgent.h"
#include "tests/support/TestFiles.h"

namespace tavu::test {

svg::GraphicsNode* Drawing::node(const QString& id) const {
  svg::GraphicsNode* found = context->graphicsNode(context->elementById(id));
  EXPECT_NE(found, nullptr) << "no node for #" << id.toStdString();
  return found;
}

Drawing buildDrawing(const QByteArray& svg, std::shared_ptr<const svg::TextPainter> painter) {
  const auto loaded = svg::DocumentLoader::parse(svg, QUrl::fromLocalFile(QStringLiteral("/nonexistent/map.svg")));
  EXPECT_TRUE(loaded.ok()) << loaded.error.toStdString();
  if (!loaded.ok()) return {};
  Drawing drawing;
  drawing.context =
      std::make_shared<svg::BridgeContext>(loaded.document, loaded.url, std::make_shared<svg::UserAgent>());
  if (painter) drawing.context->setTextPainter(std::move(painter));
  svg::GraphicsTreeBuilder builder(*drawing.context);
  drawing.root = builder.build();
  return drawing;
}

SettingsGuard::SettingsGuard() {
  for (ParameterFloat* number : {&Preferences::BarcodeX, &Preferences::BarcodeY, &Preferences::BarcodeWidth,
                                 &Preferences::BarcodeHeight, &Preferences::PrintPageWidth,
                                 &Preferences::PrintPageHeight}) {
    const double value = number->getFloatValue();
    restore_.push_back([number, value] { number->setValue(value); });
  }
  for (Parameter* setting : std::initializer_list<Parameter*>{
           &Preferences::PrintLandscape, &Preferences::TwoInOneMode, &Preferences::PrinterTextAsPattern,
           &Preferences::PrinterPixelSize}) {
    const QString text = setting->getValue();
    restore_.push_back([setting, text] { setting->setValue(text); });
  }
}

SettingsGuard::~SettingsGuard() {
  for (const auto& restore : restore_) restore();
}

void loadDefaultBrailleFont() {
  std::string error;
  ASSERT_TRUE(zltBraille().load((stageFolder() + "/lib/libzlt_braille.so").toStdString(), &error)) << error;
  std::shared_ptr<const QZFont> font = QZFont::getFont(stageFolder() + "/lib/qzfonts/Qz6brus.qz");
  ASSERT_TRUE(font);
  ASSERT_FALSE(font->getGlyphs().empty());
  Preferences::setCurrentQZFont(font);
}

namespace {

QString run(const QString& program, const QStringList& arguments) {
  QProcess process;
  process.start(program, arguments);
  EXPECT_TRUE(process.waitForFinished(60000)) << program.toStdString();
  EXPECT_EQ(process.exitCode(), 0) << program.toStdString() << ": " << process.readAllStandardError().toStdString();
  return QString::fromUtf8(process.readAllStandardOutput());
}

}  // namespace

std::vector<QImage> rasterise(const QString& pdf) {
  QTemporaryDir folder;
  EXPECT_TRUE(folder.isValid());
  run(QStringLiteral("pdftoppm"), {"-r", "20", "-gray", "-aa", "no", "-aaVector", "no", pdf, folder.filePath("page")});
  std::vector<QImage> pages;
  for (const QString& name : QDir(folder.path()).entryList({"page-*.pgm"}, QDir::Files, QDir::Name)) {
    QImage page(folder.filePath(name));
    EXPECT_FALSE(page.isNull()) << name.toStdString();
    pages.push_back(page);
  }
  return pages;
}

QString pdfInfo(const QString& pdf, const QString& field) {
  const QRegularExpression line("^" + QRegularExpression::escape(field) + ":\\s*(.*)$",
                                QRegularExpression::MultilineOption);
  return line.match(run(QStringLiteral("pdfinfo"), {pdf})).captured(1).trimmed();
}

DotMap::DotMap(int width, int height) : width_(width), height_(height), dots_(size_t(width * height), '.') {}

DotMap DotMap::of(const QImage& page) {
  DotMap map(page.width(), page.height());
  for (int row = 0; row < page.height(); ++row)
    for (int column = 0; column < page.width(); ++column) {
      const int gray = qGray(page.pixel(column, row));
      map.set(column, row, gray < 64 ? '#' : gray < 192 ? '+' : '.');
    }
  return map;
}

void DotMap::set(int column, int row, char shade) {
  if (column >= 0 && column < width_ && row >= 0 && row < height_) dots_[size_t(row * width_ + column)] = shade;
}

char DotMap::at(int column, int row) const { return dots_[size_t(row * width_ + column)]; }

void DotMap::fill(double x, double y, double width, double height, char shade) {
  const int left = qRound(x / DOT), top = qRound(y / DOT);
  const int right = qRound((x + width) / DOT), bottom = qRound((y + height) / DOT);
  for (int row = top; row < bottom; ++row)
    for (int column = left; column < right; ++column) set(column, row, shade);
}

void DotMap::clear(const QRect& dots) {
  for (int row = dots.top(); row <= dots.bottom(); ++row)
    for (int column = dots.left(); column <= dots.right(); ++column) set(column, row, '.');
}

void DotMap::braille(double x, double y, const QString& text) {
  // Dots 1-2-3 down the cell's first column, 4-5-6 down its third, on
  // rows 0, 2 and 4 of the cell.
  static const std::map<QChar, QString> cells{
      {u' ', ""},     {u'.', "46"},   {u'1', "2"},     {u'7', "2356"}, {u'a', "1"},   {u'b', "12"},
      {u'c', "14"},   {u'd', "145"},  {u'e', "15"},    {u'g', "1245"}, {u'h', "125"}, {u'i', "24"},
      {u'l', "123"},  {u'm', "134"},  {u'n', "1345"},  {u'o', "135"},  {u'p', "1234"}, {u'r', "1235"},
      {u's', "234"},  {u't', "2345"}, {u'u', "136"},   {u'v', "1236"},
  };
  const int left = qRound(x / DOT);
  int baseline = qRound(y / DOT);
  for (const QChar character : text) {
    const auto cell = cells.find(character);
    if (cell == cells.end()) {
      ADD_FAILURE() << "no braille cell for " << QString(character).toStdString();
      continue;
    }
    for (const QChar dot : cell->second) {
      const int number = dot.digitValue() - 1;
      const int cellColumn = number < 3 ? 0 : 2, cellRow = (number % 3) * 2;
      set(left + cellRow, baseline - cellColumn - 1, '#');
    }
    baseline -= 5;
  }
}

QString differences(const DotMap& expected, const DotMap& printed) {
  if (expected.width() != printed.width() || expected.height() != printed.height())
    return QString("the page is %1 x %2 dots, not %3 x %4")
        .arg(printed.width())
        .arg(printed.height())
        .arg(expected.width())
        .arg(expected.height());
  QString text;
  for (int row = 0; row < expected.height(); ++row) {
    QString want, got;
    for (int column = 0; column < expected.width(); ++column) {
      want += QChar(expected.at(column, row));
      got += QChar(printed.at(column, row));
    }
    if (want != got) text += QString("row %1\n  expected %2\n  printed  %3\n").arg(row).arg(want, got);
  }
  return text;
}

}  // namespace tavu::test
