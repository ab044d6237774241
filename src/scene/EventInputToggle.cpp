// The player's right click hides the message windows (and the system sprites
// with them) and shows them again.
#include <cstring>

#include "graphics/ImageDraw.h"
#include "graphics/VirtualScreen.h"
#include "scene/DisplayTables.h"
#include "scene/EventInputScreen.h"
#include "scene/MessageWindow.h"
#include "scene/SceneLinks.h"

namespace zel {

namespace {

// Bit of a sprite's kind byte: a system sprite hidden with the windows.
constexpr BYTE kHiddenWithWindows = 0x80;

bool HasPicture(const CImageRecord* r) { return r && r->szName[0]; }

BYTE KindByte(const CImageRecord* r) { return BYTE(r->cKind); }
void SetKindByte(CImageRecord* r, BYTE kind) { r->cKind = static_cast<signed char>(kind); }
bool IsNormalSprite(const CImageRecord* r) { return (KindByte(r) & ~kHiddenWithWindows) == 0; }

void DrawSpriteOn(CImageRecord* r, VirtualScreen* screen) {
  DrawImageRecord(r, r->sX, r->sY, screen, r->cStripFrame, r->cStripFrames, 255, 1, 0);
}

// FillColor is kept as scripts write it (0x00RRGGBB); the screens take a COLORREF.
COLORREF FillColorRef() {
  const uint32_t rgb = Scene().GetFillColor();
  return RGB(BYTE(rgb >> 16), BYTE(rgb >> 8), BYTE(rgb));
}

// The background on a screen, or the fill colour where there is none (with the
// overlay effects, unstepped, when asked).
void DrawBackground(VirtualScreen* screen, bool overlays) {
  CImageRecord* bg = GetSpriteRecord(0);
  if (HasPicture(bg)) {
    DrawSpriteOn(bg, screen);
    return;
  }
  vsClear(screen, FillColorRef());
  if (overlays) DrawOverlayEffects(screen, 0);
}

// The sprites from 1 on: normal sprites always; system sprites only when the
// windows are shown (hide 0), else they are marked hidden with them.
void DrawSprites(VirtualScreen* screen, int hide) {
  const int count = TableCount(SpriteTable);
  for (int i = 1; i < count && i < kMaxTableCount; ++i) {
    CImageRecord* r = SpriteTable[i];
    if (!HasPicture(r)) continue;
    if (hide && !IsNormalSprite(r)) {
      SetKindByte(r, KindByte(r) | kHiddenWithWindows);
      continue;
    }
    SetKindByte(r, KindByte(r) & BYTE(~kHiddenWithWindows));
    DrawSpriteOn(r, screen);
  }
}

void CopyWholeScreen(VirtualScreen* from, VirtualScreen* to) {
  BYTE* src = vsGetBits(from);
  BYTE* dst = vsGetBits(to);
  if (src && dst && src != dst) std::memcpy(dst, src, size_t(kScreenW) * kScreenH * 4);
}

}  // namespace

void RedrawSceneWindows(int hide) {
  DrawBackground(ComposeScreen, true);
  DrawSprites(ComposeScreen, hide);
  if (hide) {
    CopyWholeScreen(ComposeScreen, SettledScreen);
    CopyWholeScreen(ComposeScreen, DisplayScreen);
    return;
  }
  DrawBackground(SettledScreen, false);
  DrawSprites(SettledScreen, 0);
  CopyWholeScreen(ComposeScreen, DisplayScreen);
  const int count = TableCount(WindowTable);
  for (int i = 0; i < count && i < kMaxTableCount; ++i) {
    CMsgWindowRecord* w = WindowTable[i];
    if (w->cVisible != 0) continue;
    w->cVisible = 1;
    RedrawWindowText(1, 0, nullptr);
  }
}

int ToggleEventWindows(int showOnly, int byClick) {
  int hide = 0, changed = 0;
  const int count = TableCount(WindowTable);
  for (int i = 0; i < count && i < kMaxTableCount; ++i) {
    CMsgWindowRecord* w = WindowTable[i];
    if (w->cVisible == 1) {
      // A window is visible: a click has nothing to show.
      if (showOnly == 1) return 0;
      w->cVisible = 0;
      hide = 1;
      changed = 1;
    } else if (w->cVisible == 0) {
      // Auto advance leaves the windows the player hid hidden.
      if (showOnly == 1 && byClick == 0) return 0;
      hide = 0;
      changed = 1;
    }
  }
  if (changed) {
    RedrawSceneWindows(hide);
    PresentRect(0, 0, 0, 0, kScreenW, kScreenH, nullptr);
  }
  return changed;
}

}  // namespace zel
