// CBuffer transition kernels: whole pictures of the destination's size and a
// progress t in 0..1. Where a picture's pixels are shown, their blue, green
// and red are copied and the destination's fourth byte stays.
#include <cmath>
#include <vector>

#include "graphics/Buffer.h"
#include "graphics/BufferMath.h"
#include "graphics/BufferPlainRows.h"
#include "graphics/BufferTables.h"
#include "graphics/BufferTwoPixel.h"
#include "platform/crt.h"

namespace zel {
namespace {

bool Is32(const CBuffer& b) { return b.GetBits() && b.GetBytesPerPixel() == 4; }

// The area shared by the destination and every picture; false when a picture
// is missing or not 32-bit, or nothing is shared.
bool CommonSize(const CBuffer& dst, std::initializer_list<const CBuffer*> pictures, int& w, int& h) {
  // w and h stay unset on this return, so callers must not read them after false.
  if (!Is32(dst)) return false;
  w = dst.GetWidth();
  h = dst.GetHeight();
  for (const CBuffer* p : pictures) {
    if (!Is32(*p)) return false;
    if (p->GetWidth() < w) w = p->GetWidth();
    if (p->GetHeight() < h) h = p->GetHeight();
  }
  return w > 0 && h > 0;
}

// The pitch is applied to the bits before the cast to pixels. The row is writable even though b is
// const, which lets one helper serve both pictures and destination.
inline uint32_t* RowOf(const CBuffer& b, int y) {
  return reinterpret_cast<uint32_t*>(b.GetBits() + ptrdiff_t(b.GetPitch()) * y);
}

void CopyColoursWhole(CBuffer& dst, const CBuffer& src, int w, int h) {
  for (int y = 0; y < h; ++y) CopyColours(RowOf(dst, y), RowOf(src, y), w);
}

// Columns [x0, x1) of row y from picture, cut to 0..w.
inline void Span(CBuffer& dst, const CBuffer& pic, int y, int x0, int x1, int w) {
  // The cut lets the wipes pass fixed columns such as 400 and 800: at w = 640, the span 400..800
  // copies columns 400 to 639. Reversed or empty spans copy nothing.
  if (x0 < 0) x0 = 0;
  if (x1 > w) x1 = w;
  if (x1 > x0) CopyColours(RowOf(dst, y) + x0, RowOf(pic, y) + x0, x1 - x0);
}

// Split width of the quadrant and clock wipes for an angle b (degrees) and a
// row k away from the centre row, in single precision; b of 90 or more is the
// whole half width.
int SplitWidth(float b, int k) {
  // Returning here also keeps the divisor below from reaching zero.
  if (b >= 90.0f) return 400;
  float v;
  // Two straight-line ramps stand in for a tangent. They meet at 45 degrees, where the width is
  // about k: for k = 300 the first gives 6.6666665 * 45 = 300 and the second 120000 / 400 = 300.
  if (b <= 45.0f)
    v = 6.6666665f * b * float(k) / 300.0f;
  else
    v = float(400 * k) / ((90.0f - b) * 8.888889f);
  int s = TruncToInt(v);
  return s < 0 ? 0 : (s > 400 ? 400 : s);
}

// Row distance from the centre of the 800 x 600 wipes.
inline int RowDistance(int y) { return y >= 300 ? y - 299 : 299 - y; }

}  // namespace

// Cross-fades from one picture to the other in a single weight for the whole area. The previous
// colours of the destination do not matter.
void CBuffer::FadeTransition(const CBuffer& to, const CBuffer& from, float t) {
  int w, h;
  if (!CommonSize(*this, {&to, &from}, w, h)) return;
  t = ClampProgress(t);
  // The from picture's colours, then to blended over them: both steps in one pass.
  const int alpha = ClampTo255(TruncToInt(t * 256.0f));
  const bool pairs = UseTwoPixelPath(w);
  for (int y = 0; y < h; ++y) {
    uint32_t* d = Pixels(0, y);
    const uint32_t* f = from.Pixels(0, y);
    const uint32_t* g = to.Pixels(0, y);
    if (pairs) {
      // This row function gets the weight halved, so 128 arrives as 64.
      twopixel::FadeRow(d, f, g, w, alpha >> 1);
      continue;
    }
    // f is the background and g is blended over it at the constant weight. The scale of 255 is
    // unused because byAlpha is false.
    plainrows::BlendRow(d, f, g, w, alpha, false, 255, plainrows::Top::Keep);
  }
}

// Goes from second at t = 0 to first at t = 1 through mixed bands that grow from the top and
// bottom edges, meet in the middle, then shrink again. For h = 600, t = 0.25 shows second with
// first mixed into rows 0..149 and 450..599; t = 0.75 shows first with second mixed into the same
// rows.
void CBuffer::SplitBlendVertical(const CBuffer& first, const CBuffer& second, float t) {
  int w, h;
  if (!CommonSize(*this, {&first, &second}, w, h)) return;
  t = ClampProgress(t);
  const int b = TruncToInt(float(h) * t);
  const bool early = b <= h / 2;
  const CBuffer& base = early ? second : first;
  const CBuffer& over = early ? first : second;
  // Never more than h / 2, so the two bands cannot overlap and no row is mixed twice.
  const int band = early ? b : h - b;
  // The base has to be in place before the bands are blended onto it.
  CopyColoursWhole(*this, base, w, h);
  BlendConst(0, 0, w, band, over, 0, 0, 128);
  BlendConst(0, h - band, w, band, over, 0, h - band, 128);
}

// The same course as SplitBlendVertical, with bands of columns growing from the left and right
// edges.
void CBuffer::SplitBlendHorizontal(const CBuffer& first, const CBuffer& second, float t) {
  int w, h;
  if (!CommonSize(*this, {&first, &second}, w, h)) return;
  t = ClampProgress(t);
  int b = TruncToInt(float(w) * t);
  // Rounds up to an even column count: 241 becomes 242.
  b = (b + 1) & ~1;
  const bool early = b <= w / 2;
  const CBuffer& base = early ? second : first;
  const CBuffer& over = early ? first : second;
  // With an odd w the rounding can push b past it: w = 5 at t = 1 gives b = 6, and the band must
  // not become -1.
  const int band = early ? b : (w - b > 0 ? w - b : 0);
  CopyColoursWhole(*this, base, w, h);
  BlendConst(0, 0, band, h, over, 0, 0, 128);
  BlendConst(w - band, 0, band, h, over, w - band, 0, 128);
}

// Goes from second to first at a pace set per pixel by the rule bytes: low bytes change early,
// high bytes late. At t = 0.5 step is 256, so rule byte 0 already shows first, 128 weighs both
// equally and 255 is still almost wholly second.
void CBuffer::RuleWipe(const CBuffer& first, const CBuffer& second, const BYTE* rule, float t) {
  int w, h;
  if (!rule || !CommonSize(*this, {&first, &second}, w, h)) return;
  t = ClampProgress(t);
  // The range of 512 covers both ends: step 0 gives even rule byte 0 the full weight of 128, and
  // step 512 takes rule byte 255 down to 0.
  const int step = TruncToInt(t * 512.0f);
  // The rule has one byte per pixel and rows as wide as the destination, even when the shared
  // width w is smaller.
  const int ruleStride = GetWidth();
  // Whole full-width pictures whose width is a multiple of 8 run two pixels at a time.
  const bool pairs =
      IsMmx() == 1 && w == GetWidth() && w == first.GetWidth() && w == second.GetWidth() && (w % 8) == 0;
  for (int y = 0; y < h; ++y) {
    uint32_t* d = Pixels(0, y);
    const uint32_t* f = first.Pixels(0, y);
    const uint32_t* g = second.Pixels(0, y);
    const BYTE* r = rule + ptrdiff_t(ruleStride) * y;
    if (pairs) {
      twopixel::RuleWipeRow(d, f, g, r, w, step);
      continue;
    }
    plainrows::RuleWipeRow(d, f, g, r, w, step);
  }
}

// Switches squares of block pixels from second to first in the order of DitherMasks, without
// mixing colours.
void CBuffer::Dissolve(const CBuffer& first, const CBuffer& second, int block, float t) {
  int w, h;
  if (!CommonSize(*this, {&first, &second}, w, h)) return;
  t = ClampProgress(t);
  // Besides showing first whole whatever t is, this return keeps a block of 0 from becoming a
  // divisor below.
  if (block <= 1) {
    CopyColoursWhole(*this, first, w, h);
    return;
  }
  int level = TruncToInt(t * 16.0f);
  // t = 1 gives 16, one past the last mask.
  if (level > 15) level = 15;
  const auto& mask = DitherMasks[size_t(level)];
  for (int y = 0; y < h; ++y) {
    const int by = (y / block) % 4;
    uint32_t* d = Pixels(0, y);
    const uint32_t* f = first.Pixels(0, y);
    const uint32_t* g = second.Pixels(0, y);
    for (int x0 = 0, bx = 0; x0 < w; x0 += block, ++bx) {
      const int n = x0 + block <= w ? block : w - x0;
      // The mask is stored by column: with block 8, the pixel at x = 40, y = 20 lies in square
      // column 5 and row 2, so cell 4 * 1 + 2 = 6 decides.
      const bool fromSecond = mask[size_t(4 * (bx % 4) + by)] == 255;
      CopyColours(d + x0, (fromSecond ? g : f) + x0, n);
    }
  }
}

// Replaces each n x n tile with its mean colour. A tile is summed completely before it is written.
void CBuffer::Mosaic(const CBuffer& source, float t) {
  int w, h;
  if (!CommonSize(*this, {&source}, w, h)) return;
  t = ClampProgress(t);
  // Tiles measure 8 pixels at t = 0 and 40 at t = 1, so even t = 0 shows a mosaic.
  const int n = TruncToInt(t * 32.0f + 8.0f);
  for (int y0 = 0; y0 < h; y0 += n) {
    const int rows = y0 + n <= h ? n : h - y0;
    for (int x0 = 0; x0 < w; x0 += n) {
      const int cols = x0 + n <= w ? n : w - x0;
      uint32_t sum[3] = {0, 0, 0};
      for (int y = y0; y < y0 + rows; ++y) {
        const uint32_t* s = source.Pixels(x0, y);
        for (int i = 0; i < cols; ++i) {
          sum[0] += s[i] & 0xFF;
          sum[1] += (s[i] >> 8) & 0xFF;
          sum[2] += (s[i] >> 16) & 0xFF;
        }
      }
      // Tiles at the right and bottom edges are smaller, so the mean divides by the pixels really
      // summed. The count is at least 1.
      const uint32_t count = uint32_t(rows * cols);
      const uint32_t mean = (sum[0] / count) | ((sum[1] / count) << 8) | ((sum[2] / count) << 16);
      for (int y = y0; y < y0 + rows; ++y) {
        uint32_t* d = Pixels(x0, y);
        for (int i = 0; i < cols; ++i) d[i] = WithColour(d[i], mean);
      }
    }
  }
}

// Blurs each row by averaging the pixels up to r columns to either side. Running sums make the
// cost per pixel independent of r.
void CBuffer::Smear(const CBuffer& source, float t) {
  int w, h;
  if (!CommonSize(*this, {&source}, w, h)) return;
  t = ClampProgress(t);
  const int r = TruncToInt(t * 320.0f);
  // Entry x holds the sums of the pixels before x, three colours side by side. The first three
  // entries are never written and stay 0, so the buffer can be reused for each row.
  std::vector<uint32_t> prefix(size_t(w + 1) * 3);
  for (int y = 0; y < h; ++y) {
    const uint32_t* s = source.Pixels(0, y);
    for (int x = 0; x < w; ++x)
      for (int k = 0; k < 3; ++k)
        prefix[size_t(x + 1) * 3 + k] = prefix[size_t(x) * 3 + k] + ((s[x] >> (8 * k)) & 0xFF);
    uint32_t* d = Pixels(0, y);
    for (int x = 0; x < w; ++x) {
      const int lo = x - r < 0 ? 0 : x - r;
      const int hi = x + r >= w ? w - 1 : x + r;
      // The window shrinks at the edges: at x = 0 with r = 2 it covers 3 pixels, not 5. Dividing
      // by the real count keeps the edges from darkening.
      const uint32_t count = uint32_t(hi - lo + 1);
      uint32_t out = 0;
      for (int k = 0; k < 3; ++k)
        out |= ((prefix[size_t(hi + 1) * 3 + k] - prefix[size_t(lo) * 3 + k]) / count) << (8 * k);
      d[x] = out;  // fourth byte 0
    }
  }
}

void CBuffer::SineWave(const CBuffer& source, float t) {
  int w, h;
  if (!CommonSize(*this, {&source}, w, h)) return;
  t = ClampProgress(t);
  // Returning before the shared phase is touched means that a call with t = 0 does not advance the
  // wave.
  if (t == 0.0f) {
    CopyColoursWhole(*this, source, w, h);
    return;
  }
  // The phase lives outside the buffer, so waves drawn on different buffers continue one another.
  WaveKernelState& state = GetWaveKernelState();
  const float amplitude = t * 800.0f;
  float p = state.sineWavePhase;
  for (int y = 0; y < h; ++y) {
    // The shift reaches up to 800 pixels at t = 1; ShiftRow blackens a row pushed out completely.
    ShiftRow(y, source, TruncToInt(SinFloat(p) * amplitude));
    // At 0.05 a row one full wave spans about 126 rows.
    p += 0.05f;
  }
  constexpr float kTwoPi = 6.2831855f;
  // The phase moves per call, not by elapsed time: about 63 calls make one cycle.
  state.sineWavePhase += 0.1f;
  if (state.sineWavePhase > kTwoPi)
    state.sineWavePhase = 0.0f;
  else if (state.sineWavePhase < 0.0f)
    state.sineWavePhase = kTwoPi;
}

// Flattens the picture towards the middle row while cropping its sides. For 800 x 600 pictures at
// t = 0.5, source columns 200..599 are stretched over the full width in rows 150..449, with black
// above and below.
void CBuffer::SqueezeHorizontal(const CBuffer& source, float t) {
  int w, h;
  if (!CommonSize(*this, {&source}, w, h)) return;
  t = ClampProgress(t);
  if (t == 0.0f) return CopyColoursWhole(*this, source, w, h);
  const int H = GetHeight(), W = GetWidth();
  // At t = 1 no height would be left to stretch into, so the whole destination is blackened
  // instead.
  if (t == 1.0f) {
    for (int y = 0; y < H; ++y) Blacken(Pixels(0, y), W);
    return;
  }
  const int hp = TruncToInt(float(H) * t * 0.5f);
  const int wp = TruncToInt(float(source.GetWidth()) * t * 0.5f);
  for (int y = 0; y < hp && y < H; ++y) {
    Blacken(Pixels(0, y), W);
    Blacken(Pixels(0, H - 1 - y), W);
  }
  StretchNearest(0, hp, W, H - 2 * hp, source, wp, 0, source.GetWidth() - 2 * wp, source.GetHeight(), 0);
}

// SqueezeHorizontal with the axes exchanged: at t = 0.5 on 800 x 600, source rows 150..449 fill
// columns 200..599 at full height, with black at both sides.
void CBuffer::SqueezeVertical(const CBuffer& source, float t) {
  int w, h;
  if (!CommonSize(*this, {&source}, w, h)) return;
  t = ClampProgress(t);
  if (t == 0.0f) return CopyColoursWhole(*this, source, w, h);
  const int H = GetHeight(), W = GetWidth();
  if (t == 1.0f) {
    for (int y = 0; y < H; ++y) Blacken(Pixels(0, y), W);
    return;
  }
  const int wp = TruncToInt(float(W) * t * 0.5f);
  const int hp = TruncToInt(float(source.GetHeight()) * t * 0.5f);
  for (int y = 0; y < H; ++y) {
    uint32_t* d = Pixels(0, y);
    // Limits the black strip to the row, so neither Blacken call leaves it.
    const int n = wp < W ? wp : W;
    Blacken(d, n);
    Blacken(d + W - n, n);
  }
  StretchNearest(wp, 0, W - 2 * wp, H, source, 0, hp, source.GetWidth(), source.GetHeight() - 2 * hp, 0);
}

// Breaks each row into runs of random length, each in the colour of its middle pixel. The runs are
// drawn anew on each call, so the same t gives another picture. The fourth bytes become 0.
void CBuffer::RandomRunsH(const CBuffer& source, float t) {
  int w, h;
  if (!CommonSize(*this, {&source}, w, h)) return;
  t = ClampProgress(t);
  // The longest run grows from 16 pixels at t = 0 to 272 at t = 1.
  const int n = TruncToInt(t * 256.0f + 16.0f);
  for (int y = 0; y < h; ++y) {
    uint32_t* d = Pixels(0, y);
    const uint32_t* s = source.Pixels(0, y);
    for (int x = 0; x < w;) {
      // The + 1 keeps a run from being empty, so x moves on at each turn and the loop ends.
      int len = plat::crt_rand() % n + 1;
      if (len > w - x) len = w - x;
      const uint32_t v = s[x + len / 2] & 0x00FFFFFFu;
      for (int i = 0; i < len; ++i) d[x + i] = v;
      x += len;
    }
  }
}

// The runs lie along the rows here too. The difference from RandomRunsH is the colour, which is
// the mean of the run and not its middle pixel.
void CBuffer::RandomRunsV(const CBuffer& source, float t) {
  int w, h;
  if (!CommonSize(*this, {&source}, w, h)) return;
  t = ClampProgress(t);
  const int n = TruncToInt(t * 256.0f + 16.0f);
  for (int y = 0; y < h; ++y) {
    uint32_t* d = Pixels(0, y);
    const uint32_t* s = source.Pixels(0, y);
    for (int x = 0; x < w;) {
      int len = plat::crt_rand() % n + 1;
      if (len > w - x) len = w - x;
      uint32_t sum[3] = {0, 0, 0};
      for (int i = 0; i < len; ++i)
        for (int k = 0; k < 3; ++k) sum[k] += (s[x + i] >> (8 * k)) & 0xFF;
      const uint32_t v =
          (sum[0] / uint32_t(len)) | ((sum[1] / uint32_t(len)) << 8) | ((sum[2] / uint32_t(len)) << 16);
      for (int i = 0; i < len; ++i) d[x + i] = v;
      x += len;
    }
  }
}

// Four hands turn clockwise through 90 degrees at once, each uncovering first over second in its
// own quadrant. The geometry is fixed to 800 x 600 around (400, 300); pixels beyond that keep
// their contents.
void CBuffer::QuadrantWipe(const CBuffer& first, const CBuffer& second, float t) {
  int w, h;
  if (!CommonSize(*this, {&first, &second}, w, h)) return;
  t = ClampProgress(t);
  const float a = t * 90.0f;
  for (int y = 0; y < h && y < 600; ++y) {
    const int k = RowDistance(y);
    // Neighbouring quadrants use a and 90 - a because first grows from the vertical centre line in
    // one and from the horizontal one in the next.
    if (y >= 300) {
      const int left = 400 - SplitWidth(a, k);           // bottom-left: [left, 400) first
      const int right = 400 + SplitWidth(90.0f - a, k);  // bottom-right: [400, right) second
      Span(*this, second, y, 0, left, w);
      Span(*this, first, y, left, 400, w);
      Span(*this, second, y, 400, right, w);
      Span(*this, first, y, right, 800, w);
    } else {
      const int left = 400 - SplitWidth(90.0f - a, k);  // top-left: [left, 400) second
      const int right = 400 + SplitWidth(a, k);         // top-right: [400, right) first
      Span(*this, first, y, 0, left, w);
      Span(*this, second, y, left, 400, w);
      Span(*this, first, y, 400, right, w);
      Span(*this, second, y, right, 800, w);
    }
  }
}

// A single hand sweeps clockwise from twelve o'clock, with first behind it and second ahead. At t
// = 0.375 the angle is 135 degrees: the top-right quadrant is done, the bottom-right is half swept
// and the left side is still second.
void CBuffer::ClockWipe(const CBuffer& first, const CBuffer& second, float t) {
  int w, h;
  if (!CommonSize(*this, {&first, &second}, w, h)) return;
  t = ClampProgress(t);
  const float a = t * 360.0f;
  // One quadrant's half row: [from, to) of the columns, with the wedge [w0, w1) from wedge and the rest from
  // rest.
  auto quadrant = [&](int y, int from, int to, int w0, int w1, const CBuffer& wedge, const CBuffer& rest) {
    Span(*this, rest, y, from, w0, w);
    Span(*this, wedge, y, w0, w1, w);
    Span(*this, rest, y, w1, to, w);
  };
  for (int y = 0; y < h && y < 600; ++y) {
    const int k = RowDistance(y);
    if (y < 300) {
      // Each quadrant subtracts the angle at which the hand enters it. The result tells whether it
      // is untouched (0 or less), finished (90 or more) or being split.
      const float tr = a, tl = a - 270.0f;
      if (tr <= 0.0f)
        Span(*this, second, y, 400, 800, w);
      else if (tr >= 90.0f)
        Span(*this, first, y, 400, 800, w);
      else
        quadrant(y, 400, 800, 400, 400 + SplitWidth(tr, k), first, second);
      if (tl <= 0.0f)
        Span(*this, second, y, 0, 400, w);
      else if (tl >= 90.0f)
        Span(*this, first, y, 0, 400, w);
      else
        quadrant(y, 0, 400, 400 - SplitWidth(90.0f - tl, k), 400, second, first);
    } else {
      // In the bottom-right quadrant the hand starts at the horizontal, so the wedge at the centre
      // column is still second and narrows as br grows.
      const float br = a - 90.0f, bl = a - 180.0f;
      if (br <= 0.0f)
        Span(*this, second, y, 400, 800, w);
      else if (br >= 90.0f)
        Span(*this, first, y, 400, 800, w);
      else
        quadrant(y, 400, 800, 400, 400 + SplitWidth(90.0f - br, k), second, first);
      if (bl <= 0.0f)
        Span(*this, second, y, 0, 400, w);
      else if (bl >= 90.0f)
        Span(*this, first, y, 0, 400, w);
      else
        quadrant(y, 0, 400, 400 - SplitWidth(bl, k), 400, first, second);
    }
  }
}

// ---------------------------------------------------------------------------
// Circles.

namespace {

// Runs the midpoint circle of radius r and reports each (row offset, half
// width) it fills: rows cy + dy span cx - half .. cx + half.
template <typename Fn>
void MidpointCircle(int r, Fn fill) {
  // Integer arithmetic traces one eighth of the circle and mirrors it. A row can be reported
  // repeatedly with different widths: for r = 2, row offset 2 comes first with half width 0, then
  // with 1. Radius 0 still reports the centre pixel.
  int x = r, y = 0, d = r;
  while (x >= y) {
    fill(y, x);
    fill(-y, x);
    fill(x, y);
    fill(-x, y);
    d -= 2 * y + 1;
    if (d < 0) {
      d += 2 * x - 2;
      x -= 1;
    }
    y += 1;
  }
}

// A radius no larger than what covers every pixel of a w x h picture from (cx, cy).
int BoundRadius(int r, int cx, int cy, int w, int h) {
  // The farthest corner sets the limit: from the centre of an 800 x 600 picture it is 500 away, so
  // any radius above 502 becomes 502. Working in double keeps far-off centres from overflowing.
  const double dx = std::max(std::abs(double(cx)), std::abs(double(cx) - w));
  const double dy = std::max(std::abs(double(cy)), std::abs(double(cy) - h));
  const double cover = std::sqrt(dx * dx + dy * dy) + 2.0;
  return double(r) > cover ? TruncToInt(cover) : r;
}

// A centre far outside the picture can leave even the bounded radius huge. Above this limit the
// circle functions draw nothing, which bounds the loop in MidpointCircle.
constexpr int kMaxRadius = 1 << 20;

}  // namespace

void CBuffer::CopyRowSpan(int y, int x0, int x1, const CBuffer& source) {
  CopyRowSpanFrom(y, x0, x1, source, x0, y);
}

// Copies the inclusive columns x0..x1 from source column sx0 onward, cut to both buffers without
// changing which source pixel lands where.
void CBuffer::CopyRowSpanFrom(int y, int x0, int x1, const CBuffer& source, int sx0, int sy) {
  if (!Is32() || !source.Is32()) return;
  if (y < 0 || y >= GetHeight() || sy < 0 || sy >= source.GetHeight()) return;
  // 64 bits, because x1 + 1 would overflow an int when x1 is INT_MAX.
  int64_t lo = x0, hi = int64_t(x1) + 1, s = sx0;  // [lo, hi) from s
  // Whatever is cut on one side moves the other along: x0 = -5 with sx0 = 10 starts at column 0
  // from source column 15.
  if (lo < 0) {
    s -= lo;
    lo = 0;
  }
  if (s < 0) {
    lo -= s;
    s = 0;
  }
  if (hi > GetWidth()) hi = GetWidth();
  if (hi - lo > source.GetWidth() - s) hi = lo + source.GetWidth() - s;
  if (hi <= lo) return;
  CopyColours(Pixels(int(lo), y), source.Pixels(int(s), sy), int(hi - lo));
}

// Draws inside within the circle and outside beside it. Rows that the circle does not cross keep
// what the destination held.
void CBuffer::CircleWipe(int cx, int cy, int r, const CBuffer& inside, const CBuffer& outside) {
  int w, h;
  if (r < 0 || !CommonSize(*this, {&inside, &outside}, w, h)) return;
  r = BoundRadius(r, cx, cy, w, h);
  if (r > kMaxRadius) return;
  // The widest span the circle fills on each row of the picture (-1: untouched).
  std::vector<int> half(size_t(h), -1);
  MidpointCircle(r, [&](int dy, int hw) {
    const int64_t row = int64_t(cy) + dy;
    // MidpointCircle repeats rows, so the widest span is collected first; drawing at once would
    // let a later, narrower span put outside over inside.
    if (row >= 0 && row < h && hw > half[size_t(row)]) half[size_t(row)] = hw;
  });
  for (int y = 0; y < h; ++y) {
    const int hw = half[size_t(y)];
    if (hw < 0) continue;
    const int64_t lo = int64_t(cx) - hw, hi = int64_t(cx) + hw + 1;
    // With both ends cut to 0..w the three spans meet without gap or overlap, also when the circle
    // lies wholly to one side.
    const int a = int(lo < 0 ? 0 : (lo > w ? w : lo)), b = int(hi < 0 ? 0 : (hi > w ? w : hi));
    Span(*this, outside, y, 0, a, w);
    Span(*this, inside, y, a, b, w);
    Span(*this, outside, y, b, w, w);
  }
}

// Copies a disc centred on (scx, scy) in source to (cx, cy) here. Repeated rows do no harm, as
// each source pixel keeps the same offset.
void CBuffer::CopyCircleFrom(int cx, int cy, int r, const CBuffer& source, int scx, int scy) {
  if (r < 0 || !Is32() || !source.Is32()) return;
  r = BoundRadius(r, cx, cy, GetWidth(), GetHeight());
  if (r > kMaxRadius) return;
  MidpointCircle(r, [&](int dy, int hw) {
    const int64_t row = int64_t(cy) + dy, srow = int64_t(scy) + dy;
    if (row < 0 || row >= GetHeight() || srow < 0 || srow >= source.GetHeight()) return;
    CopyRowSpanFrom(int(row), ClampInt(int64_t(cx) - hw), ClampInt(int64_t(cx) + hw), source,
                    ClampInt(int64_t(scx) - hw), int(srow));
  });
}

// Each circle carries the piece of source around its grid point. At t = 1 the circles sit at their
// scattered starts with radius 0, at t = 0 on the grid with radius 9. The first picture is ignored
// and nothing is cleared, so the background must already be in the destination.
void CBuffer::CircleGather(const CBuffer&, const CBuffer& source, float t) {
  if (!Is32() || !source.Is32()) return;
  t = ClampProgress(t);
  const int r = TruncToInt((1.0f - t) * 9.0f);
  for (int i = 0; i < kCircleCount; ++i) {
    const CirclePoint g = CircleGrid[size_t(i)], s = CircleStarts[size_t(i)];
    // For circle 0 at t = 0.5, x runs from grid 12 towards start 391: 12 - trunc(-189.5) = 201.
    const int cx = g.x - TruncToInt(float(g.x - s.x) * t);
    const int cy = g.y - TruncToInt(float(g.y - s.y) * t);
    CopyCircleFrom(cx, cy, r, source, g.x, g.y);
  }
}

}  // namespace zel
