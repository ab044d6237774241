// The menu bar and the switch between window and full screen.
#pragma once

#include "app/common.h"

namespace zel {

extern HMENU MainMenu;          // menu 102, attached while windowed
extern int MenuBarShown;        // 1 while the menu bar is attached in full screen
extern HINSTANCE MenuInstance;  // the instance the menu was loaded from

// Menu item ids the game object sets.
constexpr UINT kItemFullScreen = 300;
constexpr UINT kItemFirstResolution = 301;
constexpr UINT kItemNoEffects = 107;
constexpr UINT kItemCursorMove = 115;
constexpr UINT kItemAutoAdvance = 32990;
constexpr UINT kItemTextSlow = 32981;  // .. 32985 for the five text speeds
constexpr UINT kItemAntiAlias = 32992;
constexpr UINT kItemSkipRead = 32986;
constexpr UINT kItemSkipUnread = 32987;

// Switches between window and full screen; save 1 also keeps the new window
// mode in the settings file. For now only the window's style, the menu and
// item 300 follow; the display mode and the window's placement come with the
// game object's menu work.
void ToggleFullScreen(HWND window, int save);

// Loads menu 102 with check marks that follow the settings, attaches it while
// windowed and fills the resolution list; a desktop exactly 800 pixels wide
// always starts in full screen. The font faces and the slot scan come with the
// game object's menu work. 1 (always).
int BuildMenuBar(HWND window, HINSTANCE instance);

// new = (old AND NOT clear) OR set for the window long at index. When it
// changes: the new value is stored, the screen metrics are taken again and the
// window is placed for the window mode (full screen: topmost, centred on the
// desktop; windowed: the 800 x 600 client area with caption and menu, centred);
// 1. 0 when nothing changed.
int PlaceMainWindow(HWND window, int index, DWORD clear, DWORD set, UINT flags);

// The same placement for the window's current style, without a style change.
void RecenterMainWindow(HWND window);

// Switches the desktop to listed display mode index (nothing when it has that
// mode already): the window is placed again, the resolution items check the
// mode, and WindowedWidth and WindowedHeight take its size. 1 when the desktop
// now has the mode.
int ChangeDisplayMode(HWND window, int index);
// The same for the listed mode of a size; 0 when no listed mode has it.
int SelectDisplayModeBySize(HWND window, int width, int height);

}  // namespace zel
