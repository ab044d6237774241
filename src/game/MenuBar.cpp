#include "game/MenuBar.h"

#include "platform/menu.h"
#include "platform/window.h"
#include "savedata/SystemSettings.h"

namespace zel {

HMENU MainMenu = nullptr;
int MenuBarShown = 0;

namespace {
constexpr DWORD kWindowedStyle = 0x80CB0000u;
constexpr UINT kFullScreenItem = 300;
}  // namespace

void ToggleFullScreen(HWND window, int) {
  LONG style = GetWindowLongA(window, GWL_STYLE) & ~LONG(WS_VISIBLE);
  if (SystemSettings.WindowMode) {
    SystemSettings.WindowMode = 0;
    SetWindowLongA(window, GWL_STYLE, LONG((DWORD(style) & ~kWindowedStyle) | WS_POPUP));
    if (IsIconic(window)) ShowWindow(window, SW_SHOWNORMAL);
    CheckMenuItem(MainMenu, kFullScreenItem, MF_CHECKED);
    SetMenu(window, nullptr);
    MoveWindow(window, 0, 0, 800, 600, TRUE);
    DrawMenuBar(window);
  } else {
    SystemSettings.WindowMode = 1;
    SetWindowLongA(window, GWL_STYLE, LONG((DWORD(style) & ~WS_POPUP) | kWindowedStyle));
    CheckMenuItem(MainMenu, kFullScreenItem, MF_UNCHECKED);
    SetMenu(window, MainMenu);
    DrawMenuBar(window);
  }
}

}  // namespace zel
