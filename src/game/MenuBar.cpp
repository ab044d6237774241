#include "game/MenuBar.h"

#include "game/GameEnvironment.h"
#include "platform/clock.h"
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
  return 1;
}

int PlaceMainWindow(HWND window, int index, DWORD clear, DWORD set, UINT flags) {
  LONG old = GetWindowLongA(window, index);
  LONG value = LONG((DWORD(old) & ~clear) | set);
  if (value == old) return 0;
  Sleep(500);
  SetWindowLongA(window, index, value);
  ReadScreenMetrics();
  if (SystemSettings.WindowMode == 0) {
    WindowHeight = 600 + 2 * GetSystemMetrics(SM_CYFIXEDFRAME);
    SetWindowPos(window, HWND_TOPMOST, (ScreenWidth - 800) / 2, (ScreenHeight - 600) / 2, WindowWidth,
                 WindowHeight, flags);
  } else {
    RECT r{0, 0, 800, 600};
    AdjustWindowRect(&r, DWORD(value), TRUE);
    int w = r.right - r.left, h = r.bottom - r.top;
    RECT desk{0, 0, 0, 0};
    GetClientRect(GetDesktopWindow(), &desk);
    int dw = desk.right - desk.left, dh = desk.bottom - desk.top;
    int x = dw > w ? (dw - w) / 2 : 0, y = dh > h ? (dh - h) / 2 : 0;
    SetWindowPos(window, HWND_NOTOPMOST, x, y, w, h, 0);
  }
  return 1;
}

int SelectDisplayModeBySize(HWND, int, int) { return 0; }

}  // namespace zel
