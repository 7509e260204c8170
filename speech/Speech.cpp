#include "speech/Speech.h"

#include <exception>
#include <memory>
#include <mutex>

#include "speech/BrailleWindow.h"
#include "speech/Engine.h"
#include "util/StandardStreams.h"

namespace tavu {

namespace {

struct SpeechState {
  std::mutex mutex;
  bool isMuted = true;
  LimitedQueue<QString> spokenTextBuffer{Speech::TEXT_BUFFER_SIZE};
  std::shared_ptr<Engine> engine;
  BrailleWindow* brailleWindow = nullptr;
};

SpeechState& state() {
  static SpeechState speech;
  return speech;
}

// Unless muted: the front end's engine (taken on first use), after
// remember(text) ran under the same lock; none while muted.
template <typename Remember>
std::shared_ptr<Engine> engineUnlessMuted(Remember remember) {
  SpeechState& speech = state();
  std::lock_guard lock(speech.mutex);
  if (speech.isMuted) return nullptr;
  if (!speech.engine) speech.engine = Engine::getEngine();
  remember(speech.spokenTextBuffer);
  return speech.engine;
}

BrailleWindow* brailleWindow() {
  std::lock_guard lock(state().mutex);
  return state().brailleWindow;
}

std::shared_ptr<Engine> engineIfTaken() {
  std::lock_guard lock(state().mutex);
  return state().engine;
}

// Errors while speaking are reported and go no further.
template <typename Speak>
void guarded(Speak speak) {
  try {
    speak();
  } catch (const std::exception& error) {
    printException(error);
  }
}

void sayWithHistory(const QString& text) {
  out().println(QStringLiteral("say: '") + text + u'\'');
  guarded([&] {
    const auto engine = engineUnlessMuted([&](LimitedQueue<QString>& history) { history.addElement(text); });
    if (engine) engine->speakPlainText(text.left(Speech::MAX_TEXT_LENGTH));
  });
}

}  // namespace

void Speech::say(const QString& text) { sayWithHistory(text); }

void Speech::sayAndDisplay(const QString& text) {
  sayWithHistory(text);
  display(text);
}

void Speech::sayUnbuffered(const QString& text) {
  out().println(QStringLiteral("sayUnbuffered: '") + text + u'\'');
  guarded([&] {
    if (const auto engine = engineUnlessMuted([](LimitedQueue<QString>&) {})) engine->speakPlainText(text);
  });
}

void Speech::display(const QString& text) {
  if (BrailleWindow* field = brailleWindow()) field->setText(text);
}

void Speech::brailleSelect(int start, int end) {
  if (BrailleWindow* field = brailleWindow()) field->select(start, end);
}

void Speech::shutUp() {
  if (const auto engine = engineIfTaken()) engine->stopSpeaking();
}

void Speech::stopSpeaking() {
  shutUp();
  {
    std::lock_guard lock(state().mutex);
    state().isMuted = true;
  }
  Engine::getEngine()->setMSAAState(false);
}

void Speech::startSpeaking() {
  {
    std::lock_guard lock(state().mutex);
    state().isMuted = false;
  }
  Engine::getEngine()->setMSAAState(true);
  say(QString());
}

bool Speech::isMuted() {
  std::lock_guard lock(state().mutex);
  return state().isMuted;
}

LimitedQueue<QString> Speech::getTextBuffer() {
  std::lock_guard lock(state().mutex);
  return state().spokenTextBuffer;
}

void Speech::setBrailleWindow(BrailleWindow* field) {
  std::lock_guard lock(state().mutex);
  state().brailleWindow = field;
}

}  // namespace tavu
