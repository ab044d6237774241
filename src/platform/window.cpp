// Windows as a model shared by both backends: the backend mirrors each change
// into its toolkit, and reports the toolkit's events back through the On*
// functions, which turn them into the messages a Windows program receives.
#include "platform/window.h"

#include <strings.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <memory>

#include "platform/input_state.h"
#include "platform/menu.h"
#include "platform/present.h"
#include "platform/winmodel.h"

namespace plat {
namespace detail {
namespace {

// The class name is kept as an owned string because the name pointers inside wc are cleared on
// registration.
struct ClassObj {
  std::string name;
  WNDCLASSEXA wc;
};

// Everything the window functions share, guarded by one lock. The lock is recursive because
// functions that hold it call others that take it again, as GetWindowRect does with
// ClientToScreen. The map is ordered by handle value and handles only grow, so walking it visits
// windows in creation order, which MainWindow relies on.
struct Model {
  std::recursive_mutex lock;
  std::map<uintptr_t, std::unique_ptr<WindowObj>> windows;
  std::vector<ClassObj> classes;
  // Handles go up in steps of 0x10 (0x10010, 0x10020, ...) and are not reused, so a stale handle
  // fails the lookup instead of reaching a newer window.
  uintptr_t nextWindow = 0x10010;
  // The focus the program chose. It stays set while the application is inactive; GetFocus hides it
  // then.
  HWND focus = nullptr;
  // A width of 0 means the mode is not known yet; GetDesktopMode then takes it from the monitor.
  DisplayMode desktop{0, 0, 0, 0};
  ATOM nextAtom = 0xC000;
};

// Built on first use and deliberately not deleted, so it can still be used while static objects
// are destroyed at exit.
Model& M() {
  static Model* m = new Model;
  return *m;
}

// No WindowObj stands behind this handle, so functions that accept it must test for it before the
// lookup.
HWND const kDesktop = reinterpret_cast<HWND>(uintptr_t(0x10000));

// Class names match without regard to letter case. The result points into the vector, so use it
// only under the lock and before a class is added or removed.
ClassObj* FindClass(LPCSTR name) {
  if (!name) return nullptr;
  for (ClassObj& c : M().classes)
    if (strcasecmp(c.name.c_str(), name) == 0) return &c;
  return nullptr;
}

bool IsTopLevel(const WindowObj& w) { return !(w.style & WS_CHILD); }

// The client rectangle's size for the window's rectangle, style and menu.
void ClientSize(const WindowObj& w, int* cw, int* ch) {
  // Adjusting an empty rectangle yields the frame's own extent. With a caption and no menu that is
  // 6 wide and 25 high, so an 806 x 625 window has an 800 x 600 client area. A child has no frame
  // here, and a window smaller than its frame gets 0, not a negative size.
  RECT nc{0, 0, 0, 0};
  if (IsTopLevel(w)) AdjustWindowRect(&nc, w.style, w.menu != nullptr);
  *cw = std::max<LONG>(0, (w.rect.right - w.rect.left) - (nc.right - nc.left));
  *ch = std::max<LONG>(0, (w.rect.bottom - w.rect.top) - (nc.bottom - nc.top));
}

// The width goes in the low 16 bits and the height in the next 16, as WM_SIZE expects: 800 x 600
// becomes 0x02580320.
LPARAM PackSize(int w, int h) { return LPARAM((DWORD(w) & 0xFFFF) | ((DWORD(h) & 0xFFFF) << 16)); }

// The message is dropped when there is no main window.
void PostToMain(UINT msg, WPARAM wp, LPARAM lp) {
  HWND main = MainWindow();
  if (main) PostMessageA(main, msg, wp, lp);
}

}  // namespace

std::recursive_mutex& ModelLock() { return M().lock; }

// The pointer stays good only while the window exists, so hold ModelLock for as long as it is
// used.
WindowObj* FindWindowObj(HWND h) {
  auto it = M().windows.find(reinterpret_cast<uintptr_t>(h));
  return it == M().windows.end() ? nullptr : it->second.get();
}

// Picks the oldest top-level window that is not being torn down. Once DestroyWindow has marked a
// window, the next oldest takes over, even before the first has left the map.
HWND MainWindow() {
  std::lock_guard<std::recursive_mutex> guard(M().lock);
  for (auto& [id, w] : M().windows)
    if (IsTopLevel(*w) && !w->destroying) return w->id;
  return nullptr;
}

// WS_CAPTION is made of two style bits, so the whole mask is compared; a style with just one of
// them still counts as full screen.
bool IsFullScreenStyle(DWORD style) { return (style & WS_CAPTION) != WS_CAPTION; }

// Measured in picture rows, before scaling. ClientToScreen adds it and ScreenToClient subtracts
// it, so the two stay inverse.
int ClientOffsetY(const WindowObj& w) {
  return (IsTopLevel(w) && IsFullScreenStyle(w.style) && w.menu) ? MenuHeight() : 0;
}

int FrameX() { return 3; }
int FrameY() { return 3; }
int CaptionHeight() { return 19; }
int MenuHeight() { return CurrentBackend().MenuBarHeight(); }

// The low word carries the activation state and the high word the minimised flag: activating a
// minimised window gives 0x10001. The flag is read when the event arrives, not when the message is
// handled.
void OnWindowActivated(HWND w, bool active) {
  WPARAM minimized = IsIconic(w) ? 1 : 0;
  PostMessageA(w, WM_ACTIVATE, (active ? WA_ACTIVE : WA_INACTIVE) | (minimized << 16), 0);
}

// Input is released before the message is posted, so this has already happened when the program
// learns that it lost activation.
void OnAppActivated(bool active) {
  if (!active) InputReleaseAll();
  PostToMain(WM_ACTIVATEAPP, active ? 1 : 0, 0);
}

// The toolkit reports its own window w, but the program may have put the focus on another one,
// such as a child, and that one gets the message. The stored focus is left alone so that it is
// still there when the application becomes active again.
void OnFocusChanged(HWND w, bool focused) {
  HWND target;
  {
    std::lock_guard<std::recursive_mutex> guard(M().lock);
    target = M().focus ? M().focus : w;
  }
  PostMessageA(target, focused ? WM_SETFOCUS : WM_KILLFOCUS, 0, 0);
}

// Just a request: the model's iconic flag does not change here, but when the posted command is
// acted on.
void OnDeiconified(HWND w) { PostMessageA(w, WM_SYSCOMMAND, SC_RESTORE, 0); }

// The toolkit has already minimised the window, so the model just records it. Calling
// SyncVisibility here would send the same change back to the backend.
void OnIconified(HWND w) {
  std::lock_guard<std::recursive_mutex> guard(M().lock);
  if (WindowObj* o = FindWindowObj(w)) o->iconic = true;
}

void OnMaximizeRequest(HWND w) { PostMessageA(w, WM_SYSCOMMAND, SC_MAXIMIZE, 0); }
void OnCloseRequest(HWND w) { PostMessageA(w, WM_SYSCOMMAND, SC_CLOSE, 0); }

// Takes over the position and keeps the size: an 806 x 625 window moved to (50, 60) gets the
// rectangle 50, 60, 856, 685. The backend is not synced, since the change came from it.
void OnMoved(HWND w, int x, int y) {
  std::lock_guard<std::recursive_mutex> guard(M().lock);
  WindowObj* o = FindWindowObj(w);
  if (!o) return;
  LONG width = o->rect.right - o->rect.left, height = o->rect.bottom - o->rect.top;
  o->rect = RECT{x, y, x + width, y + height};
}

void OnExposedAfterChange(HWND w) { InvalidateRect(w, nullptr, FALSE); }

// A zero high word and a zero lParam are what mark a WM_COMMAND as coming from a menu.
void OnMenuCommand(UINT id) { PostToMain(WM_COMMAND, WPARAM(id & 0xFFFF), 0); }

// The FALSE in wParam says that the menu is not a popup opened through TrackPopupMenu.
void OnMenuLoop(bool entering) { PostToMain(entering ? WM_ENTERMENULOOP : WM_EXITMENULOOP, FALSE, 0); }

// Drops the windows without sending WM_DESTROY, so no window procedure runs. Native windows go
// first, while their model objects still exist. The handle and atom counters run on, so handles
// from before cannot match windows made later.
void ForgetAllWindowsAndMenus() {
  std::lock_guard<std::recursive_mutex> guard(M().lock);
  for (auto& [id, w] : M().windows) CurrentBackend().DestroyNative(*w);
  M().windows.clear();
  M().classes.clear();
  M().focus = nullptr;
}

void ResetWindowDefaults() {
  std::lock_guard<std::recursive_mutex> guard(M().lock);
  M().desktop = DisplayMode{0, 0, 0, 0};
}

}  // namespace detail

using namespace detail;

ATOM RegisterClassExA(const WNDCLASSEXA* cls) {
  if (!cls || !cls->lpszClassName || !cls->lpfnWndProc) return 0;
  std::lock_guard<std::recursive_mutex> guard(M().lock);
  // A second registration under the same name, in any letter case, fails and leaves the first in
  // place.
  if (FindClass(cls->lpszClassName)) return 0;  // already registered
  ClassObj c{cls->lpszClassName, *cls};
  // These pointers belong to the caller and may not outlive the call; the name was copied into
  // c.name just above.
  c.wc.lpszClassName = nullptr;
  c.wc.lpszMenuName = nullptr;
  M().classes.push_back(c);
  // The atom only reports success, as it is not stored with the class; windows are created by
  // class name.
  return M().nextAtom++;
}

// Existing windows keep working, because each took its own copy of the class name and procedure
// when it was created.
BOOL UnregisterClassA(LPCSTR className, HINSTANCE) {
  std::lock_guard<std::recursive_mutex> guard(M().lock);
  auto& cs = M().classes;
  for (auto it = cs.begin(); it != cs.end(); ++it) {
    if (strcasecmp(it->name.c_str(), className) == 0) {
      cs.erase(it);
      return TRUE;
    }
  }
  return FALSE;
}

// Nothing is loaded: the name or resource number itself serves as the handle, so there is nothing
// to free.
HICON LoadIconA(HINSTANCE, LPCSTR name) { return reinterpret_cast<HICON>(const_cast<char*>(name)); }
HCURSOR LoadCursorA(HINSTANCE, LPCSTR name) { return reinterpret_cast<HCURSOR>(const_cast<char*>(name)); }
// The offset keeps the handle non-null even for brush 0; BLACK_BRUSH gives 0x104.
HBRUSH GetStockBrush(int which) { return reinterpret_cast<HBRUSH>(uintptr_t(0x100 + which)); }

// Builds the model object and its native window under the lock, then releases this hold before
// calling the window procedure, which may call back into any of these functions. Null is returned
// for an unknown class, a child without a living parent, a native failure, or a refusal by the
// procedure.
HWND CreateWindowExA(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y, int width,
                     int height, HWND parent, HMENU menu, HINSTANCE instance, LPVOID param) {
  HWND h;
  WNDPROC proc;
  {
    std::lock_guard<std::recursive_mutex> guard(M().lock);
    ClassObj* c = FindClass(className);
    if (!c) return nullptr;
    if ((style & WS_CHILD) && !FindWindowObj(parent)) return nullptr;
    auto w = std::make_unique<WindowObj>();
    h = reinterpret_cast<HWND>(M().nextWindow);
    M().nextWindow += 0x10;
    w->id = h;
    w->className = c->name;
    w->proc = proc = c->wc.lpfnWndProc;
    // Visibility lives in the visible flag, not in the stored style. GetWindowLongPtrA adds the
    // bit back, and ShowWindow at the end of creation acts on it.
    w->style = style & ~WS_VISIBLE;
    w->exStyle = exStyle;
    w->title = windowName ? windowName : "";
    // A default x also discards the given y, and a default width the given height. The parameters
    // themselves are changed, so CREATESTRUCTA carries the resolved numbers.
    if (x == CW_USEDEFAULT) x = y = 0;
    if (width == CW_USEDEFAULT) width = kPictureWidth, height = kPictureHeight;
    w->rect = RECT{x, y, x + width, y + height};
    w->parent = (style & WS_CHILD) ? parent : nullptr;
    w->menu = menu;
    w->instance = instance;
    // One slot for every four bytes asked for, rounded up: 10 bytes give (10 + 3) / 4 = 3 slots. A
    // negative count gives none.
    w->extra.assign(size_t(std::max(0, c->wc.cbWndExtra) + 3) / 4, 0);
    // Taken before the move, which leaves w empty. The object itself stays at the same address,
    // and it enters the map first so that it can be found by handle during CreateNative.
    WindowObj& ref = *w;
    M().windows[reinterpret_cast<uintptr_t>(h)] = std::move(w);
    if (!CurrentBackend().CreateNative(ref)) {
      M().windows.erase(reinterpret_cast<uintptr_t>(h));
      return nullptr;
    }
  }
  CREATESTRUCTA cs{param, instance, menu,        parent,     height,    width,
                   y,     x,        LONG(style), windowName, className, exStyle};
  // WM_NCCREATE refuses with 0, WM_CREATE with -1. Either way DestroyWindow runs, so the procedure
  // also receives WM_DESTROY and WM_NCDESTROY for a window it refused, and a top-level window's
  // menu is destroyed too.
  if (!proc(h, WM_NCCREATE, 0, reinterpret_cast<LPARAM>(&cs))) {
    DestroyWindow(h);
    return nullptr;
  }
  if (proc(h, WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs)) == -1) {
    DestroyWindow(h);
    return nullptr;
  }
  {
    std::lock_guard<std::recursive_mutex> guard(M().lock);
    // The procedure ran in between and may have destroyed the window or changed its menu, so both
    // are read afresh.
    WindowObj* w = FindWindowObj(h);
    if (!w) return nullptr;
    if (w->menu && !(style & WS_CHILD)) CurrentBackend().SyncMenu(*w);
  }
  RECT rc;
  GetClientRect(h, &rc);
  // The first size arrives before the window is shown, so the program can lay out its contents
  // beforehand.
  proc(h, WM_SIZE, SIZE_RESTORED, PackSize(rc.right, rc.bottom));
  if (style & WS_VISIBLE) ShowWindow(h, SW_SHOW);
  return h;
}

