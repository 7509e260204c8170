// The print commands in the program: the view registered in the barcode
// library before anything prints, the refusals, and the worker that keeps
// the drawing it prints.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QAction>
#include <QTest>
#include <condition_variable>
#include <mutex>

#include "barcode/BarcodeData.h"
#include "barcode/BarcodeManager.h"
#include "barcode/BarcodePaths.h"
#include "main/Main.h"
#include "main/OnPageSetup.h"
#include "main/PatternPrintListener.h"
#include "params/Preferences.h"
#include "tests/main/MainFixture.h"
#include "tests/print/PrintTestSupport.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/TestFiles.h"

namespace tavu::test {
namespace {

using testing::Contains;
using testing::Not;

// A dialog that holds the print on its worker until the test lets it go,
// then prints to a file.
class HeldDialog : public PrintDialog {
 public:
  // The path is where the PDF goes once the print is let go.
  explicit HeldDialog(QString path) : path_(std::move(path)) {}
  // Runs on the print's worker while the test calls shown and release from its own thread, so the
  // mutex guards both flags.
  bool show(QPrinter& printer) override {
    std::unique_lock lock(mutex_);
    // Set before the wait, so the test can see that the print has arrived here and is being held.
    shown_ = true;
    // The wait gives up the mutex while it sleeps; otherwise shown and release would block. The
    // condition also covers a release that came before the wait and a wake-up without cause.
    released_.wait(lock, [this] { return release_; });
    printer.setOutputFileName(path_);
    return true;
  }
  bool shown() {
    std::lock_guard lock(mutex_);
    return shown_;
  }
  void release() {
    std::lock_guard lock(mutex_);
    // The flag stays set, so a later show would pass straight through.
    release_ = true;
    released_.notify_all();
  }

 private:
  QString path_;
  std::mutex mutex_;
  std::condition_variable released_;
  bool shown_ = false, release_ = false;
};

class ThrowingDialog : public PrintDialog {
 public:
  // Leaves the dialog by an exception on the way to printing. Its text differs from the message
  // the user is to hear.
  bool show(QPrinter&) override { throw std::runtime_error("no printer at all"); }
};

class PrintCommands : public MainFixture {
 protected:
  QString library() const { return userFolder() + "/" + Main::DEFAULT_LIBRARY_NAME; }
  QString pdf() const { return folder.filePath("printed.pdf"); }
  void startOn(const QByteArray& content) {
    drawingPath = write("drawing.svg", drawing(content));
    start({drawingPath});
  }
  // The command only starts the print; waiting for the worker makes the PDF and the library file
  // ready to be checked.
  void printAndWait() {
    main->getMenuItem(QStringLiteral("Print..."))->trigger();
    main->waitForPrints();
  }
  // Reads the library file anew on each call, so the checks see what was saved and not what the
  // running program holds in memory.
  BarcodeManager savedLibrary() const { return BarcodeManager(library(), userFolder()); }
  // The dialog is shared with the program, so the test can still count how often it was shown.
  // With accept false it answers as a cancelled one.
  std::shared_ptr<PdfFileDialog> printToFile(bool accept = true) {
    auto dialog = std::make_shared<PdfFileDialog>(pdf(), accept);
    main->setPrintDialog(dialog);
    return dialog;
  }

