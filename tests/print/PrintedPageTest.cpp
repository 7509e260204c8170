// Pages printed through the real QPrinter path into PDF files, rasterised
// at one pixel per embosser dot and compared with dot maps built from the
// page's numbers.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QPrintDialog>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <cmath>

#include "params/Preferences.h"
#include "print/APrint.h"
#include "print/KestoTextPainter.h"
#include "print/PrinterJob.h"
#include "print/QtPrintDialog.h"
#include "svg/TextNode.h"
#include "tests/print/PrintTestSupport.h"

namespace tavu {
namespace {

using test::DotMap;

// The default print port 0.75, 0.5, 10, 7.75 inches and a view port of its
// aspect, 200 by 155 units: one document unit is one dot, and the drawing's
// origin lies at dot (15, 10).
const QRectF PRINT_PORT(0.75, 0.5, 10, 7.75);
const QRectF VIEW_PORT(0, 0, 200, 155);

QByteArray drawingOf(const QByteArray& content, const QSizeF& size = {200, 155}) {
  const QByteArray w = QByteArray::number(size.width()), h = QByteArray::number(size.height());
  return "<svg xmlns='http://www.w3.org/2000/svg' width='" + w + "' height='" + h + "' viewBox='0 0 " + w + " " + h +
         "'>" + content + "</svg>";
}

// The strip of the default barcode settings: code dots, slot ticks and the
// box round the strip.
void addStrip(DotMap& page, const std::vector<int>& code) {
  for (const int v : code) page.fill(72 + 36 * v, 21.6, 3.6, 3.6, '#');
  for (int i = 0; i <= 20; ++i) page.fill(54 + 36 * i, 10.8, 3.6, 25.2, '+');
  page.fill(54, 7.2, 720, 3.6, '+');
  page.fill(54, 32.4, 720, 3.6, '+');
  page.fill(54, 7.2, 3.6, 25.2, '+');
  page.fill(774, 7.2, 3.6, 25.2, '+');
}

// The marks of the first page with the default settings: the strip, the
// frame marks of the print port and the label of index 17 and "map.svg".
void addMarks(DotMap& page, const std::vector<int>& code) {
  addStrip(page, code);
  page.fill(54, 36, 72, 3.6, '#');
  page.fill(54, 36, 3.6, 72, '#');
  page.fill(702, 594, 72, 3.6, '#');
  page.fill(774, 522, 3.6, 75.6, '#');
  page.braille(14.4, 583.2, QStringLiteral("17   map.svg"));
}

DotMap landscapeLetter() { return DotMap(220, 170); }

class PrintedPageTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(folder.isValid());
    test::loadDefaultBrailleFont();
    // As the settings file leaves them: single-precision numbers.
    for (auto [setting, text] : {std::pair{&Preferences::BarcodeX, "0.75"}, {&Preferences::BarcodeY, "0.1"},
                                 {&Preferences::BarcodeWidth, "10.0"}, {&Preferences::BarcodeHeight, "0.35"}})
      setting->setValue(QString::fromLatin1(text));
  }
  void TearDown() override { KestoTextPainter::setPrintTextAsPattern(false); }

  QString pdf() const { return folder.filePath("page.pdf"); }

  // Runs the print job on a worker thread, as the print command does.
  static void printOnWorker(const std::function<void()>& job) {
    std::exception_ptr failure;
    std::thread([&] {
      try {
        job();
      } catch (...) {
        failure = std::current_exception();
      }
    }).join();
    if (failure) std::rethrow_exception(failure);
  }

  void print(const test::Drawing& drawing, const QRectF& viewPort, const std::vector<int>& code, bool printFrame) {
    printer.setData(drawing.root, viewPort, PRINT_PORT, code, 20, 17, "map.svg", printFrame);
    printOnWorker([this] { printer.print(); });
  }

  std::vector<DotMap> printedPages() {
    std::vector<DotMap> pages;
    for (const QImage& page : test::rasterise(pdf())) pages.push_back(DotMap::of(page));
    return pages;
  }

  static void expectPage(const DotMap& expected, const DotMap& printed) {
    EXPECT_TRUE(expected == printed) << test::differences(expected, printed).toStdString();
  }

  test::SettingsGuard settings;
  QTemporaryDir folder;
  std::shared_ptr<test::PdfFileDialog> dialog = std::make_shared<test::PdfFileDialog>(folder.filePath("page.pdf"));
  APrint printer{dialog};
};

TEST_F(PrintedPageTest, TheFirstPageCarriesTheStripFrameMarksAndLabel) {
  print(test::buildDrawing(drawingOf("")), VIEW_PORT, {0, 7, 19}, true);
  EXPECT_EQ(dialog->shown, 1);
  EXPECT_EQ(test::pdfInfo(pdf(), "Pages"), "1");
  EXPECT_TRUE(test::pdfInfo(pdf(), "Page size").startsWith("792 x 612 pts")) << test::pdfInfo(pdf(), "Page size").toStdString();
  DotMap expected = landscapeLetter();
  addMarks(expected, {0, 7, 19});
  const auto pages = printedPages();
  ASSERT_EQ(pages.size(), 1u);
  expectPage(expected, pages[0]);
}

