#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "buffer_test_util.h"
#include "graphics/BufferTables.h"
#include "platform/crt.h"

namespace {

using namespace plat;
using bt::Bgra;
using bt::ByteOf;
using bt::Pic;
using bt::Px;
using zel::CBuffer;

// Three solid pictures of one size: the destination, first and second.
struct Trio {
  Pic dst, first, second;
  Trio(int w, int h, uint32_t f, uint32_t s, int* flag = nullptr)
      : dst(w, h, flag), first(w, h), second(w, h) {
    bt::Fill(*first, f);
    bt::Fill(*second, s);
  }
};

const uint32_t kFirst = Bgra(10, 20, 30, 0);
const uint32_t kSecond = Bgra(200, 210, 220, 0);

// ---------------------------------------------------------------------------
// Tables.

TEST(BufferKernelTables, SineGridMasksAndStarts) {
  for (int i = 0; i <= 64; ++i)
    EXPECT_EQ(zel::WaveSineTable[size_t(i)], int(std::lround(32 + 32 * std::sin(2 * M_PI * i / 64)))) << i;
  const int rows[] = {9,   27,  46,  65,  84,  102, 121, 140, 159, 177, 196, 215, 234, 252, 271, 290,
                      309, 327, 346, 365, 384, 402, 421, 440, 459, 477, 496, 515, 534, 552, 571, 590};
  for (int r = 0; r < 32; ++r) {
    EXPECT_EQ(zel::CircleGrid[size_t(32 * r + 5)].y, rows[r]);
    EXPECT_EQ(zel::CircleGrid[size_t(32 * r + 5)].x, 12 + 125);
  }
  int second[16];
  for (int level = 0; level < 16; ++level) {
    second[level] = 0;
    for (int c = 0; c < 16; ++c) second[level] += zel::DitherMasks[size_t(level)][size_t(c)] == 255;
  }
  const int expected[16] = {16, 15, 14, 13, 12, 11, 10, 9, 7, 6, 5, 4, 3, 2, 1, 0};
  for (int level = 0; level < 16; ++level) EXPECT_EQ(second[level], expected[level]) << level;
  EXPECT_EQ(zel::DitherMasks[1][4], 0);
  EXPECT_EQ(zel::DitherMasks[14][5], 255);
  EXPECT_EQ(zel::CircleStarts[0].x, 391);
  EXPECT_EQ(zel::CircleStarts[4].y, 481);
  for (const auto& p : zel::CircleStarts) {
    ASSERT_GE(p.x, 0);
    ASSERT_LT(p.x, 800);
    ASSERT_GE(p.y, 0);
    ASSERT_LT(p.y, 600);
  }
}

// ---------------------------------------------------------------------------
// Fades and split blends.

TEST(BufferFade, AlphaIsTheProgressIn256ths) {
  struct Case {
    float t;
    int plain, twoPixel;  // the blue byte of 255 over 0
  } cases[] = {
      {0.0f, 0, 0},     {1.0f / 256, 0, 0}, {0.5f, 127, 127}, {255.0f / 256, 254, 253},
      {1.0f, 254, 253}, {-3.0f, 0, 0},      {7.0f, 254, 253}, {std::numeric_limits<float>::quiet_NaN(), 0, 0},
  };
  for (const auto& c : cases)
    for (int flag : {0, 1}) {
      Trio p(4, 2, Bgra(255, 255, 255, 255), Bgra(0, 0, 0, 0), &flag);
      p.dst->FadeTransition(*p.first, *p.second, c.t);
      EXPECT_EQ(ByteOf(Px(*p.dst, 3, 1), 0), flag ? c.twoPixel : c.plain) << c.t << " flag " << flag;
    }
}

// The cross-fade is the from picture's colours with to blended over them by
// the constant blend, on either path.
TEST(BufferFade, SameAsColourCopyThenConstantBlend) {
  std::mt19937 rng(11);
  for (int flag : {0, 1})
    for (int w : {16, 15}) {
      Pic to(w, 3), from(w, 3), a(w, 3, &flag), b(w, 3, &flag);
      bt::FillRandom(*to, rng);
      bt::FillRandom(*from, rng);
      bt::FillRandom(*a, rng);
      bt::Restore(*b, bt::Snapshot(*a));
      const float t = 0.37f;
      a->FadeTransition(*to, *from, t);
      for (int y = 0; y < 3; ++y)
        for (int x = 0; x < w; ++x)
          Px(*b, x, y) = (Px(*b, x, y) & 0xFF000000u) | (Px(*from, x, y) & 0x00FFFFFFu);
      b->BlendConst(0, 0, w, 3, *to, 0, 0, int(t * 256));
      EXPECT_EQ(bt::Snapshot(*a), bt::Snapshot(*b)) << flag << " " << w;
    }
}

TEST(BufferSplitBlend, BandsGrowFromTheEdgesThenShrink) {
  struct Case {
    float t;
    int band;
    bool firstBase;
  } cases[] = {{0.0f, 0, false}, {0.25f, 25, false}, {0.5f, 50, false}, {0.75f, 25, true}, {1.0f, 0, true}};
  const uint32_t mix = Bgra(105, 115, 125, 0);  // either picture over the other at 128
  for (const auto& c : cases) {
    Trio p(8, 100, kFirst, kSecond);
    p.dst->SplitBlendVertical(*p.first, *p.second, c.t);
    for (int y : {0, 24, 25, 49, 50, 74, 75, 99}) {
      const bool inBand = y < c.band || y >= 100 - c.band;
      EXPECT_EQ(Px(*p.dst, 3, y), inBand ? mix : (c.firstBase ? kFirst : kSecond)) << c.t << " row " << y;
    }
  }
  // Horizontal: b = trunc(width * t) rounded up to even.
  Trio p(100, 4, kFirst, kSecond);
  p.dst->SplitBlendHorizontal(*p.first, *p.second, 0.13f);  // 13 -> 14 columns
  EXPECT_NE(Px(*p.dst, 13, 0), kSecond);
  EXPECT_EQ(Px(*p.dst, 14, 0), kSecond);
  EXPECT_NE(Px(*p.dst, 86, 0), kSecond);
  EXPECT_EQ(Px(*p.dst, 85, 0), kSecond);
}

// ---------------------------------------------------------------------------
// Rule wipe.

TEST(BufferRuleWipe, ValuesOnBothPaths) {
  struct Case {
    int rule;
    float t;
    int plain, twoPixel;  // first 0, second 255
  } cases[] = {
      {0, 0.0f, 255, 253},   {0, 0.25f, 127, 127},   {0, 0.5f, 0, 0},        {0, 0.75f, 0, 0},
      {0, 1.0f, 0, 0},       {128, 0.0f, 255, 253},  {128, 0.25f, 255, 253}, {128, 0.5f, 127, 127},
      {128, 0.75f, 0, 0},    {128, 1.0f, 0, 0},      {255, 0.0f, 255, 253},  {255, 0.25f, 255, 253},
      {255, 0.5f, 253, 253}, {255, 0.75f, 125, 125}, {255, 1.0f, 0, 0},
  };
  for (const auto& c : cases)
    for (int width : {16, 10}) {  // a width that is not a multiple of 8 runs per pixel
      for (int flag : {0, 1}) {
        Trio p(width, 2, Bgra(0, 0, 0, 0), Bgra(255, 255, 255, 255), &flag);
        std::vector<BYTE> rule(size_t(width) * 2, BYTE(c.rule));
        p.dst->RuleWipe(*p.first, *p.second, rule.data(), c.t);
        const bool pairs = flag == 1 && width % 8 == 0;
        EXPECT_EQ(ByteOf(Px(*p.dst, width - 1, 1), 2), pairs ? c.twoPixel : c.plain)
            << "rule " << c.rule << " t " << c.t << " width " << width << " flag " << flag;
      }
    }
}

TEST(BufferRuleWipe, TwoPixelPathAgainstItsFormulaOverRandomPictures) {
  std::mt19937 rng(42);
  for (int round = 0; round < 20; ++round) {
    int off = 0, on = 1;
    const int w = 8 * (1 + int(rng() % 4)), h = 3;
    Pic f(w, h), g(w, h), a(w, h, &off), b(w, h, &on);
    bt::FillRandom(*f, rng);
    bt::FillRandom(*g, rng);
    std::vector<BYTE> rule(size_t(w) * h);
    for (auto& r : rule) r = BYTE(rng());
    const float t = float(rng() % 1001) / 1000.0f;
    const int s = int(t * 512.0f);
    a->RuleWipe(*f, *g, rule.data(), t);
    b->RuleWipe(*f, *g, rule.data(), t);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        const int r = rule[size_t(y * w + x)];
        const int wp = std::clamp((r + 256 - s) >> 1, 0, 128);
        const int wm = std::clamp(r + 256 - s, 0, 255) >> 1;
        for (int k = 0; k < 3; ++k) {
          int fv = ByteOf(Px(*f, x, y), k), gv = ByteOf(Px(*g, x, y), k);
          ASSERT_EQ(ByteOf(Px(*a, x, y), k), fv + (((gv - fv) * wp) >> 7));
          ASSERT_EQ(ByteOf(Px(*b, x, y), k), fv + (((gv - fv) * wm) >> 7));
        }
      }
  }
}

