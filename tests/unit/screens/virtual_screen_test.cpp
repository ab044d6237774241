// The vs library's screens and the pictures and copies drawn onto them.
#include <gtest/gtest.h>

#include <string>

#include "graphics/Rect.h"
#include "screens_fixture.h"

namespace screenstest {
namespace {

using zel::VirtualScreen;

constexpr char kCaption[] = "vsライブラリエラー";

TEST_F(ScreensTest, ScreensAreZeroedTopDownDibSectionsWithTheirOwnDc) {
  EXPECT_EQ(display->header.biSize, 40u);
  EXPECT_EQ(display->header.biWidth, 800);
  EXPECT_EQ(display->header.biHeight, -600);
  EXPECT_EQ(display->header.biBitCount, 32);
  EXPECT_EQ(display->header.biSizeImage, 800u * 600 * 4);
  EXPECT_EQ(zel::vsGetBits(display), display->bits);
  EXPECT_EQ(zel::vsGetBits(nullptr), nullptr);
  EXPECT_EQ(GetCurrentObject(display->dc, OBJ_BITMAP), display->bitmap);
  for (uint32_t v : Pixels(display)) ASSERT_EQ(v, 0u);
  EXPECT_EQ(zel::vsGetCurrentScreen(), display);
  zel::vsClear(display, 0x00332211);
  EXPECT_EQ(Px(display, 0, 0), 0x00112233u);  // bytes 33 22 11 00
  EXPECT_EQ(Px(display, 799, 599), 0x00112233u);
  zel::vsClear(nullptr, 0);  // ignored
  zel::vsDeleteScreen(nullptr);
}

TEST_F(ScreensTest, DepthAndCreationFaultsShowTheLibraryMessages) {
  zel::vsSetBitDepth(16);
  EXPECT_EQ(zel::vsGetBitDepth(), 32);
  EXPECT_EQ(zel::vsCreateScreen(0, 600), nullptr);
  EXPECT_EQ(zel::vsCreateScreen(100000, 100000), nullptr);  // more than 32 bits of pixels
  auto log = HeadlessBoxLog();
  ASSERT_EQ(log.size(), 3u);
  EXPECT_EQ(log[0].text, "VirtualScreen設定エラー");
  EXPECT_EQ(log[1].text, "VirtualScreen生成エラー");
  EXPECT_EQ(log[2].text, "VirtualScreen生成エラー");
  for (const auto& b : log) {
    EXPECT_EQ(b.caption, kCaption);
    EXPECT_EQ(b.flags, MB_OK);
  }

  // A 24-bit screen is made, and the 32-bit routines leave it alone.
  zel::vsSetBitDepth(24);
  VirtualScreen* s = zel::vsCreateScreen(10, 2);
  zel::vsSetBitDepth(32);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->header.biBitCount, 24);
  zel::vsClear(s, 0xFFFFFF);
  EXPECT_EQ(s->bits[0], 0);
  zel::vsDeleteScreen(s);
}

// vsCopyRect against a model: every destination pixel whose source point lies
// inside both the rectangle and the source screen takes it; all else stays.
struct CopyCase {
  int x0, x1, y0, y1, dx, dy;
};

std::vector<uint32_t> ModelCopy(const CopyCase& c, const std::vector<uint32_t>& src,
                                std::vector<uint32_t> dst) {
  const int ox = c.dx - c.x0, oy = c.dy - c.y0;
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      const int sx = x - ox, sy = y - oy;
      if (sx < c.x0 || sx > c.x1 || sy < c.y0 || sy > c.y1) continue;
      if (sx < 0 || sy < 0 || sx >= kW || sy >= kH) continue;
      dst[size_t(y) * kW + x] = src[size_t(sy) * kW + sx];
    }
  return dst;
}