// Messages go out in the order WM_DESTROY to the window, full teardown of its children,
// WM_NCDESTROY to the window. It remains in the model until the last of these returns, so handlers
// can still query it.
BOOL DestroyWindow(HWND h) {
  std::vector<HWND> children;
  {
    std::lock_guard<std::recursive_mutex> guard(M().lock);
    WindowObj* w = FindWindowObj(h);
    // The flag makes a nested call from a WM_DESTROY handler return FALSE instead of starting a
    // second teardown.
    if (!w || w->destroying) return FALSE;
    w->destroying = true;
    // Handles are collected first because destroying a child erases it from the map, which would
    // upset this loop.
    for (auto& [id, c] : M().windows)
      if (c->parent == h) children.push_back(c->id);
  }
  SendMessageA(h, WM_DESTROY, 0, 0);
  for (HWND c : children) DestroyWindow(c);
  SendMessageA(h, WM_NCDESTROY, 0, 0);
  HMENU menu = nullptr;
  {
    std::lock_guard<std::recursive_mutex> guard(M().lock);
    WindowObj* w = FindWindowObj(h);
    // A handler may have removed the window already, for instance through
    // ForgetAllWindowsAndMenus.
    if (!w) return TRUE;
    if (M().focus == h) M().focus = nullptr;
    // For a child this field holds its control ID, not a menu, so it must not reach DestroyMenu.
    if (!(w->style & WS_CHILD)) menu = w->menu;
    w->menu = nullptr;
    CurrentBackend().DestroyNative(*w);
    M().windows.erase(reinterpret_cast<uintptr_t>(h));
  }
  // As on Windows, the menu attached to a window goes with it.
  if (menu) DestroyMenu(menu);
  return TRUE;
}