// ---------------------------------------------------------------------------
// Dissolve, mosaic, smear.

TEST(BufferDissolve, LevelsPickSquaresByTheMask) {
  for (float t : {0.0f, 0.999f, 1.0f}) {
    Trio p(32, 32, kFirst, kSecond);
    p.dst->Dissolve(*p.first, *p.second, 4, t);
    uint32_t want = t == 0.0f ? kSecond : kFirst;
    for (int y = 0; y < 32; y += 3)
      for (int x = 0; x < 32; x += 3) ASSERT_EQ(Px(*p.dst, x, y), want) << t;
  }
  // Level 1 (t = 1/16): only cell 4, square column 1 and row 0 (mod 4), shows the first picture.
  Trio p(34, 34, kFirst, kSecond);
  p.dst->Dissolve(*p.first, *p.second, 4, 1.0f / 16);
  EXPECT_EQ(Px(*p.dst, 4, 0), kFirst);
  EXPECT_EQ(Px(*p.dst, 7, 3), kFirst);
  EXPECT_EQ(Px(*p.dst, 20, 16), kFirst);
  EXPECT_EQ(Px(*p.dst, 8, 0), kSecond);
  EXPECT_EQ(Px(*p.dst, 4, 4), kSecond);
  EXPECT_EQ(Px(*p.dst, 33, 33), kSecond);  // squares cut at the edge
  for (int block : {1, 0, -3}) {
    Trio q(8, 8, kFirst, kSecond);
    q.dst->Dissolve(*q.first, *q.second, block, 0.0f);
    EXPECT_EQ(Px(*q.dst, 5, 5), kFirst) << block;
  }
}

