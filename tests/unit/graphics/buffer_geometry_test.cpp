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
  for (const auto& c : cases) {
    CHeapArray t;
    const int* idx = CBuffer::BuildColumnIndex(t, c.w, c.sx, c.sw);
    ASSERT_NE(idx, nullptr);
    for (size_t i = 0; i < c.first.size(); ++i)
      EXPECT_EQ(idx[i], c.first[i]) << c.w << " " << c.sw << " " << i;
    EXPECT_EQ(idx[c.w - 1], c.last);
    for (int i = 0; i < c.w; ++i) ASSERT_LT(idx[i], c.sx + c.sw);
    CHeapArray o;
    const int* off = CBuffer::BuildColumnOffsets(o, c.w, c.sx, c.sw);
    EXPECT_EQ(off[c.w - 1], 4 * c.last);
    CHeapArray r;
    const ptrdiff_t* rows = CBuffer::BuildRowOffsets(r, c.w, c.sx, c.sw, 3200);
    EXPECT_EQ(rows[c.w - 1], ptrdiff_t(3200) * c.last);
  }
  CHeapArray t;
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
  for (const auto& c : cases) {
    Pic dst(4, 2);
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
  EXPECT_EQ(out[0], 5);  // picture row 0 is the last stored row
  EXPECT_EQ(out[3], 6);
  EXPECT_EQ(out[8 * 5], 1);
  EXPECT_EQ(out[4], 0);
}

}  // namespace
