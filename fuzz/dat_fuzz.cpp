// Fuzz target: packed .dat pictures: the Huffman stream unpacked into a bounded
// buffer, then decoded as the loader decodes it.
#include "app/HuffDecode.h"
#include "picture_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  std::vector<uint8_t> out(1 << 16);
  int n = zel::HuffDecode(out.data(), static_cast<zel::DWORD>(out.size()), data + 1,
                          static_cast<zel::DWORD>(size - 1));
  if (n < 0) return 0;
  out.resize(static_cast<size_t>(n));
  picfuzz::Run(out, data[0] & 1 ? zel::kImageModeRule : 1, data[0] >> 1 & 1);
  return 0;
}