TEST_F(ScreensTest, CopyRectClipsBothPathsOnEverySide) {
  const CopyCase cases[] = {
      {10, 19, 20, 24, 10, 20},            // in place, inside
      {-10, 29, -5, 4, -10, -5},           // in place, over the left and top edges
      {790, 809, 595, 604, 790, 595},      // in place, over the right and bottom edges
      {-100, 900, -100, 700, -100, -100},  // in place, larger than the screen
      {10, 19, 20, 24, 300, 400},          // moved
      {0, 99, 0, 9, -50, -5},              // moved past the left and top edges
      {0, 99, 0, 9, 750, 595},             // moved past the right and bottom edges
      {-20, 9, -20, 9, 100, 100},          // moved, source rectangle over the corner
      {10, 9, 0, 5, 10, 0},                // empty
      {900, 950, 0, 5, 900, 0},            // wholly outside
  };
  for (const CopyCase& c : cases) {
    SCOPED_TRACE(::testing::Message()
                 << c.x0 << ".." << c.x1 << " " << c.y0 << ".." << c.y1 << " -> " << c.dx << "," << c.dy);
    FillPattern(compose, 1);
    FillPattern(display, 2);
    auto expected = ModelCopy(c, Pixels(compose), Pixels(display));
    zel::vsCopyRect(c.x0, c.x1, c.y0, c.y1, c.dx, c.dy, compose, display);
    EXPECT_TRUE(Pixels(display) == expected);
  }
}

TEST_F(ScreensTest, CopyRectWithinOneScreenReadsRowsBeforeWritingThem) {
  FillPattern(display, 3);
  auto before = Pixels(display);
  zel::vsCopyRect(0, 99, 0, 99, 0, 10, display, display);  // down by ten rows
  CopyCase c{0, 99, 0, 99, 0, 10};
  EXPECT_TRUE(Pixels(display) == ModelCopy(c, before, before));
}

// vsDrawIndexedImage against a model, at positions inside and over each edge.
TEST_F(ScreensTest, IndexedImageIsTransparentAtZeroAndClippedOnEverySide) {
  constexpr int w = 5, h = 3;
  const BYTE picture[w * h] = {0, 1, 2, 3, 0, 4, 0, 5, 6, 7, 8, 9, 0, 10, 255};
  BYTE palette[256 * 4];
  for (int i = 0; i < 256; ++i) {
    palette[4 * i] = BYTE(i);
    palette[4 * i + 1] = BYTE(i + 100);
    palette[4 * i + 2] = BYTE(i + 200);
    palette[4 * i + 3] = 0x77;  // spare: never copied
  }
  const POINT at[] = {{10, 20}, {-2, -1}, {797, 598}, {-5, 0}, {800, 0}, {0, -3}, {-100, -100}};
  for (POINT p : at) {
    SCOPED_TRACE(::testing::Message() << p.x << "," << p.y);
    FillPattern(display, 4);
    auto expected = Pixels(display);
    for (int j = 0; j < h; ++j)
      for (int i = 0; i < w; ++i) {
        const int X = p.x + i, Y = p.y + j;
        const BYTE index = picture[j * w + i];
        if (X < 0 || Y < 0 || X >= kW || Y >= kH || index == 0) continue;
        expected[size_t(Y) * kW + X] =
            uint32_t(index) | uint32_t(BYTE(index + 100)) << 8 | uint32_t(BYTE(index + 200)) << 16;
      }
    zel::vsDrawIndexedImage(display, palette, picture, p.x, p.y, w, h);
    EXPECT_TRUE(Pixels(display) == expected);
  }

  // Without a palette the screen's own is used.
  zel::vsSetScreenPalette(display, palette);
  zel::vsClear(display, 0);
  zel::vsDrawIndexedImage(display, nullptr, picture, 0, 0, w, h);
  EXPECT_EQ(Px(display, 1, 0), 0x00C96501u);
  EXPECT_EQ(Px(display, 0, 0), 0u);
  zel::vsDrawIndexedImage(nullptr, palette, picture, 0, 0, w, h);  // ignored
}

// vsDrawImage: additive adds, alpha 255 copies all four bytes, other alphas
// blend with the constant (the application's MMX flag chooses the path).
struct DrawCase {
  int additive, alpha, mmx;
  uint32_t src, dst, out;
};

