#pragma once

#include <QString>

#include "util/LimitedQueue.h"

namespace tavu {

class BrailleWindow;

// The program's voice: every text it speaks passes here. Speech starts
// muted; while muted nothing is spoken and nothing enters the history of
// the last spoken texts. Safe to call from several threads.
class Speech {
 public:
  static constexpr int MAX_TEXT_LENGTH = 10000;
  static constexpr int TEXT_BUFFER_SIZE = 25;

  // Speaks text (its first MAX_TEXT_LENGTH characters) and keeps it whole
  // in the history.
  static void say(const QString& text);
  // As say, then shows the whole text in the braille window, muted or not.
  static void sayAndDisplay(const QString& text);
  // Speaks all of text at once, without the history.
  static void sayUnbuffered(const QString& text);
  static void display(const QString& text);
  static void brailleSelect(int start, int end);
  // Stops what is being said; the muted flag stays.
  static void shutUp();
  // Stops, mutes and switches off the speaking of the native dialogs.
  static void stopSpeaking();
  // Unmutes, switches on the speaking of the native dialogs and says the
  // empty text.
  static void startSpeaking();
  static bool isMuted();
  // A copy of the history, oldest first.
  static LimitedQueue<QString> getTextBuffer();
  // The main window's status-bar field; it must live as long as the
  // program.
  static void setBrailleWindow(BrailleWindow* field);
};

}  // namespace tavu
