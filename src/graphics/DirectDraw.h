// The display-mode object: the desktop mode, the list of display modes that
// fills the resolution menu and answers its questions, and the off-screen
// movie surface with its copies to the window or into a picture.
//
// Modes are virtual on this platform (platform/display.h): the list comes from
// the monitor, and a mode change only moves what the desktop queries report.
// The movie surface is a 24-bit picture (bytes blue, green, red; rows top-down
// at a pitch of (3 * width + 3) & ~3) that the movie decoder writes under the
// object's lock.
#pragma once

#include <vector>

#include "app/CriticalSection.h"
#include "app/common.h"
#include "platform/display.h"
#include "platform/gdi.h"

namespace zel {

// What the object asks of the display; the platform's unless a test sets one.
class IDisplayInfo {
 public:
  virtual ~IDisplayInfo() = default;
  // GetDeviceCaps of the screen's DC.
  virtual int GetDeviceCaps(int index) = 0;
  virtual BOOL GetVersionEx(OSVERSIONINFOA* info) = 0;
  virtual HRESULT EnumDisplayModes(DWORD flags, void* context, LPDDENUMMODESCALLBACK callback) = 0;
  virtual LONG ChangeDisplaySettings(DEVMODEA* mode, DWORD flags) = 0;
};
// The platform's display.
IDisplayInfo* GetPlatformDisplayInfo();

class CDirectDraw {
 public:
  // A surface: the picture, the memory DC it is selected into, the pixel
  // pointer and pitch seen at creation, its size.
  struct Surface {
    HBITMAP bitmap = nullptr;
    HGDIOBJ oldBitmap = nullptr;
    HDC dc = nullptr;
    BYTE* bits = nullptr;
    LONG pitch = 0;
    int width = 0;
    int height = 0;
  };

  CDirectDraw();
  // Virtual so that start-up can be tested with fakes.
  virtual ~CDirectDraw();
  CDirectDraw(const CDirectDraw&) = delete;
  CDirectDraw& operator=(const CDirectDraw&) = delete;

  // Keeps the window, records the desktop mode and builds the mode list; 1
  // (a display is always there once the window exists).
  virtual int Init(HWND window);
  // 1 (the movie surface is 24-bit) is the only mode the program uses; any
  // other is recorded and answers 0 (there are no primary or back surfaces).
  virtual int SetMode(int mode);
  // Frees the movie surface.
  virtual void Release();

  // Null: the platform's display. Set before Init.
  void SetDisplayInfo(IDisplayInfo* info) { m_pDisplay = info ? info : GetPlatformDisplayInfo(); }

  // ---- Modes ------------------------------------------------------------------
  void GetDesktopMode();
  const DEVMODEA& GetDesktopModeRecord() const { return m_DesktopMode; }
  // The filter of one reported mode, under the lock: the desktop's bit count,
  // not taller than wide, at least 800 x 600, a new size, accepted by the mode
  // test. Answers 1 when it became a candidate.
  int AddCandidateMode(const DDSURFACEDESC& desc);
  int IsNewModeSize(DWORD width, DWORD height) const;
  // Rebuilds the mode list from the candidates in width, then height order.
  void SortModes();
  // The resolution submenu (second popup of the menu's first popup): "%d x %d"
  // items 301 + i, the desktop's size checked; the placeholder 301 is deleted
  // before the first item. An empty list leaves the placeholder.
  void FillResolutionMenu(HMENU menu);
  // Width and height of listed mode index: 1, or 0 with the outputs untouched.
  int GetModeSize(int index, int* width, int* height);
  // Index of the listed mode of that size, or -1.
  int FindMode(int width, int height);
  int GetModeCount() const { return m_nModeCount; }
  // Takes a size out of both lists; empties both lists.
  void RemoveMode(int width, int height);
  void ClearModes();
  const std::vector<DDSURFACEDESC>& GetModeList() const { return m_ModeList; }

  // ---- Movie surface ----------------------------------------------------------
  // Replaces the movie surface by a zero-filled one of width x height; 1, or 0
  // after the CreateSurface message.
  int CreateMovieSurface(int width, int height);
  const Surface& GetMovieSurface() const { return m_Movie; }
  // The movie surface's w x h block at (x, y) of dc (null: the window's DC,
  // released afterwards); menuShift 1 raises it by the menu bar's height.
  // Any thread (the movie thread calls it each frame), under the lock.
  void BltMovieToDC(HDC dc, int width, int height, int x, int y, int menuShift);
  // The frame into the 800 x 600 32-bit picture at (x, y) when it fits whole
  // (blue, green, red; the fourth byte kept), else onto the window as above.
  void CopyMovieFrame(HDC dc, BYTE* pixels, int width, int height, int x, int y);
  // The lock of the mode lists and the movie surface; the movie decoder writes
  // the surface while it holds it.
  CCriticalSection* GetLock() { return &m_Lock; }

 private:
  static HRESULT EnumModesCallback(DDSURFACEDESC* desc, void* context);
  int CreateSurface(Surface* surface, int width, int height, int mode);
  void ReleaseSurface(Surface* surface);

  HWND m_hWnd = nullptr;
  Surface m_Movie;
  int m_nSurfaceMode = 0;
  int m_nFullScreen = 1;
  CCriticalSection m_Lock;
  DEVMODEA m_DesktopMode{};
  std::vector<DDSURFACEDESC> m_ModeList;    // sorted
  std::vector<DDSURFACEDESC> m_Candidates;  // in the order accepted
  int m_nModeCount = 0;
  IDisplayInfo* m_pDisplay;
};

// The text shown when the movie surface cannot be made.
extern const char kCreateSurfaceError[];

}  // namespace zel
