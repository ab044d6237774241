/*
 * Keeps bitmaps and device contexts as plain heap structures behind opaque handles and copies
 * pixels between them in software. A handle is turned back into its structure by AsDc or AsBitmap,
 * which check a magic number. The usual path is CreateDIBSection, SelectObject into a memory DC,
 * then BitBlt, which clips the block and either writes into another bitmap or hands the pixels to
 * PresentToWindow. Bitmaps count the DCs holding them, so a bitmap has to be deselected, or its DC
 * deleted, before DeleteObject will free it.
 */
#include "platform/gdi.h"

#include <cstdlib>
#include <cstring>
#include <mutex>
#include <new>
#include <vector>

#include "platform/present.h"

namespace plat {
namespace {

constexpr uint32_t kDcMagic = 0x44435A4Cu;      // "LZCD"
constexpr uint32_t kBitmapMagic = 0x424D5A4Cu;  // "LZMB"

// header has to stay the first field, because handles are cast between GdiObjectHeader and Bitmap.
// A bitmap from CreateDIBSection owns its bits.
struct Bitmap {
  GdiObjectHeader header;
  uint32_t magic;
  int width;
  int height;  // rows, always positive
  int bitCount;
  bool topDown;
  bool stock;
  // Bytes per stored row, padding to a multiple of 4 included.
  uint32_t pitch;
  BYTE* bits;
  // The stock bitmap is the exception: it counts every memory DC that holds it and may exceed 1.
  int selectedIn;  // number of DCs holding it (0 or 1)
  // Stays 0 for 24 and 32 bits, which have no colour table.
  int colourCount;
  RGBQUAD colours[256];
  BITMAPINFOHEADER info;
};

enum DcKind { DC_MEMORY, DC_WINDOW, DC_DESKTOP };

// magic has to stay first: GetObjectType reads it at the place where other objects keep their
// type. The DC owns none of the objects it points to, so freeing it leaves them alive.
struct DeviceContext {
  uint32_t magic;
  DcKind kind;
  HWND window;
  Bitmap* bitmap;
  HGDIOBJ font;
  HGDIOBJ pen;
  HGDIOBJ brush;
  COLORREF textColour;
  COLORREF bkColour;
  int bkMode;
  int graphicsMode;
  int stretchMode;
};

// The mutex is not recursive. NewDc, FreeDc and the destroy callbacks run while it is held, so
// they must not call a function that takes it.
std::mutex& ObjectLock() {
  static std::mutex* m = new std::mutex;  // process-wide, never destroyed
  return *m;
}

void DestroyBitmap(GdiObjectHeader* self);

// The 1 x 1 monochrome bitmap every memory DC starts with.
Bitmap* StockBitmap() {
  static Bitmap* stock = [] {
    auto* b = new Bitmap{};
    // No destroy function, since the pixels lie in static storage and must never reach std::free.
    b->header = {OBJ_BITMAP, nullptr};
    b->magic = kBitmapMagic;
    b->width = 1;
    b->height = 1;
    b->bitCount = 1;
    b->stock = true;
    b->pitch = 4;
    static BYTE pixel[4] = {0, 0, 0, 0};
    b->bits = pixel;
    b->colourCount = 2;
    b->colours[1] = {255, 255, 255, 0};
    b->info = {40, 1, 1, 1, 1, BI_RGB, 4, 0, 0, 0, 0};
    return b;
  }();
  return stock;
}

DeviceContext* AsDc(HDC dc) {
  auto* d = reinterpret_cast<DeviceContext*>(dc);
  return (d && d->magic == kDcMagic) ? d : nullptr;
}

GdiObjectHeader* AsObject(HGDIOBJ obj) { return static_cast<GdiObjectHeader*>(obj); }

Bitmap* AsBitmap(HGDIOBJ obj) {
  auto* h = AsObject(obj);
  if (!h || h->type != OBJ_BITMAP) return nullptr;
  auto* b = reinterpret_cast<Bitmap*>(h);
  return b->magic == kBitmapMagic ? b : nullptr;
}

DeviceContext* NewDc(DcKind kind, HWND window) {
  auto* d = new (std::nothrow) DeviceContext{};
  if (!d) return nullptr;
  d->magic = kDcMagic;
  d->kind = kind;
  d->window = window;
  d->bitmap = kind == DC_MEMORY ? StockBitmap() : nullptr;
  // Balanced by the decrement in FreeDc or by SelectObject when another bitmap takes its place.
  if (d->bitmap) d->bitmap->selectedIn++;
  d->textColour = 0x000000;
  d->bkColour = 0xFFFFFF;
  d->bkMode = OPAQUE;
  d->graphicsMode = GM_COMPATIBLE;
  d->stretchMode = 1;  // BLACKONWHITE
  return d;
}

void FreeDc(DeviceContext* d) {
  // Releases the hold on the bitmap, so DeleteObject can succeed once the DC is gone.
  if (d->bitmap) d->bitmap->selectedIn--;
  d->magic = 0;
  delete d;
}

void DestroyBitmap(GdiObjectHeader* self) {
  auto* b = reinterpret_cast<Bitmap*>(self);
  b->magic = 0;
  std::free(b->bits);
  delete b;
}

BYTE* RowOf(const Bitmap* b, int row) {
  // Row 0 is the top of the picture. A bottom-up bitmap stores it last: with height 10, row 0 is
  // stored row 9.
  int stored = b->topDown ? row : b->height - 1 - row;
  return b->bits + size_t(b->pitch) * size_t(stored);
}

// One pixel of any supported depth as B, G, R, X.
inline uint32_t ReadPixel(const Bitmap* b, const BYTE* row, int x) {
  switch (b->bitCount) {
    case 32: {
      uint32_t v;
      std::memcpy(&v, row + 4 * x, 4);
      return v;
    }
    case 24:
      return uint32_t(row[3 * x]) | (uint32_t(row[3 * x + 1]) << 8) | (uint32_t(row[3 * x + 2]) << 16);
    default: {
      int index;
      if (b->bitCount == 8)
        index = row[x];
      else if (b->bitCount == 4)
        index = (row[x >> 1] >> ((x & 1) ? 0 : 4)) & 0x0F;
      else
        index = (row[x >> 3] >> (7 - (x & 7))) & 1;
      // A colour table may be shorter than the depth allows; an index beyond it reads as black.
      if (index >= b->colourCount) return 0;
      const RGBQUAD& q = b->colours[index];
      return uint32_t(q.rgbBlue) | (uint32_t(q.rgbGreen) << 8) | (uint32_t(q.rgbRed) << 16);
    }
  }
}

// Cuts a blit to the source bitmap (all sides) and, when given, the destination.
bool ClipBlit(int& x, int& y, int& w, int& h, int& sx, int& sy, const Bitmap* src, const Bitmap* dst) {
  // Works in 64 bits so that sums such as SX + W cannot overflow. The caller's values change only
  // when something remains to be drawn.
  int64_t X = x, Y = y, W = w, H = h, SX = sx, SY = sy;
  // Cutting one side moves the other along with it: sx = -3, x = 10, w = 8 becomes sx = 0, x = 13,
  // w = 5.
  if (SX < 0) {
    X -= SX;
    W += SX;
    SX = 0;
  }
  if (SY < 0) {
    Y -= SY;
    H += SY;
    SY = 0;
  }
  if (X < 0) {
    SX -= X;
    W += X;
    X = 0;
  }
  if (Y < 0) {
    SY -= Y;
    H += Y;
    Y = 0;
  }
  // A start beyond the source edge makes the width or height negative here, which the test below
  // reports as nothing to draw.
  if (SX + W > src->width) W = src->width - SX;
  if (SY + H > src->height) H = src->height - SY;
  if (dst) {
    if (X + W > dst->width) W = dst->width - X;
    if (Y + H > dst->height) H = dst->height - Y;
  }
  if (W <= 0 || H <= 0) return false;
  x = int(X), y = int(Y), w = int(W), h = int(H), sx = int(SX), sy = int(SY);
  return true;
}

bool BlitBetweenBitmaps(Bitmap* dst, int x, int y, int w, int h, const Bitmap* src, int sx, int sy) {
  // A block that is clipped away entirely counts as success, not as an error.
  if (!ClipBlit(x, y, w, h, sx, sy, src, dst)) return true;
  // Equal depths of 8 bits or more are copied as raw bytes; for 8 bits that means indices, without
  // comparing the colour tables. Otherwise the destination must have 24 or 32 bits, since no
  // colour is ever matched to a table.
  const bool sameDepth = dst->bitCount == src->bitCount && dst->bitCount >= 8;
  if (!sameDepth && dst->bitCount != 32 && dst->bitCount != 24) return false;
  // Rows of one bitmap may overlap: walk them in the order that reads each
  // source row before it is overwritten.
  const bool backwards = dst == src && y > sy;
  for (int i = 0; i < h; ++i) {
    int r = backwards ? h - 1 - i : i;
    BYTE* d = RowOf(dst, y + r);
    const BYTE* s = RowOf(src, sy + r);
    if (sameDepth) {
      int bpp = dst->bitCount / 8;
      // memmove rather than memcpy, because a copy within one row of the same bitmap may overlap
      // itself.
      std::memmove(d + size_t(bpp) * x, s + size_t(bpp) * sx, size_t(bpp) * w);
      continue;
    }
    for (int c = 0; c < w; ++c) {
      uint32_t v = ReadPixel(src, s, sx + c);
      if (dst->bitCount == 32) {
        std::memcpy(d + 4 * size_t(x + c), &v, 4);
      } else {
        BYTE* p = d + 3 * size_t(x + c);
        p[0] = BYTE(v);
        p[1] = BYTE(v >> 8);
        p[2] = BYTE(v >> 16);
      }
    }
  }
  return true;
}

bool BlitToWindow(HWND window, int x, int y, int w, int h, const Bitmap* src, int sx, int sy) {
  // Without a destination bitmap only the left and top edges are cut on the window's side; its
  // right and bottom are not checked here.
  if (!ClipBlit(x, y, w, h, sx, sy, src, nullptr)) return true;
  // Rows that already have the layout passed to PresentToWindow go out straight from the bitmap,
  // with its pitch as the stride. Other layouts are first rebuilt top-down in rows.
  if (src->bitCount == 32 && src->topDown) {
    const BYTE* first = src->bits + size_t(src->pitch) * sy + 4 * size_t(sx);
    PresentToWindow(window, x, y, w, h, first, int(src->pitch));
    return true;
  }
  std::vector<uint32_t> rows;
  rows.resize(size_t(w) * h);
  for (int r = 0; r < h; ++r) {
    const BYTE* s = RowOf(src, sy + r);
    for (int c = 0; c < w; ++c) rows[size_t(r) * w + c] = ReadPixel(src, s, sx + c);
  }
  // rows is freed when this function returns, so the pointer is valid only during the call.
  PresentToWindow(window, x, y, w, h, rows.data(), w * 4);
  return true;
}

}  // namespace

HDC CreateCompatibleDC(HDC) {
  std::lock_guard<std::mutex> guard(ObjectLock());
  return reinterpret_cast<HDC>(NewDc(DC_MEMORY, nullptr));
}

BOOL DeleteDC(HDC dc) {
  std::lock_guard<std::mutex> guard(ObjectLock());
  DeviceContext* d = AsDc(dc);
  // Only DCs from CreateCompatibleDC end here; those from GetDC go through ReleaseDC, which in
  // turn refuses memory DCs.
  if (!d || d->kind != DC_MEMORY) return FALSE;
  FreeDc(d);
  return TRUE;
}

HDC GetDC(HWND window) {
  std::lock_guard<std::mutex> guard(ObjectLock());
  // Each call allocates a new DC with default attributes, so each needs its own ReleaseDC and
  // nothing set on an earlier DC carries over.
  return reinterpret_cast<HDC>(NewDc(window ? DC_WINDOW : DC_DESKTOP, window));
}

int ReleaseDC(HWND, HDC dc) {
  std::lock_guard<std::mutex> guard(ObjectLock());
  DeviceContext* d = AsDc(dc);
  if (!d || d->kind == DC_MEMORY) return 0;
  FreeDc(d);
  return 1;
}

HWND WindowFromDC(HDC dc) {
  DeviceContext* d = AsDc(dc);
  return d ? d->window : nullptr;
}

HBITMAP CreateDIBSection(HDC, const BITMAPINFO* info, UINT usage, void** bits, HANDLE section, DWORD) {
  // Cleared first, so that a failed call leaves the caller with null.
  if (bits) *bits = nullptr;
  if (!info || usage != DIB_RGB_COLORS || section) return nullptr;
  const BITMAPINFOHEADER& hdr = info->bmiHeader;
  const int bc = hdr.biBitCount;
  if (hdr.biSize < 40 || hdr.biCompression != BI_RGB) return nullptr;
  if (bc != 1 && bc != 4 && bc != 8 && bc != 24 && bc != 32) return nullptr;
  // INT32_MIN is refused because its positive counterpart does not fit the int height.
  if (hdr.biWidth <= 0 || hdr.biHeight == 0 || hdr.biHeight == INT32_MIN) return nullptr;
  const uint64_t width = uint64_t(hdr.biWidth);
  const uint64_t height = hdr.biHeight < 0 ? uint64_t(-int64_t(hdr.biHeight)) : uint64_t(hdr.biHeight);
  // Rounds the row up to whole 32-bit units: 5 pixels of 24 bits are 120 bits, which gives 4 units
  // or 16 bytes.
  const uint64_t pitch = ((width * bc + 31) / 32) * 4;
  const uint64_t bytes = pitch * height;
  if (bytes > 0xFFFFFFFFull) return nullptr;

  auto* b = new (std::nothrow) Bitmap{};
  if (!b) return nullptr;
  // aligned_alloc wants a size that is a multiple of the alignment, so 20 bytes become 32.
  const size_t alloc = (size_t(bytes) + 15) & ~size_t(15);
  b->bits = static_cast<BYTE*>(std::aligned_alloc(16, alloc));
  if (!b->bits) {
    delete b;
    return nullptr;
  }
  std::memset(b->bits, 0, alloc);
  b->header = {OBJ_BITMAP, &DestroyBitmap};
  b->magic = kBitmapMagic;
  b->width = int(width);
  b->height = int(height);
  b->bitCount = bc;
  b->topDown = hdr.biHeight < 0;
  b->pitch = uint32_t(pitch);
  if (bc <= 8) {
    uint32_t entries = 1u << bc;
    // Zero means a full table. An 8-bit bitmap with biClrUsed 16 copies 16 entries, and the caller
    // has to supply that many after the header.
    if (hdr.biClrUsed != 0 && hdr.biClrUsed < entries) entries = hdr.biClrUsed;
    b->colourCount = int(entries);
    std::memcpy(b->colours, info->bmiColors, sizeof(RGBQUAD) * entries);
  }
  b->info = hdr;
  b->info.biSize = 40;
  // Computed here instead of trusting the caller's field, so GetObjectA reports the real size.
  b->info.biSizeImage = uint32_t(bytes);
  if (bits) *bits = b->bits;
  return reinterpret_cast<HBITMAP>(b);
}

HGDIOBJ SelectObject(HDC dc, HGDIOBJ object) {
  std::lock_guard<std::mutex> guard(ObjectLock());
  DeviceContext* d = AsDc(dc);
  GdiObjectHeader* h = AsObject(object);
  if (!d || !h) return nullptr;
  switch (h->type) {
    case OBJ_BITMAP: {
      Bitmap* b = AsBitmap(object);
      if (!b || d->kind != DC_MEMORY) return nullptr;
      // Must come before the selectedIn test, which would otherwise refuse to reselect the DC's
      // own bitmap.
      if (b == d->bitmap) return b;
      if (b->selectedIn > 0 && !b->stock) return nullptr;  // already in another DC
      Bitmap* old = d->bitmap;
      if (old) old->selectedIn--;
      b->selectedIn++;
      d->bitmap = b;
      // The caller gets the old bitmap back and can select it again later, which releases this one
      // for DeleteObject.
      return old;
    }
    case OBJ_FONT: {
      HGDIOBJ old = d->font;
      d->font = object;
      return old;
    }
    case OBJ_PEN: {
      HGDIOBJ old = d->pen;
      d->pen = object;
      return old;
    }
    case OBJ_BRUSH: {
      HGDIOBJ old = d->brush;
      d->brush = object;
      return old;
    }
    default:
      return nullptr;
  }
}

HGDIOBJ GetCurrentObject(HDC dc, UINT type) {
  std::lock_guard<std::mutex> guard(ObjectLock());
  DeviceContext* d = AsDc(dc);
  if (!d) return nullptr;
  switch (type) {
    case OBJ_BITMAP:
      return d->bitmap;
    case OBJ_FONT:
      return d->font;
    case OBJ_PEN:
      return d->pen;
    case OBJ_BRUSH:
      return d->brush;
    default:
      return nullptr;
  }
}

BOOL DeleteObject(HGDIOBJ object) {
  std::lock_guard<std::mutex> guard(ObjectLock());
  GdiObjectHeader* h = AsObject(object);
  if (!h) return FALSE;
  if (h->type == OBJ_BITMAP) {
    Bitmap* b = AsBitmap(object);
    if (!b) return FALSE;
    // Reports success but keeps the object, because all memory DCs share it.
    if (b->stock) return TRUE;
    if (b->selectedIn > 0) return FALSE;
  }
  // An object without a destroy function is left as it is and still reported as deleted.
  if (h->destroy) h->destroy(h);
  return TRUE;
}

DWORD GetObjectType(HGDIOBJ object) {
  // Tested first because a DC has no GdiObjectHeader; reading it as one would return its magic as
  // the type.
  if (AsDc(reinterpret_cast<HDC>(object))) {
    return AsDc(reinterpret_cast<HDC>(object))->kind == DC_MEMORY ? OBJ_MEMDC : OBJ_DC;
  }
  GdiObjectHeader* h = AsObject(object);
  return h ? h->type : 0;
}

int GetObjectA(HGDIOBJ object, int size, void* out) {
  std::lock_guard<std::mutex> guard(ObjectLock());
  Bitmap* b = AsBitmap(object);
  if (!b || !out) return 0;
  BITMAP bm{0, b->width, b->height, LONG(b->pitch), 1, WORD(b->bitCount), b->bits};
  // The stock bitmap is not a DIB section, so it is described only by the shorter BITMAP, even
  // when the buffer is larger. In both forms bmBits points at the live pixels, not at a copy.
  if (size >= int(sizeof(DIBSECTION)) && !b->stock) {
    DIBSECTION ds{};
    ds.dsBm = bm;
    ds.dsBmih = b->info;
    std::memcpy(out, &ds, sizeof ds);
    return int(sizeof ds);
  }
  if (size >= int(sizeof(BITMAP))) {
    std::memcpy(out, &bm, sizeof bm);
    return int(sizeof bm);
  }
  return 0;
}

BOOL BitBlt(HDC dest, int x, int y, int w, int h, HDC source, int sx, int sy, DWORD rop) {
  DeviceContext* d = AsDc(dest);
  DeviceContext* s = AsDc(source);
  if (!d || !s || rop != SRCCOPY) return FALSE;
  // Pixels can be read only from a memory DC; window and desktop DCs hold no bitmap.
  if (s->kind != DC_MEMORY || !s->bitmap) return FALSE;
  // A negative size is not treated as mirroring; nothing is drawn and the call succeeds.
  if (w <= 0 || h <= 0) return TRUE;
  switch (d->kind) {
    case DC_MEMORY:
      return BlitBetweenBitmaps(d->bitmap, x, y, w, h, s->bitmap, sx, sy) ? TRUE : FALSE;
    case DC_WINDOW:
      return BlitToWindow(d->window, x, y, w, h, s->bitmap, sx, sy) ? TRUE : FALSE;
    case DC_DESKTOP:
      return TRUE;  // the desktop itself is never drawn on
  }
  return FALSE;
}

COLORREF SetTextColor(HDC dc, COLORREF colour) {
  DeviceContext* d = AsDc(dc);
  // All bits set marks a bad DC. Black is 0 and a valid previous colour, so 0 could not signal
  // failure.
  if (!d) return 0xFFFFFFFFu;
  COLORREF old = d->textColour;
  d->textColour = colour;
  return old;
}

COLORREF GetTextColor(HDC dc) {
  DeviceContext* d = AsDc(dc);
  return d ? d->textColour : 0xFFFFFFFFu;
}

COLORREF SetBkColor(HDC dc, COLORREF colour) {
  DeviceContext* d = AsDc(dc);
  if (!d) return 0xFFFFFFFFu;
  COLORREF old = d->bkColour;
  d->bkColour = colour;
  return old;
}

COLORREF GetBkColor(HDC dc) {
  DeviceContext* d = AsDc(dc);
  return d ? d->bkColour : 0xFFFFFFFFu;
}

int SetBkMode(HDC dc, int mode) {
  DeviceContext* d = AsDc(dc);
  // An unknown mode leaves the old one in place; 0 is free to mean failure because neither valid
  // mode has that value.
  if (!d || (mode != TRANSPARENT && mode != OPAQUE)) return 0;
  int old = d->bkMode;
  d->bkMode = mode;
  return old;
}

int GetBkMode(HDC dc) {
  DeviceContext* d = AsDc(dc);
  return d ? d->bkMode : 0;
}

int SetGraphicsMode(HDC dc, int mode) {
  DeviceContext* d = AsDc(dc);
  if (!d || (mode != GM_COMPATIBLE && mode != GM_ADVANCED)) return 0;
  int old = d->graphicsMode;
  d->graphicsMode = mode;
  return old;
}

int SetStretchBltMode(HDC dc, int mode) {
  DeviceContext* d = AsDc(dc);
  // Accepts 1 to 4, which includes COLORONCOLOR and HALFTONE. The mode is only stored; BitBlt
  // never scales.
  if (!d || mode < 1 || mode > 4) return 0;
  int old = d->stretchMode;
  d->stretchMode = mode;
  return old;
}

}  // namespace plat