BOOL IsWindow(HWND h) {
  std::lock_guard<std::recursive_mutex> guard(M().lock);
  return FindWindowObj(h) != nullptr;
}

// Null for a top-level window even if a parent was passed at creation, since only children keep
// one.
HWND GetParent(HWND h) {
  std::lock_guard<std::recursive_mutex> guard(M().lock);
  WindowObj* w = FindWindowObj(h);
  return w ? w->parent : nullptr;
}

HWND GetDesktopWindow() { return kDesktop; }

// The value is cut to a LONG, so pointers need the LongPtr form where they are wider than that.
LONG GetWindowLongA(HWND h, int index) { return LONG(GetWindowLongPtrA(h, index)); }

LONG SetWindowLongA(HWND h, int index, LONG value) { return LONG(SetWindowLongPtrA(h, index, value)); }

LONG_PTR GetWindowLongPtrA(HWND h, int index) {
  std::lock_guard<std::recursive_mutex> guard(M().lock);
  WindowObj* w = FindWindowObj(h);
  if (!w) return 0;
  switch (index) {
    case GWL_WNDPROC:
      return reinterpret_cast<LONG_PTR>(w->proc);
    case GWL_HINSTANCE:
      return reinterpret_cast<LONG_PTR>(w->instance);
    case GWL_ID:
      return (w->style & WS_CHILD) ? reinterpret_cast<LONG_PTR>(w->menu) : 0;
    case GWL_STYLE:
      // Going through LONG sign-extends the style, so one with the top bit set comes back
      // negative, as a 32-bit LONG would.
      return LONG_PTR(LONG(w->style | (w->visible ? WS_VISIBLE : 0)));
    case GWL_EXSTYLE:
      return LONG_PTR(w->exStyle);
    case GWL_USERDATA:
      return w->userData;
  }
  // The index is a byte offset: 0, 4 and 8 reach slots 0, 1 and 2. Anything beyond the reserved
  // slots reads as 0.
  if (index >= 0 && size_t(index / 4) < w->extra.size()) return w->extra[size_t(index / 4)];
  return 0;
}

