/*
 * Keeps the list of usable screen modes and the off-screen bitmap that movie frames are drawn
 * from. Init reads the desktop mode, lets the enumeration callback collect candidates that match
 * it, and sorts them into m_ModeList, whose indexes the menu and the lookups share. SetMode
 * chooses the pixel format that the next CreateMovieSurface uses; CopyMovieFrame then copies that
 * surface into an 800 x 600 picture or falls back to a blit. m_Lock guards the lists and the
 * surface, and must be re-entrant because CopyMovieFrame calls BltMovieToDC while holding it.
 */
#include "graphics/DirectDraw.h"

#include <cstdio>
#include <cstring>

#include "app/AppBase.h"
#include "app/QuickSortU32.h"
#include "platform/gdi.h"
#include "platform/menu.h"
#include "platform/window.h"

namespace zel {

const char kCreateSurfaceError[] =
    "CreateSurface()のエラーです。\nビデオカードドライバを最新の物に更新してください。\n"
    "詳細は各ビデオカードまたはビデオカードドライバの製造元にお問い合わせください。";

namespace {

constexpr UINT kFirstModeItem = 301;
constexpr int kPictureW = 800;
constexpr int kPictureH = 600;

class PlatformDisplayInfo : public IDisplayInfo {
 public:
  int GetDeviceCaps(int index) override {
    // A null window gives the DC of the whole screen; it is borrowed for this one query and must
    // be given back.
    HDC dc = GetDC(nullptr);
    int v = plat::GetDeviceCaps(dc, index);
    ReleaseDC(nullptr, dc);
    return v;
  }
  BOOL GetVersionEx(OSVERSIONINFOA* info) override { return GetVersionExA(info); }
  HRESULT EnumDisplayModes(DWORD flags, void* context, LPDDENUMMODESCALLBACK callback) override {
    return plat::EnumDisplayModes(flags, context, callback);
  }
  LONG ChangeDisplaySettings(DEVMODEA* mode, DWORD flags) override {
    return ChangeDisplaySettingsA(mode, flags);
  }
};

}  // namespace

IDisplayInfo* GetPlatformDisplayInfo() {
  // One shared object that lives until the program ends, so CDirectDraw keeps a plain pointer and
  // never deletes it.
  static PlatformDisplayInfo info;
  return &info;
}

CDirectDraw::CDirectDraw() : m_pDisplay(GetPlatformDisplayInfo()) {}

CDirectDraw::~CDirectDraw() { Release(); }

int CDirectDraw::Init(HWND window) {
  m_hWnd = window;
  m_nFullScreen = 0;
  // Must come before the enumeration: AddCandidateMode compares each mode's colour depth with
  // m_DesktopMode.
  GetDesktopMode();
  {
    CAutoLock lock(&m_Lock);
    m_Candidates.clear();
    m_nModeCount = 0;
  }
  // Called without the lock; the callback takes it for each mode through AddCandidateMode.
  m_pDisplay->EnumDisplayModes(DDEDM_REFRESHRATES, this, EnumModesCallback);
  SortModes();
  return 1;
}

int CDirectDraw::SetMode(int mode) {
  m_nSurfaceMode = mode;
  return mode == 1 ? 1 : 0;
}

void CDirectDraw::Release() {
  CAutoLock lock(&m_Lock);
  ReleaseSurface(&m_Movie);
}

// ---- Modes ------------------------------------------------------------------

void CDirectDraw::GetDesktopMode() {
  DEVMODEA m{};
  m.dmSize = sizeof m;
  m.dmDriverExtra = 0;
  m.dmPelsWidth = DWORD(m_pDisplay->GetDeviceCaps(HORZRES));
  m.dmPelsHeight = DWORD(m_pDisplay->GetDeviceCaps(VERTRES));
  m.dmBitsPerPel = DWORD(m_pDisplay->GetDeviceCaps(BITSPIXEL));
  m.dmFields = DM_BITSPERPEL | DM_PELSWIDTH | DM_PELSHEIGHT;
  OSVERSIONINFOA version{};
  version.dwOSVersionInfoSize = sizeof version;
  // The refresh rate is filled in on NT-based systems only; elsewhere the field stays 0 and its
  // flag unset.
  if (m_pDisplay->GetVersionEx(&version) && version.dwPlatformId == VER_PLATFORM_WIN32_NT) {
    m.dmFields |= DM_DISPLAYFREQUENCY;
    m.dmDisplayFrequency = DWORD(m_pDisplay->GetDeviceCaps(VREFRESH));
  }
  m_DesktopMode = m;
}

HRESULT CDirectDraw::EnumModesCallback(DDSURFACEDESC* desc, void* context) {
  if (desc && context) static_cast<CDirectDraw*>(context)->AddCandidateMode(*desc);
  // Returned for rejected modes as well, so that the enumeration goes on to the next one.
  return DDENUMRET_OK;
}

// With DDEDM_REFRESHRATES one size can be reported once per refresh rate; this keeps the first.
// The caller holds the lock.
int CDirectDraw::IsNewModeSize(DWORD width, DWORD height) const {
  for (const DDSURFACEDESC& c : m_Candidates)
    if (c.dwWidth == width && c.dwHeight == height) return 0;
  return 1;
}

int CDirectDraw::AddCandidateMode(const DDSURFACEDESC& desc) {
  CAutoLock lock(&m_Lock);
  if (desc.ddpfPixelFormat.dwRGBBitCount != m_DesktopMode.dmBitsPerPel) return 0;
  if (desc.dwWidth < desc.dwHeight) return 0;
  if (desc.dwWidth < 800 || desc.dwHeight < 600) return 0;
  // The sort key holds each side in 16 bits; no display is larger.
  if (desc.dwWidth > 0xFFFF || desc.dwHeight > 0xFFFF) return 0;
  if (!IsNewModeSize(desc.dwWidth, desc.dwHeight)) return 0;
  DEVMODEA test{};
  test.dmSize = sizeof test;
  test.dmFields = DM_PELSWIDTH | DM_PELSHEIGHT;
  test.dmPelsWidth = desc.dwWidth;
  test.dmPelsHeight = desc.dwHeight;
  // CDS_TEST asks whether the mode would be accepted without switching to it. It comes last, so
  // just the sizes that passed the cheaper checks reach the driver.
  if (m_pDisplay->ChangeDisplaySettings(&test, CDS_TEST) != DISP_CHANGE_SUCCESSFUL) return 0;
  m_Candidates.push_back(desc);
  ++m_nModeCount;
  return 1;
}

void CDirectDraw::SortModes() {
  CAutoLock lock(&m_Lock);
  m_ModeList.clear();
  if (m_Candidates.empty()) return;
  std::vector<DWORD> keys;
  keys.reserve(m_Candidates.size());
  // Width in the high half makes it the main sort criterion, with height deciding between equal
  // widths: 1024 x 768 gives 1024 * 65536 + 768 = 67109632.
  for (const DDSURFACEDESC& c : m_Candidates) keys.push_back(c.dwWidth << 16 | c.dwHeight);
  QuickSortU32(keys.data(), 0, int(keys.size()) - 1);
  // Candidate sizes are unique, so each key leads back to exactly one descriptor.
  for (DWORD key : keys)
    for (const DDSURFACEDESC& c : m_Candidates)
      if (c.dwWidth == key >> 16 && c.dwHeight == (key & 0xFFFF)) {
        m_ModeList.push_back(c);
        break;
      }
}

void CDirectDraw::FillResolutionMenu(HMENU menu) {
  CAutoLock lock(&m_Lock);
  HMENU target = GetSubMenu(GetSubMenu(menu, 0), 1);
  if (!target) return;
  for (size_t i = 0; i < m_ModeList.size(); ++i) {
    const DDSURFACEDESC& m = m_ModeList[i];
    char text[32];
    std::snprintf(text, sizeof text, "%d x %d", int(m.dwWidth), int(m.dwHeight));
    // Item 301 is removed just before the first mode is appended under the same id. With an empty
    // list it stays in the menu.
    if (i == 0) DeleteMenu(menu, kFirstModeItem, MF_BYCOMMAND);
    const bool desktop = m.dwWidth == m_DesktopMode.dmPelsWidth && m.dwHeight == m_DesktopMode.dmPelsHeight;
    // The id is 301 plus the index in m_ModeList, so subtracting 301 from a command gives the
    // index for GetModeSize.
    AppendMenuA(target, MF_STRING | (desktop ? MF_CHECKED : 0), kFirstModeItem + UINT(i), text);
  }
}

int CDirectDraw::GetModeSize(int index, int* width, int* height) {
  CAutoLock lock(&m_Lock);
  // A negative index becomes a huge unsigned value, so one comparison rejects both ends of the
  // range.
  if (unsigned(index) >= m_ModeList.size()) return 0;
  if (width) *width = int(m_ModeList[size_t(index)].dwWidth);
  if (height) *height = int(m_ModeList[size_t(index)].dwHeight);
  return 1;
}

int CDirectDraw::FindMode(int width, int height) {
  CAutoLock lock(&m_Lock);
  for (size_t i = 0; i < m_ModeList.size(); ++i)
    if (int(m_ModeList[i].dwWidth) == width && int(m_ModeList[i].dwHeight) == height) return int(i);
  return -1;
}

// Drops the size from both lists, so a later SortModes can't bring it back. Later entries move
// down by one, which makes indexes and menu ids obtained earlier stale.
void CDirectDraw::RemoveMode(int width, int height) {
  CAutoLock lock(&m_Lock);
  auto drop = [&](std::vector<DDSURFACEDESC>& list) {
    for (size_t i = 0; i < list.size();)
      if (int(list[i].dwWidth) == width && int(list[i].dwHeight) == height)
        list.erase(list.begin() + ptrdiff_t(i));
      else
        ++i;
  };
  drop(m_Candidates);
  drop(m_ModeList);
  m_nModeCount = int(m_Candidates.size());
}

void CDirectDraw::ClearModes() {
  CAutoLock lock(&m_Lock);
  m_Candidates.clear();
  m_ModeList.clear();
  m_nModeCount = 0;
}

// ---- Movie surface ----------------------------------------------------------

void CDirectDraw::ReleaseSurface(Surface* s) {
  // Also handles a half-built surface. The old bitmap goes back first because GDI can't delete a
  // bitmap that is still selected into a DC.
  if (s->dc) {
    SelectObject(s->dc, s->oldBitmap);
    DeleteDC(s->dc);
  }
  if (s->bitmap) DeleteObject(s->bitmap);
  *s = Surface{};
}

int CDirectDraw::CreateSurface(Surface* s, int width, int height, int mode) {
  // Mode 1: 24 bits, red 0xFF0000, green 0xFF00, blue 0xFF; otherwise the
  // screen's own format.
  const int bits = mode == 1 ? 24 : 32;
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = width;
  // A negative height makes the rows run top-down, so bits points at the top row, as
  // CopyMovieFrame expects.
  info.bmiHeader.biHeight = -height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = WORD(bits);
  info.bmiHeader.biCompression = BI_RGB;
  void* pixels = nullptr;
  // Built in a local so that a failure leaves *s untouched. Success overwrites *s without freeing
  // it, so the caller has to release the old surface first.
  Surface made;
  if (width > 0 && height > 0)
    made.bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &pixels, nullptr, 0);
  if (made.bitmap && pixels) {
    made.dc = CreateCompatibleDC(nullptr);
    if (made.dc) made.oldBitmap = SelectObject(made.dc, made.bitmap);
  }
  // A width or height of zero or less skips the bitmap creation and ends here as well, with the
  // same message.
  if (!made.bitmap || !pixels || !made.dc || !made.oldBitmap) {
    ReleaseSurface(&made);
    AppMessageBox(kCreateSurfaceError, MB_OK);
    return 0;
  }
  made.bits = static_cast<BYTE*>(pixels);
  // DIB rows are padded to a multiple of 4 bytes: 101 pixels at 24 bits take 303 bytes, rounded up
  // to 304.
  made.pitch = LONG(((int64_t(width) * (bits / 8)) + 3) & ~int64_t(3));
  made.width = width;
  made.height = height;
  std::memset(made.bits, 0, size_t(made.pitch) * size_t(height));
  *s = made;
  return 1;
}

