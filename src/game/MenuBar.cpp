#include "game/MenuBar.h"

#include "app/AppBase.h"
#include "game/GameEnvironment.h"
#include "graphics/DirectDraw.h"
#include "graphics/VirtualScreen.h"
#include "platform/clock.h"
#include "platform/display.h"
#include "platform/gdi.h"
#include "platform/menu.h"
#include "platform/window.h"
#include "savedata/SystemSettings.h"

namespace zel {

HMENU MainMenu = nullptr;
int MenuBarShown = 0;
HINSTANCE MenuInstance = nullptr;

namespace {
constexpr DWORD kWindowedStyle = 0x80CB0000u;
constexpr int kMainMenuId = 102;

void Check(UINT item, bool on) { CheckMenuItem(MainMenu, item, on ? MF_CHECKED : MF_UNCHECKED); }
}  // namespace

void ToggleFullScreen(HWND window, int) {
  LONG style = GetWindowLongA(window, GWL_STYLE) & ~LONG(WS_VISIBLE);
  if (SystemSettings.WindowMode) {
    SystemSettings.WindowMode = 0;
    SetWindowLongA(window, GWL_STYLE, LONG((DWORD(style) & ~kWindowedStyle) | WS_POPUP));
    if (IsIconic(window)) ShowWindow(window, SW_SHOWNORMAL);
    CheckMenuItem(MainMenu, kItemFullScreen, MF_CHECKED);
    SetMenu(window, nullptr);
    MoveWindow(window, 0, 0, 800, 600, TRUE);
    DrawMenuBar(window);
  } else {
    SystemSettings.WindowMode = 1;
    SetWindowLongA(window, GWL_STYLE, LONG((DWORD(style) & ~WS_POPUP) | kWindowedStyle));
    CheckMenuItem(MainMenu, kItemFullScreen, MF_UNCHECKED);
    SetMenu(window, MainMenu);
    DrawMenuBar(window);
  }
}

int BuildMenuBar(HWND window, HINSTANCE instance) {
  if (!(SystemSettings.WindowMode == 1 && ScreenWidth != 800)) SystemSettings.WindowMode = 0;
  MenuInstance = instance;
  MainMenu = LoadMenuA(instance, MAKEINTRESOURCEA(kMainMenuId));
  Check(kItemFullScreen, SystemSettings.WindowMode == 0);
  Check(kItemNoEffects, SystemSettings.NoEffects == 1);
  Check(kItemAutoAdvance, SystemSettings.AutoAdvance == 1);
  for (UINT i = 0; i < 5; ++i) Check(kItemTextSlow + i, false);
  Check(kItemTextSlow + UINT(SystemSettings.TextSpeed), true);
  Check(kItemAntiAlias, SystemSettings.AntiAlias == 1);
  Check(kItemSkipRead, SystemSettings.SkipReadOnly == 1);
  Check(kItemSkipUnread, SystemSettings.SkipReadOnly != 1);
  if (SystemSettings.WindowMode) {
    SetMenu(window, MainMenu);
    DrawMenuBar(window);
    MenuBarShown = 1;
  }
  if (CDirectDraw* dd = GetDirectDraw()) dd->FillResolutionMenu(MainMenu);
  return 1;
}

namespace {

// Places the window for the window mode with the style it has: full screen
// topmost and centred on the desktop, windowed the 800 x 600 client area with
// caption and menu centred on the desktop's client area.
void PlaceForMode(HWND window, DWORD style, UINT flags) {
  if (SystemSettings.WindowMode == 0) {
    WindowHeight = 600 + 2 * GetSystemMetrics(SM_CYFIXEDFRAME);
    SetWindowPos(window, HWND_TOPMOST, (ScreenWidth - 800) / 2, (ScreenHeight - 600) / 2, WindowWidth,
                 WindowHeight, flags);
    return;
  }
  RECT r{0, 0, 800, 600};
  AdjustWindowRect(&r, style, TRUE);
  int w = r.right - r.left, h = r.bottom - r.top;
  RECT desk{0, 0, 0, 0};
  GetClientRect(GetDesktopWindow(), &desk);
  int dw = desk.right - desk.left, dh = desk.bottom - desk.top;
  SetWindowPos(window, HWND_NOTOPMOST, (dw > w ? dw - w : 1) / 2, (dh > h ? dh - h : 1) / 2, w, h, 0);
}

}  // namespace

int PlaceMainWindow(HWND window, int index, DWORD clear, DWORD set, UINT flags) {
  LONG old = GetWindowLongA(window, index);
  LONG value = LONG((DWORD(old) & ~clear) | set);
  if (value == old) return 0;
  Sleep(500);
  SetWindowLongA(window, index, value);
  ReadScreenMetrics();
  PlaceForMode(window, DWORD(value), flags);
  return 1;
}

void RecenterMainWindow(HWND window) {
  ReadScreenMetrics();
  PlaceForMode(window, DWORD(GetWindowLongA(window, GWL_STYLE)), 0);
}

int ChangeDisplayMode(HWND window, int index) {
  CDirectDraw* dd = GetDirectDraw();
  int width = 0, height = 0;
  if (!dd || !dd->GetModeSize(index, &width, &height)) return 0;
  HDC screen = GetDC(nullptr);
  int current = dd->FindMode(GetDeviceCaps(screen, HORZRES), GetDeviceCaps(screen, VERTRES));
  ReleaseDC(nullptr, screen);
  if (current == index) return 1;
  if (vsChangeDisplayMode(width, height) != 0) return 0;
  RecenterMainWindow(window);
  for (int i = 0; i < dd->GetModeCount(); ++i) Check(kItemFirstResolution + UINT(i), false);
  Check(kItemFirstResolution + UINT(index), true);
  SystemSettings.WindowedWidth = width;
  SystemSettings.WindowedHeight = height;
  return 1;
}

int SelectDisplayModeBySize(HWND window, int width, int height) {
  CDirectDraw* dd = GetDirectDraw();
  int index = dd ? dd->FindMode(width, height) : -1;
  if (index == -1) return 0;
  return ChangeDisplayMode(window, index) != 0;
}

}  // namespace zel
