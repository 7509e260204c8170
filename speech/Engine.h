#pragma once

#include <QString>
#include <atomic>
#include <cstdint>
#include <memory>

#include "platform/NativeLibrary.h"

class QWidget;

namespace tavu {

// The program's one speech engine: a thin object around the native engine
// handle of the speech library, whose exports it binds by name on use.
// While the handle is 0 the speech operations do nothing and the queries
// give fixed answers; the accessibility operations always reach the
// library. A missing export is caught where the table of operations says
// so. Safe to call from several threads.
class Engine {
 public:
  // The speech library that engines bind to, loaded by the main program at
  // start-up; an engine keeps the library it was made with.
  static void setLibrary(std::shared_ptr<platform::NativeLibrary> library);

  // The shared engine, made on first use.
  static std::shared_ptr<Engine> getEngine();
  // Closes the shared engine and forgets it; the next getEngine makes a
  // new one.
  static void shutdown();
  // Where the window toolkit's native interface lives.
  static void setToolkitInterfacePath(const QString& path);

  void stopSpeaking();
  // Stops what is being said, then speaks text.
  void speakPlainText(const QString& text);
  void setSpeed(int speed);
  void setPitch(int pitch);
  void setVolume(int volume);
  int getSpeed();
  int getPitch();
  int getVolume();
  int getVoiceCount();
  QString getModeName(int voiceIndex);
  bool initVoice(int voiceIndex);
  bool isSpeaking();
  bool isReady();
  // Closes the engine: the handle becomes 0.
  void UnInitialize();

  void startMSAA(const QWidget* frame);
  void stopMSAA();
  void setMSAAState(bool on);
  void setMSAAMainWindow(const QWidget* frame);
  void setSpeekPrintDialog(bool on);

  // The native engine handle; 0 without speech.
  int32_t handle() const { return instance_; }

 private:
  explicit Engine(std::shared_ptr<platform::NativeLibrary> library);

  const std::shared_ptr<platform::NativeLibrary> library_;
  std::atomic<int32_t> instance_{0};
};

}  // namespace tavu
