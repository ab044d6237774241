/*
 * Checks the pixel buffer class CBuffer on its basic operations: creating and releasing it in
 * several modes, wrapping memory that it does not own, clipped fills and copies, the constant
 * blend, and copies between 8-, 24- and 32-bit pixels. A typical test sets up small pictures, runs
 * one operation and reads pixels back through Px. The expected values come either from a table of
 * worked cases or from a loop that maps a destination pixel back to its source and decides whether
 * it lies inside. Buffers are local to the test that uses them, so no test depends on pixels left
 * by another.
 */
#include <gtest/gtest.h>

#include "buffer_test_util.h"
#include "graphics/HeapArray.h"
#include "platform/gdi.h"

namespace {

using namespace plat;
using bt::Bgra;
using bt::ByteOf;
using bt::Pic;
using bt::Px;
using zel::CBuffer;

// ---------------------------------------------------------------------------
// Creation and ownership

TEST(BufferLifecycle, HeapBufferIsZeroFilledAligned32Bit) {
  int flag = 1;
  Pic p(13, 7, &flag);
  ASSERT_TRUE(p.buf);
  EXPECT_EQ(p->GetWidth(), 13);
  EXPECT_EQ(p->GetHeight(), 7);
  // The header keeps a negative height, which marks rows stored top-down, while GetHeight gives
  // the magnitude. Code that reads the header directly must expect the sign.
  EXPECT_EQ(p->GetInfoHeight(), -7);
  EXPECT_EQ(p->GetPitch(), 52u);
  EXPECT_EQ(p->GetBytesPerPixel(), 4);
  EXPECT_EQ(p->GetBitCount(), 32);
  EXPECT_EQ(p->GetDC(), nullptr);
  EXPECT_EQ(p->IsMmx(), 1);
  // The base address has to be a multiple of 8, which is the size of two 32-bit pixels.
  EXPECT_EQ(reinterpret_cast<uintptr_t>(p->GetBits()) % 8, 0u);
  for (int y = 0; y < 7; ++y)
    for (int x = 0; x < 13; ++x) ASSERT_EQ(Px(*p, x, y), 0u);
  const auto& h = p->GetInfoHeader();
  EXPECT_EQ(h.biSize, 40u);
  EXPECT_EQ(h.biPlanes, 1);
  EXPECT_EQ(h.biBitCount, 32);
  EXPECT_EQ(h.biSizeImage, 13u * 7 * 4);
}

TEST(BufferLifecycle, DibBufferHasItsOwnDrawingContext) {
  CBuffer a, b;
  ASSERT_EQ(a.Create(nullptr, 8, 4, 32, CBuffer::CREATE_DIB, nullptr, 0), 0);
  ASSERT_EQ(b.Create(nullptr, 8, 4, 32, CBuffer::CREATE_DIB, nullptr, 0), 0);
  ASSERT_NE(a.GetDC(), nullptr);
  ASSERT_NE(a.GetBitmap(), nullptr);
  // The bitmap must be selected into the buffer's own context, otherwise GDI calls on that context
  // would not reach the pixels that Px reads.
  EXPECT_EQ(plat::GetCurrentObject(a.GetDC(), plat::OBJ_BITMAP), a.GetBitmap());
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 8; ++x) ASSERT_EQ(Px(a, x, y), 0u);
  a.FillRect(0, 0, 8, 4, RGB(1, 2, 3));
  // GDI sees the same top-down pixels.
  ASSERT_TRUE(plat::BitBlt(b.GetDC(), 2, 1, 3, 2, a.GetDC(), 0, 0, plat::SRCCOPY));
  // RGB(1, 2, 3) carries red in its low byte, but a stored pixel begins with blue, hence 3, 2, 1.
  // The 3 x 2 blit at (2, 1) covers columns 2..4 and rows 1..2, so (4, 2) is its last corner, and
  // (1, 1) and (5, 2) lie just outside.
  EXPECT_EQ(Px(b, 2, 1), Bgra(3, 2, 1, 0));
  EXPECT_EQ(Px(b, 4, 2), Bgra(3, 2, 1, 0));
  EXPECT_EQ(Px(b, 1, 1), 0u);
  EXPECT_EQ(Px(b, 5, 2), 0u);
  a.Destroy();
  b.Destroy();
  EXPECT_EQ(a.GetDC(), nullptr);
  EXPECT_EQ(a.GetBitmap(), nullptr);
  EXPECT_EQ(a.GetWidth(), 0);
  EXPECT_EQ(a.GetHeight(), 0);
}