LONG_PTR SetWindowLongPtrA(HWND h, int index, LONG_PTR value) {
  std::lock_guard<std::recursive_mutex> guard(M().lock);
  WindowObj* w = FindWindowObj(h);
  if (!w) return 0;
  LONG_PTR old = 0;
  switch (index) {
    case GWL_WNDPROC:
      old = reinterpret_cast<LONG_PTR>(w->proc);
      // A null procedure is ignored, so a window always has one to call.
      if (value) w->proc = reinterpret_cast<WNDPROC>(value);
      return old;
    case GWL_STYLE: {
      old = LONG_PTR(LONG(w->style | (w->visible ? WS_VISIBLE : 0)));
      // WS_VISIBLE is dropped, so changing the style neither shows nor hides the window. The
      // rectangle stays as it is; the client size follows from the new frame.
      DWORD style = DWORD(value) & ~WS_VISIBLE;
      bool changed = style != w->style;
      w->style = style;
      if (changed) CurrentBackend().SyncStyle(*w);
      return old;
    }
    case GWL_EXSTYLE:
      old = LONG_PTR(w->exStyle);
      w->exStyle = DWORD(value);
      return old;
    case GWL_USERDATA:
      old = w->userData;
      w->userData = value;
      return old;
    case GWL_ID:
      old = reinterpret_cast<LONG_PTR>(w->menu);
      if (w->style & WS_CHILD) w->menu = reinterpret_cast<HMENU>(value);
      return old;
  }
  if (index >= 0 && size_t(index / 4) < w->extra.size()) {
    old = w->extra[size_t(index / 4)];
    w->extra[size_t(index / 4)] = value;
  }
  return old;
}

