#include "tests/speech/SpeechLibrary.h"

#include <gtest/gtest.h>

#include "native/zlt_speech/zlt_speech.h"
#include "tests/support/TestFiles.h"

namespace tavu::test {

std::shared_ptr<platform::NativeLibrary> libraryAt(const std::string& path) {
  auto library = std::make_shared<platform::NativeLibrary>();
  std::string error;
  EXPECT_TRUE(library->load(path, &error)) << error;
  return library;
}

std::shared_ptr<platform::NativeLibrary> stagedSpeechLibrary() {
  static const auto library = libraryAt((stageFolder() + "/lib/libzlt_speech.so").toStdString());
  return library;
}

int accessibilityFlag() {
  return reinterpret_cast<decltype(getAccessiblity)*>(stagedSpeechLibrary()->symbol("getAccessiblity"))();
}

}  // namespace tavu::test
