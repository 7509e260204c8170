#pragma once

#include <gtest/gtest.h>

#include <QStringList>
#include <QTemporaryDir>
#include <QWidget>
#include <mutex>

#include "speech/BrailleWindow.h"
#include "tests/support/CapturedOutput.h"
#include "tests/support/QStringPrinter.h"

namespace tavu::test {

// The status-bar field, as the speech front end sees it.
class FakeStatusField : public BrailleWindow {
 public:
  void setText(const QString& text) override;
  void select(int start, int end) override;
  QString text() const;
  std::pair<int, int> selection() const;

 private:
  mutable std::mutex mutex_;
  QString text_;
  std::pair<int, int> selection_{-1, -1};
};

// Speaking widgets in an active window, speech unmuted without an engine:
// what they say is read from the front end's trace, in order.
class SpeakingFixture : public testing::Test {
 protected:
  SpeakingFixture();
  ~SpeakingFixture() override;

  // Puts the widget into the window, shows and activates it.
  template <typename Widget>
  Widget* add(Widget* widget) {
    addWidget(widget);
    return widget;
  }
  void addWidget(QWidget* widget);
  // The focus moves to the widget, as by Tab.
  static void focus(QWidget* widget);
  // Every text said since the last call, buffered or not.
  QStringList said();
  // Everything printed since the fixture began.
  std::string printed() const { return output.text().toStdString(); }
  // Replaces the catalogue by one of the given "section\nkey = text" lines.
  void useCatalogue(const QByteArray& entries);

  FakeStatusField field;
  QWidget window;
  QTemporaryDir folder;

 private:
  CapturedOutput output;
  qsizetype readUpTo = 0;
};

}  // namespace tavu::test