TEST_F(PrintedPageTest, AViewPortOfAnotherAspectIsStretchedOntoThePrintPort) {
  print(test::buildDrawing(drawingOf("<rect width='100' height='100' fill='black'/>", {100, 100})),
        QRectF(0, 0, 100, 100), {3}, true);
  DotMap expected = landscapeLetter();
  expected.fill(54, 36, 720, 558, '#');
  addMarks(expected, {3});
  expectPage(expected, printedPages().at(0));
}

TEST_F(PrintedPageTest, WithoutTheFrameOnlyTheDrawingIsPrintedClippedToThePrintPort) {
  print(test::buildDrawing(drawingOf("<rect x='-50' y='-50' width='100' height='100' fill='black'/>"
                                     "<rect x='150' y='100' width='100' height='100' fill='gray'/>")),
        VIEW_PORT, {3}, false);
  DotMap expected = landscapeLetter();
  expected.fill(54, 36, 50 * 3.6, 50 * 3.6, '#');
  // Without antialiasing poppler also inks the dot after a clip's right and
  // bottom edges (the PDF's clip ends at 774, 594 points).
  expected.fill(54 + 150 * 3.6, 36 + 100 * 3.6, 51 * 3.6, 56 * 3.6, '+');
  expectPage(expected, printedPages().at(0));
}

TEST_F(PrintedPageTest, PortraitPagesTakeThePaperAsItIs) {
  Preferences::PrintLandscape.setValue(false);
  printer.setData(test::buildDrawing(drawingOf("")).root, VIEW_PORT, QRectF(0.75, 0.75, 7, 10), {}, 20, 17,
                  "map.svg", true);
  printOnWorker([this] { printer.print(); });
  EXPECT_TRUE(test::pdfInfo(pdf(), "Page size").startsWith("612 x 792 pts"));
  const DotMap page = printedPages().at(0);
  ASSERT_EQ(page.width(), 170);
  DotMap expected(170, 220);
  addStrip(expected, {});
  // Print port 54, 54 to 558, 774 points.
  expected.fill(54, 54, 72, 3.6, '#');
  expected.fill(54, 54, 3.6, 72, '#');
  expected.fill(486, 774, 72, 3.6, '#');
  expected.fill(558, 702, 3.6, 75.6, '#');
  expected.braille(14.4, 763.2, QStringLiteral("17   map.svg"));
  expectPage(expected, page);
}

// The text's L mark from its outline, in dots: with one unit a dot and the
// origin at dot (15, 10), the box's corner truncated onto the grid.
void addPattern(DotMap& page, const svg::TextNode& text) {
  const QRectF box = text.outline().boundingRect().translated(15, 10);
  for (const double v : {box.x(), box.y(), box.width(), box.height()})
    ASSERT_GT(std::abs(v - std::round(v)), 1e-6) << "the box edge " << v << " lies on the grid: pick other text";
  const int x0 = int(box.x()), y0 = int(box.y()), nx = int(box.width()), ny = int(box.height());
  for (int k = 0; k < nx; ++k) page.set(x0 + k, y0 + ny, '#');
  for (int k = 0; k < ny; ++k) page.set(x0, y0 + k, '#');
}

const QByteArray RECTANGLE_AND_TEXT = drawingOf(
    "<rect x='20' y='20' width='40' height='30' fill='black'/>"
    "<text id='t' x='100.3' y='100.4' font-size='30'>Map</text>");

TEST_F(PrintedPageTest, TextInPatternModeIsAnLOnTheDeviceGrid) {
  Preferences::PrinterTextAsPattern.setValue(true);
  // 60 units of the 1200-dpi PDF printer: one embosser dot.
  Preferences::PrinterPixelSize.setValue(int64_t(60));
  const auto drawing = test::buildDrawing(RECTANGLE_AND_TEXT, std::make_shared<KestoTextPainter>());
  print(drawing, VIEW_PORT, {3}, false);
  DotMap expected = landscapeLetter();
  expected.fill(54 + 20 * 3.6, 36 + 20 * 3.6, 40 * 3.6, 30 * 3.6, '#');
  addPattern(expected, dynamic_cast<const svg::TextNode&>(*drawing.node("t")));
  expectPage(expected, printedPages().at(0));
}

