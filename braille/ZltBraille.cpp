#include "braille/ZltBraille.h"

namespace tavu {

platform::NativeLibrary& zltBraille() {
  static platform::NativeLibrary library;
  return library;
}

}  // namespace tavu
