#pragma once

#include <gtest/gtest.h>

#include <QPointF>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>

#include "main/Main.h"
#include "tests/support/SettingsSnapshot.h"

namespace tavu::test {

// The main program in this process, started from the stage folder on the
// offscreen platform, without a speech server; speech is unmuted once it
// runs, so the spoken history tells what it said.
class MainFixture : public testing::Test {
 protected:
  ~MainFixture() override;

  // Starts the program on the arguments and waits until its first
  // document is shown: the one at shownPath, else the first argument's.
  void start(const QStringList& arguments = {}, const QString& shownPath = {});
  // Waits until the document at path (its canonical form) is shown.
  void waitUntilShown(const QString& path);
  // A sample drawing of the source tree.
  static QString sample(const QString& name);
  // Writes a file of the test's own folder; its full path.
  QString write(const QString& name, const QByteArray& bytes);
  // The user folder, ~/TAVU.
  static QString userFolder();

  // Where a point of the drawing lies on the canvas.
  QPoint onCanvas(const QPointF& documentPoint) const;
  void press(const QPointF& documentPoint, Qt::KeyboardModifiers modifiers = {});
  void release(const QPointF& documentPoint);
  // What the program said since its first document was shown, oldest
  // first.
  QStringList spoken() const;
  QString statusBar() const;
  QString title() const;

  SettingsSnapshot settings;
  QTemporaryDir folder;
  std::unique_ptr<Main> main;
};

// An svg root of 1000 x 1000 user units around content.
QByteArray drawing(const QByteArray& content);

}  // namespace tavu::test