// The z-order argument is ignored. The new rectangle is worked out in a copy, so the backend hears
// only of a real change.
BOOL SetWindowPos(HWND h, HWND, int x, int y, int cx, int cy, UINT flags) {
  bool show = false, hide = false;
  {
    std::lock_guard<std::recursive_mutex> guard(M().lock);
    WindowObj* w = FindWindowObj(h);
    if (!w) return FALSE;
    RECT r = w->rect;
    if (!(flags & SWP_NOMOVE)) {
      LONG width = r.right - r.left, height = r.bottom - r.top;
      r = RECT{x, y, x + width, y + height};
    }
    if (!(flags & SWP_NOSIZE)) {
      // Runs after the move because the right and bottom edges are counted from the new corner:
      // moving to (50, 60) with size 100 x 80 gives 50, 60, 150, 140.
      r.right = r.left + std::max(0, cx);
      r.bottom = r.top + std::max(0, cy);
    }
    bool sized = (r.right - r.left) != (w->rect.right - w->rect.left) ||
                 (r.bottom - r.top) != (w->rect.bottom - w->rect.top);
    bool moved = r.left != w->rect.left || r.top != w->rect.top;
    w->rect = r;
    if (sized || moved) CurrentBackend().SyncPosition(*w);
    show = (flags & SWP_SHOWWINDOW) != 0;
    hide = (flags & SWP_HIDEWINDOW) != 0;
  }
  // With both flags set the window ends up hidden, as hiding comes last.
  if (show) ShowWindow(h, SW_SHOWNOACTIVATE);
  if (hide) ShowWindow(h, SW_HIDE);
  return TRUE;
}