TEST(BufferMosaic, SquaresOf8To40FilledWithTheirMean) {
  for (auto [t, n] : {std::pair{0.0f, 8}, {1.0f, 40}, {0.5f, 24}}) {
    Pic src(100, 50), dst(100, 50);
    for (int y = 0; y < 50; ++y)
      for (int x = 0; x < 100; ++x) Px(*src, x, y) = Bgra(x, y, 7, 0);
    bt::Fill(*dst, 0x99000000u);
    dst->Mosaic(*src, t);
    // The square at the origin: mean of 0..n-1 is (n - 1) / 2 truncated.
    EXPECT_EQ(Px(*dst, 0, 0), Bgra((n - 1) / 2, (n - 1) / 2, 7, 0x99)) << t;
    EXPECT_EQ(Px(*dst, n - 1, n - 1), Px(*dst, 0, 0));
    EXPECT_NE(Px(*dst, n, 0), Px(*dst, 0, 0));
    // The last, cut square of the row: columns k*n .. 99.
    int k = (99 / n) * n;
    EXPECT_EQ(ByteOf(Px(*dst, 99, 0), 0), (k + 99) / 2) << t;
  }
}

TEST(BufferSmear, MeanOverTheRadiusThatExists) {
  Pic src(10, 1), dst(10, 1);
  for (int x = 0; x < 10; ++x) Px(*src, x, 0) = Bgra(10 * x, 0, 255, 77);
  dst->Smear(*src, 0.0f);
  EXPECT_EQ(Px(*dst, 4, 0), Bgra(40, 0, 255, 0));  // fourth byte 0
  dst->Smear(*src, 1.0f / 320);                    // radius 1
  EXPECT_EQ(Px(*dst, 4, 0), Bgra(40, 0, 255, 0));
  EXPECT_EQ(Px(*dst, 0, 0), Bgra(5, 0, 255, 0));  // columns 0 and 1 only
  dst->Smear(*src, 1.0f);                         // radius 320: the whole row
  EXPECT_EQ(Px(*dst, 9, 0), Bgra(45, 0, 255, 0));
}

// ---------------------------------------------------------------------------
// Sine wave and squeezes.