TEST(BufferLifecycle, CreateFailures) {
  struct Case {
    int w, h, mode, result;
  } cases[] = {
      {40000, 40000, CBuffer::CREATE_HEAP, 1},  // more than 32 bits of bytes
      {0, 10, CBuffer::CREATE_HEAP, 1},        {10, -1, CBuffer::CREATE_HEAP, 1},
      {40000, 40000, CBuffer::CREATE_DIB, 4},  {0, 10, CBuffer::CREATE_DIB, 4},
  };
  // 40000 x 40000 pixels of 4 bytes are 6,400,000,000 bytes, beyond the 4,294,967,296 that 32 bits
  // can count. The failure code depends on the mode, 1 for the heap and 4 for a DIB. Destroy must
  // also work after a failed Create and leave a width of 0.
  for (const auto& c : cases) {
    CBuffer b;
    EXPECT_EQ(b.Create(nullptr, c.w, c.h, 32, c.mode, nullptr, 0), c.result)
        << c.w << "x" << c.h << " " << c.mode;
    b.Destroy();
    EXPECT_EQ(b.GetWidth(), 0);
  }
}

TEST(BufferLifecycle, OtherModesSucceedWithoutPixelsAndDrawNothing) {
  CBuffer b, src;
  // Mode 2 reports success yet allocates no pixels and leaves the width at 0, so a result of 0
  // from Create does not prove that GetBits is usable. The last argument is still kept as the user
  // word.
  EXPECT_EQ(b.Create(nullptr, 10, 10, 32, 2, nullptr, 7), 0);
  EXPECT_EQ(b.GetBits(), nullptr);
  EXPECT_EQ(b.GetWidth(), 0);
  EXPECT_EQ(b.GetUserWord(), 7);
  uint32_t px[4] = {1, 2, 3, 4};
  src.Attach(2, 2, 32, px);
  // The source is a valid 2 x 2 picture, so it is the missing destination pixels that these calls
  // have to detect before they write.
  b.Copy(0, 0, 2, 2, src, 0, 0);
  b.FillRect(0, 0, 5, 5, 0);
  b.BlendConst(0, 0, 2, 2, src, 0, 0, 128);
  b.Destroy();
}

TEST(BufferLifecycle, AttachAndDestroyOfAnAttachedBuffer) {
  std::vector<uint32_t> pixels(800 * 600, 0x11223344u);
  CBuffer b;
  b.Attach(800, -600, 32, pixels.data());
  EXPECT_EQ(b.GetHeight(), 600);
  // An attached buffer reports a positive header height even when -600 was passed, unlike a heap
  // buffer, whose header holds the negative value.
  EXPECT_EQ(b.GetInfoHeight(), 600);
  EXPECT_EQ(b.GetPitch(), 3200u);
  EXPECT_EQ(b.IsMmx(), 0);
  int flag = 1;
  // Attach takes no flag pointer, so IsMmx answers 0 until one is set here.
  b.SetMmxFlagPtr(&flag);
  EXPECT_EQ(b.IsMmx(), 1);
  b.Destroy();
  EXPECT_EQ(b.GetWidth(), 0);
  EXPECT_EQ(b.GetHeight(), 0);
  EXPECT_EQ(pixels[0], 0x11223344u);  // nothing freed or touched
}

TEST(BufferLifecycle, PitchAndOffsets) {
  struct Case {
    int w, bits;
    unsigned pitch;
    int bpp;
  } cases[] = {{3, 24, 12, 3}, {801, 24, 2404, 3}, {3, 8, 4, 1}, {88, 8, 88, 1}, {5, 32, 20, 4}};
  // The pitch is the row's byte count rounded up to a multiple of 4: 801 pixels of 3 bytes are
  // 2403, which becomes 2404, and 3 pixels of 1 byte become 4. No pixels are needed because the
  // values come from width and depth alone.
  for (const auto& c : cases) {
    CBuffer b;
    b.Attach(c.w, 10, c.bits, nullptr);
    EXPECT_EQ(b.GetPitch(), c.pitch) << c.w << " " << c.bits;
    EXPECT_EQ(b.GetBytesPerPixel(), c.bpp);
  }
  CBuffer b;
  b.Attach(3, 4, 24, nullptr);
  // Rows are 12 bytes here (9 of pixels, 3 of padding). Pixel (2, 1) lies at 1 * 12 + 2 * 3 = 18.
  // Bottom-up, row 0 of the 4 is stored row 3, at 36, and row 3 is stored row 0.
  EXPECT_EQ(b.GetPixelOffset(2, 1), 12 + 6);
  EXPECT_EQ(b.GetPixelOffsetBottomUp(2, 0), 36 + 6);
  EXPECT_EQ(b.GetPixelOffsetBottomUp(1, 3), 3);
}

