// The menu bar and the switch between window and full screen.
#pragma once

#include "app/common.h"

namespace zel {

extern HMENU MainMenu;    // menu 102, attached while windowed
extern int MenuBarShown;  // 1 while the menu bar is attached in full screen

// Switches between window and full screen; save 1 also keeps the new window
// mode in the settings file. For now only the window's style, the menu and
// item 300 follow; the display mode and the window's placement come with the
// game object's menu work.
void ToggleFullScreen(HWND window, int save);

}  // namespace zel
