/*
 * Creates, searches and frees the display object tables, with records and tables taken from the
 * application heap. The create functions share one template that frees the earlier table, builds
 * the new one aside and publishes it only when complete; a per-type function prepares each record
 * and another releases what it owns. Creating a table therefore invalidates every pointer into the
 * earlier one. Walks depend on the end marker, so it must be in place before a table is walked.
 */
#include "scene/DisplayTables.h"

#include <cstring>

#include "app/AppBase.h"
#include "platform/heap.h"
#include "scene/EventMode.h"

namespace zel {

CMsgWindowRecord** WindowTable = nullptr;
CImageRecord** SpriteTable = nullptr;
CButtonRecord** ButtonTable = nullptr;
CGaugeRecord** GaugeTable = nullptr;

void* AllocRecordBlock(size_t bytes) {
  return plat::HeapAlloc(GetApp()->GetHeap(), plat::HEAP_ZERO_MEMORY, bytes ? bytes : 1);
}

void FreeRecordBlock(void* block) {
  if (block) plat::HeapFree(GetApp()->GetHeap(), 0, block);
}

CMsgWindowRecord* GetCurrentWindowRecord() { return GetWindowRecord(CurrentWindow); }

bool AnyWindowWithVisibility(int visibility) {
  for (CMsgWindowRecord** w = WindowTable; w && !IsTableEnd(*w); ++w)
    if ((*w)->cVisible == visibility) return true;
  return false;
}

void ClearImageRecord(CImageRecord* rec) {
  // The blocks go first, because zero-filling wipes the only pointers to them that the record has.
  FreeImageRecordBlocks(rec);
  std::memset(rec, 0, sizeof *rec);
}

void FreeSystemButtons(CMsgWindowRecord* window) {
  CButtonRecord* button = window->pButtons;
  // The list is detached from the window before its buttons are freed, so the window never points
  // at a freed one.
  window->pButtons = nullptr;
  while (button) {
    // The link is read now because the button holding it is freed below.
    CButtonRecord* next = button->pNext;
    FreeImageRecordBlocks(&button->image);
    if (button->pHover) {
      FreeImageRecordBlocks(button->pHover);
      FreeRecordBlock(button->pHover);
    }
    FreeRecordBlock(button);
    button = next;
  }
}

void FreeWindowRecordBlocks(CMsgWindowRecord* window) {
  ClearImageRecord(&window->frame);
  ClearImageRecord(&window->pageIcon);
  ClearImageRecord(&window->clickIcon);
  FreeSystemButtons(window);
}

bool IsIconLoaded(const CImageRecord& icon) { return icon.szName[0] && icon.pPixels && icon.sWidth > 0; }

int ImageFrameCount(const CImageRecord& rec) { return rec.cStripFrames > 0 ? rec.cStripFrames + 1 : 1; }

// A picture 90 high with cStripFrames 2 has three frames of 30 each.
int ImageFrameHeight(const CImageRecord& rec) { return rec.sHeight / ImageFrameCount(rec); }

namespace {

// A table block of n pointers and the end marker.
template <class T>
T** AllocTable(int n) {
  // One extra pointer holds the marker, so even a table of 0 records can be walked.
  T** table = static_cast<T**>(AllocRecordBlock(sizeof(T*) * (size_t(n) + 1)));
  if (table) table[n] = TableEnd<T>();
  return table;
}

// Frees a table whose records own blocks freed by release.
template <class T, class Release>
void FreeTable(T**& table, Release release) {
  if (!table) return;
  for (int i = 0; !IsTableEnd(table[i]); ++i) {
    if (!table[i]) continue;
    release(table[i]);
    FreeRecordBlock(table[i]);
  }
  FreeRecordBlock(table);
  table = nullptr;
}

// Makes a table of n zero-filled records, each prepared by init (false: no memory).
template <class T, class Init, class Release>
int MakeTable(T**& table, int n, Init init, Release release) {
  // The old table is freed before the new one is allocated, so a failure leaves the table null
  // rather than restoring the old records.
  FreeTable(table, release);
  if (n < 0) n = 0;
  T** fresh = AllocTable<T>(n);
  if (!fresh) return 0;
  for (int i = 0; i < n; ++i) {
    fresh[i] = static_cast<T*>(AllocRecordBlock(sizeof(T)));
    if (!fresh[i] || !init(fresh[i])) {
      // The records made so far go with the table; the rest of the table ends here.
      if (fresh[i]) {
        release(fresh[i]);
        FreeRecordBlock(fresh[i]);
      }
      // Moving the marker to the failed entry bounds the cleanup: if record 3 of 10 fails, only 0
      // to 2 are still freed by the walk.
      fresh[i] = TableEnd<T>();
      FreeTable(fresh, release);
      return 0;
    }
  }
  table = fresh;
  return 1;
}

void ReleaseWindow(CMsgWindowRecord* w) { FreeWindowRecordBlocks(w); }
void ReleaseImage(CImageRecord* r) { FreeImageRecordBlocks(r); }
// pNext is not followed here, since FreeTable visits each set button through its own table entry.
void ReleaseButton(CButtonRecord* b) {
  FreeImageRecordBlocks(&b->image);
  if (b->pHover) {
    FreeImageRecordBlocks(b->pHover);
    FreeRecordBlock(b->pHover);
  }
}
// A gauge owns no blocks, but the shared template still needs a release function.
void ReleaseGauge(CGaugeRecord*) {}

// The 1-byte pixel block and the palette that the loader replaces.
bool GiveSmallBlocks(CImageRecord* r, bool alpha) {
  // The result is tested after all the requests, so on failure some blocks may be set; MakeTable
  // then releases the record.
  r->pPixels = AllocImageBlock(1);
  r->dwPixelBytes = 1;
  r->pPalette = AllocImageBlock(kPaletteBlockSize);
  if (alpha) {
    r->pAlpha = AllocImageBlock(1);
    r->dwAlphaBytes = 1;
  }
  return r->pPixels && r->pPalette && (!alpha || r->pAlpha);
}

}  // namespace

int CreateWindowTable(int n) {
  return MakeTable(
      WindowTable, n,
      [](CMsgWindowRecord* w) {
        // The zero fill would otherwise mean "hidden by the player", so closed has to be set
        // explicitly.
        w->cVisible = 2;
        return true;
      },
      ReleaseWindow);
}

int CreateSpriteTable(int n) {
  return MakeTable(
      SpriteTable, n, [](CImageRecord* r) { return GiveSmallBlocks(r, true); }, ReleaseImage);
}

int CreateButtonTable(int n) {
  return MakeTable(
      ButtonTable, n, [](CButtonRecord* b) { return GiveSmallBlocks(&b->image, false); }, ReleaseButton);
}

int CreateGaugeTable(int n) {
  return MakeTable(
      GaugeTable, n, [](CGaugeRecord*) { return true; }, ReleaseGauge);
}

void FreeWindowTable() { FreeTable(WindowTable, ReleaseWindow); }
void FreeSpriteTable() { FreeTable(SpriteTable, ReleaseImage); }
void FreeButtonTable() { FreeTable(ButtonTable, ReleaseButton); }
void FreeGaugeTable() { FreeTable(GaugeTable, ReleaseGauge); }

void FreeDisplayTables() {
  FreeWindowTable();
  FreeSpriteTable();
  FreeButtonTable();
  FreeGaugeTable();
}

}  // namespace zel
