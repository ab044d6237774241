// Constant tables of the transition and raster kernels.
#pragma once

#include <array>

#include "app/common.h"

namespace zel {

// round(32 + 32 * sin(2 * pi * i / 64)), i = 0..64 (also the particles' sway table).
extern const std::array<int, 65> WaveSineTable;

// 16 levels of a 4 x 4 ordered pattern of squares: 255 takes the second
// picture, 0 the first; cell = 4 * (square column mod 4) + (square row mod 4).
extern const std::array<std::array<BYTE, 16>, 16> DitherMasks;

struct CirclePoint {
  int x;
  int y;
};
constexpr int kCircleCount = 1024;
// Target centres: x = 12 + 25 * (i mod 32), y = 9 + (75 * (i div 32)) div 4.
extern const std::array<CirclePoint, kCircleCount> CircleGrid;
// Scattered start centres inside 0..799 x 0..599.
extern const std::array<CirclePoint, kCircleCount> CircleStarts;

}  // namespace zel
