/*
 * Keeps one queue of posted messages for all threads and delivers them to window procedures.
 * PeekMessageA first lets the backend pump its events, then takes the oldest matching posted
 * message, and failing that makes a paint message from the window's pending flags.
 * DispatchMessageA and SendMessageA look up the procedure under the model lock but call it after
 * releasing the lock. DefWindowProcA supplies the behaviour for messages a procedure passes on.
 * The queue has its own mutex, separate from the model lock.
 */
#include "platform/message.h"

#include <deque>
#include <mutex>

#include "platform/clock.h"
#include "platform/input.h"
#include "platform/kernel.h"
#include "platform/thread.h"
#include "platform/winmodel.h"

namespace plat {
namespace detail {
namespace {

struct Queue {
  std::mutex lock;
  std::deque<MSG> posted;
};

// Not freed, so a thread that posts during exit still finds a live queue.
Queue& Q() {
  static Queue* q = new Queue;
  return *q;
}

bool InRange(UINT message, UINT first, UINT last) {
  return (first == 0 && last == 0) || (message >= first && message <= last);
}

// Scans in posting order and skips what the filters exclude; skipped messages keep their place.
// With remove false the message stays and the next peek finds it again.
bool PopPosted(MSG* out, HWND filter, UINT first, UINT last, bool remove) {
  std::lock_guard<std::mutex> guard(Q().lock);
  auto& q = Q().posted;
  for (auto it = q.begin(); it != q.end(); ++it) {
    if (filter && it->hwnd != filter) continue;
    if (!InRange(it->message, first, last)) continue;
    *out = *it;
    if (remove) q.erase(it);
    return true;
  }
  return false;
}

// Painting is not queued: a window that needs it gets WM_ERASEBKGND (when asked
// for) and then WM_PAINT once the posted messages are gone, as on Windows.
bool PopPaint(MSG* out, HWND filter, UINT first, UINT last, bool remove) {
  std::lock_guard<std::recursive_mutex> guard(ModelLock());
  for (HWND h = MainWindow(); h; h = nullptr) {
    WindowObj* w = FindWindowObj(h);
    if (!w || !w->visible || w->iconic || w->destroying) continue;
    if (filter && filter != h) continue;
    // With both flags set, two successive removing peeks give WM_ERASEBKGND and then WM_PAINT.
    UINT msg = w->erasePending ? WM_ERASEBKGND : w->paintPending ? WM_PAINT : 0;
    if (!msg || !InRange(msg, first, last)) continue;
    // Taking the message clears its flag here, before the procedure runs; otherwise each peek
    // would return the same message again.
    if (remove) {
      if (msg == WM_ERASEBKGND)
        w->erasePending = false;
      else
        w->paintPending = false;
    }
    *out = MSG{h, msg, 0, 0, timeGetTime(), POINT{0, 0}};
    return true;
  }
  return false;
}

bool PaintPending() {
  std::lock_guard<std::recursive_mutex> guard(ModelLock());
  WindowObj* w = FindWindowObj(MainWindow());
  return w && w->visible && !w->iconic && (w->erasePending || w->paintPending);
}

}  // namespace

bool QueueHasMessages() {
  {
    std::lock_guard<std::mutex> guard(Q().lock);
    if (!Q().posted.empty()) return true;
  }
  return PaintPending();
}

bool DispatchOneQueued() {
  MSG m;
  // A paint message is tried when no posted one was found, which keeps painting behind the queue.
  if (!PopPosted(&m, nullptr, 0, 0, true) && !PopPaint(&m, nullptr, 0, 0, true)) return false;
  DispatchMessageA(&m);
  return true;
}

void ClearQueue() {
  std::lock_guard<std::mutex> guard(Q().lock);
  Q().posted.clear();
}

}  // namespace detail

using namespace detail;

BOOL PeekMessageA(MSG* msg, HWND window, UINT first, UINT last, UINT remove) {
  if (!msg) return FALSE;
  // Counted even when no message is found, so an idle loop that keeps peeking does not look hung.
  Heartbeat();
  // Pumped before the queue is read, so that input arriving now can be returned by this same call.
  if (IsMainThread()) CurrentBackend().PumpEvents();
  bool rm = (remove & PM_REMOVE) != 0;
  if (PopPosted(msg, window, first, last, rm)) return TRUE;
  if (PopPaint(msg, window, first, last, rm)) return TRUE;
  return FALSE;
}

BOOL TranslateMessage(const MSG*) { return FALSE; }

LRESULT DispatchMessageA(const MSG* msg) {
  // Thread messages have no window to go to. WM_QUIT therefore ends here without effect, and the
  // message loop must test for it itself.
  if (!msg || !msg->hwnd) return 0;
  WNDPROC proc;
  {
    std::lock_guard<std::recursive_mutex> guard(ModelLock());
    WindowObj* w = FindWindowObj(msg->hwnd);
    if (!w) return 0;
    // Copied so that the call runs without the lock: a procedure may take long or destroy its own
    // window, and other threads must not wait for it.
    proc = w->proc;
  }
  return proc(msg->hwnd, msg->message, msg->wParam, msg->lParam);
}

BOOL PostMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (window && !IsWindow(window)) return FALSE;
  POINT pt{0, 0};
  GetCursorPos(&pt);
  {
    std::lock_guard<std::mutex> guard(Q().lock);
    Q().posted.push_back(MSG{window, message, wParam, lParam, timeGetTime(), pt});
  }
  // After the push, so that a loop woken by this finds the message.
  CurrentBackend().Wakeup();
  return TRUE;
}

