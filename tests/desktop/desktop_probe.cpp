// A probe of the desktop backend for the tests under Xvfb. It starts the engine
// on the GTK backend as the executable does, with a game object that runs one
// check instead of the game, and then pumps messages until the window is closed:
//
//   desktop_probe present       a second thread fills the display screen with the
//                               block pattern and presents it, then presents a
//                               marker block from elsewhere on the screen; prints
//                               "ready" once both presents are made
//   desktop_probe warp X Y      the key manager warps the cursor to client (X, Y)
//   desktop_probe glide X Y [FX FY]
//                               warps to (FX, FY) (default 400, 300), then the
//                               cursor thread glides to (X, Y)
//
// The cursor modes print every pointer warp that reached the toolkit as
// "step CX CY SX SY" (client, then screen point), then "done". At the end every
// mode prints how often the toolkit was called off the main thread.
//
// Calls from the platform layer into the toolkit functions that a present or a
// warp could reach are linked through the __wrap_ functions below (the build
// passes --wrap for each), which note the calling thread and the warps.
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "app/AppBase.h"
#include "app/KeyManager.h"
#include "app/Mouse.h"
#include "game/MenuBar.h"
#include "game/ZelBase.h"
#include "graphics/VirtualScreen.h"
#include "platform/backend.h"
#include "platform/gdi.h"
#include "platform/process.h"
#include "platform/resource.h"
#include "platform/window.h"
#include "resources/Resources.h"
#include "savedata/SystemSettings.h"

namespace {

// ---- What reaches the toolkit ------------------------------------------------

enum ToolkitCall {
  kQueueDraw,
  kQueueDrawArea,
  kQueueDrawRegion,
  kInvalidateRect,
  kInvalidateRegion,
  kDeviceWarp,
  kWidgetGetWindow,
  kWindowGetOrigin,
  kWidgetGetAllocation,
  kDisplayGetDefault,
  kDisplayGetDefaultSeat,
  kSeatGetPointer,
  kCallCount
};

constexpr const char* kCallNames[kCallCount] = {
    "gtk_widget_queue_draw",      "gtk_widget_queue_draw_area",   "gtk_widget_queue_draw_region",
    "gdk_window_invalidate_rect", "gdk_window_invalidate_region", "gdk_device_warp",
    "gtk_widget_get_window",      "gdk_window_get_origin",        "gtk_widget_get_allocation",
    "gdk_display_get_default",    "gdk_display_get_default_seat", "gdk_seat_get_pointer"};

struct Warp {
  int x, y;  // screen
};

// The wrappers run on whatever thread the platform layer calls from.
struct ToolkitLog {
  std::thread::id mainThread;
  std::atomic<int> onMain[kCallCount] = {};
  std::atomic<int> offMain[kCallCount] = {};
  std::mutex lock;
  std::vector<Warp> warps;  // under lock
};

ToolkitLog& Log() {
  static ToolkitLog* log = new ToolkitLog;
  return *log;
}

void Note(ToolkitCall call) {
  if (std::this_thread::get_id() == Log().mainThread)
    ++Log().onMain[call];
  else
    ++Log().offMain[call];
}

size_t WarpCount() {
  std::lock_guard<std::mutex> guard(Log().lock);
  return Log().warps.size();
}

std::vector<Warp> WarpsFrom(size_t first) {
  std::lock_guard<std::mutex> guard(Log().lock);
  if (first >= Log().warps.size()) return {};
  return std::vector<Warp>(Log().warps.begin() + ptrdiff_t(first), Log().warps.end());
}

}  // namespace