BOOL MoveWindow(HWND h, int x, int y, int width, int height, BOOL repaint) {
  if (!SetWindowPos(h, nullptr, x, y, width, height, SWP_NOZORDER)) return FALSE;
  if (repaint) InvalidateRect(h, nullptr, TRUE);
  return TRUE;
}

// Returns whether the window was visible before, not whether the call worked. A minimised window
// still counts as visible.
BOOL ShowWindow(HWND h, int command) {
  std::lock_guard<std::recursive_mutex> guard(M().lock);
  WindowObj* w = FindWindowObj(h);
  if (!w) return FALSE;
  BOOL wasVisible = w->visible;
  switch (command) {
    case SW_HIDE:
      w->visible = false;
      break;
    case SW_MINIMIZE:
    case SW_SHOWMINIMIZED:
      w->visible = true;
      w->iconic = true;
      break;
    case SW_SHOWNORMAL:
    case SW_SHOWMAXIMIZED:
    case SW_RESTORE:
      w->visible = true;
      w->iconic = false;
      break;
    // Plain showing, such as SW_SHOW, leaves a minimised window minimised.
    default:
      w->visible = true;
      break;
  }
  // The first showing alone requests a paint with erase; later ones leave the pending flags as
  // they are.
  if (w->visible && !w->everShown) {
    w->everShown = true;
    w->paintPending = true;
    w->erasePending = true;
  }
  CurrentBackend().SyncVisibility(*w);
  return wasVisible;
}

// Walks up to the top-level window: one hidden ancestor hides everything below it.
BOOL IsWindowVisible(HWND h) {
  std::lock_guard<std::recursive_mutex> guard(M().lock);
  for (WindowObj* w = FindWindowObj(h); w; w = FindWindowObj(w->parent)) {
    if (!w->visible) return FALSE;
    if (!w->parent) return TRUE;
  }
  return FALSE;
}

BOOL UpdateWindow(HWND h) {
  bool paint = false;
  {
    std::lock_guard<std::recursive_mutex> guard(M().lock);
    WindowObj* w = FindWindowObj(h);
    if (!w) return FALSE;
    paint = w->paintPending && w->visible;
    // Cleared before WM_PAINT is sent, so an InvalidateRect made during painting is kept for
    // another round. A hidden window keeps its request until it is shown.
    if (paint) w->paintPending = false;
  }
  if (paint) SendMessageA(h, WM_PAINT, 0, 0);
  return TRUE;
}

// Repaints are tracked per window, not per area, so the rectangle is ignored. The erase flag is
// only ever set here: a later call without erase does not cancel an earlier one with it.
BOOL InvalidateRect(HWND h, const RECT*, BOOL erase) {
  {
    std::lock_guard<std::recursive_mutex> guard(M().lock);
    if (!h) {
      // The whole desktop: every top-level window repaints.
      for (auto& [id, w] : M().windows) {
        if (IsTopLevel(*w)) {
          w->paintPending = true;
          if (erase) w->erasePending = true;
        }
      }
    } else {
      WindowObj* w = FindWindowObj(h);
      if (!w) return FALSE;
      w->paintPending = true;
      if (erase) w->erasePending = true;
    }
  }
  CurrentBackend().Wakeup();
  return TRUE;
}

BOOL ValidateRect(HWND h, const RECT*) {
  std::lock_guard<std::recursive_mutex> guard(M().lock);
  WindowObj* w = FindWindowObj(h);
  if (!w) return FALSE;
  // A pending erase is left standing.
  w->paintPending = false;
  return TRUE;
}

BOOL SetForegroundWindow(HWND h) {
  std::lock_guard<std::recursive_mutex> guard(M().lock);
  WindowObj* w = FindWindowObj(h);
  if (!w) return FALSE;
  CurrentBackend().Raise(*w);
  return TRUE;
}

HWND GetForegroundWindow() { return GetActiveWindow(); }

