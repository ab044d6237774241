/*
 * Checks the platform layer's GDI calls, mostly by reading raw bytes out of bitmap memory. Most
 * tests build a Dib, which pairs a DIB section with a memory DC, write to its bits, blit, and read
 * the destination's bits back. A blit onto a window ends in the present callback instead:
 * RecordPresent copies what it receives into the vector behind g_presented, so pointer and
 * callback must both be set before such a blit. Rows are padded to a multiple of four bytes and a
 * negative height stores the top row first, and the byte offsets in the tests follow from these
 * two rules.
 */
#include "platform/gdi.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "platform/present.h"

namespace {

using namespace plat;

struct Dib {
  HDC dc = nullptr;
  HBITMAP bmp = nullptr;
  HGDIOBJ old = nullptr;
  BYTE* bits = nullptr;
  Dib(int w, int h, int bitCount) {
    BITMAPINFO info{};
    // The header is 40 bytes long and has one plane; the sign of h passes through and selects the
    // row order.
    info.bmiHeader = {40, w, h, 1, WORD(bitCount), BI_RGB, 0, 0, 0, 0, 0};
    void* p = nullptr;
    bmp = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &p, nullptr, 0);
    bits = static_cast<BYTE*>(p);
    dc = CreateCompatibleDC(nullptr);
    old = SelectObject(dc, bmp);
  }
  ~Dib() {
    // The bitmap has to leave the DC before it is deleted, because DeleteObject refuses a bitmap
    // that is still selected.
    SelectObject(dc, old);
    DeleteObject(bmp);
    DeleteDC(dc);
  }
};

TEST(Gdi, DibSectionsAreZeroFilledAndDescribed) {
  Dib d(5, -3, 24);
  ASSERT_NE(d.bmp, nullptr);
  ASSERT_NE(d.old, nullptr);
  // Five 24-bit pixels take 15 bytes, padded to 16, so three rows are 48 bytes and the loop covers
  // the padding too.
  for (int i = 0; i < 16 * 3; ++i) ASSERT_EQ(d.bits[i], 0);
  DIBSECTION ds{};
  EXPECT_EQ(GetObjectA(d.bmp, sizeof ds, &ds), int(sizeof ds));
  EXPECT_EQ(ds.dsBm.bmWidth, 5);
  EXPECT_EQ(ds.dsBm.bmHeight, 3);
  EXPECT_EQ(ds.dsBm.bmWidthBytes, 16);
  EXPECT_EQ(ds.dsBm.bmBits, d.bits);
  // The sign survives in the info header, while bmHeight above reports the plain row count.
  EXPECT_EQ(ds.dsBmih.biHeight, -3);
  EXPECT_EQ(GetObjectType(d.bmp), OBJ_BITMAP);
  EXPECT_EQ(GetObjectType(d.dc), OBJ_MEMDC);
  EXPECT_EQ(GetCurrentObject(d.dc, OBJ_BITMAP), d.bmp);
}

TEST(Gdi, RefusedSections) {
  struct Case {
    // Zero sizes, a negative width, two depths that are refused, and 40000 x 40000 x 4 =
    // 6,400,000,000 bytes, which does not fit in 32 bits.
    LONG w, h;
    WORD bits;
  } cases[] = {{0, 4, 32}, {4, 0, 32}, {-4, 4, 32}, {40000, 40000, 32}, {4, 4, 16}, {4, 4, 7}};
  for (const auto& c : cases) {
    BITMAPINFO info{};
    info.bmiHeader = {40, c.w, c.h, 1, c.bits, BI_RGB, 0, 0, 0, 0, 0};
    // Starts non-null so that the check below proves a refused call clears the pointer.
    void* p = reinterpret_cast<void*>(1);
    EXPECT_EQ(CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &p, nullptr, 0), nullptr) << c.w << "x" << c.h;
    EXPECT_EQ(p, nullptr);
  }
}

TEST(Gdi, SelectedBitmapCannotBeDeletedNorSelectedTwice) {
  Dib d(2, 2, 32);
  HDC other = CreateCompatibleDC(nullptr);
  // A bitmap can be in one DC at a time; the refused selection and deletion leave it usable for
  // Dib's destructor.
  EXPECT_EQ(SelectObject(other, d.bmp), nullptr);
  EXPECT_FALSE(DeleteObject(d.bmp));
  EXPECT_TRUE(DeleteDC(other));
}

TEST(Gdi, BitBltClipsAndConvertsDepthsAndRowOrders) {
  Dib src(4, 3, 32);   // bottom-up
  Dib dst(5, -4, 24);  // top-down
  // Picture row r of the bottom-up source is stored row 2 - r.
  for (int r = 0; r < 3; ++r)
    for (int x = 0; x < 4; ++x) {
      BYTE* p = src.bits + 16 * (2 - r) + 4 * x;
      // Blue encodes the position, so a wrong row or column shows up as a wrong number; (3, 1)
      // gives 13.
      p[0] = BYTE(10 * r + x);
      p[1] = 1;
      p[2] = 2;
      p[3] = 3;
    }
  ASSERT_TRUE(BitBlt(dst.dc, -1, 2, 10, 10, src.dc, 0, 0, SRCCOPY));
  // Destination (0, 2) takes source (1, 0); rows 2 and 3 only.
  EXPECT_EQ(dst.bits[16 * 2 + 0], 1);
  EXPECT_EQ(dst.bits[16 * 2 + 1], 1);
  EXPECT_EQ(dst.bits[16 * 2 + 2], 2);
  // Destination (2, 3) takes source (3, 1), hence 10 * 1 + 3.
  EXPECT_EQ(dst.bits[16 * 3 + 3 * 2], 13);
  EXPECT_EQ(dst.bits[16 * 2 + 3 * 3], 0);  // source column 4 does not exist
  EXPECT_EQ(dst.bits[16 * 1], 0);
  EXPECT_FALSE(BitBlt(dst.dc, 0, 0, 1, 1, src.dc, 0, 0, 0x00EE0086));  // only copies are drawn
}

