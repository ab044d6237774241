// The main window object: its creation block, its window class, and the
// ordered list of hooks that sees every message.
#pragma once

#include "app/WinHookList.h"
#include "app/common.h"
#include "platform/menu.h"
#include "platform/window.h"

namespace zel {

// The window creation block, in this order (shared with child windows).
struct WndCreateParams {
  LPVOID lpCreateParams;  // always 0
  HINSTANCE hInstance;
  HMENU hMenu;  // menu handle, or a child's control id
  HWND hwndParent;
  int nHeight;
  int nWidth;
  int y;
  int x;
  DWORD dwStyle;
  LPCSTR lpszName;
  LPCSTR lpszClass;
  DWORD dwExStyle;
};

class CWindow {
 public:
  CWindow();
  // Unbinds the object from the window; the window itself has gone by then.
  virtual ~CWindow();
  CWindow(const CWindow&) = delete;
  CWindow& operator=(const CWindow&) = delete;

  // 0 on success, 1 when the class cannot be registered, 2 when the window
  // cannot be created. Messages sent while it is created reach only the
  // default procedure: the object is bound afterwards.
  virtual int Create(const WndCreateParams& block);
  virtual LONG SetStyle(LONG value) { return SetLong(GWL_STYLE, value); }
  virtual LONG SetExStyle(LONG value) { return SetLong(GWL_EXSTYLE, value); }
  virtual BOOL IsVisible() { return IsWindowVisible(m_hWnd); }
  virtual LONG SetLong(int index, LONG value) { return SetWindowLongA(m_hWnd, index, value); }
  virtual BOOL SetPos(HWND insertAfter, int x, int y, int cx, int cy, UINT flags) {
    return SetWindowPos(m_hWnd, insertAfter, x, y, cx, cy, flags);
  }
  virtual BOOL SetMenu(HMENU menu) { return ::plat::SetMenu(m_hWnd, menu); }
  virtual BOOL Show(int command) { return ShowWindow(m_hWnd, command); }
  virtual BOOL SetForeground() { return SetForegroundWindow(m_hWnd); }
  virtual BOOL Update() { return UpdateWindow(m_hWnd); }
  virtual HWND SetFocus() { return ::plat::SetFocus(m_hWnd); }
  virtual HWND GetFocus() { return ::plat::GetFocus(); }
  virtual BOOL GetClientRect(RECT* rect) { return ::plat::GetClientRect(m_hWnd, rect); }
  virtual BOOL GetWindowRect(RECT* rect) { return ::plat::GetWindowRect(m_hWnd, rect); }
  virtual BOOL ClientToScreen(POINT* point) { return ::plat::ClientToScreen(m_hWnd, point); }
  virtual BOOL ScreenToClient(POINT* point) { return ::plat::ScreenToClient(m_hWnd, point); }
  // Success when the class was registered.
  virtual bool RegisterWndClass(const WndCreateParams& block);

  HWND GetHandle() const { return m_hWnd; }
  CWinHookList* GetHookList() { return &m_HookList; }
  // The hooks, then the default procedure when every hook answered 0.
  LRESULT HandleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  static LRESULT WndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

 protected:
  HWND m_hWnd = nullptr;
  WndCreateParams m_Params{};
  DWORD m_dwStyle = 0;
  CWinHookList m_HookList;
};

// Process-wide words kept with the window.
extern HWND MainWindowHandle;  // stored by CWindow::Create
extern int EraseSeen;          // 0 until the first WM_ERASEBKGND

}  // namespace zel