TEST_F(PrintedPageTest, TwoInOneModeRepeatsTheDrawingWithoutMarksOrPatterns) {
  Preferences::TwoInOneMode.setValue(true);
  Preferences::PrinterTextAsPattern.setValue(true);
  Preferences::PrinterPixelSize.setValue(int64_t(60));
  const auto drawing = test::buildDrawing(RECTANGLE_AND_TEXT, std::make_shared<KestoTextPainter>());
  print(drawing, VIEW_PORT, {3}, true);
  EXPECT_EQ(test::pdfInfo(pdf(), "Pages"), "2");
  const auto pages = printedPages();
  ASSERT_EQ(pages.size(), 2u);
  const auto& text = dynamic_cast<const svg::TextNode&>(*drawing.node("t"));

  DotMap first = landscapeLetter();
  first.fill(54 + 20 * 3.6, 36 + 20 * 3.6, 40 * 3.6, 30 * 3.6, '#');
  addPattern(first, text);
  addMarks(first, {3});
  expectPage(first, pages[0]);

  // The second page: the rectangle, and the letters inked round where the
  // text stands.
  const QRect letters = text.outline().boundingRect().translated(15, 10).toAlignedRect().adjusted(-1, -1, 1, 1);
  DotMap second = landscapeLetter();
  second.fill(54 + 20 * 3.6, 36 + 20 * 3.6, 40 * 3.6, 30 * 3.6, '#');
  DotMap printed = pages[1];
  int ink = 0;
  for (int row = letters.top(); row <= letters.bottom(); ++row)
    for (int column = letters.left(); column <= letters.right(); ++column) ink += printed.at(column, row) == '#';
  EXPECT_GT(ink, 40) << "no letters on the second page";
  printed.clear(letters);
  expectPage(second, printed);
}

TEST_F(PrintedPageTest, CancellingTheDialogPrintsNothing) {
  auto cancelling = std::make_shared<test::PdfFileDialog>(pdf(), false);
  APrint cancelled(cancelling);
  cancelled.setData(test::buildDrawing(drawingOf("")).root, VIEW_PORT, PRINT_PORT, {1}, 20, 17, "map.svg", true);
  printOnWorker([&] { cancelled.print(); });
  EXPECT_EQ(cancelling->shown, 1);
  EXPECT_FALSE(QFile::exists(pdf()));
}

TEST_F(PrintedPageTest, WithoutADrawingNothingIsPrinted) {
  printer.setData(nullptr, VIEW_PORT, PRINT_PORT, {1}, 20, 17, "map.svg", true);
  printOnWorker([this] { printer.print(); });
  EXPECT_EQ(dialog->shown, 1);
  EXPECT_FALSE(QFile::exists(pdf()));
}

TEST_F(PrintedPageTest, APrinterThatCannotStartFailsThePrint) {
  APrint failing(std::make_shared<test::PdfFileDialog>(folder.filePath("missing/folder/page.pdf")));
  failing.setData(test::buildDrawing(drawingOf("")).root, VIEW_PORT, PRINT_PORT, {1}, 20, 17, "map.svg", true);
  EXPECT_THROW(printOnWorker([&] { failing.print(); }), PrinterJob::PrintError);
}

TEST_F(PrintedPageTest, APaperOfNoSizeIsRefused) {
  Preferences::PrintPageWidth.setValue(0.0);
  printer.setData(test::buildDrawing(drawingOf("")).root, VIEW_PORT, PRINT_PORT, {1}, 20, 17, "map.svg", true);
  EXPECT_THROW(printOnWorker([this] { printer.print(); }), PrinterJob::PrintError);
  EXPECT_FALSE(QFile::exists(pdf()));
}

TEST_F(PrintedPageTest, PagesArePaintedOnThePrintersThread) {
  std::vector<std::thread::id> painters;
  printer.setData(std::make_shared<test::ProbeNode>([&] { painters.push_back(std::this_thread::get_id()); }),
                  VIEW_PORT, PRINT_PORT, {1}, 20, 17, "map.svg", true);
  std::thread::id worker;
  printOnWorker([&] {
    worker = std::this_thread::get_id();
    printer.print();
  });
  ASSERT_FALSE(painters.empty());
  for (const auto id : painters) EXPECT_EQ(id, worker);
}

// The real dialog, asked for from the print worker, comes up on the GUI
// thread over its owner; cancelled, nothing is printed.
TEST_F(PrintedPageTest, TheQtDialogComesUpOnTheGuiThread) {
  QWidget owner;
  bool ownerAskedOnGuiThread = false;
  APrint real(std::make_shared<QtPrintDialog>([&] {
    ownerAskedOnGuiThread = QThread::currentThread() == qApp->thread();
    return &owner;
  }));
  real.setData(test::buildDrawing(drawingOf("")).root, VIEW_PORT, PRINT_PORT, {1}, 20, 17, "map.svg", true);
  bool seen = false;
  QTimer cancel;
  QObject::connect(&cancel, &QTimer::timeout, [&] {
    if (auto* shown = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget())) {
      seen = true;
      EXPECT_EQ(shown->thread(), qApp->thread());
      EXPECT_EQ(shown->parentWidget(), &owner);
      shown->printer()->setOutputFileName(pdf());
      shown->reject();
    }
  });
  cancel.start(10);
  std::atomic<bool> done = false;
  std::thread worker([&] {
    real.print();
    done = true;
  });
  EXPECT_TRUE(QTest::qWaitFor([&] { return done.load(); }, 20000));
  worker.join();
  EXPECT_TRUE(ownerAskedOnGuiThread);
  EXPECT_TRUE(seen) << "no print dialog came up";
  EXPECT_FALSE(QFile::exists(pdf()));
}

}  // namespace
}  // namespace tavu
