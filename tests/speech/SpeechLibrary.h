#pragma once

#include <memory>
#include <string>

#include "platform/NativeLibrary.h"

namespace tavu::test {

// The staged libzlt_speech.so, loaded once per test program.
std::shared_ptr<platform::NativeLibrary> stagedSpeechLibrary();
// A library of the tests at path.
std::shared_ptr<platform::NativeLibrary> libraryAt(const std::string& path);

// The accessibility flag inside the staged speech library.
int accessibilityFlag();

}  // namespace tavu::test
