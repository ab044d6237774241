// The headless backend: windows are models only, the desktop is 1024 x 768 at
// 32 bits, the application is active from the start, and input comes from the
// control functions (control.h).
#include "platform/headless/headless_backend.h"

#include <atomic>
#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/backend.h"
#include "platform/headless/control.h"
#include "platform/input.h"
#include "platform/input_state.h"
#include "platform/kernel.h"
#include "platform/menu.h"
#include "platform/msgbox.h"
#include "platform/present.h"

namespace plat {
namespace detail {
namespace {

// Keeps only activation and creation flags of its own. Titles, positions and menus live in the
// shared model, so their Sync calls have nothing to mirror.
class HeadlessBackend : public Backend {
 public:
  bool IsHeadless() const override { return true; }

  bool CreateNative(WindowObj& w) override {
    // A child window does not count: EngineWindowGone() uses the flag to tell a main window that
    // was destroyed from one not yet created.
    if (!w.parent) everCreated_ = true;
    return true;
  }
  void DestroyNative(WindowObj&) override {}
  void SyncTitle(WindowObj&) override {}

  // A window shown for the first time while the application is active is
  // activated; minimising deactivates the application, restoring activates it.
  void SyncVisibility(WindowObj& w) override {
    if (w.parent || w.id != MainWindow()) return;
    // announced_ is set even when the application is inactive, so the first showing is used up and
    // a later SetActive(true) does the announcing. A window first shown minimised leaves the flag
    // clear.
    if (w.visible && !announced_ && !w.iconic) {
      announced_ = true;
      if (active_) Announce(w.id, true);
    }
    // Only a change of the minimised state counts, and active_ is tested too, so an application
    // already inactive is not deactivated twice. active_ is changed before Announce, so whatever
    // asks AppActive() during the announcement gets the new answer.
    if (w.iconic != iconic_) {
      iconic_ = w.iconic;
      if (iconic_ && active_) {
        active_ = false;
        Announce(w.id, false);
      } else if (!iconic_ && !active_) {
        active_ = true;
        Announce(w.id, true);
      }
    }
  }

  void SyncStyle(WindowObj&) override {}
  void SyncPosition(WindowObj&) override {}
  void SyncMenu(WindowObj&) override {}
  void SyncMenuStructure(MenuObj&) override {}
  void SyncMenuItem(MenuObj&, size_t) override {}
  void MenuDestroyed(MenuObj&) override {}
  void Raise(WindowObj&) override {}
  void Focus(WindowObj&) override {}

  // Windowed: the client area lies inside the frame, caption and menu bar.
  // Full screen: the picture starts at the window's corner.
  PictureGeometry Geometry(HWND h) override {
    // The lock is held until the return because the WindowObj's style, rectangle and menu are read
    // after the lookup.
    std::lock_guard<std::recursive_mutex> guard(ModelLock());
    WindowObj* w = FindWindowObj(h);
    if (!w) return PictureGeometry{0, 0, 1.0};
    if (IsFullScreenStyle(w->style)) return PictureGeometry{w->rect.left, w->rect.top, 1.0};
    return PictureGeometry{w->rect.left + FrameX(),
                           w->rect.top + FrameY() + CaptionHeight() + (w->menu ? MenuHeight() : 0), 1.0};
  }

  void RequestRedraw(HWND) override {}
  void Wakeup() override {}
  void WarpPointer(int, int) override {}
  // Without a main window the application counts as inactive whatever active_ says, and the
  // keyboard and mouse reads then report nothing pressed.
  bool AppActive() override { return active_ && MainWindow() != nullptr; }
  void PumpEvents() override {}
  int MenuBarHeight() override { return 20; }
  DisplayMode MonitorMode() override { return DisplayMode{1024, 768, 32, 60}; }

  void SetActive(bool active) {
    // Repeating the current state announces nothing. A real change is stored even when there is no
    // main window to tell.
    if (active == active_) return;
    active_ = active;
    if (HWND main = MainWindow()) Announce(main, active);
  }

  std::atomic<bool> everCreated_{false};