// The toolkit's own declarations are not included here: pointers are passed through untouched.
extern "C" {
void __real_gtk_widget_queue_draw(void* widget);
void __real_gtk_widget_queue_draw_area(void* widget, int x, int y, int w, int h);
void __real_gtk_widget_queue_draw_region(void* widget, const void* region);
void __real_gdk_window_invalidate_rect(void* window, const void* rect, int children);
void __real_gdk_window_invalidate_region(void* window, const void* region, int children);
void __real_gdk_device_warp(void* device, void* screen, int x, int y);
void* __real_gtk_widget_get_window(void* widget);
int __real_gdk_window_get_origin(void* window, int* x, int* y);
void __real_gtk_widget_get_allocation(void* widget, void* allocation);
void* __real_gdk_display_get_default();
void* __real_gdk_display_get_default_seat(void* display);
void* __real_gdk_seat_get_pointer(void* seat);

void __wrap_gtk_widget_queue_draw(void* widget) {
  Note(kQueueDraw);
  __real_gtk_widget_queue_draw(widget);
}
void __wrap_gtk_widget_queue_draw_area(void* widget, int x, int y, int w, int h) {
  Note(kQueueDrawArea);
  __real_gtk_widget_queue_draw_area(widget, x, y, w, h);
}
void __wrap_gtk_widget_queue_draw_region(void* widget, const void* region) {
  Note(kQueueDrawRegion);
  __real_gtk_widget_queue_draw_region(widget, region);
}
void __wrap_gdk_window_invalidate_rect(void* window, const void* rect, int children) {
  Note(kInvalidateRect);
  __real_gdk_window_invalidate_rect(window, rect, children);
}
void __wrap_gdk_window_invalidate_region(void* window, const void* region, int children) {
  Note(kInvalidateRegion);
  __real_gdk_window_invalidate_region(window, region, children);
}
void __wrap_gdk_device_warp(void* device, void* screen, int x, int y) {
  Note(kDeviceWarp);
  {
    std::lock_guard<std::mutex> guard(Log().lock);
    Log().warps.push_back(Warp{x, y});
  }
  __real_gdk_device_warp(device, screen, x, y);
}
void* __wrap_gtk_widget_get_window(void* widget) {
  Note(kWidgetGetWindow);
  return __real_gtk_widget_get_window(widget);
}
int __wrap_gdk_window_get_origin(void* window, int* x, int* y) {
  Note(kWindowGetOrigin);
  return __real_gdk_window_get_origin(window, x, y);
}
void __wrap_gtk_widget_get_allocation(void* widget, void* allocation) {
  Note(kWidgetGetAllocation);
  __real_gtk_widget_get_allocation(widget, allocation);
}
void* __wrap_gdk_display_get_default() {
  Note(kDisplayGetDefault);
  return __real_gdk_display_get_default();
}
void* __wrap_gdk_display_get_default_seat(void* display) {
  Note(kDisplayGetDefaultSeat);
  return __real_gdk_display_get_default_seat(display);
}
void* __wrap_gdk_seat_get_pointer(void* seat) {
  Note(kSeatGetPointer);
  return __real_gdk_seat_get_pointer(seat);
}
}  // extern "C"

namespace {

// ---- The checks --------------------------------------------------------------

constexpr int kW = 800;
constexpr int kH = 600;
constexpr plat::DWORD kWaitMs = 10000;
constexpr plat::DWORD kCloseWaitMs = 60000;

// The picture the present shows: blocks of 200 x 200, each in its own colour,
// with different red, green and blue bytes so that a swapped byte order shows.
uint32_t BlockColour(int x, int y) {
  const int bx = x / 200, by = y / 200;
  const uint32_t r = 0x20 + 0x40 * bx, g = 0x30 + 0x50 * by, b = 0xF0 - 0x30 * (bx + by);
  return (r << 16) | (g << 8) | b;  // bytes B, G, R, 0
}
constexpr uint32_t kMarker = 0xFF1080;  // red FF, green 10, blue 80: no block has red FF

struct Probe {
  std::string mode;
  int x = 0, y = 0;              // the cursor's target
  int fromX = 400, fromY = 300;  // where a glide starts
  int failed = 0;
};

void Fail(Probe* p, const std::string& text) {
  std::fprintf(stderr, "desktop_probe: %s\n", text.c_str());
  p->failed = 1;
}

// Pumps messages until done answers true or ms pass; false on time-out or when
// the window has gone.
template <class Done>
bool PumpUntil(Done done, plat::DWORD ms) {
  zel::CAppBase* app = zel::GetApp();
  const plat::DWORD start = app->GetTime();
  while (!done()) {
    if (app->GetTime() - start > ms) return false;
    if (!app->PumpMessage()) return false;
  }
  return true;
}

class ProbeGame : public zel::CZelBase {
 public:
  explicit ProbeGame(Probe* probe) : m_pProbe(probe) {}

