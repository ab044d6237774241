// The record of one loaded picture: sprites, buttons, window parts and the rule
// picture. The loader (ImageLoader.h) fills it; the drawers read it.
#pragma once

#include "app/common.h"

namespace zel {

// Picture format codes: the low byte of the file's bit count, read signed.
enum ImageFormat : int {
  IMG_PALETTE_ALPHA = -8,  // .abm: palette indexes + alpha plane, palette-and-alpha coded
  IMG_INDEXED = 8,         // .bmp: 8-bit palette picture
  IMG_RGB = 24,            // .bmp: 24-bit, loaded as 32-bit pixels with alpha 255
  IMG_RGBA = 32,           // .abm: colour + alpha, colour coded
  IMG_ANIM_BASE = 1,       // .abm: frame 0 raw, the others coded deltas over it
  IMG_ANIM_PARTS = 2,      // .abm: frames are rectangles in groups (base + parts)
  IMG_ANIM_FRAMES = 3,     // .abm: every frame coded, all full size
};

constexpr int kImageNameSize = 16;         // name field, its zero included
constexpr DWORD kPaletteBlockSize = 1024;  // 256 entries of blue, green, red, spare
// The end marker (-1) of the group and frame tables.
inline void* ImageTableEnd() { return reinterpret_cast<void*>(~uintptr_t{0}); }

// One group of a parts animation (format 2).
struct CImageGroup {
  WORD wFrameCount;          // value count of the group's animation record
  WORD wPosition;            // index into that record; 0 at load
  DWORD dwActive;            // 1, or 0 for a mouth group (kind 2) until lip sync sets it
  WORD wBlinkWait;           // remaining draws of a random blink wait
  DWORD dwX, dwY, dwW, dwH;  // the group's rectangle, relative to the base picture
};

struct CImageRecord {
  CImageRecord* pNext;       // link of a message window's system-button list
  BYTE bRed, bGreen, bBlue;  // colour bytes set by the presentation commands
  BYTE bFlag;                // flag byte cleared by every load
  SHORT sX, sY;              // screen position
  SHORT sWidth, sHeight;     // picture size (absolute height)
  signed char cStripFrames;  // frames stacked vertically, less 1
  BYTE bState;               // state / alpha byte (buttons: 0 normal .. 3 reset)
  BYTE bFlag2;               // second flag byte of the presentation commands
  signed char cFormat;       // ImageFormat, after promotion of 8 to 24
  signed char cDrawMode;     // 0 alpha, 1 additive, 2 darken, 3 lighten by alpha
  signed char cStripFrame;   // the strip frame to draw
  BYTE* pPalette;            // kPaletteBlockSize bytes, formats -8 and 8
  BYTE* pPixels;             // -8, 8: index per pixel; 24, 32: 32-bit; 1, 3: all frames; 2: zeroed base size
  BYTE* pAlpha;              // format -8 (and 8): one byte per pixel
  char szName[kImageNameSize];  // picture name as the script gave it; empty = shows nothing
  signed char cKind;            // 0 normal sprite, 1..3 system sprites
  BYTE bAnchor;                 // 0 left, 1 centre, 2 right
  BYTE* pAnim;                  // heap copy of the file's animation block (formats 1, 2, 3)
  WORD wFrames, wGroups, wAnimNo, wCurFrame;
  CImageGroup** ppGroups;  // format 2: one record per group, then the end marker
  BYTE** ppFrames;         // format 2: one block per frame, one crop per group >= 1, then the end
  WORD* pwFrameGroup;      // format 2: the group of each frame (its block has the group's size)
  // Capacities of the blocks above, in bytes. A block is reused only when its
  // recorded size holds the new picture; code that replaces a block sets its size.
  DWORD dwPixelBytes;
  DWORD dwAlphaBytes;
  DWORD dwAnimBytes;
};

// Blocks of records come zero-filled from the application's private heap.
BYTE* AllocImageBlock(DWORD bytes);
void FreeImageBlock(void* block);

void SetImageRecordPos(CImageRecord* rec, int x, int y, int stripFrames);
// Copies name into the record, cut at a character boundary to fit the field.
void SetImageRecordName(CImageRecord* rec, const char* name);

// Animation block: records of {byte, kind, count n, n frame numbers}. Record n
// is found by stepping over n records; null past the block or without one.
const BYTE* GetAnimRecord(const CImageRecord* rec, int n);
int GetAnimRecordValue(const CImageRecord* rec, int n, int k);  // 0 when out of range
int GetAnimRecordCount(const CImageRecord* rec, int n);         // 0 without the record
int GetAnimRecordKind(const CImageRecord* rec, int n);          // 0 without the record

// Format 2: frame i's block, or with i = 0 and sub != -1 the crop of frame 0
// under group sub's rectangle (table entry frames + sub); null otherwise.
BYTE* GetImageFrame(const CImageRecord* rec, int i, int sub);
// Format 2: group n's record (its rectangle at dwX..dwH); null otherwise.
CImageGroup* GetImageGroupRect(const CImageRecord* rec, int n);

// Frees the frame table (and the frames' group numbers).
void FreeImageFrames(CImageRecord* rec);
void FreeImageGroups(CImageRecord* rec);
// Frees every block of the record (palette, pixels, alpha, animation, tables).
void FreeImageRecordBlocks(CImageRecord* rec);

}  // namespace zel