TEST(Gdi, EightBitSourcesGoThroughTheColourTable) {
  // BITMAPINFO declares a single colour entry, so a raw buffer makes room for all 256.
  std::vector<BYTE> mem(sizeof(BITMAPINFOHEADER) + 4 * 256);
  auto* info = reinterpret_cast<BITMAPINFO*>(mem.data());
  info->bmiHeader = {40, 2, -1, 1, 8, BI_RGB, 0, 0, 0, 0, 0};
  info->bmiColors[0] = {0, 0, 0, 0};
  reinterpret_cast<RGBQUAD*>(mem.data() + 40)[7] = {9, 8, 7, 0};
  void* p = nullptr;
  HBITMAP b = CreateDIBSection(nullptr, info, DIB_RGB_COLORS, &p, nullptr, 0);
  ASSERT_NE(b, nullptr);
  // The second pixel uses entry 7, so bytes 4 to 6 of the 32-bit destination must read blue 9,
  // green 8, red 7.
  static_cast<BYTE*>(p)[1] = 7;
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, b);
  Dib dst(2, -1, 32);
  ASSERT_TRUE(BitBlt(dst.dc, 0, 0, 2, 1, dc, 0, 0, SRCCOPY));
  EXPECT_EQ(dst.bits[4], 9);
  EXPECT_EQ(dst.bits[5], 8);
  EXPECT_EQ(dst.bits[6], 7);
  SelectObject(dc, old);
  DeleteObject(b);
  DeleteDC(dc);
}

struct Presented {
  HWND window;
  int x, y, w, h;
  std::vector<uint32_t> pixels;
};
std::vector<Presented>* g_presented;

void RecordPresent(HWND window, int dx, int dy, int w, int h, const void* pixels, int pitch) {
  Presented p{window, dx, dy, w, h, {}};
  for (int r = 0; r < h; ++r) {
    // The pitch counts bytes, so the step is made on a byte pointer; the copy is packed, with
    // pixel (x, r) at index w * r + x.
    const auto* row =
        reinterpret_cast<const uint32_t*>(static_cast<const BYTE*>(pixels) + ptrdiff_t(pitch) * r);
    p.pixels.insert(p.pixels.end(), row, row + w);
  }
  g_presented->push_back(p);
}

TEST(Gdi, BitBltOntoAWindowPresents) {
  std::vector<Presented> log;
  g_presented = &log;
  SetPresentImpl(&RecordPresent);
  HWND window = reinterpret_cast<HWND>(0x1234);
  HDC wdc = GetDC(window);
  EXPECT_EQ(WindowFromDC(wdc), window);
  Dib top(3, -2, 32), bottom(3, 2, 24);
  reinterpret_cast<uint32_t*>(top.bits)[4] = 0x00ABCDEFu;  // (1, 1)
  bottom.bits[0] = 0x55;                                   // stored row 0 = picture row 1
  ASSERT_TRUE(BitBlt(wdc, 10, 20, 2, 2, top.dc, 1, 0, SRCCOPY));
  // The lost column holds the 0x55 pixel, so index 2, now source (1, 1), reads 0.
  ASSERT_TRUE(BitBlt(wdc, -1, 0, 3, 2, bottom.dc, 0, 0, SRCCOPY));
  // The callback is removed before the local log that it writes to goes away.
  SetPresentImpl(nullptr);
  EXPECT_EQ(ReleaseDC(window, wdc), 1);
  ASSERT_EQ(log.size(), 2u);
  EXPECT_EQ(log[0].window, window);
  EXPECT_EQ(log[0].x, 10);
  EXPECT_EQ(log[0].w, 2);
  EXPECT_EQ(log[0].pixels[2], 0x00ABCDEFu);
  EXPECT_EQ(log[1].x, 0);  // cut at the left, from source column 1
  EXPECT_EQ(log[1].w, 2);
  EXPECT_EQ(log[1].pixels[2], 0u);
  HDC desktop = GetDC(nullptr);
  EXPECT_TRUE(BitBlt(desktop, 0, 0, 1, 1, top.dc, 0, 0, SRCCOPY));  // the desktop is left alone
  ReleaseDC(nullptr, desktop);
}

TEST(Gdi, DrawingAttributes) {
  HDC dc = CreateCompatibleDC(nullptr);
  // The setters return the previous value, which exposes the defaults: black text, an opaque
  // background mode and a white background colour.
  EXPECT_EQ(SetTextColor(dc, 0x808080), 0u);
  EXPECT_EQ(GetTextColor(dc), 0x808080u);
  EXPECT_EQ(SetBkMode(dc, TRANSPARENT), OPAQUE);
  EXPECT_EQ(GetBkMode(dc), TRANSPARENT);
  EXPECT_EQ(SetBkColor(dc, 0), 0xFFFFFFu);
  EXPECT_NE(SetGraphicsMode(dc, GM_COMPATIBLE), 0);
  EXPECT_NE(SetStretchBltMode(dc, COLORONCOLOR), 0);
  DeleteDC(dc);
}

}  // namespace
