/*
 * Checks the CBuffer operations that pick source pixels by a computed position: nearest-neighbour
 * tables, stretches of 8-bit and 32-bit pictures, zooms, rotations and raster waves, together with
 * a blend through a lookup table. Many tests fill the source with Label, which stores a pixel's
 * coordinates in its colour, so that LabelX and LabelY can tell from the result which source pixel
 * was read. The horizontal wave keeps its amplitude and phase in the destination buffer and needs
 * ResetWave for a known start. The vertical wave counts in the state returned by
 * GetWaveKernelState, which the test sets itself.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "buffer_test_util.h"

namespace {

using namespace plat;
using bt::Bgra;
using bt::ByteOf;
using bt::Pic;
using bt::Px;
using zel::CBuffer;
using zel::CHeapArray;

// ---------------------------------------------------------------------------
// Nearest-neighbour tables.

TEST(BufferStretchTables, MappingFollowsTheRoundedRatio) {
  struct Case {
    int w, sx, sw;
    std::vector<int> first;
    int last;
  } cases[] = {
      {800, 0, 640, {0, 1, 2, 2, 3, 4, 5, 6, 6, 7, 8, 9}, 639},
      {256, 0, 88, {0, 0, 1, 1, 1, 2, 2, 2}, 87},  // never reaches row 88
      {400, 0, 800, {0, 2, 4, 6}, 798},
      {3, 10, 3, {10, 11, 12}, 12},
      {5, 0, 1, {0, 0, 0, 0, 0}, 0},
  };
  // Entry i is sx + trunc(i * sw / w + 0.5), held to the last source position. For 640 onto 800, i
  // = 3 gives 2.4 + 0.5, so 2. For 88 onto 256, i = 255 gives 88.16, which is cut back to 87.
  // Without that limit an enlargement would read one row or column too far.
  for (const auto& c : cases) {
    CHeapArray t;
    const int* idx = CBuffer::BuildColumnIndex(t, c.w, c.sx, c.sw);
    ASSERT_NE(idx, nullptr);
    for (size_t i = 0; i < c.first.size(); ++i)
      EXPECT_EQ(idx[i], c.first[i]) << c.w << " " << c.sw << " " << i;
    EXPECT_EQ(idx[c.w - 1], c.last);
    for (int i = 0; i < c.w; ++i) ASSERT_LT(idx[i], c.sx + c.sw);
    // The offset tables hold the same mapping already multiplied: by the 4 bytes of a 32-bit pixel
    // for columns and by the given pitch for rows.
    CHeapArray o;
    const int* off = CBuffer::BuildColumnOffsets(o, c.w, c.sx, c.sw);
    EXPECT_EQ(off[c.w - 1], 4 * c.last);
    CHeapArray r;
    const ptrdiff_t* rows = CBuffer::BuildRowOffsets(r, c.w, c.sx, c.sw, 3200);
    EXPECT_EQ(rows[c.w - 1], ptrdiff_t(3200) * c.last);
  }
  CHeapArray t;
  // An empty destination or an empty source yields no table, so callers have to test for null
  // before indexing.
  EXPECT_EQ(CBuffer::BuildRowIndex(t, 0, 0, 5), nullptr);
  EXPECT_EQ(CBuffer::BuildRowIndex(t, 5, 0, 0), nullptr);
}

// ---------------------------------------------------------------------------
// 8-bit planes.

TEST(BufferPlane, Plane8ToRgbaScalesByIntensity) {
  BYTE plane[4 * 2] = {0, 1, 200, 255, 10, 20, 30, 40};  // 4 x 2, stored rows
  CBuffer src;
  src.Attach(4, 2, 8, plane);
  struct Case {
    float intensity;
    int bottomUp;
    uint32_t p00, p10, p30, p01;
  } cases[] = {
      {1.0f, 0, Bgra(0, 0, 0, 0), Bgra(1, 1, 1, 255), Bgra(255, 255, 255, 255), Bgra(10, 10, 10, 255)},
      {0.5f, 0, Bgra(0, 0, 0, 0), Bgra(0, 0, 0, 0), Bgra(127, 127, 127, 255), Bgra(5, 5, 5, 255)},
      {2.0f, 1, Bgra(10, 10, 10, 255), Bgra(20, 20, 20, 255), Bgra(40, 40, 40, 255), Bgra(0, 0, 0, 0)},
      {-1.0f, 0, Bgra(0, 0, 0, 0), Bgra(0, 0, 0, 0), Bgra(0, 0, 0, 0), Bgra(0, 0, 0, 0)},
  };
  // The intensity acts as if clamped to 0..1: 2.0 leaves 10 as 10, and -1.0 gives black. Products
  // are truncated, so 255 * 0.5 gives 127 and 1 * 0.5 gives 0. The fourth byte is 255 where the
  // scaled value is not 0, and 0 otherwise.
  for (const auto& c : cases) {
    Pic dst(4, 2);
    // The non-zero background shows that pixels with the value 0 are written as zeros and not
    // skipped.
    bt::Fill(*dst, 0x77777777u);
    dst->StretchPlane8ToRgba(0, 0, 4, 2, src, 0, 0, 4, 2, c.intensity, c.bottomUp);
    EXPECT_EQ(Px(*dst, 0, 0), c.p00) << c.intensity;
    EXPECT_EQ(Px(*dst, 1, 0), c.p10) << c.intensity;
    EXPECT_EQ(Px(*dst, 3, 0), c.p30) << c.intensity;
    EXPECT_EQ(Px(*dst, 0, 1), c.p01) << c.intensity;
  }
}

TEST(BufferPlane, Plane8ToRgbaEnlargesIntoASquare) {
  // An 88 x 88 plane drawn into a 64 x 64 square at (0, 256 - 64) of a 256 x 256 picture.
  std::vector<BYTE> plane(88 * 88);
  // Each row of the plane holds its own number, so the blue byte of a drawn pixel names the row it
  // was read from.
  for (int y = 0; y < 88; ++y)
    for (int x = 0; x < 88; ++x) plane[size_t(88 * y + x)] = BYTE(y);
  CBuffer src;
  src.Attach(88, 88, 8, plane.data());
  Pic dst(256, 256);
  dst->StretchPlane8ToRgba(0, 192, 64, 64, src, 0, 0, 88, 88, 1.0f, 0);
  EXPECT_EQ(ByteOf(Px(*dst, 5, 192), 0), 0);
  EXPECT_EQ(ByteOf(Px(*dst, 5, 193), 0), 1);  // trunc(1 * 88 / 64 + 0.5) = 1
  EXPECT_EQ(ByteOf(Px(*dst, 63, 255), 0), 87);
  EXPECT_EQ(Px(*dst, 64, 255), 0u);
  EXPECT_EQ(Px(*dst, 5, 191), 0u);
}

TEST(BufferPlane, Plane8IntoPlane8BottomUp) {
  BYTE plane[4 * 3] = {1, 2, 0, 0, 3, 4, 0, 0, 5, 6, 0, 0};  // 2 x 3, rows of 4
  CBuffer src;
  src.Attach(2, 3, 8, plane);
  BYTE out[8 * 6] = {};
  CBuffer dst;
  dst.Attach(8, 6, 8, out);
  dst.StretchPlane8(0, 0, 4, 6, src, 0, 0, 2, 3, 1);
  // Doubling the rows maps output row 5 to trunc(5 * 3 / 6 + 0.5) = 3, held to 2. Bottom-up,
  // picture row 2 is stored row 0, hence the 1 at the start of output row 5. Column 3 is held to
  // source column 1 in the same way.
  EXPECT_EQ(out[0], 5);  // picture row 0 is the last stored row
  EXPECT_EQ(out[3], 6);
  EXPECT_EQ(out[8 * 5], 1);
  EXPECT_EQ(out[4], 0);
}

// ---------------------------------------------------------------------------
// Stretches and shrinks.

// A picture whose pixel (x, y) names itself: blue x & 255, green y & 255, red x >> 8 | (y >> 8) << 4.
void Label(CBuffer& b) {
  // Red gives four bits to the high part of each coordinate, so labels are unambiguous up to 4095.
  for (int y = 0; y < b.GetHeight(); ++y)
    for (int x = 0; x < b.GetWidth(); ++x)
      Px(b, x, y) = Bgra(x & 255, y & 255, (x >> 8) | ((y >> 8) << 4), 0);
}
// Undoes Label from the three colour bytes. Column 599 is stored as blue 87 and low red bits 2,
// and reads back as 87 | 2 << 8 = 599. This holds for pixels that were copied, not for averaged or
// blended ones.
int LabelX(uint32_t p) { return ByteOf(p, 0) | ((ByteOf(p, 2) & 15) << 8); }
int LabelY(uint32_t p) { return ByteOf(p, 1) | ((ByteOf(p, 2) >> 4) << 8); }

TEST(BufferStretch, HalfSizeAveragesWithBoxAndPicksEvenColumnsWithout) {
  Pic src(800, 600);
  std::mt19937 rng(8);
  bt::FillRandom(*src, rng);
  Pic box(400, 300), pick(400, 300);
  // The argument after the source size selects averaging. With 1, a pixel is the truncated mean of
  // its 2 x 2 source block; with 0, the index is trunc(2 * x + 0.5) = 2 * x, so the even columns
  // and rows are taken.
  box->Stretch(0, 0, 400, 300, *src, 0, 0, 800, 600, 1, 0);
  pick->Stretch(0, 0, 400, 300, *src, 0, 0, 800, 600, 0, 0);
  for (auto [x, y] : {std::pair{0, 0}, {17, 5}, {399, 299}, {200, 150}}) {
    for (int k = 0; k < 3; ++k) {
      int sum = ByteOf(Px(*src, 2 * x, 2 * y), k) + ByteOf(Px(*src, 2 * x + 1, 2 * y), k) +
                ByteOf(Px(*src, 2 * x, 2 * y + 1), k) + ByteOf(Px(*src, 2 * x + 1, 2 * y + 1), k);
      EXPECT_EQ(ByteOf(Px(*box, x, y), k), sum >> 2);
      EXPECT_EQ(ByteOf(Px(*pick, x, y), k), ByteOf(Px(*src, 2 * x, 2 * y), k));
    }
    EXPECT_EQ(ByteOf(Px(*box, x, y), 3), 0);  // the fourth byte stays
  }
}

TEST(BufferStretch, QuarterSizeBoxAndEnlargingNeverReadsPastTheSource) {
  Pic src(8, 8);
  // Blue repeats 0, 16, 32, 48, so a 4 x 4 block averages to 24. Green separates the upper blocks
  // from the lower ones. Red at 255 sums to 4080 over 16 pixels and must come back as 255, so the
  // sums need more than 8 bits.
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) Px(*src, x, y) = Bgra(16 * (x % 4), y < 4 ? 160 : 0, 255, 0);
  Pic dst(2, 2);
  dst->Stretch(0, 0, 2, 2, *src, 0, 0, 8, 8, 1, 0);
  EXPECT_EQ(Px(*dst, 1, 1), Bgra((0 + 16 + 32 + 48) / 4, 0, 255, 0));
  EXPECT_EQ(Px(*dst, 0, 0), Bgra(24, 160, 255, 0));
  // 88 rows onto 256: the last row reads row 87.
  Pic tall(3, 88), big(3, 256);
  Label(*tall);
  // Row 1 maps to trunc(0.34 + 0.5) = 0 and row 2 to trunc(0.69 + 0.5) = 1, which are the two
  // values checked after the last row.
  big->Stretch(0, 0, 3, 256, *tall, 0, 0, 3, 88, 0, 0);
  EXPECT_EQ(LabelY(Px(*big, 0, 255)), 87);
  EXPECT_EQ(LabelY(Px(*big, 2, 1)), 0);
  EXPECT_EQ(LabelY(Px(*big, 2, 2)), 1);
}

TEST(BufferStretch, ClippedStretchKeepsTheMappingOfTheWholeRectangle) {
  Pic src(64, 48);
  Label(*src);
  struct Case {
    int x, y, w, h;
  } cases[] = {{-30, -20, 100, 80}, {50, 40, 100, 80}, {-10, 5, 30, 300}, {0, 0, 100, 80}};
  for (const auto& c : cases) {
    Pic dst(80, 60);
    // Labels have a fourth byte of 0, so 0x12 surviving there proves that a stretch writes colour
    // alone.
    bt::Fill(*dst, 0x12345678u);
    dst->StretchNearest(c.x, c.y, c.w, c.h, *src, 0, 0, 64, 48, 0);
    for (int y = 0; y < 60; ++y)
      for (int x = 0; x < 80; ++x) {
        int i = x - c.x, j = y - c.y;
        uint32_t p = Px(*dst, x, y);
        if (i < 0 || j < 0 || i >= c.w || j >= c.h) {
          ASSERT_EQ(p, 0x12345678u);
          continue;
        }
        // The position counts from the unclipped corner. For the rectangle at x = -30 with width
        // 100, destination column 0 is position 30 and reads trunc(30 * 64 / 100 + 0.5) = 19.
        // Restarting at 0 after clipping would shift and rescale the picture.
        int u = std::min(int(double(i) * 64 / c.w + 0.5), 63),
            v = std::min(int(double(j) * 48 / c.h + 0.5), 47);
        ASSERT_EQ(LabelX(p), u) << c.x << " at " << x << "," << y;
        ASSERT_EQ(LabelY(p), v);
        ASSERT_EQ(ByteOf(p, 3), 0x12);  // fourth byte kept
      }
  }
}

TEST(BufferStretch, SourceRectanglesOutsideTheSourceAndEmptySizes) {
  Pic src(4, 4), dst(8, 8);
  Label(*src);
  bt::Fill(*dst, 1);
  dst->StretchNearest(0, 0, 8, 8, *src, -2, 0, 4, 4, 0);  // columns -2, -1 are skipped
  EXPECT_EQ(Px(*dst, 0, 0), 1u);
  // Column 4 maps to trunc(4 * 4 / 8 + 0.5) = 2, and 2 added to the start of -2 is source column
  // 0. Skipped columns keep the old destination pixels.
  EXPECT_EQ(LabelX(Px(*dst, 4, 0)), 0);
  // An empty source width and an empty destination width must both draw nothing, so column 1,
  // which the first call skipped, still holds 1.
  dst->StretchNearest(0, 0, 8, 8, *src, 0, 0, 0, 4, 0);
  dst->Stretch(0, 0, 0, 8, *src, 0, 0, 4, 4, 0, 0);
  EXPECT_EQ(Px(*dst, 1, 7), 1u);
}

TEST(BufferStretch, AlphaOneBlendsByTheSourceAlpha) {
  Pic src(1, 1), dst(2, 2);
  Px(*src, 0, 0) = Bgra(255, 0, 100, 128);
  bt::Fill(*dst, Bgra(0, 255, 100, 9));
  dst->StretchNearest(0, 0, 2, 2, *src, 0, 0, 1, 1, 1);
  // The source's fourth byte, 128, is the weight: 255 over 0 and 0 over 255 both truncate to 127,
  // and equal values stay at 100. The destination keeps its own fourth byte, 9.
  EXPECT_EQ(Px(*dst, 1, 1), Bgra(127, 127, 100, 9));
}

// ---------------------------------------------------------------------------
// Zooms and rotations.

TEST(BufferZoom, RectanglesForEachScale) {
  Pic src(800, 600);
  Label(*src);
  struct Case {
    float scale;
    zel::BufferRect rect;
  } cases[] = {{0.5f, {200, 150, 400, 300}}, {0.25f, {300, 225, 200, 150}}, {0.0f, {400, 300, 0, 0}}};
  // The rectangle is the scaled source placed so that its centre stays at (400, 300): at 0.5 the
  // left edge is 400 - 400 * 0.5 = 200 and the size is 400 x 300. It is reported even when drawing
  // is off.
  for (const auto& c : cases) {
    Pic dst(800, 600);
    zel::BufferRect out{-1, -1, -1, -1};
    dst->ZoomCentered(400, 300, *src, 400, 300, c.scale, 0, 0, &out, 0);
    EXPECT_EQ(out.x, c.rect.x) << c.scale;
    EXPECT_EQ(out.y, c.rect.y);
    EXPECT_EQ(out.w, c.rect.w);
    EXPECT_EQ(out.h, c.rect.h);
    EXPECT_EQ(Px(*dst, 400, 300), 0u);  // draw 0: nothing drawn
  }
  Pic dst(800, 600);
  zel::BufferRect out{-1, -1, -1, -1};
  // At scale 2 the picture shows source columns 200..599 and rows 150..449. Column 799 would map
  // to 200 + 400 = 600 and is held to 599. The -1 values set beforehand show that the rectangle
  // was not written.
  dst->ZoomCentered(400, 300, *src, 400, 300, 2.0f, 0, 0, &out, 1);
  EXPECT_EQ(out.x, -1);  // reported only when shrinking
  // The central 400 x 300 enlarged to the whole picture.
  EXPECT_EQ(LabelX(Px(*dst, 0, 0)), 200);
  EXPECT_EQ(LabelY(Px(*dst, 0, 0)), 150);
  EXPECT_EQ(LabelX(Px(*dst, 799, 599)), 599);
  EXPECT_EQ(LabelY(Px(*dst, 799, 599)), 449);
  Pic same(800, 600);
  same->ZoomCentered(400, 300, *src, 400, 300, 1.0f, 0, 0, nullptr, 1);
  EXPECT_EQ(bt::Snapshot(*same), bt::Snapshot(*src));
  Pic small(800, 600);
  small->ZoomCentered(400, 300, *src, 400, 300, 0.5f, 0, 0, nullptr, 1);
  EXPECT_EQ(Px(*small, 199, 300), 0u);
  EXPECT_EQ(LabelX(Px(*small, 200, 150)), 0);
  // Column 599 is position 399 in the shrunk picture, and it reads source column 2 * 399 = 798.
  EXPECT_EQ(LabelX(Px(*small, 599, 449)), 798);
}

TEST(BufferRotate, ZeroDegreesCopiesAndNinetyTurns) {
  Pic src(40, 30);
  Label(*src);
  Pic a(40, 30);
  a->Rotate(0, 0, *src, 0, 0, 40, 30, 20, 15, 0.0f, nullptr, 0);
  EXPECT_EQ(bt::Snapshot(*a), bt::Snapshot(*src));
  // 90 degrees: (px, py) reads (py - cy + cx, cx - px + cy).
  Pic b(40, 30);
  bt::Fill(*b, 0xAB000000u);
  b->Rotate(0, 0, *src, 0, 0, 40, 30, 20, 15, 90.0f, nullptr, 0);
  // The first four points read inside the source, for example (25, 3) reads (8, 10). The last, (2,
  // 10), would read (15, 33), below the 30 rows.
  for (auto [px, py] : {std::pair{20, 15}, {10, 12}, {25, 3}, {33, 20}, {2, 10}}) {
    int u = py - 15 + 20, v = 20 - px + 15;
    uint32_t p = Px(*b, px, py);
    if (u >= 0 && u < 40 && v >= 0 && v < 30) {
      EXPECT_EQ(LabelX(p), u) << px << "," << py;
      EXPECT_EQ(LabelY(p), v);
      EXPECT_EQ(ByteOf(p, 3), 0xAB);
    } else {
      EXPECT_EQ(p, 0xAB000000u) << px << "," << py;  // left unchanged without a background
    }
  }
  // With a background, points outside the source take it.
  Pic bg(40, 30);
  // The background's fourth byte is 4, but c keeps its own 0, so only the colour is taken from the
  // background.
  bt::Fill(*bg, Bgra(1, 2, 3, 4));
  Pic c(40, 30);
  c->Rotate(0, 0, *src, 0, 0, 40, 30, 20, 15, 90.0f, &*bg, 0);
  EXPECT_EQ(Px(*c, 2, 10), Bgra(1, 2, 3, 0));  // reads (15, 33), outside the source
  EXPECT_EQ(LabelX(Px(*c, 33, 20)), 25);
}

TEST(BufferRotate, ClippedToTheDestinationEvenWithABackground) {
  Pic src(10, 10), bg(10, 10), dst(10, 10);
  bt::Fill(*src, Bgra(9, 9, 9, 0));
  bt::Fill(*bg, Bgra(5, 5, 5, 0));
  // The 30 x 30 rectangle is larger than all three pictures. Here it covers the whole destination
  // and overhangs each side; in the second call only its first 5 x 5 pixels fall on the picture.
  // No pixel is compared, since the test is about where the calls write.
  dst->Rotate(-5, -5, *src, 0, 0, 30, 30, 5, 5, 45.0f, &*bg, 0);  // must not write outside
  dst->Rotate(5, 5, *src, 0, 0, 30, 30, 5, 5, 45.0f, &*bg, 0);
  SUCCEED();
}

TEST(BufferZoomRotate, NoTurnIsTheZoomAndOutsideIsBlackOrBackground) {
  Pic src(80, 60);
  Label(*src);
  Pic a(80, 60), b(80, 60);
  a->ZoomCentered(40, 30, *src, 40, 30, 2.0f, 0, 0, nullptr, 1);
  b->ZoomRotate(40, 30, *src, 40, 30, 2.0f, 40, 30, 0.0f, nullptr);
  EXPECT_EQ(bt::Snapshot(*a), bt::Snapshot(*b));
  Pic c(80, 60), bg(80, 60);
  bt::Fill(*bg, Bgra(7, 7, 7, 0));
  bt::Fill(*c, 0xFFFFFFFFu);
  c->ZoomRotate(40, 30, *src, 40, 30, 1.0f, 40, 30, 45.0f, nullptr);
  // The corner is 40 and 30 away from the centre, and after 45 degrees one of its offsets is about
  // 49.5, past the edge on either axis. Unlike Rotate, this call paints such pixels black when it
  // has no background, and keeps the fourth byte.
  EXPECT_EQ(Px(*c, 0, 0), 0xFF000000u);  // a corner turned out of the source: black
  c->ZoomRotate(40, 30, *src, 40, 30, 1.0f, 40, 30, 45.0f, &*bg);
  EXPECT_EQ(Px(*c, 0, 0), Bgra(7, 7, 7, 255));
}

// ---------------------------------------------------------------------------

TEST(BufferTableBlend, EqualBytesStayOthersGoThroughTheTable) {
  // A BlendTable slice at level 128: min(255, Mul[128][s] + Mul[127][d]).
  std::vector<BYTE> slice(65536);
  // The first picture's byte selects the row of 256 and the second's the column. So 255 with 0
  // gives 255 * 129 >> 8 = 128, and 0 with 255 gives 127; swapping the pictures would swap the two
  // results.
  for (int s = 0; s < 256; ++s)
    for (int d = 0; d < 256; ++d)
      slice[size_t(s * 256 + d)] = BYTE(std::min(255, ((s * 129) >> 8) + ((d * 128) >> 8)));
  Pic first(3, 1), second(3, 1), dst(3, 1);
  Px(*first, 0, 0) = Bgra(255, 0, 1, 200);
  Px(*second, 0, 0) = Bgra(0, 255, 1, 200);
  dst->TableBlend(0, 0, 3, 1, *first, 0, 0, *second, 0, 0, slice.data());
  EXPECT_EQ(Px(*dst, 0, 0), Bgra(128, 127, 1, 200));  // table[1][1] would be 0
  // Source column 0, where the two pictures differ, lands on destination column -1 and is clipped.
  // The columns that remain have equal bytes, which need no table entry.
  dst->TableBlend(-1, 0, 3, 1, *first, 0, 0, *second, 0, 0, nullptr);
}

// ---------------------------------------------------------------------------
// Raster waves.

TEST(BufferRasterWave, FadeOutFinishesOnThe16thCallOrThe32ndWithAdvance) {
  Pic src(16, 8), dst(16, 8);
  for (int advance : {0, 1}) {
    dst->ResetWave();
    // The amplitude gains 2 per advancing call and stops at 64, so 32 calls are enough and the
    // rest check the limit.
    for (int i = 0; i < 40; ++i) dst->RasterWaveH(*src, 1, 1);  // grow to the full amplitude
    ASSERT_EQ(dst->GetWaveAmplitude(), 64);
    // Fading takes 4 off the amplitude per call, so 64 is used up after 16 calls. With advance the
    // net loss is 2, which takes 32. The limit of 100 ends the loop if the wave does not report
    // its finish.
    int calls = 0, done = 0;
    while (!done && calls < 100) {
      done = dst->RasterWaveH(*src, 2, advance);
      ++calls;
    }
    EXPECT_EQ(calls, advance ? 32 : 16);
  }
  // Mode 0 starts the wave afresh, and the first advancing call leaves amplitude 2 and phase 1.
  // The 63 calls that follow bring the phase round to 0 and the amplitude back to 64, from which
  // one fading step gives 60.
  dst->RasterWaveH(*src, 0, 1);
  EXPECT_EQ(dst->GetWaveAmplitude(), 2);
  EXPECT_EQ(dst->GetWavePhase(), 1);
  for (int i = 0; i < 63; ++i) dst->RasterWaveH(*src, 1, 1);
  EXPECT_EQ(dst->GetWavePhase(), 0);  // from 63 back to 0
  dst->RasterWaveH(*src, 2, 0);
  EXPECT_EQ(dst->GetWaveAmplitude(), 60);
}

TEST(BufferRasterWave, RowShiftsFollowTheSineTable) {
  Pic src(40, 128), dst(40, 128);
  Label(*src);
  dst->ResetWave();
  for (int i = 0; i < 32; ++i) dst->RasterWaveH(*src, 1, 1);  // amplitude 64, phase 32
  ASSERT_EQ(dst->GetWavePhase(), 32);
  bt::Fill(*dst, 0);
  dst->RasterWaveH(*src, 1, 0);
  // Rows 2k and 2k + 1 use table entry (32 + k) mod 64.
  struct Case {
    int row, shift;  // positive: right
  } cases[] = {{0, 0}, {2, 1}, {32, 16}, {33, 16}, {64, 0}, {66, -1}, {96, -16}};
  // Row 0 uses entry 32, the zero crossing in the middle of the wave. Row 32 uses entry 48 and
  // moves 16 to the right, and row 96 wraps to entry 16 and moves 16 to the left. A right shift
  // means that column 20 shows source column 20 - shift.
  for (const auto& c : cases) {
    uint32_t p = Px(*dst, 20, c.row);
    EXPECT_EQ(LabelX(p), 20 - c.shift) << c.row;
    EXPECT_EQ(LabelY(p), c.row);
  }
  EXPECT_EQ(Px(*dst, 5, 32), 0u);  // black where uncovered on the left
  EXPECT_EQ(Px(*dst, 35, 96), 0u);
}

TEST(BufferRasterWave, BandsShrinkAndSwellByUpToTwoRows) {
  Pic src(4, 600), dst(4, 600);
  Label(*src);
  // The counter is not tied to dst, so it has to be set here rather than rely on a new buffer to
  // start it at 0.
  zel::GetWaveKernelState().bandCounter = 0;
  EXPECT_EQ(dst->RasterWaveV(*src, 1, 0), 0);
  // Bands 0..2 stay 10 rows; bands 3..7 (9 rows each) share one stretch; band 8 is 8 rows.
  EXPECT_EQ(LabelY(Px(*dst, 0, 29)), 29);
  // Five bands turn 50 source rows into 45, from row 30 to row 74. Position 20 reads trunc(22.2 +
  // 0.5) = 22, which is source row 52, and position 44 reads 49, the last row of the stretch.
  for (int j : {0, 1, 20, 44})
    EXPECT_EQ(LabelY(Px(*dst, 0, 30 + j)), 30 + std::min(int(j * 50.0 / 45 + 0.5), 49));
  EXPECT_EQ(LabelY(Px(*dst, 0, 75)), 80);  // band 8 starts at row 75 with source row 80
  EXPECT_EQ(dst->RasterWaveV(*src, 1, 1), 0);
  EXPECT_EQ(zel::GetWaveKernelState().bandCounter, 1);
  // A counter of 33 goes back to 0 even in a call that does not advance it.
  zel::GetWaveKernelState().bandCounter = 33;
  dst->RasterWaveV(*src, 1, 0);
  EXPECT_EQ(zel::GetWaveKernelState().bandCounter, 0);
  // Mode 2 reports the end on its first call; the vertical wave has no fade like that of the
  // horizontal one.
  EXPECT_EQ(dst->RasterWaveV(*src, 2, 0), 1);
  dst->RasterWaveV(*src, 0, 1);
  EXPECT_EQ(zel::GetWaveKernelState().bandCounter, 1);
}

}  // namespace