TEST(BufferLifecycle, PackedDibBits) {
  struct Case {
    DWORD size, clrUsed;
    WORD bits;
    size_t offset;
  } cases[] = {
      {40, 0, 8, 40 + 1024},
      {40, 16, 8, 40 + 64},
      {40, 0, 4, 40 + 64},
      {40, 0, 1, 40 + 8},
      {40, 0, 24, 40},
      {40, 5, 24, 40 + 20},
      {12, 16, 8, 12 + 1024},  // core header: biClrUsed not
                               // there
      {36, 3, 8, 36 + 12},
      {40, 0, 32, 40},
  };
  // The pixels follow the header and its colour table of 4-byte entries. A colour count of 0 means
  // a full table up to 8 bits, so 256, 16 or 2 entries, and no table at 24 or 32 bits. A non-zero
  // count is used as given, even at 24 bits: 5 entries add 20 bytes.
  for (const auto& c : cases) {
    alignas(4) BYTE mem[2048] = {};
    auto* h = reinterpret_cast<plat::BITMAPINFOHEADER*>(mem);
    h->biSize = c.size;
    h->biBitCount = c.bits;
    // biClrUsed occupies bytes 32..35, so a header of 36 bytes is the shortest that contains it.
    // For the 12-byte header the count of 16 is left unwritten, and the full 256 entries are
    // expected.
    if (c.size >= 36) h->biClrUsed = c.clrUsed;
    EXPECT_EQ(size_t(zel::GetPackedDibBits(h) - mem), c.offset)
        << c.size << " " << c.clrUsed << " " << c.bits;
  }
}

TEST(BufferLifecycle, AttachPackedDibReadsTheHeader) {
  std::vector<BYTE> dib(40 + 1024 + 88 * 88);
  auto* h = reinterpret_cast<plat::BITMAPINFOHEADER*>(dib.data());
  *h = {40, 88, 88, 1, 8, 0, 0, 0, 0, 0, 0};
  // Marks the sixth pixel byte after the header and the 256-entry table, so a wrong table size
  // would show up as a wrong byte.
  dib[40 + 1024 + 5] = 77;
  CBuffer b;
  b.AttachPackedDib(dib.data());
  EXPECT_EQ(b.GetWidth(), 88);
  EXPECT_EQ(b.GetHeight(), 88);
  EXPECT_EQ(b.GetBytesPerPixel(), 1);
  EXPECT_EQ(b.GetPitch(), 88u);
  // The buffer points into the caller's block instead of holding a copy, so the block must outlive
  // the use of the buffer.
  EXPECT_EQ(b.GetBits(), dib.data() + 40 + 1024);
  EXPECT_EQ(b.GetBits()[5], 77);
}

TEST(HeapArray, AllocZeroFillsAndReplaces) {
  zel::CHeapArray a;
  EXPECT_EQ(a.Get(), nullptr);
  auto* p = static_cast<BYTE*>(a.Alloc(100));
  ASSERT_NE(p, nullptr);
  for (int i = 0; i < 100; ++i) ASSERT_EQ(p[i], 0);
  // Dirties the first block, so that if the second Alloc gets the same memory back, a missing zero
  // fill would show as a 9. After that call p must not be used any more.
  p[3] = 9;
  auto* q = static_cast<BYTE*>(a.Alloc(50));
  ASSERT_NE(q, nullptr);
  for (int i = 0; i < 50; ++i) ASSERT_EQ(q[i], 0);
  a.Free();
  EXPECT_EQ(a.Get(), nullptr);
  // A second Free on an empty array has to be harmless.
  a.Free();
}

