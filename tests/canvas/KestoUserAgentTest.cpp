#include "canvas/KestoUserAgent.h"
#include "svg/SecurityError.h"
#include "tests/canvas/CanvasFixture.h"
#include "tests/support/CapturedOutput.h"

#include <QTest>
#include <stdexcept>
#include <thread>

namespace tavu::test {
namespace {

TEST(KestoUserAgent, FontWeightsRoundToTheHundred) {
  RecordingStatus status;
  const KestoUserAgent agent(status);
  EXPECT_EQ(agent.getLighterFontWeight(449), 300);
  EXPECT_EQ(agent.getBolderFontWeight(451), 600);
  EXPECT_EQ(agent.getBolderFontWeight(850), 900);
  // weight, lighter, bolder
  const int table[][3] = {{100, 100, 600}, {200, 100, 600}, {300, 200, 600}, {400, 300, 600}, {500, 400, 600},
                          {600, 400, 700}, {700, 400, 800}, {800, 400, 900}, {900, 400, 900}};
  for (const auto& row : table) {
    EXPECT_EQ(agent.getLighterFontWeight(row[0]), row[1]) << row[0];
    EXPECT_EQ(agent.getBolderFontWeight(row[0]), row[2]) << row[0];
  }
  try {
    agent.getBolderFontWeight(950);
    ADD_FAILURE() << "no error for 950";
  } catch (const std::invalid_argument& error) {
    EXPECT_TRUE(QString::fromUtf8(error.what()).startsWith("Bad Font Weight: 950")) << error.what();
  }
}

TEST(KestoUserAgent, QuestionsNeverBlockAndAreTraced) {
  RecordingStatus status;
  KestoUserAgent agent(status);
  CapturedOutput output;
  EXPECT_EQ(agent.showPrompt("Name?", "Bob"), "Bob");
  EXPECT_EQ(agent.showPrompt("Name?"), "");
  EXPECT_TRUE(agent.showConfirm("Sure?"));
  agent.showAlert("Fire");
  agent.displayError("broken");
  agent.displayError(std::runtime_error("worse"));
  EXPECT_EQ(agent.getMedia(), "screen");
  EXPECT_EQ(agent.getDefaultFontFamily(), "Arial");
  EXPECT_FALSE(agent.supportExtension("urn:x"));
  EXPECT_FLOAT_EQ(agent.getPixelUnitToMillimeter(), 0.26458332f);
  EXPECT_FLOAT_EQ(agent.getMediumFontSize(), 12.0f);
  const QString text = output.text();
  for (const char* line : {"showPrompt(Name?,Bob)\n", "showPrompt(Name?)\n", "showConfirm(Sure?)\n", "Alert! Fire\n",
                           "error: broken\n", "exception: \n", "worse", "getMedia()\n", "getDefaultFontFamily()\n",
                           "supportExtension(urn:x) \n"})
    EXPECT_TRUE(text.contains(line)) << line << " not in\n" << text.toStdString();
  EXPECT_TRUE(status.texts.isEmpty());
}

TEST(KestoUserAgent, ScriptsAndResourcesOnlyFromTheDocumentsOrigin) {
  RecordingStatus status;
  const KestoUserAgent agent(status);
  const QUrl document = QUrl::fromLocalFile("/maps/house.svg");
  CapturedOutput output;
  EXPECT_NO_THROW(agent.checkLoadScript("text/ecmascript", QUrl::fromLocalFile("/maps/a.js"), document));
  EXPECT_THROW(agent.checkLoadScript("text/ecmascript", QUrl("http://127.0.0.1:9/a.js"), document),
               svg::SecurityError);
  EXPECT_NO_THROW(agent.checkLoadExternalResource(QUrl::fromLocalFile("/maps/p.png"), document));
  EXPECT_THROW(agent.checkLoadExternalResource(QUrl("http://127.0.0.1:9/p.png"), document), svg::SecurityError);
  EXPECT_TRUE(output.text().contains("getScriptSecurity(text/ecmascript,http://127.0.0.1:9/a.js,file:///maps/house.svg)"));
}

// The toolkit asks from its worker threads; the status bar hears it on the
// GUI thread.
TEST(KestoUserAgent, MessagesReachTheStatusBarOnTheGuiThread) {
  RecordingStatus status;
  KestoUserAgent agent(status);
  std::thread worker([&] { agent.displayMessage("Loading"); });
  worker.join();
  EXPECT_TRUE(status.texts.isEmpty());
  QTest::qWait(10);
  EXPECT_EQ(status.texts, QStringList({"Loading"}));
  agent.displayMessage("Ready");
  EXPECT_EQ(status.texts, QStringList({"Loading", "Ready"}));
}

using KestoUserAgentOnCanvas = CanvasFixture;

TEST_F(KestoUserAgentOnCanvas, ALinkIsTracedAndNeverFollowed) {
  load(drawing("<a href='http://127.0.0.1:9/page'><rect width='50' height='50'/></a>"));
  canvas->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(canvas.get()));
  CapturedOutput output;
  QTest::mouseClick(canvas.get(), Qt::LeftButton, {}, canvas->getViewBoxTransform_VB().map(QPointF(25, 25)).toPoint());
  EXPECT_TRUE(output.text().contains("openLink(): http://127.0.0.1:9/page, false\n")) << output.text().toStdString();
}

TEST_F(KestoUserAgentOnCanvas, AnImageFromElsewhereIsRefusedAndReported) {
  CapturedOutput output;
  load(drawing("<image id='i' href='http://127.0.0.1:9/p.png' width='10' height='10'/>"
               "<rect id='r' width='5' height='5'/>"));
  EXPECT_TRUE(output.text().contains("exception: \n")) << output.text().toStdString();
  EXPECT_TRUE(output.text().contains("not of the document's origin")) << output.text().toStdString();
  EXPECT_EQ(canvas->getGraphicsNode(element("i")), nullptr);
  EXPECT_NE(canvas->getGraphicsNode(element("r")), nullptr);
}

TEST_F(KestoUserAgentOnCanvas, TheDocumentsQuestionsReachTheProgramsAgentButNotTheCursor) {
  EXPECT_EQ(canvas->getUserAgent().getDefaultFontFamily(), "Arial");
  canvas->setCursor(Qt::CrossCursor);
  canvas->getUserAgent().setSVGCursor(QCursor(Qt::WaitCursor));
  QTest::qWait(10);
  EXPECT_EQ(canvas->cursor().shape(), Qt::CrossCursor);
}

}  // namespace
}  // namespace tavu::test
