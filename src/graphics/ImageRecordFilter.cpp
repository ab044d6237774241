/*
 * Recolours an image record's pixels in place, so filtering twice compounds. ApplyColorFilter
 * skips unnamed records and kinds other than 0, then picks a path by cFormat. Stacked frames are
 * treated as one tall picture, while a parts animation is filtered block by block, each at its
 * group's size. Both paths end in FilterBlock.
 */
#include "graphics/ImageRecordFilter.h"

#include "graphics/Buffer.h"
#include "graphics/ColorFilter.h"

namespace zel {

static void FilterBlock(BYTE* block, int w, int h, int n) {
  if (!block || w <= 0 || h <= 0) return;
  CBuffer buf;
  buf.Attach(w, h, 32, block);
  ColorFilterRect(buf, 0, 0, w, h, n);
}

void FilterSpriteImage(CImageRecord* rec, int n) {
  uint64_t frames = (rec->cFormat == IMG_ANIM_BASE || rec->cFormat == IMG_ANIM_FRAMES) ? rec->wFrames : 1;
  // 64-bit products keep the size check from wrapping: 100 x 50 with 3 frames gives 150 rows and
  // 60000 bytes.
  uint64_t rows = static_cast<uint64_t>(rec->sHeight > 0 ? rec->sHeight : 0) * frames;
  uint64_t bytes = static_cast<uint64_t>(rec->sWidth > 0 ? rec->sWidth : 0) * rows * 4;
  if (!rec->pPixels || rows > INT32_MAX || bytes > rec->dwPixelBytes)
    return;  // a block the record does not fill
  FilterBlock(rec->pPixels, rec->sWidth, static_cast<int>(rows), n);
}

void FilterSpriteImageFrames(CImageRecord* rec, int n) {
  if (rec->cFormat != IMG_ANIM_PARTS || !rec->ppFrames || !rec->pwFrameGroup) return;
  for (int i = 0; i < rec->wFrames; i++) {
    CImageGroup* g = GetImageGroupRect(rec, rec->pwFrameGroup[i]);
    if (g) FilterBlock(GetImageFrame(rec, i, -1), static_cast<int>(g->dwW), static_cast<int>(g->dwH), n);
  }
  // Group j describes crop j - 1, so counting starts at 1.
  for (int j = 1; j < rec->wGroups; j++) {
    CImageGroup* g = GetImageGroupRect(rec, j);
    if (g) FilterBlock(GetImageFrame(rec, 0, j - 1), static_cast<int>(g->dwW), static_cast<int>(g->dwH), n);
  }
}

void ApplyColorFilter(CImageRecord* rec, int n) {
  if (!rec || !rec->szName[0] || rec->cKind != 0) return;
  switch (rec->cFormat) {
    case IMG_RGB:
    case IMG_RGBA:
    case IMG_ANIM_BASE:
    case IMG_ANIM_FRAMES:
      FilterSpriteImage(rec, n);
      break;
    case IMG_ANIM_PARTS:
      FilterSpriteImageFrames(rec, n);
      break;
  }
}

}  // namespace zel