  // None of the game's own start-up: no archives, settings or game systems.
  int Init(plat::HWND window, plat::HINSTANCE, zel::CKeyManager*) override {
    m_hWindow = window;
    // Windowed, the menu bar above the picture: presents land where they are aimed.
    zel::SystemSettings.WindowMode = 1;
    zel::MenuBarShown = 0;
    return 1;
  }

  // Only the end of the window matters here. The game's own handling (its paint
  // of the display screen, the quit question on close) stays out: a close from
  // the window manager goes to the default procedure and destroys the window.
  plat::DWORD OnWindowMessage(plat::HWND, plat::UINT message, plat::WPARAM, plat::LPARAM) override {
    if (message == plat::WM_DESTROY) m_nClosed = 1;
    return 0;
  }

  void Run() override {
    if (!PumpUntil([] { return plat::GetActiveWindow() != nullptr; }, kWaitMs)) {
      Fail(m_pProbe, "the window never became active");
    } else if (m_pProbe->mode == "present") {
      Present();
    } else if (m_pProbe->mode == "warp") {
      WarpMode();
    } else {
      GlideMode();
    }
    std::fflush(stdout);
    // The test closes the window when it has seen what it wanted.
    if (!PumpUntil([this] { return m_nClosed != 0; }, kCloseWaitMs) && !m_nClosed &&
        zel::GetApp()->GetState() != zel::APP_QUITTING)
      Fail(m_pProbe, "the window was not closed");
    if (m_pDisplay) {
      zel::vsResetCurrentScreen();
      zel::vsDeleteScreen(m_pDisplay);
      zel::vsReleaseDC();
    }
  }

 private:
  // A second thread draws and presents; the main thread only pumps messages.
  void Present() {
    zel::vsSetDC(plat::GetDC(m_hWindow));
    zel::vsSetBitDepth(32);
    m_pDisplay = zel::vsCreateScreen(kW, kH);
    if (!m_pDisplay) return Fail(m_pProbe, "no display screen");
    zel::vsSetCurrentScreen(m_pDisplay);
    zel::VirtualScreen* screen = m_pDisplay;
    std::atomic<bool> presented{false};
    std::thread presenter([screen, &presented] {
      auto* px = reinterpret_cast<uint32_t*>(screen->bits);
      for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) px[y * kW + x] = BlockColour(x, y);
      zel::PresentRect(0, 0, 0, 0, kW, kH, nullptr);
      // The marker is drawn at 600..699 x 500..559 but shown at 350..449 x 270..329 only.
      for (int y = 500; y < 560; ++y)
        for (int x = 600; x < 700; ++x) px[y * kW + x] = kMarker;
      zel::PresentRect(350, 270, 600, 500, 100, 60, nullptr);
      presented.store(true);
    });
    const bool made = PumpUntil([&presented] { return presented.load(); }, kWaitMs);
    presenter.join();
    if (!made) return Fail(m_pProbe, "the presenting thread did not finish");
    std::printf("ready\n");
  }

  bool ToScreen(int x, int y, Warp* out) {
    plat::POINT p{x, y};
    if (!plat::ClientToScreen(m_hWindow, &p)) return false;
    *out = Warp{int(p.x), int(p.y)};
    return true;
  }

  // Pumps until the last warp that reached the toolkit is (x, y) of the client area.
  bool WaitForWarpTo(int x, int y, size_t first) {
    Warp want;
    if (!ToScreen(x, y, &want)) return false;
    return PumpUntil(
        [&] {
          std::vector<Warp> w = WarpsFrom(first);
          return !w.empty() && w.back().x == want.x && w.back().y == want.y;
        },
        kWaitMs);
  }

  void PrintSteps(size_t first) {
    for (const Warp& w : WarpsFrom(first)) {
      plat::POINT c{w.x, w.y};
      plat::ScreenToClient(m_hWindow, &c);
      std::printf("step %d %d %d %d\n", int(c.x), int(c.y), w.x, w.y);
    }
  }

