// The story screen's display objects: message windows, sprites (the background
// is sprite 0), set buttons and gauges, each in a process-wide table that the
// script creates and sizes with wnd, spr, btn and gg.
//
// A table is a zero-filled heap block of record pointers followed by the end
// marker (a pointer of all ones); every walk stops at the marker. A table is
// null until its command first runs. Records are zero-filled heap blocks of their
// own. The field order of the records is the order the save slot keeps them in.
#pragma once

#include "app/common.h"
#include "graphics/ImageRecord.h"

namespace zel {

constexpr int kCommandNameSize = 32;  // a system button's action name, its zero included
constexpr int kButtonLabelSize = 256;
// Tables never hold more records than this; a larger count is cut with a message.
constexpr int kMaxTableCount = 4096;

struct CButtonRecord;

// One message window.
struct CMsgWindowRecord {
  BYTE bHeaderColor[4];          // kept by the save slot only
  SHORT sX, sY;                  // screen position
  SHORT sWidth, sHeight;         // at least the frame picture's size once one is loaded
  signed char cHeaderLevel;      // kept by the save slot only
  signed char cVisible;          // 0 hidden by the player, 1 shown, 2 closed
  SHORT sCursorX, sCursorY;      // next character, relative to the window
  signed char cColumn, cLine;    // counted from 0
  signed char cPitchX, cPitchY;  // extra character and line spacing
  signed char cColumns, cLines;  // characters per line, lines per window
  SHORT sOriginX, sOriginY;      // cursor at the start of a page, relative to the window
  BYTE bRed, bGreen, bBlue;      // colour that darkens the scene under the window
  SHORT sMargin[4];              // text-area margins in the order wnd 5 takes them
  signed char cPercent;          // darkening percent 0..100
  CImageRecord frame;            // the window's picture; x, y its offset in the window
  CImageRecord pageIcon;         // page-wait icon; x, y relative to the window
  int32_t nPageIconFollows;      // -1: placed after the text at every page wait
  CImageRecord clickIcon;        // click-wait icon, always after the text
  CButtonRecord* pButtons;       // first system button, or null
};

// One button: a set button of ButtonTable, or a system button of a window.
struct CButtonRecord {
  CImageRecord image;                // three strip frames (normal, hover, pressed); bState 3 = reset
  CButtonRecord* pNext;              // next system button of the same window
  char szCommand[kCommandNameSize];  // a system button's action ("savemenu", ...)
  signed char cPressed;              // 2 while a system button is held down
  CImageRecord* pHover;              // picture shown while the cursor is over it, or null
  SHORT sLabelX, sLabelY;            // label position relative to the button
  char szLabel[kButtonLabelSize];    // drawn over a set button
};

// One bar gauge.
struct CGaugeRecord {
  BYTE bRed, bGreen, bBlue;
  SHORT sX, sY, sWidth, sHeight;
  signed char cPercent;  // fill percent
  signed char cShown;    // 1 while ggon shows it
  SHORT sDirection;      // 0 left to right
  SHORT sMaximum, sValue;
};

// The four tables (null until their command runs).
extern CMsgWindowRecord** WindowTable;
extern CImageRecord** SpriteTable;
extern CButtonRecord** ButtonTable;
extern CGaugeRecord** GaugeTable;

// The end marker of every table.
template <class T>
inline T* TableEnd() {
  return reinterpret_cast<T*>(~uintptr_t{0});
}
template <class T>
inline bool IsTableEnd(const T* entry) {
  return reinterpret_cast<uintptr_t>(entry) == ~uintptr_t{0};
}

// Records before the end marker (0 for a null table).
template <class T>
int TableCount(T* const* table) {
  if (!table) return 0;
  int n = 0;
  while (!IsTableEnd(table[n])) ++n;
  return n;
}

// Entry n, found by walking from the first entry to n or to the marker; null
// when n is not in the table.
template <class T>
T* TableEntry(T* const* table, int n) {
  if (!table || n < 0) return nullptr;
  for (int i = 0; !IsTableEnd(table[i]); ++i)
    if (i == n) return table[i];
  return nullptr;
}

inline CMsgWindowRecord* GetWindowRecord(int n) { return TableEntry(WindowTable, n); }
inline CImageRecord* GetSpriteRecord(int n) { return TableEntry(SpriteTable, n); }
inline CButtonRecord* GetButtonRecord(int n) { return TableEntry(ButtonTable, n); }
inline CGaugeRecord* GetGaugeRecord(int n) { return TableEntry(GaugeTable, n); }
// The current window's record (CurrentWindow), or null.
CMsgWindowRecord* GetCurrentWindowRecord();
// True when some window of WindowTable has that visibility byte (0 hidden by
// the player, 1 shown, 2 closed); false when there is no table.
bool AnyWindowWithVisibility(int visibility);

// New tables of n fresh records; the earlier table and its records are freed.
// n is taken as given (the commands bound it). 0 when memory runs out (the table
// is then null).
int CreateWindowTable(int n);  // every window closed (visibility 2)
int CreateSpriteTable(int n);  // 1-byte pixel and alpha blocks and a palette each
int CreateButtonTable(int n);  // empty names, a 1-byte pixel block and a palette each
int CreateGaugeTable(int n);

// Frees a table with its records and every block they own; the table becomes null.
void FreeWindowTable();
void FreeSpriteTable();
void FreeButtonTable();
void FreeGaugeTable();
void FreeDisplayTables();

// A zero-filled record block of the process heap, and its release.
void* AllocRecordBlock(size_t bytes);
void FreeRecordBlock(void* block);

// Frees the image record's blocks and zero-fills it.
void ClearImageRecord(CImageRecord* rec);
// Frees a window's system buttons (their pictures and second pictures); the list is emptied.
void FreeSystemButtons(CMsgWindowRecord* window);
// Frees every block a window record owns (pictures and buttons); the record stays.
void FreeWindowRecordBlocks(CMsgWindowRecord* window);

// A wait icon counts as loaded when it has a name, pixels and a width.
bool IsIconLoaded(const CImageRecord& icon);
// Frames stacked in a picture: strip frames + 1, never below 1.
int ImageFrameCount(const CImageRecord& rec);
// The height of one strip frame (height / frame count).
int ImageFrameHeight(const CImageRecord& rec);

}  // namespace zel
