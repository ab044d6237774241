/*
 * Checks the pixel kernels of CBuffer and the free colour functions against formulas or fixed
 * numbers. A table pairs each kernel call with the value one pixel must get, and two tests walk
 * it: one compares results pixel by pixel, the other compares a clipped call with the same call on
 * the visible part. An int flag given to the destination buffer selects the per-pixel or the
 * two-pixel path. The free function that adds colour offsets has no buffer to carry that flag, so
 * its test sets it in the app object through a guard that puts the old value back.
 */
#include <gtest/gtest.h>

#include <functional>

#include "app/AppBase.h"
#include "buffer_test_util.h"
#include "graphics/AlphaTable.h"
#include "graphics/ColorFilter.h"

namespace {

using namespace plat;
using bt::Bgra;
using bt::ByteOf;
using bt::Pic;
using bt::Px;
using zel::CBuffer;

// One blit applied as dst.Kernel(x, y, w, h, src, sx, sy[, base, bx, by]).
struct Kernel {
  const char* name;
  // All entries share the widest argument list so that one loop can drive them; kernels without a
  // base picture ignore b, bx and by.
  std::function<void(CBuffer& d, int x, int y, int w, int h, const CBuffer& s, int sx, int sy,
                     const CBuffer& b, int bx, int by)>
      run;
  // Expected bytes of one pixel: s source, d destination, b base.
  std::function<uint32_t(uint32_t s, uint32_t d, uint32_t b, bool twoPixel)> expect;
  bool allSides;  // clipped against the base too
};

// The product is shifted by 8 although the weight stops at 255, so full weight falls just short of
// the source: P(255, 0, 255) = 65025 >> 8 = 254. The shift rounds down for negative differences
// too: P(0, 255, 1) = 255 + (-255 >> 8) = 254.
int P(int s, int d, int w) { return bt::Plain(s, d, w); }
// The weight is halved first, so its lowest bit is lost: T(0, 255, 1) stays 255, and T(255, 0,
// 255) = (255 * 127) >> 7 = 253.
int T(int s, int d, int w) { return bt::TwoPixel(s, d, w); }
int Sat(int v) { return v < 0 ? 0 : (v > 255 ? 255 : v); }

// Packs f(0) into the lowest byte, which is blue, up to f(3) in the highest. f must return 0 to
// 255, because a larger or negative value would spill bits into the bytes above it.
uint32_t Lanes(std::function<int(int k)> f) {
  uint32_t out = 0;
  for (int k = 0; k < 4; ++k) out |= uint32_t(f(k)) << (8 * k);
  return out;
}

const std::vector<Kernel>& Kernels() {
  // Built on the first call and kept until the program ends, so the returned reference stays valid
  // for every test.
  static const std::vector<Kernel> kernels = {
      {"AlphaBlt",
       [](CBuffer& d, int x, int y, int w, int h, const CBuffer& s, int sx, int sy, const CBuffer&, int,
          int) { d.AlphaBlt(x, y, w, h, s, sx, sy); },
       [](uint32_t s, uint32_t d, uint32_t, bool two) {
         int a = ByteOf(s, 3);
         return Lanes([&](int k) {
           // The paths differ in the fourth byte: the two-pixel path blends it like a colour, the
           // plain path stores the alpha itself.
           return two ? T(ByteOf(s, k), ByteOf(d, k), a) : k < 3 ? P(ByteOf(s, k), ByteOf(d, k), a) : a;
         });
       },
       false},
      {"BltAlphaScaled100",
       [](CBuffer& d, int x, int y, int w, int h, const CBuffer& s, int sx, int sy, const CBuffer&, int,
          int) { d.BltAlphaScaled(x, y, w, h, s, sx, sy, 100); },
       [](uint32_t s, uint32_t d, uint32_t, bool two) {
         // The scale is applied to the alpha before the blend and truncates: 255 * 100 >> 8 = 99.
         int a = (ByteOf(s, 3) * 100) >> 8;
         return Lanes([&](int k) {
           return two ? T(ByteOf(s, k), ByteOf(d, k), a) : k < 3 ? P(ByteOf(s, k), ByteOf(d, k), a) : a;
         });
       },
       false},
      {"AddBlend",
       [](CBuffer& d, int x, int y, int w, int h, const CBuffer& s, int sx, int sy, const CBuffer&, int,
          int) { d.AddBlend(x, y, w, h, s, sx, sy); },
       [](uint32_t s, uint32_t d, uint32_t, bool two) {
         // The plain path keeps the destination's fourth byte, while the two-pixel path adds all
         // four bytes with saturation.
         return Lanes([&](int k) { return k < 3 || two ? Sat(ByteOf(d, k) + ByteOf(s, k)) : ByteOf(d, 3); });
       },
       false},
      {"SubBlend",
       [](CBuffer& d, int x, int y, int w, int h, const CBuffer& s, int sx, int sy, const CBuffer&, int,
          int) { d.SubBlend(x, y, w, h, s, sx, sy); },
       [](uint32_t s, uint32_t d, uint32_t, bool two) {
         return Lanes([&](int k) { return k < 3 || two ? Sat(ByteOf(d, k) - ByteOf(s, k)) : ByteOf(d, 3); });
       },
       false},
      {"TintByAlpha",
       [](CBuffer& d, int x, int y, int w, int h, const CBuffer& s, int sx, int sy, const CBuffer&, int,
          int) { d.TintByAlpha(x, y, w, h, s, sx, sy, RGB(10, 200, 30)); },
       [](uint32_t s, uint32_t d, uint32_t, bool) {  // no two-pixel path
         // RGB(10, 200, 30) names red first, but byte 0 of a pixel is blue, so the colour is
         // listed here in reverse. The source supplies only its alpha, as the weight.
         const int c[3] = {30, 200, 10};
         return Lanes([&](int k) { return k < 3 ? P(c[k], ByteOf(d, k), ByteOf(s, 3)) : ByteOf(d, 3); });
       },
       false},
      {"BlendFrameOverBase",
       [](CBuffer& d, int x, int y, int w, int h, const CBuffer& s, int sx, int sy, const CBuffer& b, int bx,
          int by) { d.BlendFrameOverBase(x, y, w, h, s, sx, sy, b, bx, by); },
       [](uint32_t s, uint32_t, uint32_t b, bool two) {
         int a = ByteOf(s, 3);
         return Lanes([&](int k) {
           // The destination's old pixel plays no part: the source is blended over the base and
           // the result replaces it.
           return two ? T(ByteOf(s, k), ByteOf(b, k), a) : k < 3 ? P(ByteOf(s, k), ByteOf(b, k), a) : a;
         });
       },
       true},
      {"AlphaBlendSurfaces",
       [](CBuffer& d, int x, int y, int w, int h, const CBuffer& s, int sx, int sy, const CBuffer& b, int bx,
          int by) { d.AlphaBlendSurfaces(x, y, w, h, s, sx, sy, b, bx, by); },
       [](uint32_t s, uint32_t d, uint32_t b, bool two) {
         int a = ByteOf(s, 3);
         return Lanes([&](int k) {
           // The source is blended over the base first, and that result is then added to the
           // destination with saturation. Only the plain path replaces the fourth byte by the
           // alpha.
           if (two) return Sat(ByteOf(d, k) + T(ByteOf(s, k), ByteOf(b, k), a));
           return k < 3 ? Sat(ByteOf(d, k) + P(ByteOf(s, k), ByteOf(b, k), a)) : a;
         });
       },
       true},
  };
  return kernels;
}

// Matches by the name in the table, so renaming that entry means changing this string as well.
bool HasTwoPixelPath(const Kernel& k) { return std::string(k.name) != "TintByAlpha"; }

// Every kernel against its formula, on both paths, over random pictures, with
// even and odd widths; the paths agree within one step on the colour bytes.
TEST(BufferPixelKernels, FormulasOnBothPathsOverRandomPictures) {
  std::mt19937 rng(777);
  for (const Kernel& k : Kernels()) {
    for (int round = 0; round < 30; ++round) {
      const int w = 1 + int(rng() % 17), h = 1 + int(rng() % 4);
      Pic src(w, h), base(w, h);
      bt::FillRandom(*src, rng);
      bt::FillRandom(*base, rng);
      if (round % 3 == 0) Px(*src, 0, 0) |= 0xFF000000u;  // opaque and transparent pixels too
      if (round % 3 == 1) Px(*src, 0, 0) &= 0x00FFFFFFu;
      std::vector<uint32_t> before;
      std::vector<uint32_t> results[2];
      // Both passes must start from the same destination pixels, so the first pass fills and
      // records them and the second gets them back. The flag value also serves as the index into
      // results.
      for (int flag : {0, 1}) {
        Pic dst(w, h, &flag);
        if (before.empty()) {
          bt::FillRandom(*dst, rng);
          before = bt::Snapshot(*dst);
        }
        bt::Restore(*dst, before);
        k.run(*dst, 0, 0, w, h, *src, 0, 0, *base, 0, 0);
        results[flag] = bt::Snapshot(*dst);
      }
      for (int y = 0, i = 0; y < h; ++y)
        for (int x = 0; x < w; ++x, ++i) {
          const uint32_t s = Px(*src, x, y), b = Px(*base, x, y), d = before[size_t(i)];
          // Setting the flag is not enough for the pair formula: an odd width runs wholly on the
          // plain one.
          const bool two = (w % 2 == 0) && HasTwoPixelPath(k);
          ASSERT_EQ(results[0][size_t(i)], k.expect(s, d, b, false))
              << k.name << " plain at " << x << "," << y;
          ASSERT_EQ(results[1][size_t(i)], k.expect(s, d, b, two))
              << k.name << " flag 1 at " << x << "," << y;
          // Dropping the lowest weight bit changes the product by at most 255, less than one step
          // after the shift by 8, so the rounded results can differ by 1 at most. The fourth byte
          // is left out because the paths treat it differently by design.
          for (int c = 0; c < 3; ++c) {
            ASSERT_LE(std::abs(ByteOf(results[0][size_t(i)], c) - ByteOf(results[1][size_t(i)], c)), 1)
                << k.name;
          }
        }
    }
  }
}

// A clipped call draws what the same kernel draws on the part that fits.
TEST(BufferPixelKernels, ClippingOnAllSidesMovesTheSourceOrigin) {
  // The destination is 10 x 5, source and base are 12 x 4. Case one starts at x = -3 with width 8:
  // three columns are lost, leaving x = 0, width 5 and source column 3. In case four the source
  // starts at -2, which moves the destination from 2 to 4 instead. In case five the source has 12
  // - 4 = 8 columns and 4 - 2 = 2 rows left, fewer than the destination offers.
  struct Case {
    int x, y, w, h, sx, sy;
    int vx, vy, vw, vh, vsx, vsy;  // the part inside everything
  } cases[] = {
      {-3, 0, 8, 2, 0, 0, 0, 0, 5, 2, 3, 0}, {0, -2, 4, 6, 1, 0, 0, 0, 4, 4, 1, 2},
      {7, 3, 8, 8, 0, 0, 7, 3, 3, 2, 0, 0},  {2, 1, 6, 2, -2, 0, 4, 1, 4, 2, 0, 0},
      {1, 1, 12, 3, 4, 2, 1, 1, 8, 2, 4, 2}, {-20, 0, 4, 2, 0, 0, 0, 0, 0, 0, 0, 0},
      {3, 3, -4, 2, 0, 0, 0, 0, 0, 0, 0, 0},
  };
  std::mt19937 rng(99);
  for (const Kernel& k : Kernels()) {
    for (const auto& c : cases) {
      // With the flag on, the path must follow the width after clipping. Case one asks for 8
      // columns but draws 5, so an even request has to end on the plain path to match b.
      int flag = 1;
      Pic src(12, 4), base(12, 4), a(10, 5, &flag), b(10, 5, &flag);
      bt::FillRandom(*src, rng);
      bt::FillRandom(*base, rng);
      bt::FillRandom(*a, rng);
      bt::Restore(*b, bt::Snapshot(*a));
      k.run(*a, c.x, c.y, c.w, c.h, *src, c.sx, c.sy, *base, c.sx, c.sy);
      // When nothing is visible b keeps its starting pixels, which proves that the clipped call
      // wrote nothing.
      if (c.vw > 0) k.run(*b, c.vx, c.vy, c.vw, c.vh, *src, c.vsx, c.vsy, *base, c.vsx, c.vsy);
      ASSERT_EQ(bt::Snapshot(*a), bt::Snapshot(*b)) << k.name << " case " << c.x << "," << c.y;
    }
  }
}

TEST(BufferPixelKernels, AlphaBltTestVectors) {
  struct Case {
    // Weight 128 over 255 shows the rounding: -255 * 128 >> 8 is -128, not -127, so both paths
    // give 127.
    int s, d, a, plain, twoPixel;
  } cases[] = {
      {255, 0, 255, 254, 253}, {0, 255, 255, 0, 1}, {0, 255, 128, 127, 127},   {255, 0, 128, 127, 127},
      {0, 255, 1, 254, 255},   {255, 0, 1, 0, 0},   {200, 100, 128, 150, 150},
  };
  for (const auto& c : cases)
    for (int flag : {0, 1}) {
      Pic src(2, 1), dst(2, 1, &flag);
      bt::Fill(*src, Bgra(c.s, c.s, c.s, c.a));
      bt::Fill(*dst, Bgra(c.d, c.d, c.d, 0));
      dst->AlphaBlt(0, 0, 2, 1, *src, 0, 0);
      // Reads the second pixel of the pair, so a path that handled only the first one would be
      // caught.
      EXPECT_EQ(ByteOf(Px(*dst, 1, 0), 1), flag ? c.twoPixel : c.plain) << c.s << " " << c.d << " " << c.a;
    }
}

TEST(BufferPixelKernels, BltAlphaScaledAt255IsExactlyAlphaBlt) {
  std::mt19937 rng(5);
  for (int flag : {0, 1})
    for (int w : {6, 7}) {
      Pic src(w, 3), a(w, 3, &flag), b(w, 3, &flag);
      bt::FillRandom(*src, rng);
      bt::FillRandom(*a, rng);
      bt::Restore(*b, bt::Snapshot(*a));
      a->AlphaBlt(0, 0, w, 3, *src, 0, 0);
      // The plain scaling formula would turn alpha 255 into 255 * 255 >> 8 = 254, so equality with
      // AlphaBlt requires scale 255 to leave the alpha unchanged. Widths 6 and 7 cover both paths.
      b->BltAlphaScaled(0, 0, w, 3, *src, 0, 0, 255);
      EXPECT_EQ(bt::Snapshot(*a), bt::Snapshot(*b));
      b->BltAlphaScaled(0, 0, w, 3, *src, 0, 0, 999);  // clamped to 255 as well
    }
  // A source alpha of 255 stays fully opaque: the fourth byte is 255.
  Pic src(1, 1), dst(1, 1);
  Px(*src, 0, 0) = Bgra(200, 100, 50, 255);
  dst->BltAlphaScaled(0, 0, 1, 1, *src, 0, 0, 255);
  // Blending over a destination of zeros gives 200 * 255 >> 8 = 199, and likewise 99 and 49.
  EXPECT_EQ(Px(*dst, 0, 0), Bgra(199, 99, 49, 255));
  dst->BltAlphaScaled(0, 0, 1, 1, *src, 0, 0, -3);  // alpha 0: a' = 0
  // Weight 0 leaves the colours as they were, yet the fourth byte is still overwritten with the
  // alpha.
  EXPECT_EQ(Px(*dst, 0, 0), Bgra(199, 99, 49, 0));
}

// ---------------------------------------------------------------------------
// Colour offsets on screens.

struct Screens {
  // Both arrays start at zero, so a pixel that was not drawn can be recognised by its value 0.
  std::vector<uint32_t> src = std::vector<uint32_t>(800 * 600), dst = std::vector<uint32_t>(800 * 600);
};

// The app's flag is shared by the whole process; putting it back in the destructor keeps the
// setting from reaching later tests, even when an assertion leaves the scope early.
struct MmxFlag {
  int saved;
  explicit MmxFlag(int v) : saved(*zel::GetApp()->GetMmxFlagPtr()) { *zel::GetApp()->GetMmxFlagPtr() = v; }
  ~MmxFlag() { *zel::GetApp()->GetMmxFlagPtr() = saved; }
};

TEST(BufferColourOffsets, AddColorRectOffsetsAndRectangle) {
  struct Case {
    // Offsets are given as red, green, blue, but pixels are written blue first. In case three red
    // 250 + 10 stops at 255, green 5 - 10 stops at 0 and blue stays 5. The fourth byte is
    // preserved.
    int r, g, b;
    uint32_t source, expect;
  } cases[] = {
      {-255, -255, -255, Bgra(200, 100, 50, 77), Bgra(0, 0, 0, 77)},
      {255, 255, 255, Bgra(200, 100, 50, 77), Bgra(255, 255, 255, 77)},
      {10, -10, 0, Bgra(5, 5, 250, 1), Bgra(5, 0, 255, 1)},
      {0, 0, 0, Bgra(5, 5, 250, 1), Bgra(5, 5, 250, 1)},
      {-999, 3, 3, Bgra(5, 5, 250, 1), Bgra(8, 8, 0, 1)},
      {1, 2, 3, Bgra(254, 254, 254, 9), Bgra(255, 255, 255, 9)},
      {-1, -2, -3, Bgra(1, 1, 1, 9), Bgra(0, 0, 0, 9)},
  };
  for (const auto& c : cases)
    for (int flag : {0, 1}) {
      MmxFlag f(flag);
      Screens s;
      std::fill(s.src.begin(), s.src.end(), c.source);
      RECT r{700, -5, 900, 9};  // even width after the cut: 700..799
      zel::AddColorRect(s.dst.data(), s.src.data(), &r, c.r, c.g, c.b);
      // The rectangle is cut in place, and its right and bottom edges are inclusive: column 799
      // and row 9 are drawn, row 10 is not.
      EXPECT_EQ(r.left, 700);
      EXPECT_EQ(r.top, 0);
      EXPECT_EQ(r.right, 799);
      EXPECT_EQ(r.bottom, 9);
      EXPECT_EQ(s.dst[800 * 9 + 799], c.expect) << c.r << " " << c.g << " " << c.b << " flag " << flag;
      EXPECT_EQ(s.dst[800 * 0 + 700], c.expect);
      EXPECT_EQ(s.dst[800 * 10 + 700], 0u);
      EXPECT_EQ(s.dst[699], 0u);
    }
}

TEST(BufferColourOffsets, AddColorRectEmptyIntersectionDrawsNothing) {
  Screens s;
  // A source without zero bytes makes any stray write visible in the count of zeros below.
  std::fill(s.src.begin(), s.src.end(), 0xFFFFFFFFu);
  RECT r{900, 0, 950, 10};
  zel::AddColorRect(s.dst.data(), s.src.data(), &r, 1, 1, 1);
  EXPECT_EQ(std::count(s.dst.begin(), s.dst.end(), 0u), 800 * 600);
}

TEST(BufferColourOffsets, TintRectFillsOffsetsAndMirrorsRows) {
  struct Case {
    // In the notes beside the cases c is the tint colour, and the result is added to the source.
    // At 50 blue gets 100 + 30 * 50 / 100 = 115; at -50 it gets 200 - 112 = 88, since 225 * -50 /
    // 100 truncates towards zero. The fourth byte becomes 0.
    int percent;
    uint32_t source, expect;
  } cases[] = {
      {0, Bgra(1, 2, 3, 4), Bgra(30, 20, 10, 0)},             // filled with the colour
      {50, Bgra(100, 100, 100, 4), Bgra(115, 110, 105, 0)},   // c * 50 / 100
      {-50, Bgra(200, 200, 200, 4), Bgra(88, 83, 78, 0)},     // (255 - c) * -50 / 100
      {-33, Bgra(200, 200, 200, 4), Bgra(126, 123, 120, 0)},  // truncating
      {1000, Bgra(100, 100, 100, 4), Bgra(255, 255, 200, 0)},
  };
  for (const auto& c : cases) {
    Screens s;
    std::fill(s.src.begin(), s.src.end(), c.source);
    RECT r{10, 0, 11, 1};  // rows 0 and 1 are stored rows 599 and 598
    zel::TintRect(s.dst.data(), s.src.data(), &r, c.percent, 10, 20, 30);
    EXPECT_EQ(s.dst[800 * 599 + 10], c.expect) << c.percent;
    EXPECT_EQ(s.dst[800 * 598 + 11], c.expect) << c.percent;
    EXPECT_EQ(s.dst[800 * 597 + 10], 0u);
    EXPECT_EQ(s.dst[10], 0u);
  }
  Screens s;
  // Rows 595 to 599 are stored as rows 4 down to 0 and columns 0 to 3 remain, so stored row 5 must
  // stay untouched.
  RECT r{-5, 595, 3, 610};  // cut to the picture
  zel::TintRect(s.dst.data(), s.src.data(), &r, 0, 1, 1, 1);
  EXPECT_EQ(s.dst[3], Bgra(1, 1, 1, 0));
  EXPECT_EQ(s.dst[800 * 4], Bgra(1, 1, 1, 0));
  EXPECT_EQ(s.dst[800 * 5], 0u);
  EXPECT_EQ(r.left, -5);  // the caller's rectangle is not changed
}

// ---------------------------------------------------------------------------
// Colour filters.

TEST(BufferColourFilters, Vectors) {
  struct Case {
    int n;
    // Both triples are in blue, green, red order. Filter 5, for example, gives 255 - c: 200, 100,
    // 50 become 55, 155, 205.
    int in[3], out[3];
  } cases[] = {
      {2, {200, 100, 50}, {120, 149, 172}},
      {2, {255, 255, 255}, {200, 248, 255}},
      {2, {0, 0, 0}, {0, 0, 47}},
      {3, {200, 100, 50}, {161, 81, 50}},
      {3, {255, 255, 255}, {205, 205, 255}},
      {3, {0, 0, 0}, {0, 0, 0}},
      {4, {200, 100, 50}, {206, 75, 38}},
      {4, {255, 255, 255}, {255, 192, 192}},
      {4, {0, 0, 0}, {31, 0, 0}},
      {5, {200, 100, 50}, {55, 155, 205}},
      {5, {255, 255, 255}, {0, 0, 0}},
      {5, {0, 0, 0}, {255, 255, 255}},
      {6, {200, 100, 50}, {200, 69, 126}},
      {6, {255, 255, 255}, {255, 176, 255}},
      {6, {0, 0, 0}, {0, 0, 95}},
      {7, {200, 100, 50}, {125, 119, 32}},
      {7, {255, 255, 255}, {160, 255, 160}},
      {7, {0, 0, 0}, {0, 31, 0}},
      {8, {200, 100, 50}, {50, 25, 75}},
      {8, {255, 255, 255}, {64, 64, 255}},
      {8, {0, 0, 0}, {0, 0, 31}},
      {1, {200, 100, 50}, {153, 153, 153}},
      {9, {200, 100, 50}, {153, 153, 153}},
      {0, {255, 255, 255}, {255, 255, 255}},
      {1, {0, 0, 0}, {0, 0, 0}},
  };
  for (const auto& c : cases) {
    Pic p(3, 2);
    // The fourth byte 0x5A must come through each filter unchanged.
    bt::Fill(*p, Bgra(c.in[0], c.in[1], c.in[2], 0x5A));
    zel::ColorFilterRect(*p, 0, 0, 3, 2, c.n);
    EXPECT_EQ(Px(*p, 2, 1), Bgra(c.out[0], c.out[1], c.out[2], 0x5A)) << "filter " << c.n;
  }
}

TEST(BufferColourFilters, NegativeTwiceRestoresAndRectangleIsRespected) {
  std::mt19937 rng(3);
  Pic p(9, 5);
  bt::FillRandom(*p, rng);
  auto before = bt::Snapshot(*p);
  zel::ColorFilterNegative(*p, 0, 0, 9, 5);
  EXPECT_NE(bt::Snapshot(*p), before);
  zel::ColorFilterNegative(*p, 0, 0, 9, 5);
  EXPECT_EQ(bt::Snapshot(*p), before);
  zel::ColorFilterGrey(*p, 1, 1, 2, 2);
  EXPECT_EQ(Px(*p, 0, 0), before[0]);
  // The snapshot is stored row by row, so index 9 + 3 is column 3 of row 1, just right of the two
  // filtered columns.
  EXPECT_EQ(Px(*p, 3, 1), before[9 + 3]);
  uint32_t g = Px(*p, 1, 1);
  EXPECT_EQ(ByteOf(g, 0), ByteOf(g, 1));
  EXPECT_EQ(ByteOf(g, 1), ByteOf(g, 2));
}

TEST(BufferAlphaTable, Values) {
  std::vector<BYTE> rows(256 * 256);
  BYTE* table[256];
  // The table holds only row pointers; rows owns the bytes and must outlive it.
  for (int a = 0; a < 256; ++a) table[a] = rows.data() + 256 * a;
  zel::BuildAlphaTable(table);
  // A product shifted by 8 would give 128 * 255 >> 8 = 127. The table must reach 128, so that full
  // alpha and full value return the other operand exactly.
  EXPECT_EQ(table[128][255], 128);
  EXPECT_EQ(table[255][128], 128);
  EXPECT_EQ(table[200][100], 78);
  for (int v = 0; v < 256; ++v) {
    EXPECT_EQ(table[0][v], 0);
    EXPECT_EQ(table[255][v], v);
    EXPECT_EQ(table[v][255], v);
  }
}

}  // namespace