TEST(BufferSineWave, RowShiftsAndPhase) {
  Pic src(800, 40), dst(800, 40);
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 800; ++x) Px(*src, x, y) = Bgra(x & 255, x >> 8, y, 0);
  auto& state = zel::GetWaveKernelState();
  state.sineWavePhase = 0.0f;
  dst->SineWave(*src, 0.0f);
  EXPECT_EQ(bt::Snapshot(*dst), bt::Snapshot(*src));
  EXPECT_FLOAT_EQ(state.sineWavePhase, 0.0f);  // t = 0 is a copy
  dst->SineWave(*src, 0.1f);                   // A = 80
  EXPECT_NEAR(state.sineWavePhase, 0.1f, 1e-6);
  float p = 0.0f;
  for (int y = 0; y < 40; ++y, p += 0.05f) {
    const int shift = int(std::sin(p) * 80.0f);
    if (std::fabs(std::sin(p) * 80.0f - std::round(std::sin(p) * 80.0f)) < 0.01f) continue;
    const uint32_t at = Px(*dst, 400, y);
    EXPECT_EQ(ByteOf(at, 0) | (ByteOf(at, 1) << 8), 400 - shift) << y;
    if (shift > 0) {
      EXPECT_EQ(Px(*dst, shift - 1, y), 0u);
    }
  }
  state.sineWavePhase = 6.25f;
  dst->SineWave(*src, 0.5f);
  EXPECT_EQ(state.sineWavePhase, 0.0f);  // above 2 pi it starts again
  state.sineWavePhase = -0.5f;
  dst->SineWave(*src, 0.5f);
  EXPECT_FLOAT_EQ(state.sineWavePhase, 6.2831855f);
  state.sineWavePhase = 0.0f;
}

TEST(BufferSqueeze, EndsAndMiddle) {
  Pic src(80, 60);
  for (int y = 0; y < 60; ++y)
    for (int x = 0; x < 80; ++x) Px(*src, x, y) = Bgra(x, y, 1, 0);
  for (int vertical : {0, 1}) {
    Pic dst(80, 60);
    auto run = [&](float t) {
      if (vertical)
        dst->SqueezeVertical(*src, t);
      else
        dst->SqueezeHorizontal(*src, t);
    };
    run(0.0f);
    EXPECT_EQ(bt::Snapshot(*dst), bt::Snapshot(*src));
    run(1.0f);
    EXPECT_EQ(Px(*dst, 40, 30), 0u);
    run(0.5f);
    if (!vertical) {
      // h' = 15 black rows at the top and bottom; columns 20..59 stretched over 80.
      EXPECT_EQ(Px(*dst, 40, 14), 0u);
      EXPECT_EQ(Px(*dst, 40, 45), 0u);
      EXPECT_EQ(Px(*dst, 0, 15), Bgra(20, 0, 1, 0));
      EXPECT_EQ(Px(*dst, 79, 44), Bgra(59, 58, 1, 0));  // row 29 of 30 reads trunc(29 * 2 + 0.5)
    } else {
      EXPECT_EQ(Px(*dst, 19, 30), 0u);
      EXPECT_EQ(Px(*dst, 60, 30), 0u);
      EXPECT_EQ(Px(*dst, 20, 0), Bgra(0, 15, 1, 0));
      EXPECT_EQ(Px(*dst, 59, 59), Bgra(78, 44, 1, 0));
    }
  }
}

// ---------------------------------------------------------------------------
// Random runs, with the runtime generator's formula written out here.

struct MsRand {
  uint32_t seed;
  int Next() {
    seed = seed * 214013u + 2531011u;
    return int((seed >> 16) & 0x7FFF);
  }
};

TEST(BufferRandomRuns, RunsFromTheRuntimeGenerator) {
  Pic src(300, 2);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 300; ++x) Px(*src, x, y) = Bgra(x & 255, x >> 8, y, 200);
  for (int averaged : {0, 1}) {
    Pic dst(300, 2);
    plat::crt_srand(7);
    if (averaged)
      dst->RandomRunsV(*src, 0.5f);
    else
      dst->RandomRunsH(*src, 0.5f);
    MsRand r{7};
    const int n = 144;  // trunc(0.5 * 256 + 16)
    for (int y = 0; y < 2; ++y)
      for (int x = 0; x < 300;) {
        int len = std::min(r.Next() % n + 1, 300 - x);
        uint32_t want;
        if (averaged) {
          // The mean of each byte of the labels (columns above 255 carry into green).
          int sb = 0, sg = 0;
          for (int i = 0; i < len; ++i) {
            sb += (x + i) & 255;
            sg += (x + i) >> 8;
          }
          want = Bgra(sb / len, sg / len, y, 0);
        } else {
          want = Px(*src, x + len / 2, y) & 0x00FFFFFFu;
        }
        for (int i = 0; i < len; ++i) ASSERT_EQ(Px(*dst, x + i, y), want) << averaged << " " << x;
        x += len;
      }
  }
}

