/*
 * Creates, draws on and frees off-screen DIB sections, and switches the desktop's display mode.
 * The library's state, such as the window DC, the current screen and the depth for new screens,
 * sits in one VsLibrary reached through Vs(). vsSetDC comes first, since vsCreateScreen and
 * vsInitHelpers read the DC it stores. Drawing goes through CBuffers laid over a screen's pixels,
 * through direct byte writes for indexed pictures, or through BitBlt.
 */
#include "graphics/VirtualScreen.h"

#include <atomic>
#include <cstring>

#include "app/AppBase.h"
#include "graphics/AntiFont.h"
#include "platform/heap.h"
#include "platform/msgbox.h"
#include "platform/window.h"

namespace zel {

// ---- Process-wide state of the screens ----------------------------------------
VirtualScreen* SceneScreen = nullptr;
VirtualScreen* ComposeScreen = nullptr;
VirtualScreen* SettledScreen = nullptr;
VirtualScreen* DisplayScreen = nullptr;
// Neither vsCreateScreen nor vsDeleteScreen touches these pointers; the code that makes or deletes
// a screen has to keep them in step.
BYTE* SceneScreenBits = nullptr;
BYTE* ComposeScreenBits = nullptr;
BYTE* SettledScreenBits = nullptr;
BYTE* DisplayScreenBits = nullptr;
CCriticalSection PresentLock;

namespace {

constexpr int kScreenW = 800;
constexpr int kScreenH = 600;

// Width and height stay zero here, which vsChangeDisplayMode takes to mean that no mode has been
// recorded yet.
DEVMODEA InitialMode() {
  DEVMODEA m{};
  m.dmSize = sizeof(DEVMODEA);
  m.dmDriverExtra = 0;
  return m;
}

struct VsLibrary {
  std::atomic<HDC> windowDC{nullptr};
  // Read by presents on any thread.
  std::atomic<VirtualScreen*> current{nullptr};
  int depth = 32;
  CBuffer displayBuffer;                 // attached to DisplayScreen; nothing draws through it
  CBuffer composeBuffer;                 // attached to ComposeScreen; the raster waves draw into it
  DEVMODEA desktopMode = InitialMode();  // recorded by the first mode switch
};

VsLibrary& Vs() {
  // Allocated and never deleted, so no destructor at exit can take it from a thread that is still
  // presenting.
  static VsLibrary* vs = new VsLibrary;  // lives as long as the process
  return *vs;
}

const char kCaption[] = "vsライブラリエラー";

void LibraryError(const char* text) { plat::MessageBoxA(GetActiveWindow(), text, kCaption, MB_OK); }

int* MmxFlag() {
  CAppBase* app = GetApp();
  return app ? app->GetMmxFlagPtr() : nullptr;
}

bool Is32(const VirtualScreen* s) { return s && s->bits && s->header.biBitCount == 32; }

// Screens are stored with a negative biHeight for top-down rows; callers want the row count.
int Height(const VirtualScreen* s) {
  return s->header.biHeight < 0 ? -s->header.biHeight : s->header.biHeight;
}

// A temporary buffer over a screen's pixels for the buffer kernels.
void AttachScreen(CBuffer* b, const VirtualScreen* s) {
  b->Attach(s->header.biWidth, Height(s), s->header.biBitCount, s->bits);
  b->SetMmxFlagPtr(MmxFlag());
}

// The one screen shape the picture routines address directly: rows of 3200 bytes.
bool IsGameScreen(const VirtualScreen* s) {
  return Is32(s) && s->header.biWidth == kScreenW && Height(s) == kScreenH;
}

// Cuts a picture of w x h at (x, y) to 0..800 x 0..600: the visible part's
// screen position, size and first picture column and row; false when nothing
// is visible.
struct PictureClip {
  int x, y, w, h, px, py;
};
// Each axis is cut on its own. x -30 with w 100 gives x 0, w 70 and first column 30; x 750 with w
// 100 gives w 50 and first column 0; x 800 leaves nothing. The sums are 64-bit so that extreme
// positions cannot overflow. After a false result the contents of c may be partly filled and must
// not be used.
bool ClipPicture(int x, int y, int w, int h, PictureClip* c) {
  if (w <= 0 || h <= 0) return false;
  auto axis = [](int pos, int size, int limit, int* out, int* len, int* first) {
    int64_t p = pos, n = size;
    int64_t skip = 0;
    if (p < 0) {
      skip = -p;
      n += p;
      p = 0;
    }
    if (p + n > limit) n = limit - p;
    if (n <= 0) return false;
    *out = int(p);
    *len = int(n);
    *first = int(skip);
    return true;
  };
  return axis(x, w, kScreenW, &c->x, &c->w, &c->px) && axis(y, h, kScreenH, &c->y, &c->h, &c->py);
}

}  // namespace

// ---- Set-up and screens ------------------------------------------------------

void vsSetDC(HDC dc) {
  SetGraphicsMode(dc, GM_COMPATIBLE);
  SetStretchBltMode(dc, COLORONCOLOR);
  Vs().windowDC.store(dc);
}

HDC vsGetDC() { return Vs().windowDC.load(); }

void vsReleaseDC() {
  // Given back to the window the DC was taken from, whichever window is active.
  HDC dc = Vs().windowDC.exchange(nullptr);
  // The exchange leaves null behind, so a second call releases nothing.
  if (dc) ReleaseDC(WindowFromDC(dc), dc);
}

void vsSetBitDepth(int depth) {
  if (depth != 24 && depth != 32) {
    LibraryError("VirtualScreen設定エラー");
    return;
  }
  // Takes effect for screens created from now on; existing ones keep the depth in their header.
  Vs().depth = depth;
}

int vsGetBitDepth() { return Vs().depth; }

// The caller owns the result and frees it with vsDeleteScreen. The zeroed allocation matters:
// handles not yet made read as null in the failure path.
VirtualScreen* vsCreateScreen(int width, int height) {
  auto* s = static_cast<VirtualScreen*>(HeapAlloc(GetProcessHeap(), HEAP_ZERO_MEMORY, sizeof(VirtualScreen)));
  if (!s) {
    LibraryError("VirtualScreen生成エラー");
    return nullptr;
  }
  const int depth = Vs().depth;
  s->header.biSize = sizeof(BITMAPINFOHEADER);
  s->header.biWidth = width;
  s->header.biHeight = -height;
  s->header.biPlanes = 1;
  s->header.biBitCount = WORD(depth);
  s->header.biCompression = BI_RGB;
  // Multiplied in 64 bits: 800 x 600 at depth 32 gives 1920000 bytes.
  s->header.biSizeImage = DWORD(int64_t(width) * height * (depth / 8));
  void* bits = nullptr;
  BITMAPINFO info{};
  info.bmiHeader = s->header;
  // A size of zero or less skips the call and ends in the common failure path below.
  s->bitmap = width > 0 && height > 0 ? CreateDIBSection(vsGetDC(), &info, DIB_RGB_COLORS, &bits, nullptr, 0)
                                      : nullptr;
  if (s->bitmap && bits) {
    s->dc = CreateCompatibleDC(nullptr);
    // The DC's first bitmap is kept because it must be selected back before the section can be
    // deleted.
    if (s->dc) s->oldBitmap = SelectObject(s->dc, s->bitmap);
  }
  // One exit for all failures. The DC goes first, since a bitmap still selected into a DC cannot
  // be deleted.
  if (!s->bitmap || !bits || !s->dc || !s->oldBitmap) {
    if (s->dc) DeleteDC(s->dc);
    if (s->bitmap) DeleteObject(s->bitmap);
    HeapFree(GetProcessHeap(), 0, s);
    LibraryError("VirtualScreen生成エラー");
    return nullptr;
  }
  s->bits = static_cast<BYTE*>(bits);
  return s;
}

void vsDeleteScreen(VirtualScreen* screen) {
  if (!screen) return;
  // Withdrawn before anything is freed, so a present that looks up the current screen afterwards
  // finds none.
  if (Vs().current.load() == screen) Vs().current.store(nullptr);
  // Done while the memory DC still exists, as the font may be selected into it.
  if (screen->font) vsDeleteFont(screen);
  if (screen->dc) {
    // Frees the section from the DC so that DeleteObject below can succeed.
    SelectObject(screen->dc, screen->oldBitmap);
    DeleteDC(screen->dc);
  }
  if (screen->bitmap) DeleteObject(screen->bitmap);
  if (screen->retiredFont) DeleteObject(screen->retiredFont);
  HeapFree(GetProcessHeap(), 0, screen);
}

// Needs the library DC already set. The buffers point at the screens' pixels, so they must not be
// used once those screens are deleted. A null screen leaves its buffer as it was.
void vsInitHelpers(HWND window, VirtualScreen* compose, VirtualScreen* display) {
  GetAntiFont()->Init(window, vsGetDC());
  if (display) AttachScreen(&Vs().displayBuffer, display);
  if (compose) AttachScreen(&Vs().composeBuffer, compose);
}

void vsSetCurrentScreen(VirtualScreen* screen) { Vs().current.store(screen); }
void vsResetCurrentScreen() { Vs().current.store(nullptr); }
VirtualScreen* vsGetCurrentScreen() { return Vs().current.load(); }
BYTE* vsGetBits(const VirtualScreen* screen) { return screen ? screen->bits : nullptr; }
CBuffer* vsGetDisplayBuffer() { return &Vs().displayBuffer; }
CBuffer* vsGetComposeBuffer() { return &Vs().composeBuffer; }

// ---- Drawing onto screens ----------------------------------------------------

void vsClear(VirtualScreen* screen, COLORREF colour) {
  if (!Is32(screen)) return;
  CBuffer b;
  AttachScreen(&b, screen);
  b.Clear(colour);
}

void vsCopyRect(int x0, int x1, int y0, int y1, int dx, int dy, VirtualScreen* source,
                VirtualScreen* destination) {
  if (!source || !destination || !source->bits || !destination->bits) return;
  // Both ends are inclusive, so 0..799 is 800 wide. The 64-bit sums keep extreme coordinates from
  // wrapping, and an empty or oversized rectangle is dropped.
  const int64_t w = int64_t(x1) - x0 + 1, h = int64_t(y1) - y0 + 1;
  if (w <= 0 || h <= 0 || w > INT32_MAX || h > INT32_MAX) return;
  if (dx == x0 && dy == y0 && source->header.biBitCount == destination->header.biBitCount) {
    // In place: both paths clip the same way, on every side of both screens.
    CBuffer dst, src;
    AttachScreen(&dst, destination);
    AttachScreen(&src, source);
    dst.Copy(dx, dy, int(w), int(h), src, x0, y0);
    return;
  }
  // A moved copy, or one between 24 and 32 bits, is left to GDI, which clips and converts the
  // depth.
  BitBlt(destination->dc, dx, dy, int(w), int(h), source->dc, x0, y0, SRCCOPY);
}

void vsDrawIndexedImage(VirtualScreen* screen, const BYTE* palette, const BYTE* pixels, int x, int y, int w,
                        int h) {
  // Rows are addressed as 800-pixel rows: only the game's screen shape is drawn on.
  if (!IsGameScreen(screen) || !pixels) return;
  const BYTE* pal = palette ? palette : screen->palette;
  PictureClip c;
  if (!ClipPicture(x, y, w, h, &c)) return;
  for (int r = 0; r < c.h; ++r) {
    // Source rows are w bytes apart: with w 64, first row 2 and first column 3, reading starts at
    // byte 131. The destination steps 3200 bytes a row, so (5, 10) lies at byte 32020.
    const BYTE* src = pixels + (int64_t(c.py) + r) * w + c.px;
    BYTE* dst = screen->bits + int64_t(c.y + r) * (kScreenW * 4) + int64_t(c.x) * 4;
    for (int i = 0; i < c.w; ++i, dst += 4) {
      const BYTE index = src[i];
      // Index 0 leaves the screen pixel as it is, whatever the palette holds there.
      if (index == 0) continue;
      const BYTE* e = pal + index * 4;
      dst[0] = e[0];
      dst[1] = e[1];
      dst[2] = e[2];
      dst[3] = 0;
    }
  }
}

void vsDrawImage(VirtualScreen* screen, const void* pixels, int x, int y, int w, int h, int additive,
                 int alpha) {
  if (!IsGameScreen(screen) || !pixels) return;
  PictureClip c;
  if (!ClipPicture(x, y, w, h, &c)) return;
  CBuffer dst, src;
  AttachScreen(&dst, screen);
  src.Attach(w, h, 32, const_cast<void*>(pixels));
  // additive takes precedence, and alpha is then ignored. An alpha of 0 still goes through the
  // blend.
  if (additive)
    dst.AddBlend(c.x, c.y, c.w, c.h, src, c.px, c.py);
  else if (alpha != 255)
    dst.BlendConst(c.x, c.y, c.w, c.h, src, c.px, c.py, alpha);
  else
    dst.Copy(c.x, c.y, c.w, c.h, src, c.px, c.py);
}

// ---- Display mode ------------------------------------------------------------

int vsChangeDisplayMode(int width, int height) {
  // A reference, so the values recorded below last for the later restore.
  DEVMODEA& recorded = Vs().desktopMode;
  if (width && height) {
    // Recorded before the first switch and not again, or a second call would store the game's mode
    // as the desktop's.
    if (recorded.dmPelsWidth == 0 || recorded.dmPelsHeight == 0) {
      OSVERSIONINFOA version{};
      version.dwOSVersionInfoSize = sizeof version;
      if (!GetVersionExA(&version)) return -1;
      HDC screen = GetDC(nullptr);
      recorded.dmBitsPerPel = DWORD(GetDeviceCaps(screen, BITSPIXEL));
      recorded.dmPelsWidth = DWORD(GetDeviceCaps(screen, HORZRES));
      recorded.dmPelsHeight = DWORD(GetDeviceCaps(screen, VERTRES));
      recorded.dmFields = DM_BITSPERPEL | DM_PELSWIDTH | DM_PELSHEIGHT;
      // The refresh rate is queried and marked as valid on NT systems only.
      if (version.dwPlatformId == VER_PLATFORM_WIN32_NT) {
        recorded.dmDisplayFrequency = DWORD(GetDeviceCaps(screen, VREFRESH));
        recorded.dmFields |= DM_DISPLAYFREQUENCY;
      }
      ReleaseDC(nullptr, screen);
    }
    DEVMODEA mode = recorded;
    mode.dmPelsWidth = DWORD(width);
    mode.dmPelsHeight = DWORD(height);
    // The copy still carries the recorded depth and refresh rate, but only fields named in
    // dmFields are applied, so just the size changes.
    mode.dmFields = DM_PELSWIDTH | DM_PELSHEIGHT;
    return ChangeDisplaySettingsA(&mode, CDS_FULLSCREEN) == DISP_CHANGE_SUCCESSFUL ? 0 : -1;
  }
  // Either argument being zero leads here, and the recorded mode is applied with all the fields
  // marked when it was stored.
  return ChangeDisplaySettingsA(&recorded, 0) == DISP_CHANGE_SUCCESSFUL ? 0 : -1;
}

int vsGetDesktopWidth() { return int(Vs().desktopMode.dmPelsWidth); }
int vsGetDesktopHeight() { return int(Vs().desktopMode.dmPelsHeight); }
const DEVMODEA& vsGetRecordedDisplayMode() { return Vs().desktopMode; }

// ---- Spare fields --------------------------------------------------------------

void vsSetScreenWord(VirtualScreen* screen, DWORD value) {
  if (screen) screen->spareWord = value;
}

void vsSetScreenPalette(VirtualScreen* screen, const BYTE* palette) {
  // Copies the full 1024 bytes, so the caller must supply all 256 entries. vsDrawIndexedImage uses
  // this palette when it is given none.
  if (screen && palette) std::memcpy(screen->palette, palette, sizeof screen->palette);
}

}  // namespace zel
