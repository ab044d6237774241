/*
 * Recolours a rectangle of a 32-bit buffer in place, pixel by pixel. The public filters each hand
 * a small lambda to ForEachPixel, which checks and clips once, then loads and stores the three
 * colour bytes around the lambda. ColorFilterRect picks one of them by number. Nothing clamps the
 * results, so a filter's factors must keep them within 0..255.
 */
#include "graphics/ColorFilter.h"

#include "graphics/BufferClip.h"

namespace zel {
namespace {

// Runs fn(b, g, r) over every pixel of the rectangle, cut to the buffer.
template <typename Fn>
void ForEachPixel(CBuffer& buffer, int x, int y, int w, int h, Fn fn) {
  if (!buffer.GetBits() || buffer.GetBytesPerPixel() != 4) return;
  if (!ClipRect(x, y, w, h, buffer.GetWidth(), buffer.GetHeight(), {})) return;
  for (int r = 0; r < h; ++r) {
    BYTE* p = buffer.GetBits() + buffer.GetPixelOffset(x, y + r);
    for (int i = 0; i < w; ++i, p += 4) {
      // Held as int so that fn can compute without wrapping; the casts below keep just the low
      // byte, so a result of 256 would be stored as 0.
      int b = p[0], g = p[1], red = p[2];
      fn(b, g, red);
      p[0] = BYTE(b);
      p[1] = BYTE(g);
      p[2] = BYTE(red);
    }
  }
}

// The weights sum to 256, so white gives (255 * 256) >> 8 = 255 and the result always fits a byte.
inline int Luma(int b, int g, int r) { return (b * 151 + g * 77 + r * 28) >> 8; }

}  // namespace

void ColorFilterSepia(CBuffer& buffer, int x, int y, int w, int h) {
  ForEachPixel(buffer, x, y, w, h, [](int& b, int& g, int& r) {
    const int l = Luma(b, g, r);
    // Luma 255 becomes blue 200, green 248, red 255; luma 0 becomes 0, 0, 47, so black turns dark
    // red.
    b = l - ((l * 56) >> 8);
    g = l - l / 32;
    r = l + (((255 - l) * 48) >> 8);
  });
}

void ColorFilterDimBG(CBuffer& buffer, int x, int y, int w, int h) {
  ForEachPixel(buffer, x, y, w, h, [](int& b, int& g, int&) {
    b -= (b * 51) >> 8;
    g -= (g * 51) >> 8;
  });
}

void ColorFilterBlue(CBuffer& buffer, int x, int y, int w, int h) {
  ForEachPixel(buffer, x, y, w, h, [](int& b, int& g, int& r) {
    // Blue moves an eighth of the way to 255: 0 becomes 31, while 248 and above stay as they are.
    b += (255 - b) >> 3;
    g -= g >> 2;
    r -= r >> 2;
  });
}

void ColorFilterNegative(CBuffer& buffer, int x, int y, int w, int h) {
  ForEachPixel(buffer, x, y, w, h, [](int& b, int& g, int& r) {
    b = 255 - b;
    g = 255 - g;
    r = 255 - r;
  });
}

void ColorFilterRed(CBuffer& buffer, int x, int y, int w, int h) {
  ForEachPixel(buffer, x, y, w, h, [](int&, int& g, int& r) {
    g -= (g * 80) >> 8;
    r += ((255 - r) * 96) >> 8;
  });
}

void ColorFilterGreen(CBuffer& buffer, int x, int y, int w, int h) {
  ForEachPixel(buffer, x, y, w, h, [](int& b, int& g, int& r) {
    b -= (b * 96) >> 8;
    g += (255 - g) / 8;
    r -= (r * 96) >> 8;
  });
}

void ColorFilterDeepRed(CBuffer& buffer, int x, int y, int w, int h) {
  ForEachPixel(buffer, x, y, w, h, [](int& b, int& g, int& r) {
    b -= (b * 192) >> 8;
    g -= (g * 192) >> 8;
    r += (255 - r) / 8;
  });
}

void ColorFilterGrey(CBuffer& buffer, int x, int y, int w, int h) {
  // Luma has read all three channels before the first assignment changes one.
  ForEachPixel(buffer, x, y, w, h, [](int& b, int& g, int& r) { b = g = r = Luma(b, g, r); });
}

void ColorFilterRect(CBuffer& buffer, int x, int y, int w, int h, int n) {
  switch (n) {
    case 2:
      return ColorFilterSepia(buffer, x, y, w, h);
    case 3:
      return ColorFilterDimBG(buffer, x, y, w, h);
    case 4:
      return ColorFilterBlue(buffer, x, y, w, h);
    case 5:
      return ColorFilterNegative(buffer, x, y, w, h);
    case 6:
      return ColorFilterRed(buffer, x, y, w, h);
    case 7:
      return ColorFilterGreen(buffer, x, y, w, h);
    case 8:
      return ColorFilterDeepRed(buffer, x, y, w, h);
    // 0, 1 and negative numbers land here too, so no value of n leaves the picture unfiltered.
    default:
      return ColorFilterGrey(buffer, x, y, w, h);
  }
}

}  // namespace zel
