/*
 * Builds the main menu, keeps its check marks and grey states in step with SystemSettings, and
 * moves the main window between a framed window and an 800 x 600 popup. BuildMenuBar runs first:
 * it loads the menu into MainMenu, the handle that the later checks, greyings and attachments act
 * on. Both full-screen switches write WindowMode before they touch the window, because the
 * placement code reads it to choose between topmost and centred. Font faces and display modes are
 * tied to their items by position: list index plus the first id of the range.
 */
#include "game/MenuBar.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>

#include "app/AppBase.h"
#include "game/GameEnvironment.h"
#include "game/MenuCommands.h"
#include "game/ZelBase.h"
#include "graphics/DirectDraw.h"
#include "graphics/VirtualScreen.h"
#include "platform/clock.h"
#include "platform/display.h"
#include "platform/gdi.h"
#include "platform/menu.h"
#include "platform/window.h"
#include "savedata/SystemSettings.h"

namespace zel {

// ---- The menu's process-wide words ----------------------------------------------
HMENU MainMenu = nullptr;
// Kept by hand beside the SetMenu calls; Windows is not asked, so a new attach or detach must
// update it too.
int MenuBarShown = 0;
HINSTANCE MenuInstance = nullptr;
int FontFaceCount = 0;

namespace {

constexpr int kMainMenuId = 102;
constexpr DWORD kStyleChangeWaitMs = 500;

using FaceSlot = char[kFontFaceChars];
// One block of 1024 slots of 256 bytes, reused by each enumeration until FreeFontFaces. Slots from
// FontFaceCount on may still hold older names, so readers must go by the count.
std::unique_ptr<FaceSlot[]> g_faces;
FontEnumerator g_enumerator = nullptr;

// Without a CDirectDraw the count is 0, so loops over the resolution items do nothing.
int ModeCount() {
  CDirectDraw* modes = GetDirectDraw();
  return modes ? modes->GetModeCount() : 0;
}

// The desktop's size as the screen's device context reports it.
void DesktopSize(int* width, int* height) {
  HDC screen = GetDC(nullptr);
  *width = GetDeviceCaps(screen, HORZRES);
  *height = GetDeviceCaps(screen, VERTRES);
  ReleaseDC(nullptr, screen);
}

// Popups are reached by position, so an entry inserted before one of them in the menu resource
// shifts the path: bar entry 0, its entry 9, then entry 2 of that.
HMENU FontPopup() {
  return GetSubMenu(GetSubMenu(GetSubMenu(MainMenu, kSystemPopup), kSettingsPopup), kFontPopup);
}

// The part of the switch both twins share, from windowed to full screen.
void EnterFullScreen(HWND window, int save, int showIconic) {
  // Set before the placement below, which takes its full-screen branch only when WindowMode is 0.
  SystemSettings.WindowMode = 0;
  if (save) WriteWindowModeSetting(ProgramDir);
  // The mode changes before the placement so that the screen metrics taken there are the new ones;
  // at a width of 800, (ScreenWidth - 800) / 2 puts the left edge at 0.
  vsChangeDisplayMode(800, 600);
  PlaceMainWindow(window, GWL_STYLE, kWindowedStyleBits, WS_POPUP, 0);
  if (IsIconic(window)) ShowWindow(window, showIconic);
  SetMenuCheck(kItemFullScreen, true);
  GreyResolutionItems(1);
  // The menu is detached, not destroyed: MainMenu stays valid for LeaveFullScreen to attach again.
  SetMenu(window, nullptr);
  MenuBarShown = 0;
  // Replaces the rectangle of PlaceForMode, whose height includes two frame heights, and also
  // covers the case where the style did not change and no placement ran.
  MoveWindow(window, 0, 0, 800, 600, TRUE);
  DrawMenuBar(window);
}

// And back; the desktop mode has been brought back by the caller.
void LeaveFullScreen(HWND window) {
  // The window is sized before the menu returns; PlaceForMode already counts the menu bar's
  // height, so attaching it leaves the client area at 800 x 600.
  PlaceMainWindow(window, GWL_STYLE, WS_POPUP, kWindowedStyleBits, 0);
  SetMenuCheck(kItemFullScreen, false);
  GreyResolutionItems(0);
  SetMenu(window, MainMenu);
  MenuBarShown = 1;
  DrawMenuBar(window);
}

}  // namespace

// ---- Font faces -------------------------------------------------------------------

const char* GetFontFace(int index) {
  // The unsigned comparison also turns away negative indexes: -1 becomes 4294967295. The pointer
  // returned leads into the shared block, so the next enumeration may overwrite it.
  if (!g_faces || unsigned(index) >= unsigned(FontFaceCount)) return "";
  return g_faces[index];
}

// Faces that are refused also return 1, because 0 would end the enumeration and lose the faces
// after them.
int CollectFontFace(const LOGFONTA* lf, const TEXTMETRICA*, DWORD fontType, LPARAM) {
  if (!lf || !g_faces || FontFaceCount >= kMaxFontFaces) return 1;
  if (!(fontType & TRUETYPE_FONTTYPE) || lf->lfCharSet != SHIFTJIS_CHARSET) return 1;
  if (!(lf->lfPitchAndFamily & FIXED_PITCH) || lf->lfFaceName[0] == '@' || lf->lfFaceName[0] == 0) return 1;
  // The name must fit FontFace (31 bytes and the terminator).
  size_t length = strnlen(lf->lfFaceName, LF_FACESIZE);
  // A name that is too long is skipped whole: shortened, it would no longer name the installed
  // face when copied to the FontFace setting.
  if (length >= FONT_FACE_BYTES) return 1;
  std::memcpy(g_faces[FontFaceCount], lf->lfFaceName, length);
  g_faces[FontFaceCount][length] = 0;
  ++FontFaceCount;
  return 1;
}

// The count goes to 0 before enumerating because the callback appends at FontFaceCount. When the
// block cannot be allocated the list is empty and the font menu gets no faces.
int EnumFontFaces() {
  if (!g_faces) g_faces.reset(new (std::nothrow) FaceSlot[kFontFaceSlots]());
  FontFaceCount = 0;
  if (!g_faces) return 0;
  LOGFONTA filter{};
  filter.lfCharSet = SHIFTJIS_CHARSET;
  filter.lfPitchAndFamily = 0;
  HDC screen = GetDC(nullptr);
  (g_enumerator ? g_enumerator : EnumFontFamiliesExA)(screen, &filter, CollectFontFace, 0, 0);
  ReleaseDC(nullptr, screen);
  return FontFaceCount;
}

void FreeFontFaces() {
  g_faces.reset();
  FontFaceCount = 0;
}

void SetFontEnumerator(FontEnumerator enumerator) { g_enumerator = enumerator; }

// ---- The menu bar -----------------------------------------------------------------

void SetMenuCheck(UINT item, bool on) {
  CheckMenuItem(MainMenu, item, MF_BYCOMMAND | (on ? MF_CHECKED : MF_UNCHECKED));
}

void GreyResolutionItems(int grey) {
  const int count = ModeCount();
  for (int i = 0; i < count; ++i)
    EnableMenuItem(MainMenu, kItemFirstResolution + UINT(i), MF_BYCOMMAND | (grey ? MF_GRAYED : MF_ENABLED));
}

// FindMode answers -1 for a size that is not listed; no index equals it, so every resolution item
// is then unchecked.
void CheckCurrentResolution() {
  CDirectDraw* modes = GetDirectDraw();
  if (!modes) return;
  int width, height;
  DesktopSize(&width, &height);
  const int current = modes->FindMode(width, height);
  for (int i = 0; i < modes->GetModeCount(); ++i) SetMenuCheck(kItemFirstResolution + UINT(i), i == current);
}

int BuildMenuBar(HWND window, HINSTANCE instance) {
  SystemSettingsWords& s = SystemSettings;
  // Only the value 1 on a desktop not 800 wide stays windowed: 1 at 1024 is kept, while 1 at 800,
  // or a stray 2, becomes 0.
  if (!(s.WindowMode == 1 && ScreenWidth != 800)) s.WindowMode = 0;
  MenuInstance = instance;
  MainMenu = LoadMenuA(instance, MAKEINTRESOURCEA(kMainMenuId));

  SetMenuCheck(kItemFullScreen, s.WindowMode == 0);
  SetMenuCheck(kItemNoEffects, s.NoEffects == 1);
  SetMenuCheck(kItemAutoAdvance, s.AutoAdvance == 1);
  for (int i = 0; i < kTextSpeedCount; ++i) SetMenuCheck(kItemTextSlow + UINT(i), i == s.TextSpeed);
  SetMenuCheck(kItemAntiAlias, s.AntiAlias == 1);
  SetMenuCheck(kItemSkipRead, s.SkipReadOnly == 1);
  // The exact opposite of the item above, so one of the two is checked whatever number the setting
  // holds.
  SetMenuCheck(kItemSkipUnread, s.SkipReadOnly != 1);
  SetMenuCheck(kItemCursorMove, s.CursorMove != 0);

  if (s.WindowMode) {
    SetMenu(window, MainMenu);
    DrawMenuBar(window);
  }
  MenuBarShown = s.WindowMode ? 1 : 0;

  EnumFontFaces();
  HMENU fonts = FontPopup();
  for (int i = 0; i < FontFaceCount; ++i) {
    const char* face = GetFontFace(i);
    // The comparison is exact; when the saved face is not installed, no font item is checked.
    UINT flags = MF_STRING | (std::strcmp(face, s.FontFace) == 0 ? MF_CHECKED : MF_UNCHECKED);
    AppendMenuA(fonts, flags, kItemFirstFontFace + UINT(i), face);
  }

  if (CDirectDraw* modes = GetDirectDraw()) modes->FillResolutionMenu(MainMenu);
  MenuLinks().ScanSlotsAndReloadGlobals();
  return 1;
}

// ---- Window and full screen -------------------------------------------------------

void ToggleFullScreen(HWND window, int save) {
  if (SystemSettings.WindowMode) {
    EnterFullScreen(window, save, SW_SHOWNORMAL);
    return;
  }
  SystemSettings.WindowMode = 1;
  if (save) WriteWindowModeSetting(ProgramDir);
  // Here 0 x 0 asks for the recorded desktop mode. The check mark is set afterwards, since it is
  // found from the size the desktop then has.
  vsChangeDisplayMode(0, 0);
  CheckCurrentResolution();
  LeaveFullScreen(window);
}

void OnMenuFullScreen(HWND window, int save) {
  if (SystemSettings.WindowMode) {
    EnterFullScreen(window, save, SW_SHOWMAXIMIZED);
    return;
  }
  SystemSettings.WindowMode = 1;
  if (save) WriteWindowModeSetting(ProgramDir);
  // A desktop size the list lacks still gets its own mode back.
  if (!SelectDisplayModeBySize(window, vsGetDesktopWidth(), vsGetDesktopHeight())) {
    vsChangeDisplayMode(0, 0);
    CheckCurrentResolution();
  }
  // Needed even after a successful selection: that one only recentres with the current popup
  // style, or does nothing when the desktop already had the mode.
  LeaveFullScreen(window);
}

int ChangeDisplayMode(HWND window, int index) {
  CDirectDraw* modes = GetDirectDraw();
  if (!modes) return 0;
  int modeWidth = 0, modeHeight = 0;
  if (!modes->GetModeSize(index, &modeWidth, &modeHeight)) return 0;
  int width, height;
  DesktopSize(&width, &height);
  // Already in this mode: the window, the check marks and the recorded size are all left as they
  // are.
  if (modes->FindMode(width, height) == index) return 1;
  // 0 means success. The steps below run only then, so a failed change leaves marks and settings
  // on the old mode.
  if (vsChangeDisplayMode(modeWidth, modeHeight) != 0) return 0;
  RecenterMainWindow(window);
  for (int i = 0; i < modes->GetModeCount(); ++i) SetMenuCheck(kItemFirstResolution + UINT(i), i == index);
  SystemSettings.WindowedWidth = modeWidth;
  SystemSettings.WindowedHeight = modeHeight;
  return 1;
}

int SelectDisplayModeBySize(HWND window, int width, int height) {
  CDirectDraw* modes = GetDirectDraw();
  if (!modes) return 0;
  int index = modes->FindMode(width, height);
  if (index == -1) return 0;
  return ChangeDisplayMode(window, index) != 0;
}

namespace {

// Uses flags only for full screen; the windowed branch passes 0. ScreenWidth and ScreenHeight must
// be fresh, so both callers run ReadScreenMetrics first.
void PlaceForMode(HWND window, DWORD style, UINT flags) {
  if (SystemSettings.WindowMode == 0) {
    WindowHeight = 600 + 2 * GetSystemMetrics(SM_CYFIXEDFRAME);
    SetWindowPos(window, HWND_TOPMOST, (ScreenWidth - 800) / 2, (ScreenHeight - 600) / 2, WindowWidth,
                 WindowHeight, flags);
    return;
  }
  RECT r{0, 0, 800, 600};
  // Grows the client rectangle to the outer one; left and top turn negative, hence the sizes are
  // taken as differences.
  AdjustWindowRect(&r, style, TRUE);
  const int w = r.right - r.left, h = r.bottom - r.top;
  RECT desk{0, 0, 0, 0};
  GetClientRect(GetDesktopWindow(), &desk);
  const int dw = desk.right - desk.left, dh = desk.bottom - desk.top;
  // The max keeps a window larger than the desktop from starting off its edge: desktop 800 and
  // window 806 give max(1, -6) / 2 = 0, while desktop 1280 gives 474 / 2 = 237.
  SetWindowPos(window, HWND_NOTOPMOST, std::max(1, dw - w) / 2, std::max(1, dh - h) / 2, w, h, 0);
}

}  // namespace

int PlaceMainWindow(HWND window, int index, DWORD clear, DWORD set, UINT flags) {
  const LONG old = GetWindowLongA(window, index);
  // Clearing comes first, so a bit in both masks ends up set, and bits in neither survive:
  // 0x90CB0000 with clear 0x80CB0000 and set 0x80000000 gives 0x90000000.
  const LONG value = LONG((DWORD(old) & ~clear) | set);
  if (value == old) return 0;
  Sleep(kStyleChangeWaitMs);
  SetWindowLongA(window, index, value);
  ReadScreenMetrics();
  PlaceForMode(window, DWORD(value), flags);
  return 1;
}

void RecenterMainWindow(HWND window) {
  ReadScreenMetrics();
  PlaceForMode(window, DWORD(GetWindowLongA(window, GWL_STYLE)), 0);
}

// ---- Greying around modes, yes/no screens and the backlog ---------------------------

void CZelBase::EnableMenus(int enable) {
  // Any value but 1 greys. The state is remembered for EnableMenusForDialog, which saves it and
  // later decides by it.
  m_nMenusGreyed = enable != 1 ? 1 : 0;
  const UINT flags = MF_BYCOMMAND | (m_nMenusGreyed ? MF_GRAYED : MF_ENABLED);
  for (UINT item : {kItemSkipToChoice, kItemReturnToTitle, kItemBacklog, kItemFilter})
    EnableMenuItem(MainMenu, item, flags);
  for (int i = 0; i < FontFaceCount; ++i) EnableMenuItem(MainMenu, kItemFirstFontFace + UINT(i), flags);
  DrawMenuBar(m_hWnd);
}

void CZelBase::EnableTitleMenus(int enable) {
  m_nTitleItemsGreyed = enable != 1 ? 1 : 0;
  const UINT flags = MF_BYCOMMAND | (m_nTitleItemsGreyed ? MF_GRAYED : MF_ENABLED);
  EnableMenuItem(MainMenu, kItemReturnToTitle, flags);
  EnableMenuItem(MainMenu, kItemFilter, flags);
  DrawMenuBar(m_hWnd);
}

void CZelBase::EnableMenusForDialog(int restore) {
  if (restore == 0) {
    // Saved before EnableMenus(0) overwrites it. There is one saved value, so each call with 0
    // needs its restoring call before the next.
    m_nSavedMenusGreyed = m_nMenusGreyed;
    EnableMenus(0);
    EnableMenuItem(MainMenu, kItemQuit, MF_BYCOMMAND | MF_GRAYED);
  } else {
    // The order matters because both calls set the return-to-title and filter items: with nothing
    // greyed before and the title items greyed, all four items are enabled, then those two are
    // greyed again.
    if (m_nSavedMenusGreyed != 1) EnableMenus(1);
    if (m_nTitleItemsGreyed == 1) EnableTitleMenus(0);
    EnableMenuItem(MainMenu, kItemQuit, MF_BYCOMMAND | MF_ENABLED);
  }
  DrawMenuBar(m_hWnd);
}

}  // namespace zel
