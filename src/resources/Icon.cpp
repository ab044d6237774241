// Icon 135: our own 32 x 32 picture, drawn as text and turned into pixels when
// compiled. Resource data: 'Z', 'I', width, height, then RGBA rows, top down.
#include <array>
#include <cstdint>

#include "resources/IconResource.h"

namespace zel {

namespace {

constexpr int kSize = 32;

// One string per row, top row first, one character per pixel. A row one character short ends in
// its terminating zero, which Colour turns transparent; a shorter one fails to compile, and
// characters past the 32nd are silently ignored.
constexpr const char* kArt[kSize] = {"................................", ".......kkkkkkkkkkkkkkkkkk.......",
                                     "....kkkbbbbbbbbbbbbbbbbbbkkk....", "...kbbbbbbbbbbbbbbbbbbbbbbbbk...",
                                     "..kbbbbbbbbbbbbbbbbbbbbbbbbbbk..", "..kbbbbbbbbbbbbbbbbbbbbbbbbbbk..",
                                     "..kbbbbbbbbbbbbbbbbbbbbbbbbbbk..", ".kbbbbbbwwwwwwwwwwwwwwwwbbbbbbk.",
                                     ".kbbbbbbwwwwwwwwwwwwwwwwbbbbbbk.", ".kbbbbbbwwwwwwwwwwwwwwwwbbbbbbk.",
                                     ".kbbbbbbbbbbbbbbbbbbbbwwwbbbbbk.", ".kbbbbbbbbbbbbbbbbbbbwwwbbbbbbk.",
                                     ".kbbbbbbbbbbbbbbbbbwwwbbbbbbbbk.", ".kbbbbbbbbbbbbbbbbwwwbbbbbbbbbk.",
                                     ".kbbbbbbbbbbbbbbwwwwbbbbbbbbbbk.", ".kbbbbbbbbbbbbbwwwbbbbbbbbbbbbk.",
                                     ".kbbbbbbbbbbbbwwwbbbbbbbbbbbbbk.", ".kbbbbbbbbbbwwwwbbbbbbbbbbbbbbk.",
                                     ".kbbbbbbbbbwwwbbbbbbbbbbbbbbbbk.", ".kbbbbbbbbwwwbbbbbbbbbbbbbbbbbk.",
                                     ".kbbbbbbwwwbbbbbbbbbbbbbbbbbbbk.", ".kbbbbbwwwbbbbbbbbbbbbbbbbbbbbk.",
                                     ".kbbbbbbwwwwwwwwwwwwwwwwbbbbbbk.", ".kbbbbbbwwwwwwwwwwwwwwwwppbbbbk.",
                                     ".kbbbbbbwwwwwwwwwwwwwwwwpppbbbk.", "..kbbbbbbbbbbbbbbbbbbbpppppbbk..",
                                     "..kbbbbbbbbbbbbbbbbbbbpppppbbk..", "..kbbbbbbbbbbbbbbbbbbbbpppbbbk..",
                                     "...kbbbbbbbbbbbbbbbbbbbbbbbbk...", "....kkkbbbbbbbbbbbbbbbbbbkkk....",
                                     ".......kkkkkkkkkkkkkkkkkk.......", "................................"};

// Packs red in the top byte and alpha in the lowest, the reverse of a COLORREF's order, so the two
// must not be mixed.
constexpr uint32_t Colour(char c) {
  switch (c) {
    case 'k':
      return 0x1B2A4AFFu;  // rim
    case 'b':
      return 0x2F4E8CFFu;  // tile
    case 'w':
      return 0xF2F4FAFFu;  // letter
    case 'p':
      return 0xF29BB8FFu;  // petal
  }
  // Reached by '.' and by any letter without a case, so a mistyped letter leaves a hole in the
  // picture instead of an error.
  return 0;  // transparent
}

// The size is 4 header bytes plus 32 * 32 * 4 pixel bytes, 4100 in all.
constexpr std::array<uint8_t, 4 + kSize * kSize * 4> MakeIcon() {
  std::array<uint8_t, 4 + kSize * kSize * 4> out{};
  out[0] = 'Z';
  out[1] = 'I';
  // Width and height get one byte each, so a kSize above 255 would be cut here.
  out[2] = kSize;
  out[3] = kSize;
  for (int y = 0; y < kSize; ++y) {
    for (int x = 0; x < kSize; ++x) {
      uint32_t c = Colour(kArt[y][x]);
      // Example: x = 7, y = 1 is pixel 39, at 4 + 39 * 4 = 160. The art has 'k' there, so bytes
      // 160 to 163 become 1B 2A 4A FF.
      size_t at = 4 + size_t(y * kSize + x) * 4;
      // Written byte by byte, so the order is the same whatever the machine's byte order.
      out[at + 0] = uint8_t(c >> 24);
      out[at + 1] = uint8_t(c >> 16);
      out[at + 2] = uint8_t(c >> 8);
      out[at + 3] = uint8_t(c);
    }
  }
  return out;
}

constexpr auto kIcon = MakeIcon();

}  // namespace

// The pointer refers to static data: it stays valid for the whole run and is not to be freed. size
// must not be null.
const void* IconData(unsigned* size) {
  *size = unsigned(kIcon.size());
  return kIcon.data();
}

}  // namespace zel
