// The window message queue: post from any thread, peek one message per pass,
// dispatch to the window's procedure. On the desktop the queue is a GLib source,
// so nested toolkit loops (message boxes, dialogs) keep dispatching it.
#pragma once

#include "platform/wintypes.h"

namespace plat {

using WNDPROC = LRESULT (*)(HWND, UINT, WPARAM, LPARAM);

struct MSG {
  HWND hwnd;
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
  DWORD dwTime;  // "time" is a name the engine may not use
  POINT pt;
};

constexpr UINT PM_NOREMOVE = 0x0000;
constexpr UINT PM_REMOVE = 0x0001;

// At most one message; filters by window (null: all) and by message range (0, 0: all).
BOOL PeekMessageA(MSG* msg, HWND window, UINT first, UINT last, UINT remove);
BOOL TranslateMessage(const MSG* msg);
LRESULT DispatchMessageA(const MSG* msg);
// Any thread. A null window posts a thread message (as WM_QUIT is).
BOOL PostMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// Calls the window procedure at once on the main thread; from another thread
// the message is posted instead and 0 returned.
LRESULT SendMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CallWindowProcA(WNDPROC proc, HWND window, UINT message, WPARAM wParam, LPARAM lParam);
void PostQuitMessage(int exitCode);

// The defaults that matter: WM_CLOSE destroys the window, WM_SYSCOMMAND SC_CLOSE
// sends WM_CLOSE, SC_MINIMIZE minimises, SC_RESTORE restores, WM_PAINT validates,
// WM_ERASEBKGND answers 1, WM_NCCREATE answers TRUE, WM_SETTEXT sets the title.
LRESULT DefWindowProcA(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

}  // namespace plat
