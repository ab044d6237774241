// Fuzz target: animated .abm (codes 1, 2, 3): header, offset table, animation
// block, frames and the parts tables.
#include "picture_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  static const uint8_t codes[] = {1, 2, 3, 2};
  picfuzz::Run(picfuzz::WithCode(data + 1, size - 1, codes[data[0] & 3]), 1, 1);
  return 0;
}
