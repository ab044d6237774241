// The packer matching HuffDecode (for our tools and tests; the engine only reads).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace zel {

// Packs data into the stream HuffDecode reads: a Huffman tree over the bytes
// that occur (a single leaf when fewer than two distinct values occur; value 0
// for empty input), then the codes. Input must be below 4 GiB.
std::vector<uint8_t> HuffEncode(const uint8_t* data, size_t size);
inline std::vector<uint8_t> HuffEncode(const std::vector<uint8_t>& data) {
  return HuffEncode(data.data(), data.size());
}

}  // namespace zel
