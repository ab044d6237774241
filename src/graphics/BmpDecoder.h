// The 54-byte header every picture file starts with, and the plain .bmp rows
// (8 and 24 bits, uncompressed, padded to 4 bytes, bottom-up for a positive
// height). Every read is checked against the file's size.
#pragma once

#include "app/common.h"

namespace zel {

constexpr size_t kPictureHeaderSize = 54;  // file header 14 + information header 40
constexpr size_t kPaletteOffset = 54;      // 256 x {blue, green, red, spare}

struct PictureHeader {
  DWORD dwOffBits;  // offset of the pixel or run-length data (formats -8, 8, 24, 32)
  LONG lWidth;
  LONG lHeight;     // as stored: for .bmp files the sign gives the row order
  LONG lAbsHeight;  // |lHeight|, 0 when it has none
  WORD wBitCount;
  int nFormat;  // the bit count's low byte, read signed
};

// False when the file is shorter than the header.
bool ReadPictureHeader(const BYTE* file, size_t size, PictureHeader* hdr);
// Copies the palette at offset 54 (1024 bytes); what the file does not hold is zero.
void ReadPicturePalette(const BYTE* file, size_t size, BYTE* palette);

// Bytes of one stored row: (bytesPerPixel * width + 3) & ~3.
size_t BmpRowBytes(LONG width, int bytesPerPixel);
// True when width > 0, a height and all rows from dwOffBits lie inside the file.
bool BmpRowsFit(const PictureHeader& hdr, size_t size, int bytesPerPixel);

// Code 8 into a top-down index plane of width x height bytes.
bool DecodeBmpIndexed(const BYTE* file, size_t size, const PictureHeader& hdr, BYTE* plane);
// Code 24 (palette null) or code 8 through the palette into top-down 32-bit
// pixels, alpha 255.
bool DecodeBmpToRgba(const BYTE* file, size_t size, const PictureHeader& hdr, const BYTE* palette,
                     BYTE* pixels);

}  // namespace zel
