// Inside the layer: the window and menu models shared by both backends, and the
// interface a backend implements. Not for engine code.
//
// The models live on the main thread; one lock (ModelLock) guards the tables so
// that other threads can validate handles, post, and map coordinates. Window
// procedures are never called with the lock held.
#pragma once

#include <mutex>
#include <string>
#include <vector>

#include "platform/message.h"
#include "platform/window.h"

namespace plat::detail {

struct WindowObj {
  HWND id = nullptr;
  std::string className;
  WNDPROC proc = nullptr;
  DWORD style = 0;
  DWORD exStyle = 0;
  std::string title;  // CP932
  RECT rect{};        // screen coordinates (children: the parent's client coordinates)
  HWND parent = nullptr;
  HMENU menu = nullptr;  // the attached menu (top-level) or the control id (child)
  HINSTANCE instance = nullptr;
  LONG_PTR userData = 0;
  std::vector<LONG_PTR> extra;  // window bytes, one word each 4 bytes
  bool visible = false;
  bool iconic = false;
  bool everShown = false;
  bool paintPending = false;
  bool erasePending = false;
  bool destroying = false;
  void* native = nullptr;  // the backend's widgets
};

struct MenuItem {
  UINT flags = 0;  // MF_POPUP, MF_SEPARATOR, MF_CHECKED, MF_GRAYED
  UINT_PTR id = 0;
  std::string text;  // CP932
  HMENU sub = nullptr;
  void* native = nullptr;
};

struct MenuObj {
  HMENU id = nullptr;
  bool popup = false;
  std::vector<MenuItem> items;
  void* native = nullptr;
};

// Where the picture of a top-level window lies on the screen.
struct PictureGeometry {
  int x;  // screen position of picture pixel (0, 0)
  int y;
  double scale;  // screen pixels per picture pixel
};

class Backend {
 public:
  virtual ~Backend() = default;
  virtual bool IsHeadless() const = 0;
  // Main thread. Children may be models only (return true).
  virtual bool CreateNative(WindowObj& w) = 0;
  virtual void DestroyNative(WindowObj& w) = 0;
  virtual void SyncTitle(WindowObj& w) = 0;
  virtual void SyncVisibility(WindowObj& w) = 0;  // visible, iconic
  virtual void SyncStyle(WindowObj& w) = 0;       // windowed or full screen
  virtual void SyncPosition(WindowObj& w) = 0;
  virtual void SyncMenu(WindowObj& w) = 0;                  // the attached menu changed or was rebuilt
  virtual void SyncMenuStructure(MenuObj& m) = 0;           // items appended or deleted
  virtual void SyncMenuItem(MenuObj& m, size_t index) = 0;  // check or grey mark
  virtual void MenuDestroyed(MenuObj& m) = 0;
  virtual void Raise(WindowObj& w) = 0;
  virtual void Focus(WindowObj& w) = 0;
  // Any thread.
  virtual PictureGeometry Geometry(HWND w) = 0;
  virtual void RequestRedraw(HWND w) = 0;
  virtual void Wakeup() = 0;
  virtual void WarpPointer(int sx, int sy) = 0;
  virtual bool AppActive() = 0;
  // Main thread: handles pending toolkit events once.
  virtual void PumpEvents() = 0;
  virtual int MenuBarHeight() = 0;
  virtual DisplayMode MonitorMode() = 0;
};

Backend& CurrentBackend();
void SetBackend(Backend* backend);  // kept for the process's life

std::recursive_mutex& ModelLock();
// Lock held by the caller.
WindowObj* FindWindowObj(HWND h);
MenuObj* FindMenuObj(HMENU h);
HWND MainWindow();  // the first top-level window alive, or null
bool IsFullScreenStyle(DWORD style);
// The picture rows the menu bar covers in full screen (0 otherwise); lock held.
int ClientOffsetY(const WindowObj& w);
// Non-client sizes that AdjustWindowRect adds.
int FrameX();
int FrameY();
int CaptionHeight();
int MenuHeight();

// Used by the backends when the toolkit reports a change.
void OnWindowActivated(HWND w, bool active);  // posts WM_ACTIVATE
void OnAppActivated(bool active);             // posts WM_ACTIVATEAPP, releases input
void OnFocusChanged(HWND w, bool focused);
void OnDeiconified(HWND w);  // posts SC_RESTORE while IsIconic still answers true
void OnIconified(HWND w);
void OnMaximizeRequest(HWND w);  // posts SC_MAXIMIZE
void OnCloseRequest(HWND w);     // posts SC_CLOSE
void OnMoved(HWND w, int x, int y);
void OnExposedAfterChange(HWND w);  // mapped, resized, de-iconified: invalidate
void OnMenuCommand(UINT id);        // posts the menu loop's end and WM_COMMAND
void OnMenuLoop(bool entering);

// The message queue for the GLib source of the desktop backend.
bool QueueHasMessages();
bool DispatchOneQueued();  // pops and dispatches one message; false when none

// Front buffer: installed as the present implementation by every backend.
void InstallFrontBuffer();
std::mutex& FrontLock();
uint32_t* FrontPixels();  // 800 * 600, lock held

void ForgetAllWindowsAndMenus();
void ForgetAllMenus();
void SetInstanceLockPlace(bool headless, const char* folder);
void ClearQueue();
void ResetWindowDefaults();

}  // namespace plat::detail
