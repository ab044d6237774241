/*
 * Holds the constant data that the transition and raster kernels index: a sine period, the dither
 * patterns and two sets of circle centres. The smaller tables are written out, the circle centres
 * are computed by constexpr builders. CircleGrid and CircleStarts are paired by index, so a change
 * of order in one sends circles to other places. The header has to be included here, because its
 * extern declarations give these const objects external linkage.
 */
#include "graphics/BufferTables.h"

#include <initializer_list>

namespace zel {
namespace {

// A mask of base value with the listed cells set to the other value.
constexpr std::array<BYTE, 16> Mask(BYTE base, std::initializer_list<int> cells) {
  std::array<BYTE, 16> m{};
  for (auto& v : m) v = base;
  // 255 - base is the opposite value as long as base is 0 or 255.
  for (int c : cells) m[size_t(c)] = BYTE(255 - base);
  return m;
}

constexpr std::array<CirclePoint, kCircleCount> MakeGrid() {
  std::array<CirclePoint, kCircleCount> g{};
  // Multiplying before dividing keeps the 18.75-pixel row spacing from drifting: rows start at 9,
  // 27, 46, 65 and end at 590.
  for (int i = 0; i < kCircleCount; ++i) g[size_t(i)] = {12 + 25 * (i % 32), 9 + (75 * (i / 32)) / 4};
  return g;
}

// The first five points are fixed; the rest come from a fixed generator, so
// that every run scatters the circles the same way.
constexpr std::array<CirclePoint, kCircleCount> MakeStarts() {
  std::array<CirclePoint, kCircleCount> s{};
  const CirclePoint first[5] = {{391, 21}, {742, 381}, {34, 117}, {600, 223}, {584, 481}};
  uint32_t seed = 0x2545F491u;
  for (int i = 0; i < kCircleCount; ++i) {
    if (i < 5) {
      s[size_t(i)] = first[i];
      continue;
    }
    // Unsigned arithmetic wraps, so the sequence is the same everywhere. The shift by 8 skips the
    // low bits, which repeat quickly in such a generator.
    seed = seed * 1103515245u + 12345u;
    const int x = int((seed >> 8) % 800u);
    seed = seed * 1103515245u + 12345u;
    const int y = int((seed >> 8) % 600u);
    s[size_t(i)] = {x, y};
  }
  return s;
}

}  // namespace

// The 65th entry repeats the first, because RasterWaveV reads up to index 2 * 32 = 64.
const std::array<int, 65> WaveSineTable = {32, 35, 38, 41, 44, 47, 50, 52, 55, 57, 59, 60, 62, 63, 63, 64, 64,
                                           64, 63, 63, 62, 60, 59, 57, 55, 52, 50, 47, 44, 41, 38, 35, 32, 29,
                                           26, 23, 20, 17, 14, 12, 9,  7,  5,  4,  2,  1,  1,  0,  0,  0,  1,
                                           1,  2,  4,  5,  7,  9,  12, 14, 17, 20, 23, 26, 29, 32};

// The number of 255 cells falls from 16 at level 0 to none at level 15, so rising levels go from
// the second picture to the first.
const std::array<std::array<BYTE, 16>, 16> DitherMasks = {
    Mask(255, {}),
    Mask(255, {4}),
    Mask(255, {4, 14}),
    Mask(255, {4, 6, 14}),
    Mask(255, {4, 6, 12, 14}),
    Mask(255, {4, 6, 9, 12, 14}),
    Mask(255, {3, 4, 6, 9, 12, 14}),
    Mask(255, {1, 3, 4, 9, 11, 12, 14}),
    Mask(255, {1, 3, 4, 6, 8, 9, 11, 12, 14}),
    Mask(255, {1, 2, 3, 4, 6, 8, 9, 11, 12, 14}),
    Mask(255, {0, 1, 2, 3, 4, 6, 8, 9, 11, 12, 14}),
    Mask(0, {5, 7, 13, 15}),
    Mask(0, {5, 7, 15}),
    Mask(0, {5, 15}),
    Mask(0, {5}),
    Mask(0, {}),
};

const std::array<CirclePoint, kCircleCount> CircleGrid = MakeGrid();
const std::array<CirclePoint, kCircleCount> CircleStarts = MakeStarts();

}  // namespace zel