  void WarpMode() {
    const size_t first = WarpCount();
    zel::GetApp()->WarpCursorTo(m_pProbe->x, m_pProbe->y);
    if (!WaitForWarpTo(m_pProbe->x, m_pProbe->y, first))
      return Fail(m_pProbe, "the warp never reached the toolkit");
    plat::LONG kx = 0, ky = 0;
    zel::GetApp()->GetMouseXY(&kx, &ky);
    if (kx != m_pProbe->x || ky != m_pProbe->y)
      Fail(m_pProbe, "the key manager did not record the warped point");
    PrintSteps(first);
    std::printf("done\n");
  }

  void GlideMode() {
    zel::CAppBase* app = zel::GetApp();
    size_t first = WarpCount();
    app->WarpCursorTo(m_pProbe->fromX, m_pProbe->fromY);
    if (!WaitForWarpTo(m_pProbe->fromX, m_pProbe->fromY, first))
      return Fail(m_pProbe, "the warp to the glide's start never reached the toolkit");
    std::printf("from %d %d\n", m_pProbe->fromX, m_pProbe->fromY);
    first = WarpCount();
    zel::CMouse* mouse = app->GetKeyManager()->GetCursorThread();
    app->GlideCursorTo(m_pProbe->x, m_pProbe->y);
    if (!mouse->IsGliding() && (m_pProbe->x != m_pProbe->fromX || m_pProbe->y != m_pProbe->fromY))
      return Fail(m_pProbe, "the glide did not start");
    if (!PumpUntil([mouse] { return !mouse->IsGliding(); }, kWaitMs))
      return Fail(m_pProbe, "the glide did not end");
    if (!WaitForWarpTo(m_pProbe->x, m_pProbe->y, first))
      return Fail(m_pProbe, "the glide's last step never reached the toolkit");
    PrintSteps(first);
    std::printf("done\n");
  }

  Probe* m_pProbe;
  plat::HWND m_hWindow = nullptr;
  int m_nClosed = 0;
  zel::VirtualScreen* m_pDisplay = nullptr;
};

class ProbeApp : public zel::CAppBase {
 public:
  explicit ProbeApp(Probe* probe) : m_pProbe(probe) {}

 protected:
  zel::CZelBase* NewZelBase() override { return new ProbeGame(m_pProbe); }

 private:
  Probe* m_pProbe;
};

bool ParseArgs(int argc, char** argv, Probe* p) {
  if (argc < 2) return false;
  p->mode = argv[1];
  if (p->mode == "present") return argc == 2;
  if (p->mode != "warp" && p->mode != "glide") return false;
  if (argc < 4) return false;
  p->x = std::atoi(argv[2]);
  p->y = std::atoi(argv[3]);
  if (p->mode == "warp") return argc == 4;
  if (argc == 6) {
    p->fromX = std::atoi(argv[4]);
    p->fromY = std::atoi(argv[5]);
    return true;
  }
  return argc == 4;
}

}  // namespace

int main(int argc, char** argv) {
  Log().mainThread = std::this_thread::get_id();
  plat::SetProcessArgs(argc, argv);
  if (!plat::InstallGtkBackend(&argc, &argv)) return 1;
  Probe probe;
  if (!ParseArgs(argc, argv, &probe)) {
    std::fprintf(stderr, "usage: desktop_probe present | warp X Y | glide X Y [FROM_X FROM_Y]\n");
    return 2;
  }
  zel::InstallResources();
  int status = 0;
  {
    ProbeApp app(&probe);
    if (app.Init(plat::GetModuleHandleA(nullptr), ""))
      app.Run();
    else
      Fail(&probe, "start-up failed");
    app.Exit();
  }
  int off = 0;
  for (int i = 0; i < kCallCount; ++i) {
    const int n = Log().offMain[i].load();
    if (n) std::printf("off the main thread: %s x%d\n", kCallNames[i], n);
    off += n;
  }
  std::printf("toolkit calls off the main thread: %d\n", off);
  std::printf("redraws on the main thread: %d\n",
              Log().onMain[kQueueDraw].load() + Log().onMain[kQueueDrawArea].load() +
                  Log().onMain[kQueueDrawRegion].load() + Log().onMain[kInvalidateRect].load() +
                  Log().onMain[kInvalidateRegion].load());
  if (probe.failed || off) status = 1;
  return status;
}
