#pragma once

#include <gtest/gtest.h>

#include <xcb/xcb.h>

#include <QDir>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>
#include <optional>

#include "tests/support/TestFiles.h"

namespace tavu::test {

// A generous bound for a step on a loaded machine.
constexpr int STEP_MS = 30000;

template <typename Condition>
bool waitUntil(Condition condition) {
  return QTest::qWaitFor(condition, STEP_MS);
}

QString stateFile(const QString& name);
// The process of that name that parent started, or none.
std::optional<int> childNamed(qint64 parent, const QString& name);

// The programs of the stage folder run as a user runs them, on the display,
// with the speech server's utterances going to WAV files.
class ViewerProgram : public testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // The launcher (of the stage folder unless given) on the file, with Qt on
  // the display and the further environment settings.
  void startLauncher(const QString& file, const QString& launcherPath = stageFolder() + "/TavuViewer",
                     const QProcessEnvironment& extra = {});
  // Waits for the viewer's viewable main frame and focuses it.
  std::optional<xcb_window_t> waitForFrame();
  QStringList spokenTexts() const;
  // Types the keys into the focused window and waits until the texts are
  // heard after them, in that order.
  void pressAndHear(const QStringList& keys, const QStringList& heard);

  const QString settingsFile = QDir::homePath() + "/TAVU/TAVU_settings.txt";
  QTemporaryDir wavFolder;
  QProcess launcher;
  std::optional<int> mainProgram;
};

}  // namespace tavu::test