TEST(BufferQueries, ClampsAndSine) {
  // Each helper limits one side and passes the other through, so a value that may leave the range
  // at both ends needs both of them.
  EXPECT_EQ(zel::ClampTo255(300), 255);
  EXPECT_EQ(zel::ClampTo255(-3), -3);
  EXPECT_EQ(zel::ClampToZero(-3), 0);
  EXPECT_EQ(zel::ClampToZero(300), 300);
  EXPECT_FLOAT_EQ(zel::SinFloat(1.5707964f), 1.0f);
}

// ---------------------------------------------------------------------------
// Fills and copies: clipped on every side.

struct RectCase {
  int x, y, w, h;
  int x0, y0, x1, y1;  // the expected covered area, exclusive; x0 == x1 for none
};

// The expected area is the rectangle cut to a 10 x 6 picture. For example {-3, -2, 5, 4} spans
// columns -3..1 and rows -2..1, which leaves 0..1 in both directions, written as 0, 0, 2, 2. Empty
// results are written as four zeros, which no pixel satisfies.
const RectCase kFillCases[] = {
    {2, 1, 3, 2, 2, 1, 5, 3},     // inside
    {8, 5, 10, 10, 8, 5, 10, 6},  // overhangs right and bottom
    {-3, -2, 5, 4, 0, 0, 2, 2},   // overhangs left and top
    {-5, 2, 30, 1, 0, 2, 10, 3},  // both sides
    {2, 1, -3, 2, 0, 0, 0, 0},    // negative width
    {2, 1, 3, -2, 0, 0, 0, 0},    // negative height
    {10, 0, 3, 3, 0, 0, 0, 0},    // right of the picture
    {-4, 0, 4, 3, 0, 0, 0, 0},    // left of it
    {0, 6, 3, 3, 0, 0, 0, 0},     // below it
};

TEST(BufferFill, ColourReferenceAndClipping) {
  for (const auto& c : kFillCases) {
    Pic p(10, 6);
    bt::Fill(*p, 0xAAAAAAAAu);
    p->FillRect(c.x, c.y, c.w, c.h, 0x00332211);  // blue 0x33, green 0x22, red 0x11
    for (int y = 0; y < 6; ++y)
      for (int x = 0; x < 10; ++x) {
        bool in = x >= c.x0 && x < c.x1 && y >= c.y0 && y < c.y1;
        // A filled pixel is replaced as a whole, so its fourth byte becomes 0. The 0xAA background
        // makes a stray write outside the area visible.
        ASSERT_EQ(Px(*p, x, y), in ? Bgra(0x33, 0x22, 0x11, 0) : 0xAAAAAAAAu)
            << c.x << "," << c.y << " " << c.w << "x" << c.h << " at " << x << "," << y;
      }
  }
}

TEST(BufferFill, ClearAndClearRect) {
  Pic p(5, 3);
  p->Clear(RGB(255, 0, 0));
  EXPECT_EQ(Px(*p, 4, 2), Bgra(0, 0, 255, 0));
  bt::Fill(*p, 0xFFFFFFFFu);
  // Columns -1..1 and rows 1..5 are requested. Clipping to the 5 x 3 picture leaves columns 0..1
  // and rows 1..2.
  p->ClearRect(-1, 1, 3, 5);
  EXPECT_EQ(Px(*p, 0, 1), 0u);
  EXPECT_EQ(Px(*p, 1, 2), 0u);
  EXPECT_EQ(Px(*p, 2, 1), 0xFFFFFFFFu);
  EXPECT_EQ(Px(*p, 0, 0), 0xFFFFFFFFu);
}

TEST(BufferCopy, ClipsAgainstDestinationAndSource) {
  struct Case {
    int x, y, w, h, sx, sy;
  } cases[] = {
      {0, 0, 4, 3, 0, 0}, {-2, -1, 6, 5, 0, 0}, {5, 3, 10, 10, 1, 1}, {1, 1, 8, 8, -3, -2},
      {0, 0, 4, 3, 4, 2}, {2, 2, -1, 3, 0, 0},  {9, 5, 3, 3, 0, 0},
  };
  // Each source pixel gets a distinct value of at least 1000, so a destination pixel tells which
  // source pixel it came from, and 0 means it was not written.
  for (const auto& c : cases) {
    Pic src(6, 4), dst(10, 6);
    for (int y = 0; y < 4; ++y)
      for (int x = 0; x < 6; ++x) Px(*src, x, y) = 1000 + 10 * y + x;
    dst->Copy(c.x, c.y, c.w, c.h, *src, c.sx, c.sy);
    for (int y = 0; y < 6; ++y)
      for (int x = 0; x < 10; ++x) {
        // Clipping on one side must move the other side along with it. With {1, 1, 8, 8, -3, -2}
        // the first three columns read source columns -3..-1 and are skipped, so source column 0
        // lands in destination column 4, not 1.
        int i = x - c.x, j = y - c.y, u = c.sx + i, v = c.sy + j;
        bool in = i >= 0 && i < c.w && j >= 0 && j < c.h && u >= 0 && u < 6 && v >= 0 && v < 4;
        ASSERT_EQ(Px(*dst, x, y), in ? uint32_t(1000 + 10 * v + u) : 0u)
            << c.x << "," << c.y << " at " << x << "," << y;
      }
  }
}

