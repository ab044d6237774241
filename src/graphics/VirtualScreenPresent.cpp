// Presentation of the current screen to the window (or another DC).
#include "game/MenuBar.h"
#include "graphics/VirtualScreen.h"
#include "platform/window.h"
#include "savedata/SystemSettings.h"

namespace zel {

namespace {

int Clamp(int v, int lo, int hi) { return v < lo ? lo : v > hi ? hi : v; }

}  // namespace

CCriticalSection* vsGetPresentLock() { return &PresentLock; }

void vsPresentRect(int x0, int x1, int y0, int y1, int dx, int dy, HDC dc) {
  VirtualScreen* screen = vsGetCurrentScreen();
  if (!screen || !screen->dc) return;
  x0 = Clamp(x0, 0, 800);
  x1 = Clamp(x1, 0, 800);
  dx = Clamp(dx, 0, 800);
  y0 = Clamp(y0, 0, 600);
  y1 = Clamp(y1, 0, 600);
  dy = Clamp(dy, 0, 600);
  // Inclusive: up to 801 x 601, which the blit cuts to the screen and the target.
  const int w = x1 - x0 + 1, h = y1 - y0 + 1;
  HDC target = dc ? dc : vsGetDC();
  CAutoLock lock(&PresentLock);
  BitBlt(target, dx, dy, w, h, screen->dc, x0, y0, SRCCOPY);
}

void PresentRect(int dx, int dy, int sx, int sy, int w, int h, HDC dc) {
  if (SystemSettings.WindowMode == 0 && MenuBarShown == 1) {
    // The client area starts below the menu bar: the picture keeps its place on
    // the screen and the rows under the bar are not presented.
    dy -= GetSystemMetrics(SM_CYMENU);
    if (dy < 0) {
      sy -= dy;
      h += dy;
      dy = 0;
    }
  }
  if (w <= 0 || h <= 0) return;
  vsPresentRect(sx, sx + w - 1, sy, sy + h - 1, dx, dy, dc);
}

}  // namespace zel