// The model changes before the messages go out, so a handler that calls GetFocus already sees the
// new window. Null clears the focus. A null result means either no previous focus or an unknown
// handle.
HWND SetFocus(HWND h) {
  HWND prev;
  {
    std::lock_guard<std::recursive_mutex> guard(M().lock);
    if (h && !FindWindowObj(h)) return nullptr;
    prev = M().focus;
    if (prev == h) return prev;
    M().focus = h;
    if (WindowObj* w = FindWindowObj(h)) CurrentBackend().Focus(*w);
  }
  if (prev && IsWindow(prev)) SendMessageA(prev, WM_KILLFOCUS, WPARAM(h), 0);
  if (h) SendMessageA(h, WM_SETFOCUS, WPARAM(prev), 0);
  return prev;
}

HWND GetFocus() {
  // While the application is inactive no window has the focus, though the stored choice is kept.
  if (!CurrentBackend().AppActive()) return nullptr;
  std::lock_guard<std::recursive_mutex> guard(M().lock);
  return M().focus;
}

HWND GetActiveWindow() { return CurrentBackend().AppActive() ? MainWindow() : nullptr; }

BOOL CloseWindow(HWND h) {
  std::lock_guard<std::recursive_mutex> guard(M().lock);
  WindowObj* w = FindWindowObj(h);
  if (!w || (w->style & WS_CHILD)) return FALSE;
  if (!w->iconic) {
    w->iconic = true;
    CurrentBackend().SyncVisibility(*w);
  }
  return TRUE;
}

BOOL OpenIcon(HWND h) {
  std::lock_guard<std::recursive_mutex> guard(M().lock);
  WindowObj* w = FindWindowObj(h);
  if (!w) return FALSE;
  if (w->iconic) {
    // Restoring also shows the window and requests a repaint; a window that is not minimised is
    // left untouched.
    w->iconic = false;
    w->visible = true;
    w->paintPending = true;
    CurrentBackend().SyncVisibility(*w);
  }
  return TRUE;
}

BOOL IsIconic(HWND h) {
  std::lock_guard<std::recursive_mutex> guard(M().lock);
  WindowObj* w = FindWindowObj(h);
  return w && w->iconic;
}

BOOL GetClientRect(HWND h, RECT* rect) {
  if (!rect) return FALSE;
  if (h == kDesktop) {
    DisplayMode d = GetDesktopMode();
    *rect = RECT{0, 0, d.width, d.height};
    return TRUE;
  }
  std::lock_guard<std::recursive_mutex> guard(M().lock);
  WindowObj* w = FindWindowObj(h);
  if (!w) return FALSE;
  int cw, ch;
  ClientSize(*w, &cw, &ch);
  *rect = RECT{0, 0, cw, ch};
  return TRUE;
}

BOOL GetWindowRect(HWND h, RECT* rect) {
  if (!rect) return FALSE;
  if (h == kDesktop) return GetClientRect(h, rect);
  std::lock_guard<std::recursive_mutex> guard(M().lock);
  WindowObj* w = FindWindowObj(h);
  if (!w) return FALSE;
  if (w->parent) {
    // A child's rectangle is held in its parent's client coordinates, so its corner is mapped to
    // the screen first.
    POINT tl{w->rect.left, w->rect.top};
    ClientToScreen(w->parent, &tl);
    *rect = RECT{tl.x, tl.y, tl.x + (w->rect.right - w->rect.left), tl.y + (w->rect.bottom - w->rect.top)};
  } else {
    *rect = w->rect;
  }
  return TRUE;
}

BOOL ClientToScreen(HWND h, POINT* p) {
  if (!p) return FALSE;
  if (h == kDesktop) return TRUE;
  std::lock_guard<std::recursive_mutex> guard(M().lock);
  WindowObj* w = FindWindowObj(h);
  if (!w) return FALSE;
  // Child offsets are added on the way up, in picture units; scaling happens once, at the
  // top-level window.
  if (w->parent) {
    p->x += w->rect.left;
    p->y += w->rect.top;
    return ClientToScreen(w->parent, p);
  }
  // With the picture at (100, 0), scale 1.5 and a menu offset of 20, client point (10, 20) maps to
  // x = 100 + 15 = 115 and y = (20 + 20) * 1.5 = 60.
  PictureGeometry g = CurrentBackend().Geometry(h);
  int off = ClientOffsetY(*w);
  p->x = g.x + LONG(std::floor(double(p->x) * g.scale));
  p->y = g.y + LONG(std::floor(double(p->y + off) * g.scale));
  return TRUE;
}

