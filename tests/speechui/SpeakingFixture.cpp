#include "tests/speechui/SpeakingFixture.h"

#include <QRegularExpression>
#include <QTest>
#include <QVBoxLayout>

#include "speech/Speech.h"
#include "tests/support/TestFiles.h"
#include "util/L.h"

namespace tavu::test {

void FakeStatusField::setText(const QString& text) {
  std::lock_guard lock(mutex_);
  text_ = text;
}

void FakeStatusField::select(int start, int end) {
  std::lock_guard lock(mutex_);
  selection_ = {start, end};
}

QString FakeStatusField::text() const {
  std::lock_guard lock(mutex_);
  return text_;
}

std::pair<int, int> FakeStatusField::selection() const {
  std::lock_guard lock(mutex_);
  return selection_;
}

SpeakingFixture::SpeakingFixture() {
  L::init(QString());
  Speech::setBrailleWindow(&field);
  Speech::startSpeaking();
  new QVBoxLayout(&window);
  said();
}

SpeakingFixture::~SpeakingFixture() {
  Speech::stopSpeaking();
  Speech::setBrailleWindow(nullptr);
  L::init(QString());
}

void SpeakingFixture::addWidget(QWidget* widget) {
  window.layout()->addWidget(widget);
  if (!window.isVisible()) {
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  }
}

void SpeakingFixture::focus(QWidget* widget) {
  widget->setFocus(Qt::TabFocusReason);
  ASSERT_TRUE(QTest::qWaitFor([widget] { return widget->hasFocus(); }));
}

// A said text may hold line breaks: it ends at a quote before a line end.
QStringList SpeakingFixture::said() {
  static const QRegularExpression line(QStringLiteral("(?:^|\\n)(?:say|sayUnbuffered): '(.*?)'(?=\\n|$)"),
                                       QRegularExpression::DotMatchesEverythingOption);
  const QString text = output.text();
  QStringList texts;
  for (auto match = line.globalMatch(text.mid(readUpTo)); match.hasNext();) texts.append(match.next().captured(1));
  readUpTo = text.size();
  return texts;
}

void SpeakingFixture::useCatalogue(const QByteArray& entries) {
  writeFile(folder.filePath("locale_en_US.txt"), "\n" + entries);
  L::init(folder.path());
}

}  // namespace tavu::test
