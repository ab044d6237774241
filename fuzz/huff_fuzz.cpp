// libFuzzer target: the Huffman unpacker on arbitrary streams and capacities.
// A stream that unpacks must pack and unpack again to the same bytes.
//
// Build (clang, the whole engine instrumented):
//   CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DZEL_BUILD_FUZZ=ON -DZEL_BUILD_TESTS=OFF \
//     -DZEL_BUILD_BENCH=OFF -DCMAKE_CXX_FLAGS="-fsanitize=fuzzer-no-link,address,undefined"
//   cmake --build build-fuzz --target fuzz-huff_fuzz
// Run: build-fuzz/fuzz-huff_fuzz -max_total_time=60 NEW_CORPUS_DIR fuzz/corpus/huff
#include <cstdint>
#include <cstring>
#include <vector>

#include "app/HuffDecode.h"
#include "app/HuffEncode.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  // The first two bytes choose the destination's capacity (up to 64 KiB);
  // the rest is the stream.
  const size_t cap = size_t(data[0]) | (size_t(data[1]) << 8);
  const uint8_t* src = data + 2;
  const uint32_t len = uint32_t(size - 2);
  std::vector<uint8_t> dst(cap);  // exactly the capacity: any write past it is caught
  const int n = zel::HuffDecode(dst.data(), uint32_t(cap), src, len);
  if (n < 0) return 0;
  if (size_t(n) > cap) __builtin_trap();
  const std::vector<uint8_t> again = zel::HuffEncode(dst.data(), size_t(n));
  std::vector<uint8_t> back(static_cast<size_t>(n));
  if (zel::HuffDecode(back.data(), uint32_t(n), again.data(), uint32_t(again.size())) != n) __builtin_trap();
  if (n && std::memcmp(back.data(), dst.data(), size_t(n)) != 0) __builtin_trap();
  return 0;
}