TEST_F(ScreensTest, DrawImageChoosesAddBlendOrCopy) {
  const DrawCase cases[] = {
      {0, 255, 0, 0x11FF00FFu, 0x22000000u, 0x11FF00FFu},  // exact copy, fourth byte too
      {0, 255, 1, 0x11FF00FFu, 0x22000000u, 0x11FF00FFu},
      {1, 255, 0, 0x44808080u, 0x99A0A0A0u, 0x99FFFFFFu},  // saturating add, fourth byte kept
      {0, 128, 0, 0x00C864FFu, 0x5564C800u, 0x5596967Fu},  // d + ((s - d) * 128 >> 8)
      {0, 1, 0, 0x00000000u, 0x00FFFFFFu, 0x00FEFEFEu},    // plain path: 254
      {0, 1, 1, 0x00000000u, 0x00FFFFFFu, 0x00FFFFFFu},    // two-pixel path: alpha >> 1 = 0
      {0, -5, 0, 0x00FFFFFFu, 0x00000000u, 0x00000000u},   // clamped to 0
  };
  for (const DrawCase& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.additive << " " << c.alpha << " " << c.mmx);
    *app.GetMmxFlagPtr() = c.mmx;
    std::vector<uint32_t> picture(4 * 2, c.src);
    zel::vsClear(display, 0);
    for (int y = 0; y < 2; ++y)
      for (int x = 0; x < 4; ++x) Px(display, 10 + x, 10 + y) = c.dst;
    zel::vsDrawImage(display, picture.data(), 10, 10, 4, 2, c.additive, c.alpha);
    EXPECT_EQ(Px(display, 10, 10), c.out);
    EXPECT_EQ(Px(display, 13, 11), c.out);
    EXPECT_EQ(Px(display, 14, 10), 0u);
  }
  *app.GetMmxFlagPtr() = 0;
}

TEST_F(ScreensTest, DrawImageIsClippedOnEverySide) {
  // A 3 x 3 picture whose pixel (i, j) is 1 + i + 3 j, drawn over each corner.
  std::vector<uint32_t> picture(9);
  for (int i = 0; i < 9; ++i) picture[size_t(i)] = uint32_t(i + 1);
  const POINT at[] = {{-1, -2}, {798, 598}, {-3, 0}, {0, 600}};
  for (POINT p : at) {
    SCOPED_TRACE(::testing::Message() << p.x << "," << p.y);
    zel::vsClear(display, 0);
    auto expected = Pixels(display);
    for (int j = 0; j < 3; ++j)
      for (int i = 0; i < 3; ++i) {
        const int X = p.x + i, Y = p.y + j;
        if (X >= 0 && Y >= 0 && X < kW && Y < kH) expected[size_t(Y) * kW + X] = uint32_t(1 + i + 3 * j);
      }
    zel::vsDrawImage(display, picture.data(), p.x, p.y, 3, 3, 0, 255);
    EXPECT_TRUE(Pixels(display) == expected);
  }
}

TEST_F(ScreensTest, HelpersAttachTheDisplayAndComposeBuffers) {
  zel::vsInitHelpers(window, compose, display);
  EXPECT_EQ(zel::vsGetDisplayBuffer()->GetBits(), display->bits);
  EXPECT_EQ(zel::vsGetComposeBuffer()->GetBits(), compose->bits);
  EXPECT_EQ(zel::vsGetComposeBuffer()->GetWidth(), 800);
  EXPECT_EQ(zel::vsGetComposeBuffer()->GetHeight(), 600);
  *app.GetMmxFlagPtr() = 1;
  EXPECT_EQ(zel::vsGetComposeBuffer()->IsMmx(), 1);
  *app.GetMmxFlagPtr() = 0;
  EXPECT_EQ(zel::vsGetPresentLock(), &zel::PresentLock);
}

TEST(RectTest, IntersectAndUnionFollowTheWindowsRules) {
  zel::CRect r;
  EXPECT_TRUE(r.Intersect(RECT{0, 0, 10, 10}, RECT{5, 6, 20, 20}));
  EXPECT_EQ(r.left, 5);
  EXPECT_EQ(r.top, 6);
  EXPECT_EQ(r.Width(), 5);
  EXPECT_EQ(r.Height(), 4);
  EXPECT_FALSE(r.Intersect(RECT{0, 0, 10, 10}, RECT{10, 0, 20, 10}));  // touching only
  EXPECT_EQ(r.right, 0);
  r.Set(1, 2, 3, 4);
  EXPECT_TRUE(r.Union(r, RECT{10, 10, 12, 12}));
  EXPECT_EQ(r.left, 1);
  EXPECT_EQ(r.bottom, 12);
  EXPECT_TRUE(r.Union(r, RECT{0, 0, 0, 0}));  // an empty one adds nothing
  EXPECT_EQ(r.right, 12);
  r.SetEmpty();
  EXPECT_EQ(r.Width(), 0);
}

}  // namespace
}  // namespace screenstest