// ---------------------------------------------------------------------------
// Quadrant and clock wipes on 800 x 600.

struct Screens {
  Pic dst{800, 600}, first{800, 600}, second{800, 600};
  Screens() {
    bt::Fill(*first, kFirst);
    bt::Fill(*second, kSecond);
  }
  bool IsFirst(int x, int y) { return Px(*dst, x, y) == kFirst; }
  bool IsSecond(int x, int y) { return Px(*dst, x, y) == kSecond; }
};

TEST(BufferWipes, EndsShowOnePicture) {
  for (int clock : {0, 1})
    for (float t : {0.0f, 1.0f}) {
      Screens s;
      if (clock)
        s.dst->ClockWipe(*s.first, *s.second, t);
      else
        s.dst->QuadrantWipe(*s.first, *s.second, t);
      for (int y = 0; y < 600; y += 7)
        for (int x = 0; x < 800; x += 7)
          ASSERT_TRUE(t == 0.0f ? s.IsSecond(x, y) : s.IsFirst(x, y))
              << clock << " t " << t << " " << x << "," << y;
    }
}

TEST(BufferWipes, QuadrantBladesAtHalfway) {
  Screens s;
  s.dst->QuadrantWipe(*s.first, *s.second, 0.5f);  // a = 45: S(45, k) is about k
  // Bottom-left, k = 150 (row 449): columns 400 - 150 .. 399 first.
  EXPECT_TRUE(s.IsFirst(300, 449));
  EXPECT_TRUE(s.IsSecond(200, 449));
  // Bottom-right: columns 400 .. 400 + S(45, k) - 1 second.
  EXPECT_TRUE(s.IsSecond(500, 449));
  EXPECT_TRUE(s.IsFirst(600, 449));
  // Top-left (row 149, k = 150): columns 400 - S .. 399 second, the rest first.
  EXPECT_TRUE(s.IsSecond(300, 149));
  EXPECT_TRUE(s.IsFirst(200, 149));
  // Top-right: columns 400 .. 400 + S - 1 first.
  EXPECT_TRUE(s.IsFirst(500, 149));
  EXPECT_TRUE(s.IsSecond(600, 149));
}

TEST(BufferWipes, QuadrantSplitWidthAtSteepAngles) {
  Screens s;
  s.dst->QuadrantWipe(*s.first, *s.second, 2.0f / 3);  // a = 60: S(60, 300) = 400, S(30, 300) about 200
  EXPECT_TRUE(s.IsFirst(1, 599));                      // bottom-left row wholly first
  EXPECT_TRUE(s.IsSecond(400 + 150, 599));             // bottom-right: about 200 columns second
  EXPECT_TRUE(s.IsFirst(400 + 250, 599));
  // Near the centre row the blades are thin: k = 1 gives S(60, 1) = trunc(400 / 266.7) = 1.
  EXPECT_TRUE(s.IsFirst(399, 300));
  EXPECT_TRUE(s.IsSecond(398, 300));
}

TEST(BufferWipes, ClockHandQuadrants) {
  struct Case {
    float t;
    int x, y;
    bool first;
  } cases[] = {
      {0.125f, 450, 100, true},   // top-right, b = 45: about k columns from the centre are first
      {0.125f, 750, 100, false},  //
      {0.125f, 500, 550, false},  // other quadrants not reached yet
      {0.125f, 100, 550, false},
      {0.375f, 700, 100, true},   // top-right done
      {0.375f, 450, 550, false},  // bottom-right, b = 45: [400, 400 + S(45, 251)) second
      {0.375f, 700, 550, true},
      {0.625f, 300, 550, true},  // bottom-left, b = 45: [400 - S, 400) first
      {0.625f, 100, 550, false},
      {0.875f, 100, 100, true},  // top-left, b = 45: [400 - S, 400) second, the rest first
      {0.875f, 350, 100, false},
      {0.875f, 700, 500, true},
  };
  for (const auto& c : cases) {
    Screens s;
    s.dst->ClockWipe(*s.first, *s.second, c.t);
    EXPECT_TRUE(c.first ? s.IsFirst(c.x, c.y) : s.IsSecond(c.x, c.y)) << c.t << " " << c.x << "," << c.y;
  }
}

