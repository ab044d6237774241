// Rectangle clipping shared by the buffer kernels.
#pragma once

#include <cstdint>
#include <initializer_list>

namespace zel {

// A picture a kernel reads: its origin in that picture (moved by the cut) and its size.
struct ClipSource {
  int* sx;
  int* sy;
  int width;
  int height;
};

// Cuts the w x h rectangle at (x, y) of a dw x dh destination so that every
// pixel lies inside the destination and inside every source at the same
// offset. Moves x, y and the source origins by what is cut at the left and top.
// False when nothing is left.
inline bool ClipRect(int& x, int& y, int& w, int& h, int dw, int dh,
                     std::initializer_list<ClipSource> sources) {
  int64_t x0 = 0, y0 = 0, x1 = w, y1 = h;
  auto limit = [](int64_t& lo, int64_t& hi, int64_t pos, int64_t size) {
    if (-pos > lo) lo = -pos;
    if (size - pos < hi) hi = size - pos;
  };
  limit(x0, x1, x, dw);
  limit(y0, y1, y, dh);
  for (const ClipSource& s : sources) {
    limit(x0, x1, *s.sx, s.width);
    limit(y0, y1, *s.sy, s.height);
  }
  if (x1 <= x0 || y1 <= y0) return false;
  x = int(x + x0);
  y = int(y + y0);
  for (const ClipSource& s : sources) {
    *s.sx = int(*s.sx + x0);
    *s.sy = int(*s.sy + y0);
  }
  w = int(x1 - x0);
  h = int(y1 - y0);
  return true;
}

}  // namespace zel
