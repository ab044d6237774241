// Fuzz target: rule pictures (mode 6): 8-bit .bmp of any size, code -8 of 800 x 600.
#include "picture_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  picfuzz::Run(picfuzz::WithCode(data + 1, size - 1, data[0] & 1 ? 8 : 0xF8), zel::kImageModeRule, 0);
  return 0;
}