  QString drawingPath;
};

// Black wherever it reaches, which tells this drawing from an empty one on the printed page.
const QByteArray BLACK_SQUARE = "<rect x='0' y='0' width='1000' height='1000' fill='black'/>";

TEST_F(PrintCommands, TheViewIsRegisteredAndSavedOnceAndEachPrintCarriesItsCode) {
  // Without the file the library begins empty, so the counts below come from the test's own
  // prints.
  QFile::remove(library());
  startOn(BLACK_SQUARE);
  const auto dialog = printToFile();
  printAndWait();
  EXPECT_EQ(dialog->shown, 1);
  EXPECT_EQ(pdfInfo(pdf(), "Pages"), "1");
  BarcodeManager saved = savedLibrary();
  ASSERT_EQ(saved.getCount(), 1);
  EXPECT_EQ(saved.getDataAtIndex(0).getFilePath(), canonicalPath(drawingPath));
  EXPECT_EQ(saved.getDataAtIndex(0).getIndex(), 1);

  // Removed so that the page found below must come from the second print.
  QFile::remove(pdf());
  printAndWait();
  EXPECT_EQ(dialog->shown, 2);
  EXPECT_EQ(pdfInfo(pdf(), "Pages"), "1");
  // The view has not changed, so the second print uses the record it already has and adds none.
  EXPECT_EQ(savedLibrary().getCount(), 1);
}

TEST_F(PrintCommands, ACancelledPrintDialogPrintsNothingAndKeepsTheSavedRecord) {
  QFile::remove(library());
  startOn(BLACK_SQUARE);
  const auto dialog = printToFile(false);
  printAndWait();
  EXPECT_EQ(dialog->shown, 1);
  EXPECT_FALSE(QFile::exists(pdf()));
  // The view is registered before the dialog opens, and a cancel does not take the record back.
  EXPECT_EQ(savedLibrary().getCount(), 1);
}

// Each refusal is heard and no dialog opens.
TEST_F(PrintCommands, AFullLibraryRefusesThePrint) {
  QStringList lines;
  // Writes as many records as the library may hold. Each has its own index and a view as wide as
  // that index, so no two stand for the same view.
  for (int index = 1; index <= BarcodeManager::getMaxSize(20, 3); ++index)
    lines << BarcodeData(folder.filePath("d.svg"), index, 20, QRectF(0, 0, index, 1), QRectF(0.75, 0.5, 10, 7.75), "",
                         "")
                 .toSaveString(userFolder());
  // Written before the program starts, which then opens a library that is already full.
  writeFile(library(), (lines.join("\r\n") + "\r\n").toUtf8());
  const QByteArray before = readAll(library());
  startOn(BLACK_SQUARE);
  const auto dialog = printToFile();
  printAndWait();
  EXPECT_THAT(spoken(), Contains("barcode library full"));
  EXPECT_EQ(dialog->shown, 0);
  // The refusal leaves the file as it was, byte for byte.
  EXPECT_EQ(readAll(library()), before);
}

TEST_F(PrintCommands, ALibraryThatCannotBeSavedRefusesThePrint) {
  QFile::remove(library());
  startOn(BLACK_SQUARE);
  const auto dialog = printToFile();
  {
    // The limit is too small for the library, so saving fails. The block ends it right after the
    // print, before the checks.
    FileSizeLimit limit(10);
    printAndWait();
  }
  EXPECT_THAT(spoken(), Contains("The barcode library cannot be saved. Nothing is printed."));
  EXPECT_EQ(dialog->shown, 0);
  // The failed save leaves no partly written library behind.
  EXPECT_FALSE(QFile::exists(library()));
}

TEST_F(PrintCommands, APrintFailureIsSpokenAndShown) {
  startOn(BLACK_SQUARE);
  main->setPrintDialog(std::make_shared<ThrowingDialog>());
  printAndWait();
  EXPECT_THAT(spoken(), Contains("Printing failed."));
  // The spoken line is there when the worker has ended, but the status bar gets its text through
  // the event loop and has to be waited for.
  EXPECT_TRUE(QTest::qWaitFor([&] { return statusBar() == "Printing failed."; }, 10000)) << statusBar().toStdString();
}

// The canvas drops the first drawing's tree when the second one is shown;
// the print, held in its dialog meanwhile, still paints the first.
TEST_F(PrintCommands, APrintPaintsItsDrawingAlthoughAnotherOneIsLoadedMeanwhile) {
  startOn(BLACK_SQUARE);
  const auto dialog = std::make_shared<HeldDialog>(pdf());
  main->setPrintDialog(dialog);
  main->getMenuItem(QStringLiteral("Print..."))->trigger();
  // The second drawing may be loaded only when the print is known to be held in its dialog;
  // otherwise the order under test would be left to chance.
  ASSERT_TRUE(QTest::qWaitFor([&] { return dialog->shown(); }, 10000));
  const QString empty = write("empty.svg", drawing(""));
  main->loadFile(empty);
  waitUntilShown(canonicalPath(empty));
  dialog->release();
  main->waitForPrints();

  const std::vector<QImage> pages = rasterise(pdf());
  ASSERT_EQ(pages.size(), 1u);
  const DotMap page = DotMap::of(pages.front());
  // The middle of the print port, 0.75, 0.5, 10 by 7.75 inches.
  EXPECT_EQ(page.at(115, 87), '#');
}

// The four preferences as one rectangle, x, y, width and height in inches; setPrintPort is its
// counterpart.
QRectF printPort() {
  return {Preferences::PrintPortX.getFloatValue(), Preferences::PrintPortY.getFloatValue(),
          Preferences::PrintPortWidth.getFloatValue(), Preferences::PrintPortHeight.getFloatValue()};
}

void setPrintPort(const QRectF& port) {
  Preferences::PrintPortX.setValue(port.x());
  Preferences::PrintPortY.setValue(port.y());
  Preferences::PrintPortWidth.setValue(port.width());
  Preferences::PrintPortHeight.setValue(port.height());
}

const QRectF DEFAULT_PRINT_PORT(0.75, 0.5, 10, 7.75);

// The steps around the dialog, with the values its editors would write.
TEST_F(PrintCommands, PageSetupShowsTheMarginsAndGivesBackThePrintPortItStandsFor) {
  startOn(BLACK_SQUARE);
  setPrintPort(DEFAULT_PRINT_PORT);
  Preferences::PrintLandscape.setValue(true);
  Main::OnPageSetup& setup = main->getPageSetup();
  setup.begin();
  // begin works out the margins that the print port leaves. On a landscape page of 11 by 8.5
  // inches the right one is 11 - 0.75 - 10 = 0.25 and the bottom one 8.5 - 0.5 - 7.75 = 0.25.
  EXPECT_DOUBLE_EQ(setup.RightMargin.getFloatValue(), 0.25);
  EXPECT_DOUBLE_EQ(setup.BottomMargin.getFloatValue(), 0.25);
  setup.finish(true);
  EXPECT_EQ(printPort(), DEFAULT_PRINT_PORT);
}

TEST_F(PrintCommands, TurningThePageTurnsTheMarginsWithIt) {
  startOn(BLACK_SQUARE);
  setPrintPort(DEFAULT_PRINT_PORT);
  Preferences::PrintLandscape.setValue(true);
  Main::OnPageSetup& setup = main->getPageSetup();
  setup.begin();
  Preferences::PrintLandscape.setValue(false);
  // Called by hand in place of the notice that an editor's change would send.
  setup.valueChanged({});
  // The margins go round clockwise by a quarter: left 0.75 becomes the top, top 0.5 the right,
  // right 0.25 the bottom and bottom 0.25 the left. The area on the 8.5 by 11 page is then 8.5 -
  // 0.25 - 0.5 = 7.75 wide and 11 - 0.75 - 0.25 = 10 high.
  EXPECT_DOUBLE_EQ(Preferences::PrintPortX.getFloatValue(), 0.25);
  EXPECT_DOUBLE_EQ(Preferences::PrintPortY.getFloatValue(), 0.75);
  EXPECT_DOUBLE_EQ(setup.RightMargin.getFloatValue(), 0.5);
  EXPECT_DOUBLE_EQ(setup.BottomMargin.getFloatValue(), 0.25);
  setup.finish(true);
  EXPECT_EQ(printPort(), QRectF(0.25, 0.75, 7.75, 10));
}

TEST_F(PrintCommands, PageSetupCancelledOrLeavingNoPrintAreaPutsEverySettingBack) {
  startOn(BLACK_SQUARE);
  setPrintPort(DEFAULT_PRINT_PORT);
  Preferences::PrintLandscape.setValue(true);
  Preferences::PrintFrame.setValue(true);
  Main::OnPageSetup& setup = main->getPageSetup();
  // The first round is cancelled, the second confirmed with values that must be refused. Both have
  // to end with the settings from before begin.
  for (const bool confirmed : {false, true}) {
    setup.begin();
    Preferences::PrintLandscape.setValue(false);
    setup.valueChanged({});
    Preferences::PrintFrame.setValue(false);
    Preferences::PrintPageWidth.setValue(4.0);
    // On a page 4 inches wide with 0.25 at the left, a right margin of 5 leaves 4 - 0.25 - 5 =
    // -1.25 inches, so there is no area to print on.
    setup.RightMargin.setValue(5.0);
    setup.finish(confirmed);
    EXPECT_EQ(printPort(), DEFAULT_PRINT_PORT) << confirmed;
    EXPECT_TRUE(Preferences::PrintLandscape.getBoolValue());
    EXPECT_TRUE(Preferences::PrintFrame.getBoolValue());
    EXPECT_DOUBLE_EQ(Preferences::PrintPageWidth.getFloatValue(), 8.5);
  }
  EXPECT_THAT(spoken(), Contains("The margins leave no print area."));
}

TEST_F(PrintCommands, APatternOfNoSizeIsRefusedAndACancelledOnePutsTheRectangleBack) {
  startOn(BLACK_SQUARE);
  const auto dialog = printToFile();
  Main::PatternPrintListener& pattern = main->getCalibrationPatternPrint();
  for (const bool confirmed : {false, true}) {
    pattern.begin();
    Preferences::CalibrationPrintWidth.setValue(0.0);
    pattern.finish(confirmed);
    // No print should have started. Waiting makes sure that one started by mistake would be
    // counted by the check of the dialog below.
    main->waitForPrints();
    EXPECT_DOUBLE_EQ(Preferences::CalibrationPrintWidth.getFloatValue(), 7);
  }
  EXPECT_THAT(spoken(), Contains("The pattern has no size."));
  EXPECT_EQ(dialog->shown, 0);

  // Confirmed without a change, the same listener prints, so the two refusals before have left it
  // usable.
  pattern.begin();
  pattern.finish(true);
  main->waitForPrints();
  EXPECT_EQ(dialog->shown, 1);
  EXPECT_EQ(pdfInfo(pdf(), "Pages"), "1");
}

// The sheet printed, then its barcode read while another drawing is shown.
TEST_F(PrintCommands, ABarcodeReadOpensItsDrawingAndAnUnknownOneIsReported) {
  QFile::remove(library());
  startOn(BLACK_SQUARE);
  printToFile();
  printAndWait();
  // The code is taken from the saved record and not scanned from the printed sheet.
  const std::vector<int> code = savedLibrary().getDataAtIndex(0).getBarcode();
  const QString other = write("other.svg", drawing(""));
  main->loadFile(other);
  waitUntilShown(canonicalPath(other));
  main->openBarcode(code);
  waitUntilShown(canonicalPath(drawingPath));

  // The library holds a single record, and these values are not its code.
  main->openBarcode({17, 18, 19});
  const QString log = QString::fromUtf8(readAll(qEnvironmentVariable("XDG_STATE_HOME") + "/tavu/NorvaneTavuViewer.log"));
  EXPECT_TRUE(log.contains("no data found for this barcode.")) << log.right(300).toStdString();
}

}  // namespace
}  // namespace tavu::test