TEST(BufferCopy, OverlappingRowsInOneBuffer) {
  Pic p(4, 6);
  for (int y = 0; y < 6; ++y)
    for (int x = 0; x < 4; ++x) Px(*p, x, y) = 10 * y + x;
  // Rows 0..3 go to rows 2..5, so rows 2 and 3 are both source and destination. Copying from the
  // top down would overwrite them before they are read; row 4 must end up with the old row 2.
  p->Copy(1, 2, 3, 4, *p, 0, 0);  // down and right over itself
  for (int y = 2; y < 6; ++y)
    for (int x = 1; x < 4; ++x) ASSERT_EQ(Px(*p, x, y), uint32_t(10 * (y - 2) + x - 1));
}

// ---------------------------------------------------------------------------
// The constant blend.

TEST(BufferBlendConst, TestVectorsOnBothPaths) {
  struct Case {
    int s, d, alpha, plain, twoPixel;
  } cases[] = {
      {255, 0, 255, 254, 253}, {0, 255, 255, 0, 1},    {0, 255, 128, 127, 127},   {255, 0, 128, 127, 127},
      {0, 255, 1, 254, 255},   {255, 0, 1, 0, 0},      {200, 100, 128, 150, 150}, {100, 200, 128, 150, 150},
      {0, 255, 300, 0, 1},     {0, 255, -5, 255, 255}, {17, 99, 0, 99, 99},
  };
  // The plain column fits (s * a + d * (256 - a)) >> 8 with a clamped to 0..255: 255 over 0 at 255
  // gives 65025 >> 8 = 254. The other path halves the weight to 127 of 128, giving 255 * 127 >> 7
  // = 253. At alpha 1 the halved weight is 0, so the destination stays as it is.
  for (const auto& c : cases) {
    for (int flag : {0, 1}) {
      // The destination's flag selects the path; the source carries none. The width has to be even
      // for the two-pixel path to be taken.
      Pic src(2, 1), dst(2, 1, &flag);
      bt::Fill(*src, Bgra(c.s, c.s, c.s, c.s));
      bt::Fill(*dst, Bgra(c.d, c.d, c.d, c.d));
      dst->BlendConst(0, 0, 2, 1, *src, 0, 0, c.alpha);
      int want = flag ? c.twoPixel : c.plain;
      for (int x = 0; x < 2; ++x) {
        uint32_t v = Px(*dst, x, 0);
        EXPECT_EQ(ByteOf(v, 0), want) << c.s << " over " << c.d << " alpha " << c.alpha << " flag " << flag;
        EXPECT_EQ(ByteOf(v, 1), want);
        EXPECT_EQ(ByteOf(v, 2), want);
        EXPECT_EQ(ByteOf(v, 3), flag ? c.twoPixel : c.d);  // the two-pixel path blends the fourth byte
      }
    }
  }
}

TEST(BufferBlendConst, OddWidthRunsPerPixelEvenWithTheFlag) {
  int flag = 1;
  Pic src(3, 1), dst(3, 1, &flag);
  bt::Fill(*src, Bgra(255, 255, 255, 255));
  dst->BlendConst(0, 0, 3, 1, *src, 0, 0, 255);
  // 254 together with an unchanged fourth byte identifies the per-pixel path. The two-pixel path
  // would have left 253 in all four bytes.
  EXPECT_EQ(Px(*dst, 0, 0), Bgra(254, 254, 254, 0));
}

