// Windows: classes, creation, placement, visibility, focus, activation,
// client <-> screen mapping, system metrics and the (virtual) desktop mode.
//
// The main window is the first top-level window created. Its client area shows
// the 800 x 600 picture (see present.h). In full screen (a style without
// WS_CAPTION) the picture is scaled to the monitor and letterboxed; client and
// screen coordinates are mapped through that scaling. With a menu attached in
// full screen the menu bar covers the top SM_CYMENU rows of the picture and the
// client origin lies that much lower, as on Windows.
#pragma once

#include "platform/message.h"
#include "platform/wintypes.h"

namespace plat {

struct WNDCLASSEXA {
  UINT cbSize;
  UINT style;
  WNDPROC lpfnWndProc;
  int cbClsExtra;
  int cbWndExtra;
  HINSTANCE hInstance;
  HICON hIcon;
  HCURSOR hCursor;
  HBRUSH hbrBackground;
  LPCSTR lpszMenuName;
  LPCSTR lpszClassName;
  HICON hIconSm;
};

struct CREATESTRUCTA {
  LPVOID lpCreateParams;
  HINSTANCE hInstance;
  HMENU hMenu;
  HWND hwndParent;
  int cy;
  int cx;
  int y;
  int x;
  LONG style;
  LPCSTR lpszName;
  LPCSTR lpszClass;
  DWORD dwExStyle;
};

constexpr UINT CS_VREDRAW = 0x0001;
constexpr UINT CS_HREDRAW = 0x0002;

constexpr int GWL_WNDPROC = -4;
constexpr int GWL_HINSTANCE = -6;
constexpr int GWL_ID = -12;
constexpr int GWL_STYLE = -16;
constexpr int GWL_EXSTYLE = -20;
constexpr int GWL_USERDATA = -21;

constexpr int SW_HIDE = 0;
constexpr int SW_SHOWNORMAL = 1;
constexpr int SW_SHOWMINIMIZED = 2;
constexpr int SW_SHOWMAXIMIZED = 3;
constexpr int SW_SHOWNOACTIVATE = 4;
constexpr int SW_SHOW = 5;
constexpr int SW_MINIMIZE = 6;
constexpr int SW_RESTORE = 9;

inline HWND const HWND_TOP = nullptr;
inline HWND const HWND_TOPMOST = reinterpret_cast<HWND>(intptr_t(-1));
inline HWND const HWND_NOTOPMOST = reinterpret_cast<HWND>(intptr_t(-2));
constexpr UINT SWP_NOSIZE = 0x0001;
constexpr UINT SWP_NOMOVE = 0x0002;
constexpr UINT SWP_NOZORDER = 0x0004;
constexpr UINT SWP_NOACTIVATE = 0x0010;
constexpr UINT SWP_SHOWWINDOW = 0x0040;
constexpr UINT SWP_HIDEWINDOW = 0x0080;

constexpr int CW_USEDEFAULT = int(0x80000000u);
constexpr WPARAM SIZE_RESTORED = 0;
constexpr WPARAM SIZE_MINIMIZED = 1;

constexpr int SM_CXSCREEN = 0;
constexpr int SM_CYSCREEN = 1;
constexpr int SM_CYCAPTION = 4;
constexpr int SM_CXFIXEDFRAME = 7;
constexpr int SM_CYFIXEDFRAME = 8;
constexpr int SM_CXDLGFRAME = 7;
constexpr int SM_CYDLGFRAME = 8;
constexpr int SM_CYMENU = 15;
constexpr int SM_CXFULLSCREEN = 16;
constexpr int SM_CYFULLSCREEN = 17;
constexpr int SM_CXICON = 11;
constexpr int SM_CYICON = 12;
constexpr int SM_CXSMICON = 49;
constexpr int SM_CYSMICON = 50;

inline LPCSTR const IDC_ARROW = MAKEINTRESOURCEA(32512);
constexpr int BLACK_BRUSH = 4;

ATOM RegisterClassExA(const WNDCLASSEXA* cls);
BOOL UnregisterClassA(LPCSTR className, HINSTANCE instance);
HICON LoadIconA(HINSTANCE instance, LPCSTR name);
HCURSOR LoadCursorA(HINSTANCE instance, LPCSTR name);
// The stock brushes (windowsx.h spelling); only the window background uses them.
HBRUSH GetStockBrush(int which);

// Sends WM_NCCREATE, WM_CREATE and WM_SIZE to the window procedure while it creates.
HWND CreateWindowExA(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y, int width,
                     int height, HWND parent, HMENU menu, HINSTANCE instance, LPVOID param);
// Sends WM_DESTROY (and WM_NCDESTROY) before the window goes; its handle is then invalid.
BOOL DestroyWindow(HWND window);
BOOL IsWindow(HWND window);
HWND GetParent(HWND window);
HWND GetDesktopWindow();

LONG GetWindowLongA(HWND window, int index);
LONG SetWindowLongA(HWND window, int index, LONG value);
LONG_PTR GetWindowLongPtrA(HWND window, int index);
LONG_PTR SetWindowLongPtrA(HWND window, int index, LONG_PTR value);

BOOL SetWindowPos(HWND window, HWND insertAfter, int x, int y, int cx, int cy, UINT flags);
BOOL MoveWindow(HWND window, int x, int y, int width, int height, BOOL repaint);
BOOL ShowWindow(HWND window, int command);
BOOL IsWindowVisible(HWND window);
BOOL UpdateWindow(HWND window);
BOOL InvalidateRect(HWND window, const RECT* rect, BOOL erase);
BOOL ValidateRect(HWND window, const RECT* rect);
BOOL SetForegroundWindow(HWND window);
HWND GetForegroundWindow();
// Sends WM_KILLFOCUS to the window that loses the focus and WM_SETFOCUS to the new one.
HWND SetFocus(HWND window);
HWND GetFocus();
// The main window while any window of the application is active, else null.
HWND GetActiveWindow();
BOOL CloseWindow(HWND window);  // minimises
BOOL OpenIcon(HWND window);     // restores
BOOL IsIconic(HWND window);

BOOL GetClientRect(HWND window, RECT* rect);
BOOL GetWindowRect(HWND window, RECT* rect);
BOOL ClientToScreen(HWND window, POINT* point);
BOOL ScreenToClient(HWND window, POINT* point);
// Grows a client rectangle to the window rectangle for the style (caption and
// fixed frame) and, when menu is TRUE, a one-line menu bar.
BOOL AdjustWindowRect(RECT* rect, DWORD style, BOOL menu);

BOOL SetWindowTextA(HWND window, LPCSTR text);
int GetWindowTextA(HWND window, LPSTR buffer, int size);

int GetSystemMetrics(int index);
// The input method cannot be forced off on Linux; the game window takes no input
// method anyway, so this only answers.
BOOL WINNLSEnableIME(HWND window, BOOL enable);

// The desktop mode the engine sees. Display modes are virtual: a mode change
// records the new size here and the real desktop is never changed.
struct DisplayMode {
  int width;
  int height;
  int bitsPerPixel;
  int refreshRate;
};
DisplayMode GetDesktopMode();
void SetDesktopMode(const DisplayMode& mode);
// The real monitor (headless: the same 1024 x 768 x 32 as the desktop).
DisplayMode GetMonitorMode();

}  // namespace plat