  void Reset() {
    active_ = true;
    announced_ = false;
    iconic_ = false;
    everCreated_ = false;
  }

 private:
  // Windows' order: activation announces the application first, deactivation last.
  static void Announce(HWND w, bool active) {
    if (active) {
      OnAppActivated(true);
      OnWindowActivated(w, true);
    } else {
      OnWindowActivated(w, false);
      OnAppActivated(false);
    }
  }

  std::atomic<bool> active_{true};
  bool announced_ = false;
  bool iconic_ = false;
};

HeadlessBackend& H() {
  static HeadlessBackend* b = new HeadlessBackend;
  return *b;
}

// Picture coordinates of a screen point, through the main window's geometry.
POINT ScreenToPicture(POINT s) {
  // Undoes the mapping of MouseMove: with the picture's corner at x = 104 and scale 1.0, screen x
  // = 154 becomes 50. Without a main window both directions leave the point as it is.
  HWND main = MainWindow();
  if (!main) return s;
  PictureGeometry g = H().Geometry(main);
  return POINT{LONG((s.x - g.x) / g.scale), LONG((s.y - g.y) / g.scale)};
}

// Writes the lowest byte first, whatever the host's byte order: the value 54 in 4 bytes becomes 36
// 00 00 00 in hex. The caller must have sized b to hold at + bytes.
void PutLE(std::vector<unsigned char>& b, size_t at, uint32_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) b[at + size_t(i)] = (unsigned char)(v >> (8 * i));
}

}  // namespace

Backend& HeadlessBackendInstance() { return H(); }

}  // namespace detail

void InstallHeadlessBackend(const HeadlessConfig& config) {
  detail::SetBackend(&detail::H());
  detail::EnableVirtualClock();
  detail::InstallFrontBuffer();
  detail::SetInstanceLockPlace(true, config.lockFolder);
}

