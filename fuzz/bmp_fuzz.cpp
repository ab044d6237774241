// Fuzz target: plain .bmp of 8 and 24 bits, with and without promotion.
#include "picture_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  picfuzz::Run(picfuzz::WithCode(data + 1, size - 1, data[0] & 1 ? 8 : 24), 0, data[0] >> 1 & 1);
  return 0;
}
