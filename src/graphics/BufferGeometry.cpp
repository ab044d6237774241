// CBuffer geometry kernels: nearest-neighbour stretches and their tables, box
// shrinks, 8-bit plane stretches, zooms, rotations and the table blend.
#include <cmath>

#include "graphics/Buffer.h"
#include "graphics/BufferClip.h"
#include "graphics/BufferMath.h"

namespace zel {
namespace {

// Source index of destination index i of n over the source range (s0, sn):
// trunc(i * sn / n + 0.5) + s0 in double precision, held below s0 + sn.
inline int NearestIndex(int i, int n, int s0, int sn) {
  // Adding 0.5 can round the last indices up to sn, hence the cap. Stretching 2 columns onto 4
  // gives 0, 1, 1 and 2, and the last is held at 1. The result never falls as i grows, which
  // ValidIndexRange relies on.
  int v = int(double(i) * sn / n + 0.5);
  if (v >= sn) v = sn - 1;
  int64_t r = int64_t(v) + s0;
  return r > INT_MAX ? INT_MAX : (r < INT_MIN ? INT_MIN : int(r));
}

// The part [lo, hi) of 0..n-1 whose positions pos + i lie inside 0..size-1.
inline void VisibleRange(int pos, int n, int size, int& lo, int& hi) {
  // With pos -3, n 10 and size 5 the range is [3, 8), whose positions are 0..4. When nothing is
  // visible lo equals hi, so the callers' loops do not run. The sums are 64-bit because pos may be
  // near the limits of int.
  int64_t l = pos < 0 ? -int64_t(pos) : 0;
  int64_t h = int64_t(size) - pos;
  if (h > n) h = n;
  lo = int(l > n ? n : l);
  hi = int(h < lo ? lo : h);
}

// Within a non-decreasing index table, the part [lo, hi) whose values lie in 0..size-1.
inline void ValidIndexRange(const int* idx, int n, int size, int& lo, int& hi) {
  // Because the table is sorted, trimming its two ends is enough, and the pixel loops can then
  // index the source without a test for each pixel.
  lo = 0;
  while (lo < n && idx[lo] < 0) ++lo;
  hi = n;
  while (hi > lo && idx[hi - 1] >= size) --hi;
}

inline void BlendByAlpha(uint32_t& d, uint32_t s) {
  // The shift rounds down, also for negative differences. With a = 255, moving from 0 to 255 gives
  // 0 + (65025 >> 8) = 254, while moving from 255 to 0 reaches 0. With a = 0 the pixel is
  // unchanged.
  const int a = int(s >> 24);
  uint32_t out = d & 0xFF000000u;
  for (int b = 0; b < 3; ++b) {
    int dv = int((d >> (8 * b)) & 0xFF), sv = int((s >> (8 * b)) & 0xFF);
    out |= uint32_t(BYTE(dv + (((sv - dv) * a) >> 8))) << (8 * b);
  }
  d = out;
}

inline const uint32_t* PixelRow(const CBuffer& b, int y) {
  return reinterpret_cast<const uint32_t*>(b.GetBits() + ptrdiff_t(b.GetPitch()) * y);
}
inline uint32_t* PixelRow(CBuffer& b, int y) {
  return reinterpret_cast<uint32_t*>(b.GetBits() + ptrdiff_t(b.GetPitch()) * y);
}

bool Is32(const CBuffer& b) { return b.GetBits() && b.GetBytesPerPixel() == 4; }

// Box reduction by factor F: each destination colour byte is the sum of the
// F x F source bytes shifted right by log2(F * F).
template <int F, int Shift>
void ShrinkBox(CBuffer& dst, int x, int y, int w, int h, const CBuffer& src, int sx, int sy) {
  // Shift must match F: 2 for F = 2, 4 for F = 4. The visible range of each axis is worked out
  // before any pixel address is formed, and a block that lies only partly inside the source is
  // left out whole, so its destination pixel stays as it was.
  if (!Is32(dst) || !Is32(src) || w <= 0 || h <= 0) return;
  auto range = [](int pos, int n, int size, int s0, int ssize, int& lo, int& hi) {
    VisibleRange(pos, n, size, lo, hi);
    // With F = 2 and s0 = -3 the first index is 2, reading source 1 and 2; index 1 would start at
    // -1. With s0 = 0 and 5 source columns the end is 2, so column 4, which has no partner, is not
    // used.
    int64_t slo = -FloorDiv(s0, F);                  // first i with s0 + F*i >= 0
    int64_t shi = FloorDiv(int64_t(ssize) - s0, F);  // i < shi keeps s0 + F*i + F - 1 inside
    // Both limits are held within [lo, hi], so an empty overlap ends as an empty range and not a
    // reversed one.
    if (slo > lo) lo = int(slo > hi ? hi : slo);
    if (shi < hi) hi = int(shi < lo ? lo : shi);
  };
  int i0, i1, j0, j1;
  range(x, w, dst.GetWidth(), sx, src.GetWidth(), i0, i1);
  range(y, h, dst.GetHeight(), sy, src.GetHeight(), j0, j1);
  for (int j = j0; j < j1; ++j) {
    // x may be negative here; only indices from i0 on give a pixel inside the row.
    uint32_t* d = PixelRow(dst, y + j) + x;
    for (int i = i0; i < i1; ++i) {
      int sum[3] = {0, 0, 0};
      for (int r = 0; r < F; ++r) {
        const uint32_t* s = PixelRow(src, sy + F * j + r) + sx + F * i;
        for (int c = 0; c < F; ++c) {
          sum[0] += int(s[c] & 0xFF);
          sum[1] += int((s[c] >> 8) & 0xFF);
          sum[2] += int((s[c] >> 16) & 0xFF);
        }
      }
      // The shift drops the remainder: bytes 1, 1, 1 and 0 sum to 3 and give 0. Sixteen bytes of
      // 255 sum to 4080 and give 255, so no colour spills into the next byte.
      d[i] = (d[i] & 0xFF000000u) | uint32_t(sum[0] >> Shift) | (uint32_t(sum[1] >> Shift) << 8) |
             (uint32_t(sum[2] >> Shift) << 16);
    }
  }
}

// The rotation coefficients: trunc(sin(a) * 128), trunc(cos(a) * 128).
void RotationCoefficients(float degrees, int64_t& s, int64_t& c) {
  // The coefficients are fixed-point with 7 fraction bits, and the rotations undo the scale with
  // >> 7. 0 degrees gives s = 0, c = 128, an exact copy; 90 degrees gives s = 128, c = 0; 45
  // degrees gives 90 for both, from 90.5.
  const double a = double(degrees) * 6.283185307 / 360;
  s = TruncToInt(std::sin(a) * 128);
  c = TruncToInt(std::cos(a) * 128);
}

// The zoom rectangles of ZoomCentered: destination (dx, dy, dw, dh) centred on
// (cx, cy) and source (sx, sy, sw, sh) centred on (scx, scy).
void ZoomRects(int cx, int cy, const CBuffer& source, int scx, int scy, float scale, BufferRect& d,
               BufferRect& s) {
  const int W = source.GetWidth(), H = source.GetHeight();
  // A source 800 wide at scale 0.5 is drawn whole onto 400 columns. At scale 2 its middle 400
  // columns are drawn onto 800, so the drawn size never exceeds the source's.
  if (scale < 1.0f) {
    d.w = TruncToInt(float(W) * scale);
    d.h = TruncToInt(float(H) * scale);
    s.w = W;
    s.h = H;
  } else if (scale == 1.0f) {
    d.w = s.w = W;
    d.h = s.h = H;
  } else {
    s.w = TruncToInt(float(W) / scale);
    s.h = TruncToInt(float(H) / scale);
    d.w = W;
    d.h = H;
  }
  // Half the size is rounded down: a size of 5 about 10 starts at 8 and covers 8..12.
  auto centre = [](int c, int size) { return ClampInt(int64_t(c) - size / 2); };
  d.x = centre(cx, d.w);
  d.y = centre(cy, d.h);
  s.x = centre(scx, s.w);
  s.y = centre(scy, s.h);
}

// Fills only count entries from index first, but maps them by the whole stretch of n, so a clipped
// stretch picks the same source pixels as an unclipped one.
void FillNearest(int* out, int first, int count, int n, int s0, int sn) {
  for (int k = 0; k < count; ++k) out[k] = NearestIndex(first + k, n, s0, sn);
}

}  // namespace

// ---------------------------------------------------------------------------
// Nearest-neighbour tables.

int* CBuffer::BuildColumnIndex(CHeapArray& table, int w, int sx, int sw) {
  // Entries are not cut to any picture: a negative sx gives negative columns, so a caller must
  // check them before reading. The table lives in the caller's CHeapArray.
  if (w <= 0 || sw <= 0) return nullptr;
  auto* t = static_cast<int*>(table.Alloc(sizeof(int) * size_t(w)));
  if (t) FillNearest(t, 0, w, w, sx, sw);
  return t;
}

int* CBuffer::BuildColumnOffsets(CHeapArray& table, int w, int sx, int sw) {
  int* t = BuildColumnIndex(table, w, sx, sw);
  if (t)
    for (int i = 0; i < w; ++i) t[i] *= 4;
  return t;
}

int* CBuffer::BuildRowIndex(CHeapArray& table, int h, int sy, int sh) {
  return BuildColumnIndex(table, h, sy, sh);
}

// Offsets are signed and pointer-sized, so a row above the picture gives a negative offset. Row 3
// at a pitch of 3200 is stored as 9600.
ptrdiff_t* CBuffer::BuildRowOffsets(CHeapArray& table, int h, int sy, int sh, UINT pitch) {
  if (h <= 0 || sh <= 0) return nullptr;
  auto* t = static_cast<ptrdiff_t*>(table.Alloc(sizeof(ptrdiff_t) * size_t(h)));
  if (t)
    for (int j = 0; j < h; ++j) t[j] = ptrdiff_t(NearestIndex(j, h, sy, sh)) * ptrdiff_t(pitch);
  return t;
}

// ---------------------------------------------------------------------------
// Stretches.

void CBuffer::Stretch(int x, int y, int w, int h, const CBuffer& source, int sx, int sy, int sw, int sh,
                      int box, int alpha) {
  if (w == 0 || h == 0) return;
  // 800 x 600 onto 400 x 300 meets this test. The products are 64-bit so that a large w cannot
  // wrap into a false match. The box shrinks take no alpha, so an exact 2:1 or 4:1 with box 1
  // replaces the colours even when alpha is 1.
  if (box == 1 && int64_t(sw) == 2 * int64_t(w) && int64_t(sh) == 2 * int64_t(h)) {
    Shrink2x2(x, y, w, h, source, sx, sy);
  } else if (box == 1 && int64_t(sw) == 4 * int64_t(w) && int64_t(sh) == 4 * int64_t(h)) {
    Shrink4x4(x, y, w, h, source, sx, sy);
  } else {
    StretchNearest(x, y, w, h, source, sx, sy, sw, sh, alpha);
  }
}

void CBuffer::StretchNearest(int x, int y, int w, int h, const CBuffer& source, int sx, int sy, int sw,
                             int sh, int alpha) {
  if (!Is32() || !source.Is32() || w <= 0 || h <= 0 || sw <= 0 || sh <= 0) return;
  int i0, i1, j0, j1;
  VisibleRange(x, w, GetWidth(), i0, i1);
  VisibleRange(y, h, GetHeight(), j0, j1);
  if (i0 >= i1 || j0 >= j1) return;
  CHeapArray columns;
  // The table covers just the visible columns, so its size depends on the destination and not on a
  // strongly enlarged w. If the block cannot be had, nothing is drawn.
  auto* col = static_cast<int*>(columns.Alloc(sizeof(int) * size_t(i1 - i0)));
  if (!col) return;
  FillNearest(col, i0, i1 - i0, w, sx, sw);
  int k0, k1;
  ValidIndexRange(col, i1 - i0, source.GetWidth(), k0, k1);
  const int srcH = source.GetHeight();
  for (int j = j0; j < j1; ++j) {
    const int v = NearestIndex(j, h, sy, sh);
    // Destination pixels whose source row or column falls outside the source keep their value;
    // columns are handled by k0 and k1.
    if (v < 0 || v >= srcH) continue;
    const uint32_t* s = source.Pixels(0, v);
    // d starts at the first visible column, as col does, so k indexes both.
    uint32_t* d = Pixels(x + i0, y + j);
    if (alpha == 1) {
      for (int k = k0; k < k1; ++k) BlendByAlpha(d[k], s[col[k]]);
    } else {
      for (int k = k0; k < k1; ++k) d[k] = WithColour(d[k], s[col[k]]);
    }
  }
}

void CBuffer::Shrink2x2(int x, int y, int w, int h, const CBuffer& source, int sx, int sy) {
  ShrinkBox<2, 2>(*this, x, y, w, h, source, sx, sy);
}

void CBuffer::Shrink4x4(int x, int y, int w, int h, const CBuffer& source, int sx, int sy) {
  ShrinkBox<4, 4>(*this, x, y, w, h, source, sx, sy);
}

namespace {

// Shared walk of the two 8-bit plane stretches: fn(destRowStart, k, sourceByte).
template <typename Fn>
void StretchPlane(CBuffer& dst, int dstBpp, int x, int y, int w, int h, const CBuffer& src, int sx, int sy,
                  int sw, int sh, int bottomUp, Fn fn) {
  // The destination's pixel size is checked against the one the callback writes, because fn gets a
  // bare address and stores dstBpp bytes there.
  if (!dst.GetBits() || !src.GetBits() || dst.GetBytesPerPixel() != dstBpp || src.GetBytesPerPixel() != 1)
    return;
  if (w <= 0 || h <= 0 || sw <= 0 || sh <= 0) return;
  int i0, i1, j0, j1;
  VisibleRange(x, w, dst.GetWidth(), i0, i1);
  VisibleRange(y, h, dst.GetHeight(), j0, j1);
  if (i0 >= i1 || j0 >= j1) return;
  CHeapArray columns;
  auto* col = static_cast<int*>(columns.Alloc(sizeof(int) * size_t(i1 - i0)));
  if (!col) return;
  FillNearest(col, i0, i1 - i0, w, sx, sw);
  int k0, k1;
  ValidIndexRange(col, i1 - i0, src.GetWidth(), k0, k1);
  const int srcH = src.GetHeight();
  for (int j = j0; j < j1; ++j) {
    const int v = NearestIndex(j, h, sy, sh);
    if (v < 0 || v >= srcH) continue;
    // The flip comes after the range test on v, so the stored row stays inside too: with 480 rows,
    // v = 0 reads stored row 479.
    const BYTE* s = src.GetBits() + ptrdiff_t(src.GetPitch()) * (bottomUp == 1 ? srcH - 1 - v : v);
    BYTE* d = dst.GetBits() + dst.GetPixelOffset(x + i0, y + j);
    for (int k = k0; k < k1; ++k) fn(d + ptrdiff_t(k) * dstBpp, s[col[k]]);
  }
}

}  // namespace

void CBuffer::StretchPlane8(int x, int y, int w, int h, const CBuffer& source, int sx, int sy, int sw, int sh,
                            int bottomUp) {
  StretchPlane(*this, 1, x, y, w, h, source, sx, sy, sw, sh, bottomUp, [](BYTE* d, BYTE v) { *d = v; });
}

void CBuffer::StretchPlane8ToRgba(int x, int y, int w, int h, const CBuffer& source, int sx, int sy, int sw,
                                  int sh, float intensity, int bottomUp) {
  // Written as a negated test so that NaN also becomes 0.
  if (!(intensity >= 0.0f)) intensity = 0.0f;
  if (intensity > 1.0f) intensity = 1.0f;
  BYTE level[256];
  // One multiplication for each byte value instead of each pixel. At intensity 0.5, 255 gives 127
  // and 1 gives 0. The limit of 1 keeps each level within a byte.
  for (int i = 0; i < 256; ++i) level[i] = BYTE(TruncToInt(float(i) * intensity));
  StretchPlane(*this, 4, x, y, w, h, source, sx, sy, sw, sh, bottomUp, [&level](BYTE* d, BYTE b) {
    const BYTE v = level[b];
    d[0] = d[1] = d[2] = v;
    // Depends on the scaled value, not the source byte: a source byte of 1 at intensity 0.5 gets a
    // fourth byte of 0.
    d[3] = v ? 255 : 0;
  });
}

// ---------------------------------------------------------------------------
// Zooms and rotations.

void CBuffer::ZoomCentered(int cx, int cy, const CBuffer& source, int scx, int scy, float scale, int box,
                           int alpha, BufferRect* out, int draw) {
  BufferRect d{}, s{};
  ZoomRects(cx, cy, source, scx, scy, scale, d, s);
  // Stored whether or not anything is drawn, so draw 0 can be used to ask for the rectangle alone.
  // It is not clipped, and at scale 1 or more out is left untouched.
  if (scale < 1.0f && out) *out = d;
  if (scale != 0.0f && draw == 1) Stretch(d.x, d.y, d.w, d.h, source, s.x, s.y, s.w, s.h, box, alpha);
}

void CBuffer::Rotate(int x, int y, const CBuffer& source, int x0, int y0, int w, int h, int cx, int cy,
                     float degrees, const CBuffer* background, int alpha) {
  if (!Is32() || !source.Is32() || w <= 0 || h <= 0) return;
  // A background that is not 32-bit counts as none.
  if (background && !background->Is32()) background = nullptr;
  int64_t s, c;
  RotationCoefficients(degrees, s, c);
  int i0, i1, j0, j1;
  VisibleRange(x, w, GetWidth(), i0, i1);
  VisibleRange(y, h, GetHeight(), j0, j1);
  const int64_t srcW = source.GetWidth(), srcH = source.GetHeight();
  for (int j = j0; j < j1; ++j) {
    const int64_t py = int64_t(y0) + j;
    uint32_t* d = Pixels(x, y + j);
    for (int i = i0; i < i1; ++i) {
      const int64_t px = int64_t(x0) + i;
      // Works backwards, from each destination pixel to the source point it shows, so the result
      // has no holes. At 90 degrees (s = 128, c = 0) the point 10 right of the centre reads u =
      // cx, v = cy - 10: what was above appears on the right, a clockwise turn on screen.
      const int64_t u = (((px - cx) * c + (py - cy) * s) >> 7) + cx;
      const int64_t v = (((cx - px) * s + (py - cy) * c) >> 7) + cy;
      if (u >= 0 && u < srcW && v >= 0 && v < srcH) {
        const uint32_t sp = source.Pixels(int(u), int(v))[0];
        if (alpha == 1)
          BlendByAlpha(d[i], sp);
        else
          d[i] = WithColour(d[i], sp);
      } else if (background && px >= 0 && px < background->GetWidth() && py >= 0 &&
                 py < background->GetHeight()) {
        // Read at the unrotated point (px, py), in the coordinates of x0 and y0, not at the
        // destination position.
        d[i] = WithColour(d[i], background->Pixels(int(px), int(py))[0]);
      }
    }
  }
}

void CBuffer::ZoomRotate(int cx, int cy, const CBuffer& source, int scx, int scy, float scale, int rcx,
                         int rcy, float degrees, const CBuffer* background) {
  // Scale 0 has no picture to draw. The turning point (rcx, rcy) is in source coordinates, since
  // the rotation is applied after the zoom has picked a source point.
  if (scale == 0.0f) return;
  BufferRect d{}, s{};
  ZoomRects(cx, cy, source, scx, scy, scale, d, s);
  ZoomRotateRect(d.x, d.y, d.w, d.h, source, s.x, s.y, s.w, s.h, rcx, rcy, degrees, background);
}

void CBuffer::ZoomRotateRect(int x, int y, int w, int h, const CBuffer& source, int sx, int sy, int sw,
                             int sh, int rcx, int rcy, float degrees, const CBuffer* background) {
  if (!Is32() || !source.Is32() || w <= 0 || h <= 0 || sw <= 0 || sh <= 0) return;
  if (background && !background->Is32()) background = nullptr;
  int64_t s, c;
  RotationCoefficients(degrees, s, c);
  int i0, i1, j0, j1;
  VisibleRange(x, w, GetWidth(), i0, i1);
  VisibleRange(y, h, GetHeight(), j0, j1);
  if (i0 >= i1 || j0 >= j1) return;
  CHeapArray columns;
  auto* col = static_cast<int*>(columns.Alloc(sizeof(int) * size_t(i1 - i0)));
  if (!col) return;
  // The table is not trimmed with ValidIndexRange here: a column outside the source may still
  // rotate into it, so the test has to come after the rotation.
  FillNearest(col, i0, i1 - i0, w, sx, sw);
  const int64_t srcW = source.GetWidth(), srcH = source.GetHeight();
  for (int j = j0; j < j1; ++j) {
    const int64_t v = NearestIndex(j, h, sy, sh);
    uint32_t* d = Pixels(x + i0, y + j);
    const int dy = y + j;
    for (int k = 0; k < i1 - i0; ++k) {
      const int64_t u = col[k];
      // The same backward mapping as in Rotate, with the stretched source point in place of the
      // destination offset.
      const int64_t ru = (((u - rcx) * c + (v - rcy) * s) >> 7) + rcx;
      const int64_t rv = (((rcx - u) * s + (v - rcy) * c) >> 7) + rcy;
      if (ru >= 0 && ru < srcW && rv >= 0 && rv < srcH) {
        d[k] = WithColour(d[k], source.Pixels(int(ru), int(rv))[0]);
      } else {
        const int dx = x + i0 + k;
        // Here the background is read at the destination's own position. dx and dy cannot be
        // negative because VisibleRange cut them, so only the upper ends are tested.
        if (background && dx < background->GetWidth() && dy < background->GetHeight())
          d[k] = WithColour(d[k], background->Pixels(dx, dy)[0]);
        else
          d[k] &= 0xFF000000u;
      }
    }
  }
}

// ---------------------------------------------------------------------------

void CBuffer::TableBlend(int x, int y, int w, int h, const CBuffer& first, int fx, int fy,
                         const CBuffer& second, int gx, int gy, const BYTE* table) {
  if (!table || !Is32() || !first.Is32() || !second.Is32()) return;
  // One cut against all three pictures, so the same row and column offset is valid in each.
  if (!ClipRect(x, y, w, h, GetWidth(), GetHeight(),
                {{&fx, &fy, first.GetWidth(), first.GetHeight()},
                 {&gx, &gy, second.GetWidth(), second.GetHeight()}}))
    return;
  for (int r = 0; r < h; ++r) {
    BYTE* d = Row(y + r) + 4 * size_t(x);
    const BYTE* a = first.Row(fy + r) + 4 * size_t(fx);
    const BYTE* b = second.Row(gy + r) + 4 * size_t(gx);
    // Works byte by byte, the fourth included. Unequal bytes 2 and 3 read table[515]; the highest
    // index is 255 * 256 + 254, and entries for equal pairs are not read. The order of the two
    // pictures matters unless the table is symmetric.
    for (int i = 0; i < 4 * w; ++i) d[i] = a[i] == b[i] ? a[i] : table[a[i] * 256 + b[i]];
  }
}

}  // namespace zel