// ---------------------------------------------------------------------------
// Circles.

TEST(BufferCircle, WipeRebuildsTheRowsTheCircleSpans) {
  Trio p(20, 20, kFirst, kSecond);
  bt::Fill(*p.dst, 0x55000000u);
  p.dst->CircleWipe(10, 10, 3, *p.first, *p.second);  // inside first, outside second
  // Half widths of radius 3 from the midpoint walk: rows 0 and +-1: 3, +-2: 2, +-3: 1.
  const int half[7] = {1, 2, 3, 3, 3, 2, 1};
  for (int dy = -3; dy <= 3; ++dy)
    for (int x = 0; x < 20; ++x) {
      const bool in = std::abs(x - 10) <= half[dy + 3];
      ASSERT_EQ(Px(*p.dst, x, 10 + dy), ((in ? kFirst : kSecond) & 0x00FFFFFFu) | 0x55000000u)
          << dy << " " << x;
    }
  EXPECT_EQ(Px(*p.dst, 10, 6), 0x55000000u);  // rows the circle does not touch stay
  EXPECT_EQ(Px(*p.dst, 10, 14), 0x55000000u);
  Trio q(20, 20, kFirst, kSecond);
  q.dst->CircleWipe(10, 10, 0, *q.first, *q.second);
  EXPECT_EQ(Px(*q.dst, 10, 10), kFirst);
  EXPECT_EQ(Px(*q.dst, 11, 10), kSecond);
  q.dst->CircleWipe(-5000, 300, 2000000000, *q.first, *q.second);  // huge circles stay bounded
  EXPECT_EQ(Px(*q.dst, 19, 19), kFirst);
}

TEST(BufferCircle, GatherAtTheStartAndTheEnd) {
  Pic src(800, 600), dst(800, 600), other(800, 600);
  for (int y = 0; y < 600; ++y)
    for (int x = 0; x < 800; ++x) Px(*src, x, y) = Bgra(x & 255, y & 255, 1, 0);
  bt::Fill(*dst, 0x00FFFFFFu);
  dst->CircleGather(*other, *src, 0.0f);
  // Circles of radius 9 sit on their grid cells showing the source there.
  const auto g = zel::CircleGrid[33];
  EXPECT_EQ(Px(*dst, g.x, g.y), Px(*src, g.x, g.y));
  EXPECT_EQ(Px(*dst, g.x + 9, g.y), Px(*src, g.x + 9, g.y));
  EXPECT_EQ(Px(*dst, g.x + 7, g.y + 7), 0x00FFFFFFu);  // outside the disc (the corner of its square)
  bt::Fill(*dst, 0x00FFFFFFu);
  dst->CircleGather(*other, *src, 1.0f);
  // Radius 0 at the start points, each showing its grid cell's centre.
  const auto s = zel::CircleStarts[0];
  const auto g0 = zel::CircleGrid[0];
  EXPECT_EQ(Px(*dst, s.x, s.y), Px(*src, g0.x, g0.y));
  EXPECT_EQ(Px(*dst, s.x + 1, s.y), 0x00FFFFFFu);
}

TEST(BufferCircle, RowSpansClipBothSides) {
  Pic src(10, 10), dst(10, 10);
  for (int x = 0; x < 10; ++x) Px(*src, x, 3) = Bgra(x, 0, 0, 0);
  dst->CopyRowSpanFrom(5, -3, 20, *src, 2, 3);
  EXPECT_EQ(Px(*dst, 0, 5), Bgra(5, 0, 0, 0));  // -3 maps to source 2, so 0 maps to 5
  EXPECT_EQ(Px(*dst, 4, 5), Bgra(9, 0, 0, 0));
  EXPECT_EQ(Px(*dst, 5, 5), 0u);  // past the source's last column
  dst->CopyRowSpan(-1, 0, 9, *src);
  dst->CopyRowSpan(3, 2, 4, *src);
  EXPECT_EQ(Px(*dst, 4, 3), Bgra(4, 0, 0, 0));
  EXPECT_EQ(Px(*dst, 5, 3), 0u);
}

}  // namespace
