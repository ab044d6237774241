// wnd: the message windows' table, size, position, text layout, colours, frame
// picture, wait icons and system buttons.
#include <cstring>

#include "graphics/ImageLoader.h"
#include "savedata/SystemSettings.h"
#include "scene/DisplayCommands.h"
#include "scene/DisplayTables.h"
#include "scene/EventMode.h"
#include "scene/SceneLinks.h"
#include "script/ScriptArgs.h"
#include "script/ScriptFault.h"
#include "script/ScriptText.h"

namespace zel {

namespace {

const char kWndCountMessage[] = "wnd 数指定に 0 以下は渡せません。";

// The values are the second argument of the script command. Their order matters: CmdWnd reads a
// picture name from argument 2 for WND_FRM and everything above it, so a sub-command without a
// picture must stay below 6.
enum WndSub {
  WND_SIZE = 1,
  WND_POS = 2,
  WND_TXT = 4,
  WND_COLOR = 5,
  WND_FRM = 6,
  WND_FP = 7,
  WND_PP = 8,
  WND_BTN = 9,
};

// 3 is not a sub-command. It is treated like 0 or 10: the first argument is then a window count
// and the whole table is made anew.
bool IsWindowSubCommand(int a1) { return a1 == 1 || a1 == 2 || (a1 >= 4 && a1 <= 9); }

int LoadWindowPicture(CImageRecord* rec, const char* name) {
  return LoadImageRecord(rec, name, 0, Scene().GetGrpArchive(), 0, 0);
}

// A wait icon: square frames stacked vertically. One that did not load counts
// as not loaded; one wider than tall as a single frame.
void LoadWaitIcon(CImageRecord* icon, const char* name) {
  // The return keeps the division by sWidth below from running on a picture that did not load.
  if (!LoadWindowPicture(icon, name) || !IsIconLoaded(*icon)) {
    ClearImageRecord(icon);
    return;
  }
  // Frames less one, with any remainder dropped: a strip 32 wide and 256 high gives 256 / 32 - 1 =
  // 7, which means 8 frames. The upper bound of 127 is what the signed char field can hold.
  int frames = icon->sHeight / icon->sWidth - 1;
  if (frames < 0) frames = 0;
  if (frames > 127) frames = 127;
  icon->cStripFrames = static_cast<signed char>(frames);
  icon->bState = 0;
}

// An empty name removes the frame only when a single window is addressed. In the fan-out it goes
// to the loader like any other name.
void LoadFrame(CMsgWindowRecord* w, const char* name, bool one) {
  if (one && !name[0]) {
    ClearImageRecord(&w->frame);
    return;
  }
  int loaded = LoadWindowPicture(&w->frame, name);
  // The position is taken over even when the picture fails to load; only the window size depends
  // on success.
  w->frame.sX = static_cast<SHORT>(ArgInt(3));
  w->frame.sY = static_cast<SHORT>(ArgInt(4));
  if (!loaded) return;
  // The window only grows to hold its frame: 400 wide with a 640 wide picture becomes 640, while
  // 800 stays 800.
  if (w->sWidth < w->frame.sWidth) w->sWidth = w->frame.sWidth;
  if (w->sHeight < w->frame.sHeight) w->sHeight = w->frame.sHeight;
}

// The new button goes to the end of the window's list, so the list keeps script order. pNext is
// not set here, nor is pHover without a hover name, so both rely on AllocRecordBlock returning
// zeroed memory.
void AddSystemButton(CMsgWindowRecord* w, const char* picture, const char* hover) {
  auto* b = static_cast<CButtonRecord*>(AllocRecordBlock(sizeof(CButtonRecord)));
  if (!b) return;
  LoadWindowPicture(&b->image, picture);
  SetImageRecordPos(&b->image, ArgInt(4), ArgInt(5), 2);
  b->image.bState = 0;
  b->cPressed = 0;
  CopyTextBounded(b->szCommand, sizeof b->szCommand, ArgText(3));
  if (hover[0]) {
    b->pHover = static_cast<CImageRecord*>(AllocRecordBlock(sizeof(CImageRecord)));
    if (b->pHover) {
      LoadWindowPicture(b->pHover, hover);
      SetImageRecordPos(b->pHover, ArgInt(7), ArgInt(8), 0);
      b->pHover->cKind = 1;
    }
  }
  // Walking the links rather than the records lets an empty list take the same path: link then
  // still points at pButtons itself.
  CButtonRecord** link = &w->pButtons;
  while (*link) link = &(*link)->pNext;
  *link = b;
}

// One window's sub-command; one is false for the -1 fan-out.
void ApplyWnd(CMsgWindowRecord* w, int sub, bool one, const char* name, const char* hover) {
  switch (sub) {
    case WND_SIZE:
      w->sWidth = static_cast<SHORT>(ArgInt(2));
      w->sHeight = static_cast<SHORT>(ArgInt(3));
      break;
    case WND_POS:
      w->sX = static_cast<SHORT>(ArgInt(2));
      w->sY = static_cast<SHORT>(ArgInt(3));
      break;
    case WND_TXT:
      w->sOriginX = static_cast<SHORT>(ArgInt(2));
      w->sOriginY = static_cast<SHORT>(ArgInt(3));
      w->cPitchY = static_cast<signed char>(ArgInt(4));
      w->cPitchX = static_cast<signed char>(ArgInt(5));
      w->cLines = static_cast<signed char>(ArgInt(6));
      w->cColumns = static_cast<signed char>(ArgInt(7));
      // The cursor moves with the origin, so text does not go on from a position measured for the
      // old layout.
      w->sCursorX = w->sOriginX;
      w->sCursorY = w->sOriginY;
      break;
    case WND_COLOR: {
      for (int i = 0; i < 4; ++i) w->sMargin[i] = static_cast<SHORT>(ArgInt(2 + i));
      // The colour is packed as 0xRRGGBB: 0x203040 gives red 0x20, green 0x30 and blue 0x40. The
      // percentage comes from the player's settings, not from the script.
      uint32_t rgb = static_cast<uint32_t>(ArgInt(6));
      w->bRed = BYTE(rgb >> 16);
      w->bGreen = BYTE(rgb >> 8);
      w->bBlue = BYTE(rgb);
      w->cPercent = static_cast<signed char>(SystemSettings.FilterLevel);
      break;
    }
    case WND_FRM:
      LoadFrame(w, name, one);
      break;
    case WND_FP:
      LoadWaitIcon(&w->pageIcon, name);
      // Set after the load, so that neither loading nor clearing the record can overwrite the
      // position.
      w->pageIcon.sX = static_cast<SHORT>(ArgInt(3));
      w->pageIcon.sY = static_cast<SHORT>(ArgInt(4));
      // One coordinate of -1 is enough: (-1, 20) sets the mark just as (-1, -1) does.
      w->nPageIconFollows = (ArgInt(3) == -1 || ArgInt(4) == -1) ? -1 : 0;
      break;
    case WND_PP:
      LoadWaitIcon(&w->clickIcon, name);
      break;
    case WND_BTN:
      if (name[0])
        AddSystemButton(w, name, hover);
      else
        FreeSystemButtons(w);
      break;
    default:
      break;
  }
}

// A count below 1 is reported and then taken as 1. The current window goes back to 0 because the
// old number may lie outside the new table.
void MakeWindowTable(int n) {
  if (n < 1) {
    ScriptFault(kCapDebug, kWndCountMessage);
    n = 1;
  }
  CreateWindowTable(BoundTableCount("wnd", n));
  CurrentWindow = 0;
}

}  // namespace

void CmdWnd() {
  const int a0 = ArgInt(0), a1 = ArgInt(1);
  if (!IsWindowSubCommand(a1)) {
    MakeWindowTable(a0);
    return;
  }
  // Buttons are added or removed for one window at a time; the -1 form is ignored.
  if (a1 == WND_BTN && a0 == -1) return;
  if (!WindowTable) return;
  char name[kImageNameSize] = "", hover[kImageNameSize] = "";
  // Names are read once, before the fan-out, so the windows all get the same ones. For
  // sub-commands that take no picture the buffers stay empty.
  if (a1 >= WND_FRM) BoundPictureName(ArgText(2), name);
  if (a1 == WND_BTN) BoundPictureName(ArgText(6), hover);
  if (a0 == -1) {
    for (int i = 0; !IsTableEnd(WindowTable[i]); ++i) ApplyWnd(WindowTable[i], a1, false, name, hover);
    return;
  }
  if (CMsgWindowRecord* w = GetWindowRecord(a0)) ApplyWnd(w, a1, true, name, hover);
}

}  // namespace zel