namespace headless {

using namespace detail;

uint64_t Now() { return VirtualNow(); }
void AdvanceTime(DWORD ms) { VirtualAdvance(ms); }
void SetTimeline(TimelineFn fn, void* ctx, uint64_t firstDeadline) {
  // The qualifier is needed: a plain SetTimeline here would find this very function and call
  // itself without end.
  detail::SetTimeline(fn, ctx, firstDeadline);
}
uint64_t Heartbeat() { return HeartbeatCount(); }

bool KeyDown(const char* name) {
  const KeyInfo* k = KeyByName(name);
  if (!k) return false;
  // The last argument asks for a window message besides the recorded key state.
  InputKey(k->dik, k->vk, true, true);
  return true;
}

bool KeyUp(const char* name) {
  const KeyInfo* k = KeyByName(name);
  if (!k) return false;
  InputKey(k->dik, k->vk, false, true);
  return true;
}

void MouseMove(int x, int y) {
  HWND main = MainWindow();
  PictureGeometry g = main ? H().Geometry(main) : PictureGeometry{0, 0, 1.0};
  // The input state holds screen coordinates, so the picture's corner is added here and
  // PointerPosition() takes it off again.
  InputPointer(g.x + int(x * g.scale), g.y + int(y * g.scale));
}

void MouseButton(int button, bool down) {
  // GDK counts left, middle, right as 1, 2, 3, while the button array is ordered left, right,
  // middle: 3 becomes 1 and 2 stays 2. Other numbers become -1 and are dropped.
  int di = button == 1 ? 0 : button == 3 ? 1 : button == 2 ? 2 : -1;
  // As a DirectInput device, a headless button reads wherever the pointer is;
  // the key manager decides whether the picture holds it.
  if (di >= 0) InputButton(di, down, true);
}

void Wheel(int notches) {
  // At most one of the two loops runs: Wheel(-3) sends three events of -WHEEL_DELTA, and Wheel(0)
  // sends none.
  for (; notches > 0; --notches) InputWheel(WHEEL_DELTA);
  for (; notches < 0; ++notches) InputWheel(-WHEEL_DELTA);
}

POINT PointerPosition() {
  POINT s;
  GetCursorPos(&s);
  return ScreenToPicture(s);
}

int WarpCount() { return InputWarpCount(); }

bool ChooseMenuItem(UINT id) {
  HWND main = MainWindow();
  HMENU menu = main ? GetMenu(main) : nullptr;
  if (!menu) return false;
  UINT state = GetMenuState(menu, id, MF_BYCOMMAND);
  // UINT(-1) means the id is not in the menu. Popups and separators are refused as well, since
  // neither yields a command.
  if (state == UINT(-1) || (state & (MF_GRAYED | MF_DISABLED | MF_POPUP | MF_SEPARATOR))) return false;
  // The menu loop is entered and left before the command goes out, the order the GTK menu keeps
  // too.
  OnMenuLoop(true);
  OnMenuLoop(false);
  OnMenuCommand(id);
  return true;
}

void CloseButton() {
  if (HWND main = MainWindow()) OnCloseRequest(main);
}

void SetActive(bool active) { H().SetActive(active); }

void RestoreFromTaskbar() {
  HWND main = MainWindow();
  if (main && IsIconic(main)) OnDeiconified(main);
}

bool EngineWindowGone() { return H().everCreated_ && MainWindow() == nullptr; }

bool SaveFrontBufferBmp(const char* path) {
  const int w = kPictureWidth, h = kPictureHeight;
  const size_t rowBytes = size_t(w) * 3;  // 2400: already a multiple of 4
  std::vector<uint32_t> px(size_t(w) * h);
  ReadFrontBuffer(px.data());
  // 54 bytes are the 14-byte file header and the 40-byte info header; with 600 rows of 2400 bytes
  // the file has 1,440,054 bytes. The zero fill supplies the header fields not written below, such
  // as "no compression".
  std::vector<unsigned char> file(54 + rowBytes * h, 0);
  file[0] = 'B';
  file[1] = 'M';
  PutLE(file, 2, uint32_t(file.size()), 4);
  PutLE(file, 10, 54, 4);
  PutLE(file, 14, 40, 4);
  PutLE(file, 18, uint32_t(w), 4);
  PutLE(file, 22, uint32_t(h), 4);
  PutLE(file, 26, 1, 2);
  PutLE(file, 28, 24, 2);
  PutLE(file, 34, uint32_t(rowBytes * h), 4);
  PutLE(file, 38, 2835, 4);
  PutLE(file, 42, 2835, 4);
  for (int y = 0; y < h; ++y) {
    // A positive height in the header means bottom-up rows, so picture row 0 is stored last, at
    // offset 54 + 2400 * 599, and row 599 comes right after the headers.
    unsigned char* row = &file[54 + rowBytes * size_t(h - 1 - y)];
    for (int x = 0; x < w; ++x) {
      uint32_t p = px[size_t(y) * w + x];
      // BMP stores blue, green, red: the pixel 0x00FF8000 is written as 00 80 FF, and its top byte
      // is dropped.
      row[x * 3 + 0] = (unsigned char)(p & 0xFF);
      row[x * 3 + 1] = (unsigned char)((p >> 8) & 0xFF);
      row[x * 3 + 2] = (unsigned char)((p >> 16) & 0xFF);
    }
  }
  std::FILE* f = std::fopen(path, "wb");
  if (!f) return false;
  bool ok = std::fwrite(file.data(), 1, file.size(), f) == file.size();
  // fclose flushes what is still buffered, so its failure also means an incomplete file. It stands
  // left of && so that the file is closed even after a short write.
  ok = (std::fclose(f) == 0) && ok;
  return ok;
}

void Reset() {
  detail::SetTimeline(nullptr, nullptr, 0);
  ClearQueue();
  ForgetAllWindowsAndMenus();
  ForgetAllMenus();
  InputReset();
  ResetWindowDefaults();
  // Sets the flags without announcing anything. With everCreated_ cleared, EngineWindowGone()
  // answers false until another top-level window is created.
  H().Reset();
  ClearHeadlessBoxLog();
  SetTimerCaps(1, 1000000);
  InstallFrontBuffer();
}

}  // namespace headless
}  // namespace plat