int CDirectDraw::CreateMovieSurface(int width, int height) {
  CAutoLock lock(&m_Lock);
  ReleaseSurface(&m_Movie);
  return CreateSurface(&m_Movie, width, height, m_nSurfaceMode);
}

void CDirectDraw::BltMovieToDC(HDC dc, int width, int height, int x, int y, int menuShift) {
  CAutoLock lock(&m_Lock);
  if (menuShift == 1) y -= GetSystemMetrics(SM_CYMENU);
  HDC target = dc;
  if (!target) target = GetDC(m_hWnd);
  if (m_Movie.dc) BitBlt(target, x, y, width, height, m_Movie.dc, 0, 0, SRCCOPY);
  // Only a DC obtained here is released; one passed in stays the caller's.
  if (!dc) ReleaseDC(m_hWnd, target);
}

void CDirectDraw::CopyMovieFrame(HDC dc, BYTE* pixels, int width, int height, int x, int y) {
  CAutoLock lock(&m_Lock);  // the decoder writes the surface under this lock
  const Surface& s = m_Movie;
  // The surface's own size decides, not the width and height arguments, which serve the fallback
  // blit alone. The sums are 64-bit so that a large x or y can't overflow.
  if (x >= 0 && y >= 0 && int64_t(x) + s.width <= kPictureW && int64_t(y) + s.height <= kPictureH) {
    if (!pixels || !s.bits) return;
    for (int r = 0; r < s.height; ++r) {
      const BYTE* src = s.bits + ptrdiff_t(s.pitch) * r;
      // The picture is 800 pixels wide at 4 bytes each: x = 10 on row 2 starts at (2 * 800 + 10) *
      // 4 = 6440.
      BYTE* dst = pixels + (ptrdiff_t(y + r) * kPictureW + x) * 4;
      // Steps 3 source bytes per pixel, the layout of a mode 1 surface. The fourth destination
      // byte keeps its value.
      for (int c = 0; c < s.width; ++c, src += 3, dst += 4) {
        dst[0] = src[0];
        dst[1] = src[1];
        dst[2] = src[2];
      }
    }
    return;
  }
  BltMovieToDC(dc, width, height, x, y, 0);
}

}  // namespace zel