TEST(BufferBlendConst, ClippingOnAllSides) {
  struct Case {
    int x, y, w, h, sx, sy;
  } cases[] = {
      {-10, 0, 100, 1, 0, 0},   // 90 columns at 0..89 from source 10..99
      {50, 0, 100, 1, 0, 0},    // cut at the right
      {0, -3, 4, 10, 0, 0},     // cut at the top
      {0, 2, 4, 10, 0, 0},      // and at the bottom
      {-200, 0, 100, 1, 0, 0},  // left of the picture
      {100, 0, 5, 1, 0, 0},    {0, 0, 0, 1, 0, 0},
      {3, 0, 50, 2, 60, 0},  // the source rectangle passes its right edge
  };
  for (int flag : {0, 1}) {
    for (const auto& c : cases) {
      Pic src(100, 6), dst(100, 6, &flag);
      for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 100; ++x) Px(*src, x, y) = Bgra(x, y, 200, 9);
      // Over black, alpha 128 halves the source on both paths, x * 128 >> 8 and x * 64 >> 7 alike,
      // so one expected value serves both flags. Blue then holds half the source column, and the
      // fourth byte is left out because the paths treat it differently.
      bt::Fill(*dst, Bgra(0, 0, 0, 0));
      dst->BlendConst(c.x, c.y, c.w, c.h, *src, c.sx, c.sy, 128);
      for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 100; ++x) {
          // For {3, 0, 50, 2, 60, 0} the source runs out after column 99, which is read at
          // destination column 42, so columns 43..52 must stay 0 although they are inside the
          // requested rectangle.
          int i = x - c.x, j = y - c.y, u = c.sx + i, v = c.sy + j;
          bool in = i >= 0 && i < c.w && j >= 0 && j < c.h && u >= 0 && u < 100 && v >= 0 && v < 6;
          uint32_t got = Px(*dst, x, y);
          if (!in) {
            ASSERT_EQ(got, 0u) << c.x << "," << c.y << " at " << x << "," << y;
            continue;
          }
          ASSERT_EQ(ByteOf(got, 0), u >> 1) << c.x << " at " << x;
          ASSERT_EQ(ByteOf(got, 2), 100);
        }
    }
  }
}

// The per-pixel path is the oracle of the two-pixel one: the same formula with
// the halved weight, within one step of the per-pixel result.
TEST(BufferBlendConst, TwoPixelPathAgainstThePerPixelPath) {
  std::mt19937 rng(12345);
  int off = 0, on = 1;
  for (int round = 0; round < 40; ++round) {
    // The width is even, from 2 to 40, because an odd one would send b down the per-pixel path as
    // well. The fixed seed makes a failing round repeatable.
    const int w = 2 * (1 + int(rng() % 20)), h = 1 + int(rng() % 5), alpha = int(rng() % 256);
    Pic src(w, h), a(w, h, &off), b(w, h, &on);
    bt::FillRandom(*src, rng);
    bt::FillRandom(*a, rng);
    // The blend overwrites its destination, so the old pixels are saved first. They give b the
    // same start as a and feed the expected values below.
    auto before = bt::Snapshot(*a);
    bt::Restore(*b, before);
    a->BlendConst(0, 0, w, h, *src, 0, 0, alpha);
    b->BlendConst(0, 0, w, h, *src, 0, 0, alpha);
    for (int y = 0, i = 0; y < h; ++y)
      for (int x = 0; x < w; ++x, ++i) {
        uint32_t s = Px(*src, x, y), d = before[size_t(i)], pa = Px(*a, x, y), pb = Px(*b, x, y);
        for (int k = 0; k < 4; ++k) {
          int want = k < 3 ? bt::Plain(ByteOf(s, k), ByteOf(d, k), alpha) : ByteOf(d, 3);
          ASSERT_EQ(ByteOf(pa, k), want);
          ASSERT_EQ(ByteOf(pb, k), bt::TwoPixel(ByteOf(s, k), ByteOf(d, k), alpha));
          if (k < 3) {
            ASSERT_LE(std::abs(ByteOf(pa, k) - ByteOf(pb, k)), 1);
          }
        }
      }
  }
}

// ---------------------------------------------------------------------------
// Conversion copies.

