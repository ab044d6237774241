/*
 * Reads the common picture header and palette, and unpacks uncompressed 8- and 24-bit rows into
 * top-down pixels. ReadPictureHeader must succeed first, because the decoders take sizes and
 * offsets from the header it fills. Each decoder calls BmpRowsFit before writing, so a false
 * result leaves the output untouched.
 */
#include "graphics/BmpDecoder.h"

namespace zel {

static DWORD ReadU32(const BYTE* p) {
  return static_cast<DWORD>(p[0]) | (static_cast<DWORD>(p[1]) << 8) | (static_cast<DWORD>(p[2]) << 16) |
         (static_cast<DWORD>(p[3]) << 24);
}

bool ReadPictureHeader(const BYTE* file, size_t size, PictureHeader* hdr) {
  if (!file || size < kPictureHeaderSize) return false;
  hdr->dwOffBits = ReadU32(file + 10);
  hdr->lWidth = static_cast<LONG>(ReadU32(file + 18));
  hdr->lHeight = static_cast<LONG>(ReadU32(file + 22));
  // INT32_MIN cannot be negated; its height becomes 0, which BmpRowsFit refuses.
  hdr->lAbsHeight = hdr->lHeight == INT32_MIN ? 0 : (hdr->lHeight < 0 ? -hdr->lHeight : hdr->lHeight);
  hdr->wBitCount = static_cast<WORD>(file[28] | (file[29] << 8));
  // The signed reading turns 0xF8 into -8, while 24 stays 24.
  hdr->nFormat = static_cast<signed char>(file[28]);
  return true;
}

void ReadPicturePalette(const BYTE* file, size_t size, BYTE* palette) {
  // A 100-byte file supplies 46 palette bytes and the other 978 become zero.
  size_t have = size > kPaletteOffset ? std::min<size_t>(size - kPaletteOffset, 1024) : 0;
  if (have) memcpy(palette, file + kPaletteOffset, have);
  memset(palette + have, 0, 1024 - have);
}

size_t BmpRowBytes(LONG width, int bytesPerPixel) {
  // Five 24-bit pixels take 15 bytes, stored as 16.
  return (static_cast<size_t>(bytesPerPixel) * static_cast<size_t>(width) + 3) & ~size_t{3};
}

bool BmpRowsFit(const PictureHeader& hdr, size_t size, int bytesPerPixel) {
  if (hdr.lWidth <= 0 || hdr.lAbsHeight <= 0) return false;
  size_t row = BmpRowBytes(hdr.lWidth, bytesPerPixel);
  if (hdr.dwOffBits > size) return false;
  // Dividing avoids an overflowing height * row; the offset test above keeps the subtraction from
  // wrapping.
  return static_cast<size_t>(hdr.lAbsHeight) <= (size - hdr.dwOffBits) / row;
}

// Stored row holding picture row y (top-down).
static const BYTE* BmpRow(const BYTE* file, const PictureHeader& hdr, size_t rowBytes, LONG y) {
  // With a stored height of 10, picture row 0 is stored row 9; with -10 it is row 0.
  LONG stored = hdr.lHeight > 0 ? hdr.lAbsHeight - 1 - y : y;
  return file + hdr.dwOffBits + rowBytes * static_cast<size_t>(stored);
}

bool DecodeBmpIndexed(const BYTE* file, size_t size, const PictureHeader& hdr, BYTE* plane) {
  if (!BmpRowsFit(hdr, size, 1)) return false;
  size_t rowBytes = BmpRowBytes(hdr.lWidth, 1);
  size_t w = static_cast<size_t>(hdr.lWidth);
  for (LONG y = 0; y < hdr.lAbsHeight; y++) memcpy(plane + w * y, BmpRow(file, hdr, rowBytes, y), w);
  return true;
}

bool DecodeBmpToRgba(const BYTE* file, size_t size, const PictureHeader& hdr, const BYTE* palette,
                     BYTE* pixels) {
  // The palette pointer alone picks the layout; the header's bit count is not consulted here.
  int bpp = palette ? 1 : 3;
  if (!BmpRowsFit(hdr, size, bpp)) return false;
  size_t rowBytes = BmpRowBytes(hdr.lWidth, bpp);
  size_t w = static_cast<size_t>(hdr.lWidth);
  for (LONG y = 0; y < hdr.lAbsHeight; y++) {
    const BYTE* s = BmpRow(file, hdr, rowBytes, y);
    BYTE* d = pixels + w * 4 * y;
    if (palette) {
      for (size_t x = 0; x < w; x++, d += 4) {
        const BYTE* c = palette + 4 * s[x];
        d[0] = c[0], d[1] = c[1], d[2] = c[2], d[3] = 255;
      }
    } else {
      for (size_t x = 0; x < w; x++, s += 3, d += 4) d[0] = s[0], d[1] = s[1], d[2] = s[2], d[3] = 255;
    }
  }
  return true;
}

}  // namespace zel
