// CBuffer: creation, attachment, copies, fills, the constant blend and the
// pixel-format conversion copies.
#include <cmath>
#include <cstring>

#include "graphics/Buffer.h"
#include "graphics/BufferClip.h"
#include "graphics/BufferPlainRows.h"
#include "graphics/BufferTwoPixel.h"
#include "platform/heap.h"

namespace zel {

// Gives a buffer its pixels and moves plain pixels between buffers. SetFormat sets the size, row
// pitch and bytes per pixel; both pixel modes of Create, Attach and AttachPackedDib go through it,
// and the drawing calls work from these fields and the pixel pointer. A drawing call first checks
// pointer and pixel size, then cuts its rectangle with ClipRect, and only then forms row
// addresses, so that order must stay. Destroy gives back what Create took and zeroes the fields
// those checks look at, which turns later drawing calls into no-ops.
CBuffer::CBuffer() = default;
CBuffer::~CBuffer() = default;

LRESULT CBuffer::HookMessage(HWND, UINT, WPARAM, LPARAM) { return 0; }

// Describes the pixels without allocating or freeing them. A negative width counts as 0 in the
// size sums, which run in 64 bits so that large sizes do not overflow on the way.
void CBuffer::SetFormat(int width, int height, int bitCount) {
  const int64_t w = width > 0 ? width : 0;
  const int64_t rows = height < 0 ? -int64_t(height) : int64_t(height);
  const int64_t bpp = bitCount > 0 ? bitCount / 8 : 0;
  m_Info = {};
  m_Info.biSize = 40;
  m_Info.biWidth = width;
  // The sign is turned round because a DIB with a negative biHeight is stored top-down, the row
  // order the kernels assume. INT32_MIN has no positive counterpart in 32 bits, hence the special
  // case.
  m_Info.biHeight = height == INT32_MIN ? INT32_MAX : -height;
  m_Info.biPlanes = 1;
  m_Info.biBitCount = WORD(bitCount);
  m_Info.biCompression = BI_RGB;
  m_Info.biSizeImage = DWORD(w * rows * (bitCount > 0 ? bitCount : 0) / 8);
  // Rows are padded to a multiple of 4 bytes: 5 pixels of 24 bits take 15 bytes and get a pitch of
  // 16.
  m_nPitch = UINT(((bpp * w + 3) & ~int64_t(3)) & 0xFFFFFFFF);
  // Formats below 8 bits give 0 here, and the kernels' pixel-size checks then turn the buffer
  // away.
  m_nBytesPerPixel = WORD(bpp);
  m_nBitCount = bitCount;
}

// Needs SetFormat first, since the section is made from m_Info. The pixel memory belongs to the
// bitmap and goes when the bitmap is deleted.
int CBuffer::CreateDib() {
  HDC screen = plat::GetDC(nullptr);
  plat::BITMAPINFO info{};
  info.bmiHeader = m_Info;
  void* bits = nullptr;
  m_hBitmap = plat::CreateDIBSection(screen, &info, plat::DIB_RGB_COLORS, &bits, nullptr, 0);
  plat::ReleaseDC(nullptr, screen);
  if (!m_hBitmap) return 4;
  m_pBits = static_cast<BYTE*>(bits);
  return 0;
}

int CBuffer::Create(HWND, int width, int height, int, int mode, int* mmxFlag, int user) {
  if (m_hBitmap || m_hDC || m_pRawBlock) Destroy();  // never leak a previous picture
  m_nUser = user;
  if (mode == CREATE_DIB) {
    SetFormat(width, height, 32);
    m_hDC = plat::CreateCompatibleDC(nullptr);
    if (!m_hDC) return 3;
    // A failure from here on leaves the DC, and perhaps the bitmap, in the members; Destroy or the
    // next Create releases them.
    if (int failure = CreateDib()) return failure;
    m_hOldBitmap = plat::SelectObject(m_hDC, m_hBitmap);
    if (!m_hOldBitmap) return 3;
  } else if (mode == CREATE_HEAP) {
    SetFormat(width, height, 32);
    if (width <= 0 || height <= 0) return 1;
    // The 4 extra pixels are 16 spare bytes, of which the alignment below uses up to 7. A 2 x 2
    // picture asks for (4 + 4) * 4 = 32 bytes and fills 16.
    const uint64_t bytes = (uint64_t(width) * uint64_t(height) + 4) * 4;
    if (bytes > 0xFFFFFFFFull) return 1;
    m_pRawBlock = plat::HeapAlloc(plat::GetProcessHeap(), plat::HEAP_ZERO_MEMORY, size_t(bytes));
    if (!m_pRawBlock) return 1;
    // Rounds the start up to a multiple of 8. The unrounded address stays in m_pRawBlock, because
    // HeapFree needs exactly that one.
    uintptr_t p = (reinterpret_cast<uintptr_t>(m_pRawBlock) + 7) & ~uintptr_t(7);
    m_pBits = reinterpret_cast<BYTE*>(p);
  } else {
    // No pixels: the buffer stays empty so that no kernel reaches for them.
    m_Info = {};
    m_nPitch = 0;
    m_nBytesPerPixel = 0;
    m_pBits = nullptr;
  }
  m_nBitCount = 32;
  m_pMmxFlag = mmxFlag;
  return 0;
}

void CBuffer::Destroy() {
  if (m_hDC) {
    // GDI does not delete a bitmap that is still selected into a DC, so the old one goes back
    // first, then the section is deleted, then the DC.
    if (m_hOldBitmap) plat::SelectObject(m_hDC, m_hOldBitmap);
    if (m_hBitmap) plat::DeleteObject(m_hBitmap);
    plat::DeleteDC(m_hDC);
  } else if (m_hBitmap) {
    plat::DeleteObject(m_hBitmap);
  }
  if (m_pRawBlock) plat::HeapFree(plat::GetProcessHeap(), 0, m_pRawBlock);
  m_hDC = nullptr;
  m_hBitmap = nullptr;
  m_hOldBitmap = nullptr;
  m_pRawBlock = nullptr;
  m_pBits = nullptr;
  m_Info = {};
  m_nPitch = 0;
  m_nBytesPerPixel = 0;
}

// Sets only the format and the pointer. Handles or a heap block from an earlier Create stay in
// their members until Destroy.
void CBuffer::Attach(int width, int height, int bitCount, void* pixels) {
  SetFormat(width, height, bitCount);
  m_pBits = static_cast<BYTE*>(pixels);
}

const BYTE* GetPackedDibBits(const BITMAPINFOHEADER* header) {
  uint64_t entries = 0;
  // biClrUsed fills bytes 32 to 35 of the header, so a header shorter than 36 bytes does not have
  // it. With biSize 40, 8 bits and biClrUsed 0 there are 256 entries, and the pixels start at 40 +
  // 1024 = 1064.
  if (header->biSize >= 36 && header->biClrUsed != 0)
    entries = header->biClrUsed;
  else if (header->biBitCount <= 8)
    entries = uint64_t(1) << header->biBitCount;
  return reinterpret_cast<const BYTE*>(header) + header->biSize + 4 * entries;
}

void CBuffer::AttachPackedDib(const void* packedDib) {
  const auto* header = static_cast<const BITMAPINFOHEADER*>(packedDib);
  // The rows are not reordered. A packed DIB with a positive height is stored bottom-up, and the
  // conversion copies read it the right way up when given a negative h.
  SetFormat(header->biWidth, header->biHeight, header->biBitCount);
  m_pBits = const_cast<BYTE*>(GetPackedDibBits(header));
}

float SinFloat(float x) { return std::sin(x); }

// ---------------------------------------------------------------------------

void CBuffer::Copy(int x, int y, int w, int h, const CBuffer& source, int sx, int sy) {
  const int bpp = m_nBytesPerPixel;
  if (!m_pBits || !source.m_pBits || bpp == 0 || source.m_nBytesPerPixel != bpp) return;
  if (!ClipRect(x, y, w, h, GetWidth(), GetHeight(), {{&sx, &sy, source.GetWidth(), source.GetHeight()}}))
    return;
  const size_t bytes = size_t(w) * bpp;
  // Within one buffer, walk the rows so that each is read before it is overwritten.
  const bool backwards = &source == this && y > sy;
  for (int i = 0; i < h; ++i) {
    int r = backwards ? h - 1 - i : i;
    std::memmove(Row(y + r) + size_t(x) * bpp, source.Row(sy + r) + size_t(sx) * bpp, bytes);
  }
}

void CBuffer::BlendConst(int x, int y, int w, int h, const CBuffer& source, int sx, int sy, int alpha) {
  if (!Is32() || !source.Is32()) return;
  alpha = ClampToZero(ClampTo255(alpha));
  if (!ClipRect(x, y, w, h, GetWidth(), GetHeight(), {{&sx, &sy, source.GetWidth(), source.GetHeight()}}))
    return;
  // Decided on the width after clipping: 5 pixels at x = -1 become 4 and may take the pair path.
  // That path gets half the weight, 0..127.
  if (UseTwoPixelPath(w)) {
    for (int r = 0; r < h; ++r)
      twopixel::BlendConstRow(Pixels(x, y + r), source.Pixels(sx, sy + r), w, alpha >> 1);
    return;
  }
  for (int r = 0; r < h; ++r)
    plainrows::BlendRow(Pixels(x, y + r), nullptr, source.Pixels(sx, sy + r), w, alpha, false, 255,
                        plainrows::Top::Keep);
}

void CBuffer::FillRect(int x, int y, int w, int h, COLORREF colour) {
  if (!Is32()) return;
  if (!ClipRect(x, y, w, h, GetWidth(), GetHeight(), {})) return;
  // Swaps red and blue from COLORREF order to pixel order: 0x00102030 becomes 0x00302010.
  const uint32_t pixel = ((colour >> 16) & 0xFF) | (colour & 0xFF00) | ((colour & 0xFF) << 16);
  for (int r = 0; r < h; ++r) {
    uint32_t* d = Pixels(x, y + r);
    for (int i = 0; i < w; ++i) d[i] = pixel;
  }
}

void CBuffer::Clear(COLORREF colour) { FillRect(0, 0, GetWidth(), GetHeight(), colour); }

void CBuffer::ClearRect(int x, int y, int w, int h) {
  if (!Is32()) return;
  if (!ClipRect(x, y, w, h, GetWidth(), GetHeight(), {})) return;
  for (int r = 0; r < h; ++r) std::memset(Pixels(x, y + r), 0, size_t(w) * 4);
}

// ---------------------------------------------------------------------------
// Conversion copies. A negative h reads a source stored bottom-up.

namespace {

// Runs fn(destRow, sourceRow, count) for each row of a conversion copy.
template <typename Fn>
void ConvertRows(CBuffer& dst, int dstBpp, int x, int y, int w, int h, const CBuffer& src, int srcBpp, int sx,
                 int sy, Fn fn) {
  if (!dst.GetBits() || !src.GetBits()) return;
  if (dst.GetBytesPerPixel() != dstBpp || src.GetBytesPerPixel() != srcBpp) return;
  const bool bottomUp = h < 0;
  // Widened before the sign change, since -INT32_MIN does not fit an int; the row count is then
  // capped for ClipRect.
  int64_t rows = bottomUp ? -int64_t(h) : int64_t(h);
  int rh = rows > INT32_MAX ? INT32_MAX : int(rows);
  if (!ClipRect(x, y, w, rh, dst.GetWidth(), dst.GetHeight(), {{&sx, &sy, src.GetWidth(), src.GetHeight()}}))
    return;
  for (int r = 0; r < rh; ++r) {
    BYTE* d = dst.GetBits() + dst.GetPixelOffset(x, y + r);
    // sy counts picture rows from the top in both orders, so the clipping above holds for both. In
    // a bottom-up source 4 rows high, picture row 0 is stored row 3.
    const BYTE* s =
        src.GetBits() + (bottomUp ? src.GetPixelOffsetBottomUp(sx, sy + r) : src.GetPixelOffset(sx, sy + r));
    fn(d, s, w);
  }
}

}  // namespace

void CBuffer::CopyRgbToRgba(int x, int y, int w, int h, const CBuffer& source, int sx, int sy) {
  ConvertRows(*this, 4, x, y, w, h, source, 3, sx, sy, [](BYTE* d, const BYTE* s, int n) {
    for (int i = 0; i < n; ++i, d += 4, s += 3) {
      d[0] = s[0];
      d[1] = s[1];
      d[2] = s[2];
    }
  });
}

void CBuffer::CopyIndexedToRgba(int x, int y, int w, int h, const CBuffer& source, int sx, int sy,
                                const BYTE* palette) {
  if (!palette) return;
  ConvertRows(*this, 4, x, y, w, h, source, 1, sx, sy, [palette](BYTE* d, const BYTE* s, int n) {
    for (int i = 0; i < n; ++i, d += 4) {
      // An index of 255 reads bytes 1020 to 1022, so the palette must be a full 1024 bytes.
      const BYTE* e = palette + 4 * size_t(s[i]);
      d[0] = e[0];
      d[1] = e[1];
      d[2] = e[2];
    }
  });
}

void CBuffer::CopyRgbaToRgb(int x, int y, int w, int h, const CBuffer& source, int sx, int sy) {
  // The source's fourth byte is dropped. Padding at the end of the 24-bit rows is not written.
  ConvertRows(*this, 3, x, y, w, h, source, 4, sx, sy, [](BYTE* d, const BYTE* s, int n) {
    for (int i = 0; i < n; ++i, d += 3, s += 4) {
      d[0] = s[0];
      d[1] = s[1];
      d[2] = s[2];
    }
  });
}

}  // namespace zel
