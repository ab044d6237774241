// The .abm formats: the two run-length codes, the animation header and block,
// and DecodeAbm, which turns a code -8 or 32 file into 32-bit pixels.
// Every run is bounded by the input's end and the output's size.
#pragma once

#include "app/common.h"
#include "graphics/BmpDecoder.h"

namespace zel {

class CBuffer;

// Result of a run-length decode.
enum RleStatus : int {
  RLE_COMPLETE = 0,  // exactly the required output, inside the input
  RLE_SHORT = 1,     // the input ended first; the rest of the output is transparent black
  RLE_OVERRUN = 2,   // an item ran past the required output; it was cut at the end
};

// Colour code (formats 32, 1, 2, 3): 3 * pixels colour bytes into 32-bit pixels
// (blue, green, red, alpha); a pixel's alpha comes from the item writing its red byte.
//   00 n: n zero bytes (alpha 0)   01..FE v: the byte v (alpha = code)   FF n b1..bn: literal (alpha 255)
// *used (when given) receives the input bytes read.
int DecodeColorRle(const BYTE* src, size_t srcSize, BYTE* pixels, size_t pixelCount, size_t* used = nullptr);

// Palette-and-alpha code (format -8), counted in pixels:
//   00 n: n pixels index 0 alpha 0   01..FE i: index i alpha = code   FF n i1..in: alpha 255
int DecodePaletteRle(const BYTE* src, size_t srcSize, BYTE* index, BYTE* alpha, size_t pixelCount);
// The same into 32-bit pixels through the palette; a transparent run takes entry 0's colour.
int DecodePaletteRleToRgba(const BYTE* src, size_t srcSize, const BYTE* palette, BYTE* pixels,
                           size_t pixelCount);

// Animated files (formats 1, 2, 3): group count at 56, frame count at 58,
// animation block size at 62, frame offsets from 66, then the block.
constexpr size_t kAnimTableOffset = 66;
struct AnimHeader {
  WORD wGroups;
  WORD wFrames;
  DWORD dwBlockSize;
  size_t blockOffset;  // 66 + 4 * frames
};
// False unless at least one frame and the offset table and the block lie inside the file.
bool ReadAnimHeader(const BYTE* file, size_t size, AnimHeader* anim);
DWORD GetAnimFrameOffset(const BYTE* file, int frame);
// True when the block holds at least `records` whole records {byte, kind, n, n values}.
bool CheckAnimBlock(const BYTE* block, DWORD blockSize, int records);

// Decodes a code -8 or 32 file into width x height 32-bit pixels (pitch width * 4)
// when the file's size is that; 1 on success. Other formats and sizes leave the
// pixels unchanged (0); a damaged stream decodes as far as it goes (0).
int DecodeAbmToPixels(const BYTE* file, size_t size, BYTE* pixels, LONG width, LONG height);
int DecodeAbm(const BYTE* file, size_t size, CBuffer* dest);

}  // namespace zel
