/*
 * Manages the heap blocks of image records and looks up their animation data, frames and groups.
 * Blocks are taken from and returned to the application's heap, so the application object must
 * exist for both. Frame and group tables carry no length: freeing walks to the end marker, which
 * must therefore be in place first. The animation getters share one walk over variable-length
 * records that stays within the recorded block size.
 */
#include "graphics/ImageRecord.h"

#include "app/AppBase.h"
#include "platform/heap.h"
#include "platform/text.h"

namespace zel {

BYTE* AllocImageBlock(DWORD bytes) {
  // A zero size still yields a one-byte block, so empty crops and frames have a real pointer.
  return static_cast<BYTE*>(plat::HeapAlloc(GetApp()->GetHeap(), plat::HEAP_ZERO_MEMORY, bytes ? bytes : 1));
}

void FreeImageBlock(void* block) {
  if (block) plat::HeapFree(GetApp()->GetHeap(), 0, block);
}

void SetImageRecordPos(CImageRecord* rec, int x, int y, int stripFrames) {
  rec->sX = static_cast<SHORT>(x);
  rec->sY = static_cast<SHORT>(y);
  rec->cStripFrames = static_cast<signed char>(stripFrames);
}

void SetImageRecordName(CImageRecord* rec, const char* name) {
  size_t n = 0;
  // Whole characters only: a double-byte character that would not fit is left out.
  while (name[n]) {
    size_t len = (plat::IsSjisLead(static_cast<unsigned char>(name[n])) && name[n + 1]) ? 2 : 1;
    // The field holds 15 bytes and a zero. A double-byte character starting at offset 14 would
    // need 16, so the name ends before it.
    if (n + len > kImageNameSize - 1) break;
    n += len;
  }
  memcpy(rec->szName, name, n);
  memset(rec->szName + n, 0, kImageNameSize - n);
}

static WORD ReadU16(const BYTE* p) { return static_cast<WORD>(p[0] | (p[1] << 8)); }

const BYTE* GetAnimRecord(const CImageRecord* rec, int n) {
  if (!rec->pAnim || n < 0) return nullptr;
  DWORD size = rec->dwAnimBytes;
  DWORD pos = 0;
  for (int i = 0;; i++) {
    // The size is tested first, because size - 4 would wrap for a block under four bytes.
    if (size < 4 || pos > size - 4) return nullptr;
    // Four header bytes plus two per value: a count of 3 makes 10 bytes.
    DWORD len = 4 + 2u * ReadU16(rec->pAnim + pos + 2);
    if (len > size - pos) return nullptr;
    if (i == n) return rec->pAnim + pos;
    pos += len;
  }
}

int GetAnimRecordValue(const CImageRecord* rec, int n, int k) {
  const BYTE* r = GetAnimRecord(rec, n);
  if (!r || k < 0 || k >= ReadU16(r + 2)) return 0;
  return static_cast<int16_t>(ReadU16(r + 4 + 2 * k));
}

int GetAnimRecordCount(const CImageRecord* rec, int n) {
  const BYTE* r = GetAnimRecord(rec, n);
  return r ? ReadU16(r + 2) : 0;
}

int GetAnimRecordKind(const CImageRecord* rec, int n) {
  const BYTE* r = GetAnimRecord(rec, n);
  return r ? r[1] : 0;
}

BYTE* GetImageFrame(const CImageRecord* rec, int i, int sub) {
  if (rec->cFormat != IMG_ANIM_PARTS || !rec->ppFrames) return nullptr;
  if (i < 0 || i >= rec->wFrames) return nullptr;
  if (i == 0 && sub != -1) {
    // Group 0 has no crop, so sub runs from 0 to wGroups - 2. For other frames sub is ignored.
    if (sub < 0 || sub >= rec->wGroups - 1) return nullptr;
    return rec->ppFrames[rec->wFrames + sub];
  }
  return rec->ppFrames[i];
}

CImageGroup* GetImageGroupRect(const CImageRecord* rec, int n) {
  if (rec->cFormat != IMG_ANIM_PARTS || !rec->ppGroups) return nullptr;
  if (n < 0 || n >= rec->wGroups) return nullptr;
  return rec->ppGroups[n];
}

template <typename T>
static void FreeTable(T**& table) {
  if (!table) return;
  // Null entries of a half-built table are passed over; only the marker ends the walk.
  for (T** p = table; *p != ImageTableEnd(); p++) FreeImageBlock(*p);
  FreeImageBlock(table);
  table = nullptr;
}

void FreeImageFrames(CImageRecord* rec) {
  FreeTable(rec->ppFrames);
  FreeImageBlock(rec->pwFrameGroup);
  rec->pwFrameGroup = nullptr;
}
void FreeImageGroups(CImageRecord* rec) { FreeTable(rec->ppGroups); }

void FreeImageRecordBlocks(CImageRecord* rec) {
  FreeImageFrames(rec);
  FreeImageGroups(rec);
  FreeImageBlock(rec->pPalette);
  FreeImageBlock(rec->pPixels);
  FreeImageBlock(rec->pAlpha);
  FreeImageBlock(rec->pAnim);
  // Cleared pointers and sizes make the next load allocate instead of reusing freed blocks.
  rec->pPalette = rec->pPixels = rec->pAlpha = rec->pAnim = nullptr;
  rec->dwPixelBytes = rec->dwAlphaBytes = rec->dwAnimBytes = 0;
}

}  // namespace zel