BOOL ScreenToClient(HWND h, POINT* p) {
  if (!p) return FALSE;
  if (h == kDesktop) return TRUE;
  std::lock_guard<std::recursive_mutex> guard(M().lock);
  WindowObj* w = FindWindowObj(h);
  if (!w) return FALSE;
  if (w->parent) {
    // The reverse order of ClientToScreen: undo the top-level scaling first, then take off each
    // child's offset.
    if (!ScreenToClient(w->parent, p)) return FALSE;
    p->x -= w->rect.left;
    p->y -= w->rect.top;
    return TRUE;
  }
  PictureGeometry g = CurrentBackend().Geometry(h);
  int off = ClientOffsetY(*w);
  // Floor, not truncation, keeps points just left of the picture outside it: with the picture at
  // 100 and scale 1.5, screen x 99 gives -1 where truncation would give 0.
  p->x = LONG(std::floor(double(p->x - g.x) / g.scale));
  p->y = LONG(std::floor(double(p->y - g.y) / g.scale)) - off;
  return TRUE;
}

// With a caption and no menu, 0, 0, 800, 600 becomes -3, -22, 803, 603. The menu row is added
// whether or not there is a caption.
BOOL AdjustWindowRect(RECT* rect, DWORD style, BOOL menu) {
  if (!rect) return FALSE;
  if ((style & WS_CAPTION) == WS_CAPTION) {
    rect->left -= FrameX();
    rect->right += FrameX();
    rect->top -= FrameY() + CaptionHeight();
    rect->bottom += FrameY();
  }
  if (menu) rect->top -= MenuHeight();
  return TRUE;
}

BOOL SetWindowTextA(HWND h, LPCSTR text) {
  if (!IsWindow(h)) return FALSE;
  // The title travels as WM_SETTEXT, so the window procedure sees it and can act on it;
  // GetWindowTextA reads the stored title without a message.
  SendMessageA(h, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text ? text : ""));
  return TRUE;
}

int GetWindowTextA(HWND h, LPSTR buffer, int size) {
  if (!buffer || size <= 0) return 0;
  std::lock_guard<std::recursive_mutex> guard(M().lock);
  WindowObj* w = FindWindowObj(h);
  if (!w) {
    buffer[0] = 0;
    return 0;
  }
  // The size includes the ending zero: "Window" into 5 bytes gives "Wind" and returns 4.
  size_t n = std::min(w->title.size(), size_t(size - 1));
  std::memcpy(buffer, w->title.data(), n);
  buffer[n] = 0;
  return int(n);
}

int GetSystemMetrics(int index) {
  switch (index) {
    case SM_CXSCREEN:
      return GetDesktopMode().width;
    case SM_CYSCREEN:
      return GetDesktopMode().height;
    case SM_CYCAPTION:
      return CaptionHeight();
    case SM_CXFIXEDFRAME:
      return FrameX();
    case SM_CYFIXEDFRAME:
      return FrameY();
    case SM_CYMENU:
      return MenuHeight();
    case SM_CXFULLSCREEN:
      return GetDesktopMode().width;
    case SM_CYFULLSCREEN:
      // A 768-row desktop leaves 749 rows below a caption.
      return GetDesktopMode().height - CaptionHeight();
    case SM_CXICON:
    case SM_CYICON:
      return 32;
    case SM_CXSMICON:
    case SM_CYSMICON:
      return 16;
  }
  return 0;
}

BOOL WINNLSEnableIME(HWND, BOOL) { return TRUE; }

DisplayMode GetDesktopMode() {
  {
    std::lock_guard<std::recursive_mutex> guard(M().lock);
    if (M().desktop.width > 0) return M().desktop;
  }
  // The backend is asked without this function's lock held. The check is then repeated, so a mode
  // set by another thread in the meantime is not overwritten.
  DisplayMode m = CurrentBackend().MonitorMode();
  std::lock_guard<std::recursive_mutex> guard(M().lock);
  if (M().desktop.width <= 0) M().desktop = m;
  return M().desktop;
}

// A width of 0 or less counts as unset, so the next GetDesktopMode asks the monitor again.
void SetDesktopMode(const DisplayMode& mode) {
  std::lock_guard<std::recursive_mutex> guard(M().lock);
  M().desktop = mode;
}

DisplayMode GetMonitorMode() { return CurrentBackend().MonitorMode(); }

}  // namespace plat
