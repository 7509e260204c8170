#pragma once

#include "platform/NativeLibrary.h"

namespace tavu {

// libzlt_braille.so, the braille font reader. The main program loads it by
// full path at start-up; QZFont binds its exports at their first use.
platform::NativeLibrary& zltBraille();

}  // namespace tavu
