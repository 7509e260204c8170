// Loading drawings, page indexes and barcode records, the recent files,
// the reports of the document listener and dropped files.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QMimeData>
#include <QTest>

#include "barcode/BarcodeData.h"
#include "barcode/BarcodePaths.h"
#include "canvas/KestoCanvas.h"
#include "canvas/KestoUtils.h"
#include "document/KestoDocument.h"
#include "document/MultiPagesDocument.h"
#include "main/AFrame.h"
#include "main/MainDocumentListener.h"
#include "params/Preferences.h"
#include "tests/main/MainFixture.h"
#include "tests/support/TestFiles.h"

namespace tavu::test {
namespace {

// Adds dropping, copying and waiting to MainFixture. A load goes on after loadFile has returned,
// so a test that looks at the new drawing waits for its path to be shown first.
class Loading : public MainFixture {
 protected:
  // Drags the data onto the frame and drops it there; whether the drop
  // was taken.
  bool dropOnFrame(const QMimeData& data) {
    // sendEvent delivers an event before it returns, so both answers can be read at the end. The
    // enter event has to go first: Qt hands a drop to the widget that accepted the enter. A
    // refusal at either step gives false.
    QDragEnterEvent enter(QPoint(50, 50), Qt::CopyAction, &data, Qt::LeftButton, {});
    QApplication::sendEvent(main->_getFrame(), &enter);
    QDropEvent drop(QPointF(50, 50), Qt::CopyAction, &data, Qt::LeftButton, {});
    QApplication::sendEvent(main->_getFrame(), &drop);
    return enter.isAccepted() && drop.isAccepted();
  }
  // A copy of a sample under the folder.
  static QString copySample(const QString& name, const QString& folder) {
    // The path comes back as joined here, not canonical, so callers pass it through canonicalPath
    // before they compare it with what the program shows.
    const QString path = folder + u'/' + name;
    writeFile(path, readAll(sample(name)));
    return path;
  }
  // The two paths can differ: "maps/map.svg" is loaded as a relative name, while the path waited
  // for is the canonical one in the user folder.
  void loadAndWait(const QString& path, const QString& shownPath) {
    main->loadFile(path);
    waitUntilShown(shownPath);
  }
  static QStringList recentFiles() { return Preferences::RecentFiles.getValues(); }
};

TEST_F(Loading, RecentEntriesInsideTheUserFolderAreRelativeAndTheNewestComesFirst) {
  // Emptied before start, because the drawing given to start makes the first entry itself.
  Preferences::RecentFiles.setValue(QStringList());
  const QString room = copySample("map.svg", userFolder() + "/maps");
  const QString outside = copySample("flower.svg", folder.path());
  start({room});
  EXPECT_EQ(recentFiles(), QStringList{"maps/map.svg"});
  // This copy lies outside the user folder, so its entry is the whole canonical path.
  loadAndWait(outside, canonicalPath(outside));
  EXPECT_EQ(recentFiles(), (QStringList{canonicalPath(outside), "maps/map.svg"}));
  // A relative entry is found in the user folder; reopening moves it first.
  loadAndWait("maps/map.svg", canonicalPath(room));
  // There are still two entries: the reopened file moved to the front and left no second entry
  // behind.
  EXPECT_EQ(recentFiles(), (QStringList{"maps/map.svg", canonicalPath(outside)}));
  EXPECT_EQ(main->getDocument().getFilePath(), canonicalPath(room));
}

TEST_F(Loading, AFullRecentListDropsItsOldestEntry) {
  // The list is filled to its limit with old0.svg to old19.svg. The drawing opened by start goes
  // in front, old19.svg falls off the end and old18.svg becomes the last of the twenty.
  Preferences::RecentFilesLength.setValue(int64_t{20});
  QStringList full;
  for (int i = 0; i < 20; ++i) full.append(QStringLiteral("old%1.svg").arg(i));
  Preferences::RecentFiles.setValue(full);
  start({sample("map.svg")});
  ASSERT_EQ(recentFiles().size(), 20);
  EXPECT_EQ(recentFiles().front(), canonicalPath(sample("map.svg")));
  EXPECT_EQ(recentFiles().back(), "old18.svg");
}

TEST_F(Loading, AFileThatCannotBeReadIsReportedAndLeavesTheRecentList) {
  Preferences::RecentFiles.setValue(QStringList());
  start({sample("map.svg")});
  // The elements are left open, so the file exists and can be read but is not well-formed XML; the
  // load fails while parsing.
  const QString broken = write("broken.svg", "<svg xmlns='http://www.w3.org/2000/svg'><rect>");
  main->loadFile(broken);
  // The entry is made as soon as the load begins, before its outcome is known. The failure has to
  // take it off again, which the last check of this test confirms.
  ASSERT_EQ(recentFiles().front(), canonicalPath(broken));
  const QString report = canonicalPath(broken) + " loading failed.";
  ASSERT_TRUE(QTest::qWaitFor([&] { return statusBar() == report; }, 10000)) << statusBar().toStdString();
  EXPECT_EQ(spoken().last(), report);
  // The failed load leaves the title without a file, although map.svg was shown before; the recent
  // list goes back to map.svg.
  EXPECT_EQ(title(), "TAVU Viewer [no file]");
  EXPECT_EQ(recentFiles(), QStringList{canonicalPath(sample("map.svg"))});
}

TEST_F(Loading, AFailureOfASupersededLoadNamesNeitherTheNewFileNorTakesItOffTheRecentList) {
  start({sample("map.svg")});
  const QString missing = folder.filePath("missing.svg");
  // The test lets no events run between the two calls, so the second load replaces the first
  // before the failure of the first can be reported to the frame.
  main->loadFile(missing);
  main->loadFile(sample("flower.svg"));
  waitUntilShown(canonicalPath(sample("flower.svg")));
  EXPECT_EQ(statusBar(), "Document loaded. Title: Parts of a flower");
  for (const QString& text : spoken()) EXPECT_FALSE(text.endsWith("loading failed.")) << text.toStdString();
  EXPECT_EQ(recentFiles().front(), canonicalPath(sample("flower.svg")));

  // However late it comes, the report of the earlier load is dropped.
  Main::MainDocumentListener listener(*main);
  // A listener made by hand expects flower.svg and is then told that missing.svg failed. The two
  // URLs differ, so the report must change nothing. Calling it directly fixes the order, which the
  // timing of two real loads would not.
  listener.expectLoad(canonicalPath(sample("flower.svg")), QUrl::fromLocalFile(canonicalPath(sample("flower.svg"))));
  listener.documentLoadingFailed({QUrl::fromLocalFile(missing), nullptr, "gone"});
  EXPECT_EQ(statusBar(), "Document loaded. Title: Parts of a flower");
  EXPECT_EQ(recentFiles().front(), canonicalPath(sample("flower.svg")));
}

TEST_F(Loading, TheOldDrawingRenderedWhileANewOneLoadsIsNotReportedAsTheNewOne) {
  start({sample("map.svg")});
  // Keeps what has been spoken so far, so that one added announcement shows up in the comparison
  // after the repaint.
  const QStringList before = spoken();
  main->loadFile(sample("flower.svg"));
  // Painted before the load's results can arrive: still the town map.
  main->getCanvas().renderAgain();
  // repaint paints within the call. An update would leave the painting to the event loop, where
  // the new drawing might arrive first.
  main->getCanvas().repaint();
  EXPECT_EQ(spoken(), before);
  EXPECT_EQ(title(), "TAVU Viewer [" + canonicalPath(sample("map.svg")) + "] Town map");
  waitUntilShown(canonicalPath(sample("flower.svg")));
  EXPECT_EQ(spoken().last(), "Document loaded. Title: Parts of a flower");
}

// Renderings after the first (a resize, a new view, a repaint) belong to
// no load: each load is announced once.
TEST_F(Loading, EachLoadIsAnnouncedOnceWhateverIsRenderedAfterIt) {
  start({sample("map.svg")});  // announced before the test's mark
  KestoCanvas& canvas = main->getCanvas();
  // Three causes of a new rendering: another size, another view and a forced one. Each is followed
  // by its own repaint, since otherwise Qt could merge them into a single painting.
  const auto renderAgainAndAgain = [&] {
    canvas.resize(canvas.size() + QSize(40, 30));
    canvas.repaint();
    canvas.setViewPort(0, 0, 10, 10);
    canvas.repaint();
    canvas.renderAgain();
    canvas.repaint();
  };
  // The first round follows the start-up drawing, whose announcement is already over, so nothing
  // may be heard; the round after the second load must add nothing to that load's one line.
  renderAgainAndAgain();
  EXPECT_EQ(spoken(), QStringList());
  loadAndWait(sample("flower.svg"), canonicalPath(sample("flower.svg")));
  renderAgainAndAgain();
  EXPECT_EQ(spoken(), QStringList({"Document loaded. Title: Parts of a flower"}));
}

TEST_F(Loading, APageIndexShowsItsFirstPageAndIsKeptAsTheRecentEntry) {
  const QString lessons = userFolder() + "/lessons";
  copySample("pages.htm", lessons);
  copySample("map.svg", lessons);
  copySample("flower.svg", lessons);
  // The second argument is the path to wait for. It is the first page, map.svg, because the index
  // itself does not become the shown document.
  start({"lessons/pages.htm"}, canonicalPath(lessons + "/map.svg"));
  ASSERT_NE(main->getMultiPagesDocument(), nullptr);
  EXPECT_EQ(main->getMultiPagesDocument()->getPagesCount(), 2);
  EXPECT_EQ(main->getDocument().getFilePath(), canonicalPath(lessons + "/map.svg"));
  // The document is the page, but the recent entry is the index, relative to the user folder.
  EXPECT_EQ(recentFiles().front(), "lessons/pages.htm");

  // An index without a page link loads nothing.
  const QString empty = write("EMPTY.HTML", "<html><body><p>no links</p></body></html>\n");
  main->loadFile(empty);
  // The former index is given up although its page stays on the canvas, and the recent list does
  // not take the empty one.
  EXPECT_EQ(main->getMultiPagesDocument(), nullptr);
  EXPECT_EQ(main->getDocument().getFilePath(), canonicalPath(lessons + "/map.svg"));
  EXPECT_EQ(recentFiles().front(), "lessons/pages.htm");
  const QString log = QString::fromUtf8(readAll(qEnvironmentVariable("XDG_STATE_HOME") + "/tavu/NorvaneTavuViewer.log"));
  EXPECT_TRUE(log.contains("can't load file: " + empty)) << log.right(300).toStdString();
}

TEST_F(Loading, ABarcodeRecordOfTheShownDocumentChangesOnlyTheView) {
  start({sample("map.svg")});
  // Holding the pointer keeps the tree alive, so a newly loaded tree could not turn up at the same
  // address and pass for this one.
  const std::shared_ptr<DomDocument> shown = main->getCanvas().getSVGDocument();
  const QRectF viewPort(100, 50, 550, 425), printPort(1, 1.5, 5, 4);
  main->loadFile(BarcodeData(canonicalPath(sample("map.svg")), 1, 30, viewPort, printPort, "", ""));
  // No load should start, so there is no path to wait for. The pause gives one started by mistake
  // the time to replace the tree.
  QTest::qWait(200);
  EXPECT_EQ(main->getCanvas().getSVGDocument(), shown);
  const QRectF screenPort = main->getCanvas().getScreenPort();
  const QTransform toCanvas = main->getCanvas().getViewBoxTransform_VB();
  // The corner (100, 50) must land on the left edge of the screen port and the corner (650, 475)
  // on its bottom edge.
  EXPECT_NEAR(toCanvas.map(viewPort.topLeft()).x(), screenPort.left(), 0.01);
  EXPECT_NEAR(toCanvas.map(viewPort.bottomRight()).y(), screenPort.bottom(), 0.01);
  EXPECT_EQ(main->getLastViewPort(), viewPort);
  EXPECT_EQ(main->getLastPrintPort(), printPort);
  // The record's print port is also written to the preferences: top 1.5 and width 5.
  EXPECT_DOUBLE_EQ(Preferences::PrintPortY.getFloatValue(), 1.5);
  EXPECT_DOUBLE_EQ(Preferences::PrintPortWidth.getFloatValue(), 5);
}

TEST_F(Loading, ABarcodeRecordOfAnotherDocumentLoadsItWithTheRecordsView) {
  start({sample("map.svg")});
  const QRectF viewPort(100, 50, 550, 425), printPort(1, 1.5, 5, 4);
  main->loadFile(BarcodeData(canonicalPath(sample("flower.svg")), 1, 30, viewPort, printPort, "", ""));
  waitUntilShown(canonicalPath(sample("flower.svg")));
  // The canvas may give back a slightly different view port, hence the tolerance of 0.5, whereas
  // the remembered one must equal the record's exactly.
  const QRectF shownPort = main->getCanvas().getViewPort();
  EXPECT_NEAR(shownPort.x(), viewPort.x(), 0.5);
  EXPECT_NEAR(shownPort.width(), viewPort.width(), 0.5);
  EXPECT_EQ(main->getLastViewPort(), viewPort);
}

TEST_F(Loading, ADropOfFilesOpensTheFirstAndOtherDataIsRejected) {
  start();
  QMimeData files;
  files.setUrls({QUrl::fromLocalFile(sample("flower.svg")), QUrl::fromLocalFile(sample("map.svg")),
                 QUrl::fromLocalFile(sample("form.svg"))});
  EXPECT_TRUE(dropOnFrame(files));
  waitUntilShown(canonicalPath(sample("flower.svg")));

  QMimeData text;
  // The text is the path of a drawing that exists, so the refusal is due to the kind of data and
  // not to a bad path.
  text.setText(sample("map.svg"));
  EXPECT_FALSE(dropOnFrame(text));
  // Time for a load started by mistake to show map.svg in place of the flower.
  QTest::qWait(200);
  EXPECT_EQ(main->getDocument().getFilePath(), canonicalPath(sample("flower.svg")));
}

}  // namespace
}  // namespace tavu::test
