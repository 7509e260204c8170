// A speech library with a handle but none of the other operations.
#include <cstdint>

extern "C" {
__attribute__((visibility("default"))) int32_t Engine_nInitialize(void) { return 100; }
__attribute__((visibility("default"))) uint8_t Engine_nUnInitialize(int32_t) { return 0; }
}