TEST(BufferConvert, RgbToRgbaKeepsTheFourthByteAndHonoursRowOrder) {
  // A 3 x 2 24-bit picture: rows of 12 bytes (9 of pixels, 3 of padding).
  std::vector<BYTE> rgb(24, 0xEE);
  // Each byte encodes its row, column and channel as 100 * r + 10 * x + k, at most 122, while
  // padding keeps 0xEE and would stand out if the pitch were ignored.
  for (int r = 0; r < 2; ++r)
    for (int x = 0; x < 3; ++x)
      for (int k = 0; k < 3; ++k) rgb[size_t(12 * r + 3 * x + k)] = BYTE(100 * r + 10 * x + k);
  CBuffer src;
  src.Attach(3, 2, 24, rgb.data());
  Pic dst(4, 3);
  bt::Fill(*dst, Bgra(0, 0, 0, 0x55));
  dst->CopyRgbToRgba(1, 0, 3, 2, src, 0, 0);
  EXPECT_EQ(Px(*dst, 1, 0), Bgra(0, 1, 2, 0x55));
  EXPECT_EQ(Px(*dst, 3, 1), Bgra(120, 121, 122, 0x55));
  bt::Fill(*dst, 0);
  dst->CopyRgbToRgba(0, 0, 3, -2, src, 0, 0);  // bottom-up: the last stored row on top
  EXPECT_EQ(Px(*dst, 0, 0), Bgra(100, 101, 102, 0));
  EXPECT_EQ(Px(*dst, 2, 1), Bgra(20, 21, 22, 0));
  EXPECT_EQ(Px(*dst, 0, 2), 0u);
}

TEST(BufferConvert, IndexedToRgbaThroughThePalette) {
  BYTE palette[1024] = {};
  // Blue and green differ for each index, so they identify the entry used. The entry's fourth
  // byte, 99, must not reach the destination.
  for (int i = 0; i < 256; ++i) {
    palette[4 * i] = BYTE(i);
    palette[4 * i + 1] = BYTE(255 - i);
    palette[4 * i + 2] = 7;
    palette[4 * i + 3] = 99;
  }
  BYTE plane[8] = {1, 2, 0, 0, 3, 4, 0, 0};  // 2 x 2, rows of 4
  CBuffer src;
  src.Attach(2, 2, 8, plane);
  Pic dst(2, 3);
  bt::Fill(*dst, Bgra(0, 0, 0, 0x44));
  dst->CopyIndexedToRgba(0, 0, 2, -2, src, 0, 0, palette);
  EXPECT_EQ(Px(*dst, 0, 0), Bgra(3, 252, 7, 0x44));  // last stored row on top
  EXPECT_EQ(Px(*dst, 1, 1), Bgra(2, 253, 7, 0x44));
  // Rows beyond the source are not read; the destination cuts the width.
  bt::Fill(*dst, 0);
  dst->CopyIndexedToRgba(1, 0, 5, 9, src, 0, 0, palette);
  EXPECT_EQ(Px(*dst, 1, 1), Bgra(3, 252, 7, 0));
  EXPECT_EQ(Px(*dst, 1, 2), 0u);
  EXPECT_EQ(Px(*dst, 0, 0), 0u);
}

TEST(BufferConvert, RgbaToRgbDropsTheFourthByte) {
  Pic src(3, 2);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x) Px(*src, x, y) = Bgra(10 * y + x, 50, 60, 255);
  std::vector<BYTE> rgb(24, 0xEE);
  CBuffer dst;
  dst.Attach(3, 2, 24, rgb.data());
  dst.CopyRgbaToRgb(0, 0, 3, 2, *src, 0, 0);
  // Offset 3 is the blue byte of the second pixel and offset 12 the start of the second row, after
  // 9 bytes of pixels and 3 of padding.
  EXPECT_EQ(rgb[0], 0);
  EXPECT_EQ(rgb[3], 1);
  EXPECT_EQ(rgb[4], 50);
  EXPECT_EQ(rgb[5], 60);
  EXPECT_EQ(rgb[9], 0xEE);  // padding untouched
  EXPECT_EQ(rgb[12], 10);
  // The negative height swaps the rows, so the blue values 0 and 10 at the row starts change
  // places.
  dst.CopyRgbaToRgb(0, 0, 3, -2, *src, 0, 0);
  EXPECT_EQ(rgb[0], 10);
  EXPECT_EQ(rgb[12], 0);
}

TEST(BufferConvert, WrongFormatsCopyNothing) {
  Pic a(2, 2), b(2, 2);
  bt::Fill(*b, 0x01020304u);
  a->CopyRgbToRgba(0, 0, 2, 2, *b, 0, 0);  // the source is not 24-bit
  EXPECT_EQ(Px(*a, 0, 0), 0u);
}

}  // namespace
