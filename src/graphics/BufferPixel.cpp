// CBuffer pixel kernels: the per-pixel alpha, additive and tint blits, the
// frame-over-base compositions, and the colour-offset copies of whole screens.
#include "app/AppBase.h"
#include "graphics/Buffer.h"
#include "graphics/BufferClip.h"
#include "graphics/BufferPlainRows.h"
#include "graphics/BufferTwoPixel.h"

namespace zel {
namespace {

inline int B(uint32_t p, int i) { return int((p >> (8 * i)) & 0xFF); }

// d + (((s - d) * a) >> 8) for blue, green, red; the fourth byte becomes top.
inline uint32_t BlendPixel(uint32_t d, uint32_t s, int a, uint32_t top) {
  // top has to fit in a byte, since the shift pushes anything higher out of the pixel.
  uint32_t out = top << 24;
  // The arithmetic shift floors, also for negative differences: 100 towards 200 at weight 128
  // gives 100 + 50 = 150. At weight 255, black towards white stops at 254, while white towards
  // black reaches 0.
  for (int k = 0; k < 3; ++k) out |= uint32_t(BYTE(B(d, k) + (((B(s, k) - B(d, k)) * a) >> 8))) << (8 * k);
  return out;
}

}  // namespace

// Lays source over this buffer by each source pixel's own alpha. In the plain path the fourth byte
// of the destination becomes that alpha.
void CBuffer::AlphaBlt(int x, int y, int w, int h, const CBuffer& source, int sx, int sy) {
  if (!Is32() || !source.Is32()) return;
  // The row loop checks no bounds, so the clip against both buffers has to come first; sx and sy
  // go in by address so that the source corner can move with the rectangle.
  if (!ClipRect(x, y, w, h, GetWidth(), GetHeight(), {{&sx, &sy, source.GetWidth(), source.GetHeight()}}))
    return;
  // Chosen once per call and from the clipped width, so it has to follow the clip.
  const bool pairs = UseTwoPixelPath(w);
  for (int r = 0; r < h; ++r) {
    uint32_t* d = Pixels(x, y + r);
    const uint32_t* s = source.Pixels(sx, sy + r);
    if (pairs) {
      twopixel::BlendAlphaRow(d, s, w, 255);
      continue;
    }
    // The null base makes d its own background. The constant weight 0 is ignored because byAlpha
    // is set, and scale 255 leaves the source alpha as it is.
    plainrows::BlendRow(d, nullptr, s, w, 0, true, 255, plainrows::Top::Alpha);
  }
}

// AlphaBlt with one more factor for the whole rectangle: in the plain path a source alpha of 200
// at alpha 128 weighs (200 * 128) >> 8 = 100, and that weight also becomes the fourth byte. At
// alpha 0 the colours stay but the fourth bytes turn 0.
void CBuffer::BltAlphaScaled(int x, int y, int w, int h, const CBuffer& source, int sx, int sy, int alpha) {
  alpha = ClampToZero(ClampTo255(alpha));
  // 255 stands for unscaled here. Multiplying by it and shifting by 8 would turn a source alpha of
  // 255 into 254.
  if (alpha == 255) {
    AlphaBlt(x, y, w, h, source, sx, sy);
    return;
  }
  if (!Is32() || !source.Is32()) return;
  if (!ClipRect(x, y, w, h, GetWidth(), GetHeight(), {{&sx, &sy, source.GetWidth(), source.GetHeight()}}))
    return;
  const bool pairs = UseTwoPixelPath(w);
  for (int r = 0; r < h; ++r) {
    uint32_t* d = Pixels(x, y + r);
    const uint32_t* s = source.Pixels(sx, sy + r);
    if (pairs) {
      twopixel::BlendAlphaRow(d, s, w, alpha);
      continue;
    }
    plainrows::BlendRow(d, nullptr, s, w, 0, true, alpha, plainrows::Top::Alpha);
  }
}

// Adds the source colours without looking at the source's alpha. The plain rows saturate, so 200 +
// 100 gives 255, and they leave the destination's fourth byte alone.
void CBuffer::AddBlend(int x, int y, int w, int h, const CBuffer& source, int sx, int sy) {
  if (!Is32() || !source.Is32()) return;
  if (!ClipRect(x, y, w, h, GetWidth(), GetHeight(), {{&sx, &sy, source.GetWidth(), source.GetHeight()}}))
    return;
  const bool pairs = UseTwoPixelPath(w);
  for (int r = 0; r < h; ++r) {
    uint32_t* d = Pixels(x, y + r);
    const uint32_t* s = source.Pixels(sx, sy + r);
    if (pairs) {
      twopixel::AddSubRow(d, s, w, false);
      continue;
    }
    plainrows::AddSubRow(d, s, w, false);
  }
}

// The counterpart of AddBlend, differing in the last argument of the row calls: 50 - 80 stops at 0
// in the plain rows.
void CBuffer::SubBlend(int x, int y, int w, int h, const CBuffer& source, int sx, int sy) {
  if (!Is32() || !source.Is32()) return;
  if (!ClipRect(x, y, w, h, GetWidth(), GetHeight(), {{&sx, &sy, source.GetWidth(), source.GetHeight()}}))
    return;
  const bool pairs = UseTwoPixelPath(w);
  for (int r = 0; r < h; ++r) {
    uint32_t* d = Pixels(x, y + r);
    const uint32_t* s = source.Pixels(sx, sy + r);
    if (pairs) {
      twopixel::AddSubRow(d, s, w, true);
      continue;
    }
    plainrows::AddSubRow(d, s, w, true);
  }
}

// Paints one colour through the source's alpha; the source's own blue, green and red are not read.
// The destination keeps its fourth byte.
void CBuffer::TintByAlpha(int x, int y, int w, int h, const CBuffer& source, int sx, int sy,
                          COLORREF colour) {
  if (!Is32() || !source.Is32()) return;
  if (!ClipRect(x, y, w, h, GetWidth(), GetHeight(), {{&sx, &sy, source.GetWidth(), source.GetHeight()}}))
    return;
  // The colour as a pixel: blue bits 16-23, green 8-15, red 0-7 of the reference.
  const uint32_t c = ((colour >> 16) & 0xFF) | (colour & 0xFF00) | ((colour & 0xFF) << 16);
  for (int r = 0; r < h; ++r) {
    uint32_t* d = Pixels(x, y + r);
    const uint32_t* s = source.Pixels(sx, sy + r);
    for (int i = 0; i < w; ++i) d[i] = BlendPixel(d[i], c, int(s[i] >> 24), d[i] >> 24);
  }
}

// Shared frame of the two compositions below. It clips destination, source and base in one call,
// so the three rows handed to row have the same length n. Being a template defined in a .cpp file,
// it can be instantiated implicitly just from code in this file.
template <typename RowFn>
void CBuffer::ForEachBaseRow(int x, int y, int w, int h, const CBuffer& source, int sx, int sy,
                             const CBuffer& base, int bx, int by, RowFn row) {
  if (!Is32() || !source.Is32() || !base.Is32()) return;
  if (!ClipRect(
          x, y, w, h, GetWidth(), GetHeight(),
          {{&sx, &sy, source.GetWidth(), source.GetHeight()}, {&bx, &by, base.GetWidth(), base.GetHeight()}}))
    return;
  const bool pairs = UseTwoPixelPath(w);
  for (int r = 0; r < h; ++r) row(Pixels(x, y + r), source.Pixels(sx, sy + r), base.Pixels(bx, by + r), w, pairs);
}

// Writes source blended over base. The plain path takes its background from base and not from the
// destination, so the old destination pixels do not show through; the fourth byte becomes the
// source alpha.
void CBuffer::BlendFrameOverBase(int x, int y, int w, int h, const CBuffer& source, int sx, int sy,
                                 const CBuffer& base, int bx, int by) {
  ForEachBaseRow(x, y, w, h, source, sx, sy, base, bx, by,
                 [](uint32_t* d, const uint32_t* s, const uint32_t* b, int n, bool pairs) {
                   if (pairs)
                     twopixel::ComposeRow(d, s, b, n, false);
                   else
                     plainrows::BlendRow(d, b, s, n, 0, true, 255, plainrows::Top::Alpha);
                 });
}

// Blends source over base as above, then adds the result to what the destination already holds.
// With destination 100, base 50, source 150 and alpha 128, the plain path gets 50 + 50 = 100 and
// stores 100 + 100 = 200.
void CBuffer::AlphaBlendSurfaces(int x, int y, int w, int h, const CBuffer& source, int sx, int sy,
                                 const CBuffer& base, int bx, int by) {
  ForEachBaseRow(x, y, w, h, source, sx, sy, base, bx, by,
                 [](uint32_t* d, const uint32_t* s, const uint32_t* b, int n, bool pairs) {
                   if (pairs)
                     twopixel::ComposeRow(d, s, b, n, true);
                   else
                     plainrows::ComposeAddRow(d, s, b, n);
                 });
}

// ---------------------------------------------------------------------------
// Colour offsets on 800 x 600 pixel arrays.

namespace {

// The width is also the row stride of the arrays, so callers must pass unpadded 800-pixel rows of
// four bytes a pixel.
constexpr int kScreenWidth = 800;
constexpr int kScreenHeight = 600;

inline int Clamp8(int v) { return v < 0 ? 0 : (v > 255 ? 255 : v); }

// Intersects an inclusive rectangle with the screen; false when nothing is left.
bool IntersectScreen(RECT& r) {
  if (r.left < 0) r.left = 0;
  if (r.top < 0) r.top = 0;
  // right and bottom belong to the rectangle, hence the - 1: a right of 800 becomes 799.
  if (r.right > kScreenWidth - 1) r.right = kScreenWidth - 1;
  if (r.bottom > kScreenHeight - 1) r.bottom = kScreenHeight - 1;
  return r.left <= r.right && r.top <= r.bottom;
}

inline uint32_t* ScreenRow(void* pixels, int y) {
  return static_cast<uint32_t*>(pixels) + size_t(kScreenWidth) * y;
}
inline const uint32_t* ScreenRow(const void* pixels, int y) {
  return static_cast<const uint32_t*>(pixels) + size_t(kScreenWidth) * y;
}

}  // namespace

// Adds a signed offset to each colour. The caller's rectangle is itself cut to the screen and
// stays changed after the call, even when nothing is drawn.
void AddColorRect(void* destination, const void* source, RECT* rect, int red, int green, int blue) {
  if (!destination || !source || !rect) return;
  if (!IntersectScreen(*rect)) return;
  // An offset beyond 255 saturates just as 255 does, and the limit lets each magnitude fit its
  // byte in the packed value below.
  auto offset = [](int v) { return v < -255 ? -255 : (v > 255 ? 255 : v); };
  red = offset(red);
  green = offset(green);
  blue = offset(blue);
  const int w = rect->right - rect->left + 1;
  // OffsetRow takes a single direction for the three colours. Zero counts as down, so three zeros
  // qualify, while red 10 with green 0 is neither case and goes to the loop below.
  const bool allDown = red <= 0 && green <= 0 && blue <= 0;
  const bool allUp = red >= 1 && green >= 1 && blue >= 1;
  const int* mmx = GetApp()->GetMmxFlagPtr();
  if (*mmx == 1 && (w & 1) == 0 && (allDown || allUp)) {
    // One byte per colour, blue lowest: red -16, green -32, blue -48 pack to 0x00102030, with the
    // sign carried by allDown.
    const uint32_t magnitudes = uint32_t(blue < 0 ? -blue : blue) |
                                (uint32_t(green < 0 ? -green : green) << 8) |
                                (uint32_t(red < 0 ? -red : red) << 16);
    for (int y = rect->top; y <= rect->bottom; ++y)
      twopixel::OffsetRow(ScreenRow(destination, y) + rect->left, ScreenRow(source, y) + rect->left, w,
                          magnitudes, allDown);
    return;
  }
  // Same order as the bytes that B picks: 0 blue, 1 green, 2 red.
  const int offsets[3] = {blue, green, red};
  for (int y = rect->top; y <= rect->bottom; ++y) {
    uint32_t* d = ScreenRow(destination, y) + rect->left;
    const uint32_t* s = ScreenRow(source, y) + rect->left;
    for (int i = 0; i < w; ++i) {
      // The fourth byte comes from the source pixel here, not from the destination.
      uint32_t out = s[i] & 0xFF000000u;
      for (int k = 0; k < 3; ++k) out |= uint32_t(Clamp8(B(s[i], k) + offsets[k])) << (8 * k);
      d[i] = out;
    }
  }
}

// Shifts a rectangle towards a colour's offsets, or fills it. The rectangle counts rows from the
// bottom of the arrays: its row 0 is array row 599. Source and destination use the same array row,
// so the picture is not turned over. Written pixels get a fourth byte of 0.
void TintRect(void* destination, const void* source, const RECT* rect, int percent, int red, int green,
              int blue) {
  if (!destination || !source || !rect) return;
  // Works on a copy, so unlike AddColorRect it leaves the caller's rectangle as it was.
  RECT r = *rect;
  if (!IntersectScreen(r)) return;
  const int colour[3] = {blue, green, red};
  // Zero does not mean unchanged: it paints the plain colour. The source is not read, yet it must
  // still be non-null to get past the check above.
  if (percent == 0) {
    const uint32_t fill =
        uint32_t(Clamp8(blue)) | (uint32_t(Clamp8(green)) << 8) | (uint32_t(Clamp8(red)) << 16);
    for (int y = r.top; y <= r.bottom; ++y) {
      uint32_t* d = ScreenRow(destination, kScreenHeight - 1 - y);
      for (int x = r.left; x <= r.right; ++x) d[x] = fill;
    }
    return;
  }
  // A positive percent brightens by a share of the colour, a negative one darkens by a share of
  // its complement. For a component of 200, 50 gives +100 and -50 gives 55 * -50 / 100 = -27, as
  // the division truncates.
  int offsets[3];
  for (int k = 0; k < 3; ++k)
    offsets[k] = percent > 0 ? colour[k] * percent / 100 : (255 - colour[k]) * percent / 100;
  for (int y = r.top; y <= r.bottom; ++y) {
    uint32_t* d = ScreenRow(destination, kScreenHeight - 1 - y);
    const uint32_t* s = ScreenRow(source, kScreenHeight - 1 - y);
    for (int x = r.left; x <= r.right; ++x) {
      uint32_t out = 0;
      for (int k = 0; k < 3; ++k) out |= uint32_t(Clamp8(B(s[x], k) + offsets[k])) << (8 * k);
      d[x] = out;
    }
  }
}

}  // namespace zel
