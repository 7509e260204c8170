// A speech library that lacks Engine_nInitialize; it only notes the
// accessibility state it is given.
#include <cstdint>

extern "C" {
__attribute__((visibility("default"))) uint8_t stubAccessibilityState = 0;
__attribute__((visibility("default"))) void Engine_nSetMSAAState(uint8_t on) { stubAccessibilityState = on; }
}
