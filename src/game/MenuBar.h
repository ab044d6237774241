// The menu bar (menu 102): its build at start-up with check marks that follow
// the settings and the font faces of the system, the resolution items, the
// switch between window and full screen, the placement of the main window,
// and the greying of items while a program mode, a yes/no screen or the
// backlog runs (the game object's EnableMenus family, in MenuBar.cpp).
#pragma once

#include "app/common.h"
#include "platform/glyph.h"

namespace zel {

extern HMENU MainMenu;          // menu 102, attached while windowed
extern int MenuBarShown;        // 1 while the menu bar is attached to the window
extern HINSTANCE MenuInstance;  // the instance the menu was loaded from

// Menu item ids.
constexpr UINT kItemFullScreen = 300;
constexpr UINT kItemFirstResolution = 301;  // 301 + i: listed display mode i
constexpr UINT kItemSkipToChoice = 106;
constexpr UINT kItemNoEffects = 107;
constexpr UINT kItemSoundDialog = 108;
constexpr UINT kItemAbout = 112;
constexpr UINT kItemReturnToTitle = 113;
constexpr UINT kItemQuit = 114;
constexpr UINT kItemCursorMove = 115;
constexpr UINT kItemFilter = 117;      // only in menu 101, which is never loaded
constexpr UINT kItemTextSlow = 32981;  // .. 32985 for the five text speeds
constexpr UINT kItemTextPage = 32985;  // greyed by the resource for ever
constexpr UINT kItemSkipRead = 32986;
constexpr UINT kItemSkipUnread = 32987;
constexpr UINT kItemBacklog = 32988;
constexpr UINT kItemAutoAdvance = 32990;
constexpr UINT kItemAutoAdvanceDialog = 32991;
constexpr UINT kItemAntiAlias = 32992;
constexpr UINT kItemFirstFontFace = 32993;  // 32993 + i: font face i
constexpr int kTextSpeedCount = 5;

// Positions of the popups: "システム" is entry 0 of the bar, "解像度" entry 1 of
// it, "設定" entry 9, and "フォント" entry 2 of "設定".
constexpr int kSystemPopup = 0;
constexpr int kSettingsPopup = 9;
constexpr int kFontPopup = 2;

// The window styles the switch moves between: captioned with a frame, or a popup.
constexpr DWORD kWindowedStyleBits = 0x80CB0000u;

// ---- Font faces -------------------------------------------------------------------
// The faces listed in the font menu: at most 1023 fixed-pitch Shift-JIS
// TrueType faces whose names do not begin with '@'.
constexpr int kFontFaceSlots = 1024;
constexpr int kMaxFontFaces = kFontFaceSlots - 1;
constexpr int kFontFaceChars = 256;
extern int FontFaceCount;
// Face i, or "" outside 0 .. FontFaceCount - 1.
const char* GetFontFace(int index);
// Fills the face list from the system's faces (the list is allocated on the
// first call and emptied on each); the number of faces.
int EnumFontFaces();
// The enumeration callback: keeps one face; always 1 (go on).
int CollectFontFace(const LOGFONTA* logFont, const TEXTMETRICA* metric, DWORD fontType, LPARAM lParam);
// Frees the face list (at exit).
void FreeFontFaces();
// Tests: the function that lists the faces (null: plat::EnumFontFamiliesExA).
using FontEnumerator = int (*)(HDC dc, const LOGFONTA* filter, FONTENUMPROCA proc, LPARAM lParam,
                               DWORD flags);
void SetFontEnumerator(FontEnumerator enumerator);

// ---- The menu bar -----------------------------------------------------------------
// Loads menu 102 with every check mark following its setting (checked when the
// setting is on, unchecked otherwise), attaches it while windowed, appends the
// font faces and the resolution items; a desktop exactly 800 pixels wide
// always starts in full screen. 1 (always).
int BuildMenuBar(HWND window, HINSTANCE instance);
// Checks item when on, else unchecks it.
void SetMenuCheck(UINT item, bool on);
// Greys (1) or enables (0) the resolution items 301 .. 300 + mode count.
void GreyResolutionItems(int grey);
// The resolution item of the desktop's current size checked, the others not.
void CheckCurrentResolution();

// ---- Window and full screen -------------------------------------------------------
// Switch between window and full screen (the application's path: maximise,
// focus loss and its return). save 1 also rewrites the window-mode word of
// system.dat. Coming back to the window restores the recorded desktop mode.
void ToggleFullScreen(HWND window, int save);
// The same for item 300; coming back to the window selects the listed mode of
// the recorded desktop size (or restores the recorded mode when none has it).
void OnMenuFullScreen(HWND window, int save);

// 1 when the desktop now has listed mode index (at once when it already had
// it); 0 when the change failed. A change recentres the window, moves the
// check mark and records the size as WindowedWidth x WindowedHeight.
int ChangeDisplayMode(HWND window, int index);
// The same for a size; 0 when no listed mode has it.
int SelectDisplayModeBySize(HWND window, int width, int height);

// new = (old AND NOT clear) OR set for the window long at index. When it
// changes: the new value is stored, the screen metrics are taken again and the
// window is placed for the window mode (full screen: topmost, centred on the
// desktop; windowed: the 800 x 600 client area with caption and menu, centred);
// 1. 0 when nothing changed (the window keeps its place).
int PlaceMainWindow(HWND window, int index, DWORD clear, DWORD set, UINT flags);
// The same placement with the current style (after a display-mode change).
void RecenterMainWindow(HWND window);

}  // namespace zel