LRESULT SendMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // The posted form returns before the message is handled, so anything lParam points to must live
  // until the main thread dispatches it.
  if (!IsMainThread()) {
    PostMessageA(window, message, wParam, lParam);
    return 0;
  }
  WNDPROC proc;
  {
    std::lock_guard<std::recursive_mutex> guard(ModelLock());
    WindowObj* w = FindWindowObj(window);
    if (!w) return 0;
    proc = w->proc;
  }
  return proc(window, message, wParam, lParam);
}

LRESULT CallWindowProcA(WNDPROC proc, HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return proc ? proc(window, message, wParam, lParam) : 0;
}

void PostQuitMessage(int exitCode) { PostMessageA(nullptr, WM_QUIT, WPARAM(exitCode), 0); }

LRESULT DefWindowProcA(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_NCCREATE:
      return TRUE;
    case WM_CLOSE:
      DestroyWindow(window);
      return 0;
    case WM_SYSCOMMAND:
      // The low four bits of a system command are reserved by Windows, so 0xF063 is still handled
      // as SC_CLOSE (0xF060).
      switch (wParam & 0xFFF0) {
        case SC_CLOSE:
          SendMessageA(window, WM_CLOSE, 0, 0);
          break;
        case SC_MINIMIZE:
          CloseWindow(window);
          break;
        case SC_RESTORE:
          if (IsIconic(window)) OpenIcon(window);
          break;
      }
      return 0;
    case WM_PAINT:
      ValidateRect(window, nullptr);
      return 0;
    case WM_ERASEBKGND:
      return 1;
    case WM_SETTEXT: {
      std::lock_guard<std::recursive_mutex> guard(ModelLock());
      WindowObj* w = FindWindowObj(window);
      if (!w) return FALSE;
      w->title = lParam ? reinterpret_cast<const char*>(lParam) : "";
      CurrentBackend().SyncTitle(*w);
      return TRUE;
    }
    case WM_ACTIVATE:
      // Activation gives the window the focus, unless one of its children has it.
      if (LOWORD(wParam) != WA_INACTIVE && HIWORD(wParam) == 0) {
        // Walks from the focused window up through its parents; meeting this window on the way
        // means the focus is already inside and must not be moved.
        HWND f = GetFocus();
        bool inside = false;
        for (HWND p = f; p; p = GetParent(p))
          if (p == window) inside = true;
        if (!inside) SetFocus(window);
      }
      return 0;
  }
  return 0;
}

}  // namespace plat
