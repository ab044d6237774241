/*
 * Answers screen queries and mode changes from a recorded desktop mode and a list of modes built
 * once per backend. The list starts as XRandR's modes or a table of common sizes, is completed
 * with missing sizes, sorted, and then kept in one shared record behind a mutex. Enumeration and
 * the mode change both work on copies of that list, so neither holds the mutex while it runs a
 * callback or compares entries. A mode change is checked in full before anything is recorded.
 */
#include "platform/display.h"

#include <dlfcn.h>

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <mutex>

#include "platform/backend.h"

#ifdef ZEL_HAVE_X11
#include <X11/Xlib.h>
#include <X11/extensions/Xrandr.h>
#endif

namespace plat {
namespace {

constexpr int kDepths[] = {16, 32};

// Appends two entries per size, 16 bits then 32, without looking for duplicates; callers that need
// a size only once check first.
void AddAtDepths(std::vector<DisplayMode>* out, int w, int h, int hz) {
  for (int bits : kDepths) out->push_back(DisplayMode{w, h, bits, hz});
}

// Gives 3 sizes x 2 rates x 2 depths = 12 entries. This list is not sorted later, so its order
// here is the order callers see.
std::vector<DisplayMode> HeadlessModes() {
  std::vector<DisplayMode> modes;
  const int sizes[][2] = {{640, 480}, {800, 600}, {1024, 768}};
  for (const auto& s : sizes)
    for (int hz : {60, 75}) AddAtDepths(&modes, s[0], s[1], hz);
  return modes;
}

#ifdef ZEL_HAVE_X11
// XRandR is looked up at run time, so that a system without it still runs
// (with the fallback list) and the build needs only its header.
struct RandrApi {
  // dlsym returns untyped addresses, so each signature here must match the one in Xrandr.h
  // exactly.
  Bool (*queryExtension)(Display*, int*, int*);
  XRRScreenResources* (*getResources)(Display*, Window);
  void (*freeResources)(XRRScreenResources*);
  RROutput (*getPrimary)(Display*, Window);
  XRROutputInfo* (*getOutput)(Display*, XRRScreenResources*, RROutput);
  void (*freeOutput)(XRROutputInfo*);
};

// False when the library or any of the six functions is missing. The table may then be partly
// filled or untouched, so it must not be used.
bool LoadRandr(RandrApi* api) {
  void* lib = dlopen("libXrandr.so.2", RTLD_NOW | RTLD_LOCAL);
  if (!lib) return false;
  api->queryExtension = reinterpret_cast<decltype(api->queryExtension)>(dlsym(lib, "XRRQueryExtension"));
  api->getResources =
      reinterpret_cast<decltype(api->getResources)>(dlsym(lib, "XRRGetScreenResourcesCurrent"));
  api->freeResources = reinterpret_cast<decltype(api->freeResources)>(dlsym(lib, "XRRFreeScreenResources"));
  api->getPrimary = reinterpret_cast<decltype(api->getPrimary)>(dlsym(lib, "XRRGetOutputPrimary"));
  api->getOutput = reinterpret_cast<decltype(api->getOutput)>(dlsym(lib, "XRRGetOutputInfo"));
  api->freeOutput = reinterpret_cast<decltype(api->freeOutput)>(dlsym(lib, "XRRFreeOutputInfo"));
  // The library stays loaded for the process: the list is built once.
  return api->queryExtension && api->getResources && api->freeResources && api->getPrimary &&
         api->getOutput && api->freeOutput;
}

// Pixel clock divided by pixels per frame, rounded to the nearest whole number: 148500000 / (2200
// x 1125) = 60. Double scan draws each line twice, and interlace sends half the lines per pass.
// Missing timings give 0, which DesktopModes replaces with the monitor's rate.
int RefreshOf(const XRRModeInfo& m) {
  double v = double(m.vTotal);
  if (m.modeFlags & RR_DoubleScan) v *= 2;
  if (m.modeFlags & RR_Interlace) v /= 2;
  if (m.hTotal == 0 || v <= 0) return 0;
  return int(double(m.dotClock) / (double(m.hTotal) * v) + 0.5);
}

// The modes of the primary output (else the first connected one with a
// picture on it), in physical pixels. Its own X connection: GTK is not touched.
std::vector<DisplayMode> RandrModes() {
  std::vector<DisplayMode> modes;
  RandrApi api;
  if (!LoadRandr(&api)) return modes;
  Display* dpy = XOpenDisplay(nullptr);
  if (!dpy) return modes;
  int eventBase, errorBase;
  if (api.queryExtension(dpy, &eventBase, &errorBase)) {
    Window root = DefaultRootWindow(dpy);
    if (XRRScreenResources* res = api.getResources(dpy, root)) {
      XRROutputInfo* chosen = nullptr;
      RROutput primary = api.getPrimary(dpy, root);
      if (primary) chosen = api.getOutput(dpy, res, primary);
      // A primary output can be unplugged or have no modes. It is freed and cleared here so that
      // the search below runs.
      if (chosen && (chosen->connection != RR_Connected || chosen->nmode == 0)) {
        api.freeOutput(chosen);
        chosen = nullptr;
      }
      // Stops at the first output accepted. One without a crtc shows no picture and is passed
      // over; each rejected record is freed at once, the chosen one after its modes are read.
      for (int i = 0; !chosen && i < res->noutput; ++i) {
        XRROutputInfo* o = api.getOutput(dpy, res, res->outputs[i]);
        if (o && o->connection == RR_Connected && o->crtc && o->nmode > 0)
          chosen = o;
        else if (o)
          api.freeOutput(o);
      }
      if (chosen) {
        // An output holds only mode ids; sizes and timings sit in the screen resources, so each id
        // is looked up there. The resources must therefore stay allocated until this loop ends.
        for (int i = 0; i < chosen->nmode; ++i)
          for (int k = 0; k < res->nmode; ++k)
            if (res->modes[k].id == chosen->modes[i] && res->modes[k].width > 0 && res->modes[k].height > 0)
              AddAtDepths(&modes, int(res->modes[k].width), int(res->modes[k].height),
                          RefreshOf(res->modes[k]));
        api.freeOutput(chosen);
      }
      api.freeResources(res);
    }
  }
  XCloseDisplay(dpy);
  return modes;
}
#endif

// The refresh rate is not compared: a size and depth listed at 75 Hz also answers for 60 Hz.
bool Listed(const std::vector<DisplayMode>& modes, int w, int h, int bits) {
  for (const DisplayMode& m : modes)
    if (m.width == w && m.height == h && m.bitsPerPixel == bits) return true;
  return false;
}

// The monitor's list, with its own size and 800 x 600 (the picture's own size,
// which full screen always shows) added where missing.
std::vector<DisplayMode> DesktopModes() {
  const DisplayMode monitor = GetMonitorMode();
  const int hz = monitor.refreshRate > 0 ? monitor.refreshRate : 60;
  std::vector<DisplayMode> modes;
#ifdef ZEL_HAVE_X11
  modes = RandrModes();
  for (DisplayMode& m : modes)
    if (m.refreshRate <= 0) m.refreshRate = hz;  // virtual servers give no timings
#endif
  // Reached without X11 support, without the library or a display, or when no output gave a usable
  // mode.
  if (modes.empty()) return FallbackDisplayModes(monitor);
  // Testing at 32 bits is enough because sizes are added at both depths together. The monitor's
  // size goes first, so on an 800 x 600 monitor the second pass finds it listed and adds nothing.
  const int sizes[][2] = {{monitor.width, monitor.height}, {800, 600}};
  for (const auto& s : sizes)
    if (s[0] > 0 && s[1] > 0 && s[0] <= monitor.width && s[1] <= monitor.height &&
        !Listed(modes, s[0], s[1], 32))
      AddAtDepths(&modes, s[0], s[1], hz);
  return modes;
}

// Refresh is not a key; the stable sort leaves the rates of one size and depth in the order they
// were added.
void SortBySize(std::vector<DisplayMode>* modes) {
  std::stable_sort(modes->begin(), modes->end(), [](const DisplayMode& a, const DisplayMode& b) {
    if (a.width != b.width) return a.width < b.width;
    if (a.height != b.height) return a.height < b.height;
    return a.bitsPerPixel < b.bitsPerPixel;
  });
}

// The lock guards both flags and both lists. The headless and desktop lists are separate, so one
// backend never answers with the other's modes.
struct ModeLists {
  std::mutex lock;
  bool headlessBuilt = false;
  bool desktopBuilt = false;
  std::vector<DisplayMode> headless;
  std::vector<DisplayMode> desktop;
};

// The first call creates the record, once even with several threads. As it is never destroyed,
// calls made while the program exits can still take the lock.
ModeLists& Lists() {
  static ModeLists* lists = new ModeLists;  // process-wide, never destroyed
  return *lists;
}

}  // namespace

int GetDeviceCaps(HDC dc, int index) {
  if (!dc) return 0;
  switch (index) {
    case HORZRES:
      return GetDesktopMode().width;
    case VERTRES:
      return GetDesktopMode().height;
    case BITSPIXEL:
      return GetDesktopMode().bitsPerPixel;
    case PLANES:
      return 1;
    case LOGPIXELSX:
    case LOGPIXELSY:
      return 96;
    case VREFRESH:
      return GetDesktopMode().refreshRate;
  }
  return 0;
}

// The caller sets the size field before the call; on a mismatch nothing is written.
BOOL GetVersionExA(OSVERSIONINFOA* info) {
  if (!info || info->dwOSVersionInfoSize != sizeof(OSVERSIONINFOA)) return FALSE;
  info->dwMajorVersion = 5;
  info->dwMinorVersion = 1;
  info->dwBuildNumber = 2600;
  info->dwPlatformId = VER_PLATFORM_WIN32_NT;
  std::memset(info->szCSDVersion, 0, sizeof info->szCSDVersion);
  return TRUE;
}

// The monitor's own size is skipped in the loop and added once after it. A 1366 x 768 monitor gets
// 640 x 480, 800 x 600, 1024 x 768, 1280 x 720, 1360 x 768 and its own: 12 entries. A monitor
// without a size gives an empty list.
std::vector<DisplayMode> FallbackDisplayModes(const DisplayMode& monitor) {
  static const int kSizes[][2] = {
      {640, 480},   {800, 600},   {1024, 768},  {1152, 864},  {1280, 720},  {1280, 800},  {1280, 960},
      {1280, 1024}, {1360, 768},  {1366, 768},  {1400, 1050}, {1440, 900},  {1600, 900},  {1600, 1200},
      {1680, 1050}, {1920, 1080}, {1920, 1200}, {2560, 1440}, {2560, 1600}, {3840, 2160},
  };
  std::vector<DisplayMode> modes;
  const int hz = monitor.refreshRate > 0 ? monitor.refreshRate : 60;
  for (const auto& s : kSizes)
    if (s[0] <= monitor.width && s[1] <= monitor.height && !(s[0] == monitor.width && s[1] == monitor.height))
      AddAtDepths(&modes, s[0], s[1], hz);
  if (monitor.width > 0 && monitor.height > 0) AddAtDepths(&modes, monitor.width, monitor.height, hz);
  SortBySize(&modes);
  return modes;
}

// Returns a copy made under the lock, so callers may change or keep it freely.
std::vector<DisplayMode> ListDisplayModes() {
  ModeLists& l = Lists();
  if (IsHeadlessBackend()) {
    std::lock_guard<std::mutex> guard(l.lock);
    if (!l.headlessBuilt) {
      l.headless = HeadlessModes();
      l.headlessBuilt = true;
    }
    return l.headless;
  }
  {
    std::lock_guard<std::mutex> guard(l.lock);
    if (l.desktopBuilt) return l.desktop;
  }
  // Built outside the lock: the monitor query may take a while.
  std::vector<DisplayMode> modes = DesktopModes();
  SortBySize(&modes);
  // Two threads may both have built a list by now. The first to arrive stores its own and the
  // other's is dropped, so both return the same modes.
  std::lock_guard<std::mutex> guard(l.lock);
  if (!l.desktopBuilt) {
    l.desktop = std::move(modes);
    l.desktopBuilt = true;
  }
  return l.desktop;
}

// Collects everything to report before the first callback, which runs with no lock held and may
// itself ask for the mode list.
HRESULT EnumDisplayModes(DWORD flags, void* context, LPDDENUMMODESCALLBACK callback) {
  if (!callback) return DDERR_INVALIDPARAMS;
  std::vector<DisplayMode> modes = ListDisplayModes();
  const bool rates = (flags & DDEDM_REFRESHRATES) != 0;
  std::vector<DisplayMode> reported;
  for (const DisplayMode& m : modes) {
    DisplayMode r = m;
    // The rate is cleared before the duplicate test, so the 12 headless entries shrink to 6, one
    // per size and depth.
    if (!rates) {
      r.refreshRate = 0;
      if (Listed(reported, r.width, r.height, r.bitsPerPixel)) continue;
    }
    reported.push_back(r);
  }
  for (const DisplayMode& m : reported) {
    // Built anew for each mode, so whatever the callback writes into it does not reach the next
    // one.
    DDSURFACEDESC desc{};
    desc.dwSize = sizeof desc;
    desc.dwFlags = DDSD_WIDTH | DDSD_HEIGHT | DDSD_PITCH | DDSD_PIXELFORMAT | DDSD_REFRESHRATE;
    desc.dwWidth = DWORD(m.width);
    desc.dwHeight = DWORD(m.height);
    // Bytes per row without padding: 800 pixels take 1600 bytes at 16 bits and 3200 at 32.
    desc.lPitch = LONG(m.width * (m.bitsPerPixel / 8));
    desc.dwRefreshRate = DWORD(m.refreshRate);
    desc.ddpfPixelFormat.dwSize = sizeof desc.ddpfPixelFormat;
    desc.ddpfPixelFormat.dwFlags = DDPF_RGB;
    desc.ddpfPixelFormat.dwRGBBitCount = DWORD(m.bitsPerPixel);
    // 16 bits means 5 red, 6 green and 5 blue; the other listed depth, 32, has 8 bits for each
    // colour.
    if (m.bitsPerPixel == 16) {
      desc.ddpfPixelFormat.dwRBitMask = 0xF800;
      desc.ddpfPixelFormat.dwGBitMask = 0x07E0;
      desc.ddpfPixelFormat.dwBBitMask = 0x001F;
    } else {
      desc.ddpfPixelFormat.dwRBitMask = 0xFF0000;
      desc.ddpfPixelFormat.dwGBitMask = 0x00FF00;
      desc.ddpfPixelFormat.dwBBitMask = 0x0000FF;
    }
    // Cancelling is a normal end: the result is still DD_OK.
    if (callback(&desc, context) == DDENUMRET_CANCEL) break;
  }
  return DD_OK;
}

LONG ChangeDisplaySettingsA(DEVMODEA* mode, DWORD flags) {
  const DWORD known = CDS_UPDATEREGISTRY | CDS_TEST | CDS_FULLSCREEN;
  if (flags & ~known) return DISP_CHANGE_BADFLAGS;
  if (!mode) {
    if (!(flags & CDS_TEST)) SetDesktopMode(GetMonitorMode());
    return DISP_CHANGE_SUCCESSFUL;
  }
  // The last field read is the frequency at offset 120, so dmSize must be at least 124; shorter
  // records are refused before any field is used.
  if (mode->dmSize < offsetof(DEVMODEA, dmDisplayFrequency) + sizeof(DWORD)) return DISP_CHANGE_BADPARAM;
  // Fields not named in dmFields keep the desktop's values. From 1024 x 768, a width of 800 alone
  // asks for 800 x 768, which must then be listed to pass.
  DisplayMode target = GetDesktopMode();
  if (mode->dmFields & DM_PELSWIDTH) target.width = int(mode->dmPelsWidth);
  if (mode->dmFields & DM_PELSHEIGHT) target.height = int(mode->dmPelsHeight);
  if (mode->dmFields & DM_BITSPERPEL) target.bitsPerPixel = int(mode->dmBitsPerPel);
  // Windows takes 0 and 1 as the hardware's default rate; here they leave the current rate in
  // place.
  if ((mode->dmFields & DM_DISPLAYFREQUENCY) && mode->dmDisplayFrequency > 1)
    target.refreshRate = int(mode->dmDisplayFrequency);
  // This also catches sizes above the int range, which turn negative in the conversion.
  if (target.width <= 0 || target.height <= 0) return DISP_CHANGE_BADMODE;
  const DisplayMode monitor = GetMonitorMode();
  // The monitor's own mode passes without the list being built or searched.
  const bool own = target.width == monitor.width && target.height == monitor.height &&
                   target.bitsPerPixel == monitor.bitsPerPixel;
  if (!own && !Listed(ListDisplayModes(), target.width, target.height, target.bitsPerPixel))
    return DISP_CHANGE_BADMODE;
  if (!(flags & CDS_TEST)) SetDesktopMode(target);
  return DISP_CHANGE_SUCCESSFUL;
}

}  // namespace plat
