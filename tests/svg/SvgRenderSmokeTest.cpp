// svgrender on a few drawings of the rendering corpus, scored as the
// fidelity script scores them. Skipped where the corpus is not beside the
// source tree.
#include "tests/support/TestFiles.h"

#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

const char* const DRAWINGS[] = {
    "masking/mask/simple-case",
    "paint-servers/radialGradient/fr=0.2",
    "structure/style/rule-specificity",
    "structure/use/indirect-recursive-1",
};

TEST(SvgRenderSmokeTest, MatchesTheCorpusReferences) {
  const QString corpus = QStringLiteral(SVG_CORPUS_DIR "/tests");
  if (!QFileInfo::exists(corpus)) GTEST_SKIP() << "no corpus at " << corpus.toStdString();
  QTemporaryDir out;
  QString pairs;
  for (const char* drawing : DRAWINGS) {
    const QString svg = corpus + '/' + QString::fromLatin1(drawing) + ".svg";
    const QString reference = corpus + '/' + QString::fromLatin1(drawing) + ".png";
    const QString png = out.filePath(QString::number(pairs.count(u'\n')) + ".png");
    const QSize size = QImage(reference).size();
    QProcess render;
    render.start(QStringLiteral(SVGRENDER_PATH), {svg, png, "--width", QString::number(size.width()), "--height",
                                                   QString::number(size.height())});
    ASSERT_TRUE(render.waitForFinished(30000)) << drawing;
    EXPECT_EQ(render.exitCode(), 0) << drawing << render.readAllStandardError().toStdString();
    pairs += reference + '\t' + png + '\n';
  }
  QProcess compare;
  compare.start(QStringLiteral(SVGCOMPARE_PATH), {});
  compare.write(pairs.toUtf8());
  compare.closeWriteChannel();
  ASSERT_TRUE(compare.waitForFinished(30000));
  const QStringList shares = QString::fromUtf8(compare.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
  ASSERT_EQ(shares.size(), std::size(DRAWINGS));
  for (qsizetype i = 0; i < shares.size(); ++i)
    EXPECT_LE(shares[i].toDouble(), 0.01) << DRAWINGS[i] << ": " << shares[i].toStdString();
}

TEST(SvgRenderSmokeTest, ReportsAnUnreadableDrawing) {
  QTemporaryDir out;
  tavu::test::writeFile(out.filePath("bad.svg"), "<svg");
  QProcess render;
  render.start(QStringLiteral(SVGRENDER_PATH), {out.filePath("bad.svg"), out.filePath("bad.png")});
  ASSERT_TRUE(render.waitForFinished(30000));
  EXPECT_EQ(render.exitCode(), 1);
  EXPECT_TRUE(render.readAllStandardError().contains("bad.svg"));
  EXPECT_FALSE(QFileInfo::exists(out.filePath("bad.png")));
}

}  // namespace
