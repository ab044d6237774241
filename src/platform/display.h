// Display modes, shaped as the Windows calls the engine makes: the device
// capabilities of the screen, the system version, the list of display modes
// (as DirectDraw enumerates them) and the mode change.
//
// Modes are virtual. ChangeDisplaySettings never changes the real screen: it
// records the new mode as the desktop mode (window.h), which GetDeviceCaps,
// GetSystemMetrics and GetDesktopMode then report; a null mode restores the
// monitor's own. Nothing is left changed when the program ends or dies.
//
// The list comes from the monitor: on X11 the modes of the primary output
// (XRandR, when the library is there) with the monitor's own size and 800 x 600
// added when missing, else a list of common sizes up to the monitor's, with
// the monitor's own size. Headless: 640 x 480, 800 x 600 and
// 1024 x 768 at 16 and 32 bits, 60 and 75 Hz each (the desktop is 1024 x 768 x
// 32 at 60 Hz). Every size is listed at 16 and 32 bits, as a display driver
// does; the desktop itself is always 32 bits.
#pragma once

#include <vector>

#include "platform/window.h"
#include "platform/wintypes.h"

namespace plat {

using HRESULT = LONG;

// ---- Device capabilities ---------------------------------------------------
constexpr int HORZRES = 8;
constexpr int VERTRES = 10;
constexpr int BITSPIXEL = 12;
constexpr int PLANES = 14;
constexpr int LOGPIXELSX = 88;
constexpr int LOGPIXELSY = 90;
constexpr int VREFRESH = 116;
// Any device context answers for the screen (as a compatible DC does on
// Windows); 0 for a null DC or an index not listed above.
int GetDeviceCaps(HDC dc, int index);

// ---- System version --------------------------------------------------------
constexpr DWORD VER_PLATFORM_WIN32s = 0;
constexpr DWORD VER_PLATFORM_WIN32_WINDOWS = 1;
constexpr DWORD VER_PLATFORM_WIN32_NT = 2;
struct OSVERSIONINFOA {
  DWORD dwOSVersionInfoSize;
  DWORD dwMajorVersion;
  DWORD dwMinorVersion;
  DWORD dwBuildNumber;
  DWORD dwPlatformId;
  CHAR szCSDVersion[128];
};
// An NT system, version 5.1 build 2600 (the newest the program knows); FALSE
// when the size field is not that of the structure.
BOOL GetVersionExA(OSVERSIONINFOA* info);

// ---- Display-mode records --------------------------------------------------
// The display fields of the Windows record at their places; the printer
// fields are kept as reserved bytes. 156 bytes.
struct DEVMODEA {
  BYTE dmDeviceName[32];
  WORD dmSpecVersion;
  WORD dmDriverVersion;
  WORD dmSize;
  WORD dmDriverExtra;
  DWORD dmFields;
  BYTE dmPrinterFields[58];  // position, orientation, colour, duplex, form ...
  WORD dmLogPixels;
  DWORD dmBitsPerPel;
  DWORD dmPelsWidth;
  DWORD dmPelsHeight;
  DWORD dmDisplayFlags;
  DWORD dmDisplayFrequency;
  DWORD dmIcmAndPanning[8];
};
static_assert(sizeof(DEVMODEA) == 156);
using DEVMODE = DEVMODEA;

constexpr DWORD DM_BITSPERPEL = 0x00040000;
constexpr DWORD DM_PELSWIDTH = 0x00080000;
constexpr DWORD DM_PELSHEIGHT = 0x00100000;
constexpr DWORD DM_DISPLAYFREQUENCY = 0x00400000;

constexpr DWORD CDS_UPDATEREGISTRY = 0x01;
constexpr DWORD CDS_TEST = 0x02;
constexpr DWORD CDS_FULLSCREEN = 0x04;

constexpr LONG DISP_CHANGE_SUCCESSFUL = 0;
constexpr LONG DISP_CHANGE_FAILED = -1;
constexpr LONG DISP_CHANGE_BADMODE = -2;
constexpr LONG DISP_CHANGE_BADFLAGS = -4;
constexpr LONG DISP_CHANGE_BADPARAM = -5;

// mode null: the monitor's own mode becomes the desktop mode again. Otherwise
// the fields named in dmFields (width, height, bits, refresh) replace those of
// the current desktop mode; the result must be the monitor's own size or a
// listed size at a listed depth, else DISP_CHANGE_BADMODE. CDS_TEST only
// answers; 0 and CDS_FULLSCREEN (with or without CDS_UPDATEREGISTRY) make it
// the desktop mode. Refresh rates are taken as given: no real mode is set.
// dmSize below the display fields gives DISP_CHANGE_BADPARAM.
LONG ChangeDisplaySettingsA(DEVMODEA* mode, DWORD flags);

// ---- Mode enumeration (the DirectDraw shape) -------------------------------
struct DDPIXELFORMAT {
  DWORD dwSize;
  DWORD dwFlags;
  DWORD dwFourCC;
  DWORD dwRGBBitCount;
  DWORD dwRBitMask;
  DWORD dwGBitMask;
  DWORD dwBBitMask;
  DWORD dwRGBAlphaBitMask;
};
constexpr DWORD DDPF_RGB = 0x40;

struct DDSURFACEDESC {
  DWORD dwSize;
  DWORD dwFlags;
  DWORD dwHeight;
  DWORD dwWidth;
  LONG lPitch;
  DWORD dwRefreshRate;
  DDPIXELFORMAT ddpfPixelFormat;
};
constexpr DWORD DDSD_HEIGHT = 0x02;
constexpr DWORD DDSD_WIDTH = 0x04;
constexpr DWORD DDSD_PITCH = 0x08;
constexpr DWORD DDSD_PIXELFORMAT = 0x1000;
constexpr DWORD DDSD_REFRESHRATE = 0x20000;

constexpr HRESULT DD_OK = 0;
constexpr HRESULT DDERR_INVALIDPARAMS = HRESULT(0x80070057u);
constexpr HRESULT DDENUMRET_CANCEL = 0;
constexpr HRESULT DDENUMRET_OK = 1;
// Each refresh rate of a size is its own mode; without it a size and depth
// are reported once (refresh 0).
constexpr DWORD DDEDM_REFRESHRATES = 0x01;
using LPDDENUMMODESCALLBACK = HRESULT (*)(DDSURFACEDESC* desc, void* context);

// Calls back once per listed mode until the callback answers DDENUMRET_CANCEL.
HRESULT EnumDisplayModes(DWORD flags, void* context, LPDDENUMMODESCALLBACK callback);

// The list itself: width, height, bits and refresh of every mode, sizes in
// ascending order. Built once per backend and kept.
std::vector<DisplayMode> ListDisplayModes();

// The list offered when the monitor gives none: the common sizes of 4:3, 5:4,
// 16:10 and 16:9 screens that fit the monitor, and the monitor's own size, at
// its refresh, at 16 and 32 bits.
std::vector<DisplayMode> FallbackDisplayModes(const DisplayMode& monitor);

}  // namespace plat
