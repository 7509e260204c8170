// svgrender on the rendering corpus, scored by the fidelity script: every
// drawing listed in svg-suite-passing.txt must still match its reference.
// Skipped where the corpus is not beside the source tree, except on CI.
#include "tests/support/TestFiles.h"

#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>

namespace {

// One test per area of the corpus, so that they run side by side.
class SvgSuiteArea : public testing::TestWithParam<const char*> {};

TEST_P(SvgSuiteArea, ListedDrawingsStillMatchTheirReferences) {
  const QString corpus = QStringLiteral(SVG_CORPUS_DIR);
  if (!QFileInfo::exists(corpus + "/list.txt")) {
    if (!qEnvironmentVariableIsEmpty("CI")) FAIL() << "no corpus at " << corpus.toStdString();
    GTEST_SKIP() << "no corpus at " << corpus.toStdString();
  }
  QTemporaryDir work;
  QProcess fidelity;
  fidelity.setProcessChannelMode(QProcess::MergedChannels);
  // A generous time per drawing: the suite runs beside other tests.
  fidelity.start(QStringLiteral("python3"),
                 {QStringLiteral(SVG_FIDELITY_PATH), "--corpus", corpus, "--build", QStringLiteral(BUILD_DIR), "--work",
                  work.path(), "--area", GetParam(), "--expect", QStringLiteral(PASSING_LIST), "--jobs", "4",
                  "--timeout", "300"});
  ASSERT_TRUE(fidelity.waitForFinished(-1));
  const std::string output = fidelity.readAll().toStdString();
  EXPECT_EQ(fidelity.exitStatus(), QProcess::NormalExit) << output;
  EXPECT_EQ(fidelity.exitCode(), 0) << output;
}

INSTANTIATE_TEST_SUITE_P(Corpus, SvgSuiteArea,
                         testing::Values("masking", "paint-servers", "painting", "shapes", "structure", "text"),
                         [](const auto& info) {
                           std::string name = info.param;
                           std::replace(name.begin(), name.end(), '-', '_');
                           return name;
                         });

TEST(SvgRenderSmokeTest, ReportsAnUnreadableDrawing) {
  QTemporaryDir out;
  tavu::test::writeFile(out.filePath("bad.svg"), "<svg");
  QProcess render;
  render.start(QStringLiteral(SVGRENDER_PATH), {out.filePath("bad.svg"), out.filePath("bad.png")});
  ASSERT_TRUE(render.waitForFinished(-1));
  EXPECT_EQ(render.exitCode(), 1);
  EXPECT_TRUE(render.readAllStandardError().contains("bad.svg"));
  EXPECT_FALSE(QFileInfo::exists(out.filePath("bad.png")));
}

}  // namespace
