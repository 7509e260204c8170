/*
 * Runs the whole program inside the test process and gives the tests their hands and eyes: mouse
 * events in the drawing's coordinates, and the speech, title and status bar as text. A test sets
 * its preferences and files first and then calls start(), since the other helpers work on the
 * program made there. That call waits for the first document and puts a mark into the speech
 * history, from which spoken() counts.
 */
#include "tests/main/MainFixture.h"

#include <QDir>
#include <QLineEdit>
#include <QTest>

#include "barcode/BarcodePaths.h"
#include "canvas/KestoCanvas.h"
#include "main/AFrame.h"
#include "speech/Speech.h"
#include "tests/support/TestFiles.h"

namespace tavu::test {

MainFixture::~MainFixture() {
  // The program goes first, so that it can't write the settings file again after the removal.
  main.reset();
  QFile::remove(userFolder() + u'/' + Main::SETTINGS_FILE_NAME);
}

namespace {

// Said once the program is up: what the test made it say follows.
const QString TEST_MARK = QStringLiteral("--- the test begins ---");

}  // namespace

void MainFixture::start(const QStringList& arguments, const QString& shownPath) {
  main = std::make_unique<Main>(arguments, stageFolder());
  Speech::startSpeaking();
  waitUntilShown(!shownPath.isEmpty()       ? shownPath
                 : arguments.isEmpty() ? Main::NEW_FILE
                                       : canonicalPath(arguments.front()));
  Speech::say(TEST_MARK);
}

void MainFixture::waitUntilShown(const QString& path) {
  const QString shown = Main::APP_TITLE + " [" + path + "]";
  // Compares only the start, as the document's title follows the path. The closing bracket keeps a
  // longer path with the same beginning from matching.
  ASSERT_TRUE(QTest::qWaitFor([&] { return title().startsWith(shown); }, 10000))
      << "title: " << title().toStdString() << ", awaited: " << shown.toStdString();
}

QString MainFixture::sample(const QString& name) { return sourceFolder() + "/data/samples/" + name; }

QString MainFixture::write(const QString& name, const QByteArray& bytes) { return writeFileIn(folder, name, bytes); }

QString MainFixture::userFolder() { return QDir::homePath() + u'/' + Main::PRODUCT_FOLDER; }

QPoint MainFixture::onCanvas(const QPointF& documentPoint) const {
  // Maps by the canvas's current transform and rounds to whole pixels, so the result holds only
  // until the view changes.
  return main->getCanvas().getViewBoxTransform_VB().map(documentPoint).toPoint();
}

void MainFixture::press(const QPointF& documentPoint, Qt::KeyboardModifiers modifiers) {
  QTest::mousePress(&main->getCanvas(), Qt::LeftButton, modifiers, onCanvas(documentPoint));
}

void MainFixture::release(const QPointF& documentPoint) {
  QTest::mouseRelease(&main->getCanvas(), Qt::LeftButton, {}, onCanvas(documentPoint));
}

QStringList MainFixture::spoken() const {
  const LimitedQueue<QString> history = Speech::getTextBuffer();
  QStringList texts;
  for (int i = 0; i < history.size(); ++i) texts.append(history.elementAt(i).value_or(QString()));
  // Keeps what follows the last mark. Without a mark lastIndexOf() gives -1, the cut begins at 0
  // and the whole history comes back.
  return texts.mid(texts.lastIndexOf(TEST_MARK) + 1);
}

QString MainFixture::statusBar() const { return main->getStatusBar().text(); }

QString MainFixture::title() const { return main->_getFrame()->windowTitle(); }

QByteArray drawing(const QByteArray& content) {
  return "<svg xmlns='http://www.w3.org/2000/svg' width='1000' height='1000' viewBox='0 0 1000 1000'>" + content +
         "</svg>";
}

}  // namespace tavu::test
