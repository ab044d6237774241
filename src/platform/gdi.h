// A small GDI: memory device contexts, DIB sections, object selection and
// BitBlt between them. A BitBlt onto a window's DC presents the pixels to that
// window (plat::PresentToWindow). Pictures live in ordinary memory; nothing here
// creates a toolkit object.
#pragma once

#include "platform/wintypes.h"

namespace plat {

using HGDIOBJ = void*;

#pragma pack(push, 2)
struct BITMAPFILEHEADER {
  WORD bfType;
  DWORD bfSize;
  WORD bfReserved1;
  WORD bfReserved2;
  DWORD bfOffBits;
};
#pragma pack(pop)
static_assert(sizeof(BITMAPFILEHEADER) == 14);

struct BITMAPINFOHEADER {
  DWORD biSize;
  LONG biWidth;
  LONG biHeight;  // negative: rows stored top-down
  WORD biPlanes;
  WORD biBitCount;
  DWORD biCompression;
  DWORD biSizeImage;
  LONG biXPelsPerMeter;
  LONG biYPelsPerMeter;
  DWORD biClrUsed;
  DWORD biClrImportant;
};
static_assert(sizeof(BITMAPINFOHEADER) == 40);

struct RGBQUAD {
  BYTE rgbBlue;
  BYTE rgbGreen;
  BYTE rgbRed;
  BYTE rgbReserved;
};

struct BITMAPINFO {
  BITMAPINFOHEADER bmiHeader;
  RGBQUAD bmiColors[1];
};

struct BITMAP {
  LONG bmType;
  LONG bmWidth;
  LONG bmHeight;
  LONG bmWidthBytes;
  WORD bmPlanes;
  WORD bmBitsPixel;
  LPVOID bmBits;
};

struct DIBSECTION {
  BITMAP dsBm;
  BITMAPINFOHEADER dsBmih;
  DWORD dsBitfields[3];
  HANDLE dshSection;
  DWORD dsOffset;
};

constexpr DWORD BI_RGB = 0;
constexpr UINT DIB_RGB_COLORS = 0;
constexpr DWORD SRCCOPY = 0x00CC0020;

// Object kinds (GetObjectType, GetCurrentObject).
constexpr DWORD OBJ_PEN = 1;
constexpr DWORD OBJ_BRUSH = 2;
constexpr DWORD OBJ_DC = 3;
constexpr DWORD OBJ_FONT = 6;
constexpr DWORD OBJ_BITMAP = 7;
constexpr DWORD OBJ_MEMDC = 10;

constexpr int TRANSPARENT = 1;
constexpr int OPAQUE = 2;
constexpr int GM_COMPATIBLE = 1;
constexpr int GM_ADVANCED = 2;
constexpr int COLORONCOLOR = 3;
constexpr int HALFTONE = 4;

// Every object that can be selected into a DC starts with this header. Other
// parts of the layer (fonts of the text backend) make their objects the same
// way: type is OBJ_FONT and so on, destroy frees the whole object.
struct GdiObjectHeader {
  DWORD type;
  void (*destroy)(GdiObjectHeader* self);
};

// Device contexts. GetDC(NULL) is the desktop; GetDC(window) a DC whose BitBlt
// destination is that window.
HDC CreateCompatibleDC(HDC dc);
BOOL DeleteDC(HDC dc);
HDC GetDC(HWND window);
int ReleaseDC(HWND window, HDC dc);
HWND WindowFromDC(HDC dc);

// A DIB section of 1, 4, 8, 24 or 32 bits, zero-filled, 16-byte aligned; its
// pixels stay at one address until DeleteObject. Null when the size does not
// fit 32 bits or memory is short.
HBITMAP CreateDIBSection(HDC dc, const BITMAPINFO* info, UINT usage, void** bits, HANDLE section,
                         DWORD offset);

// Selecting a bitmap into a memory DC (a bitmap can be in one DC at a time);
// returns the previous object of that kind, null on failure.
HGDIOBJ SelectObject(HDC dc, HGDIOBJ object);
HGDIOBJ GetCurrentObject(HDC dc, UINT type);
// Fails for an object still selected into a DC, as GDI does.
BOOL DeleteObject(HGDIOBJ object);
DWORD GetObjectType(HGDIOBJ object);
// BITMAP, or DIBSECTION when size allows, of a bitmap; returns the bytes written.
int GetObjectA(HGDIOBJ object, int size, void* out);

// SRCCOPY of a w x h block, clipped against both bitmaps on every side.
// Depths convert between 8 (through the colour table), 24 and 32 bits.
BOOL BitBlt(HDC dest, int x, int y, int w, int h, HDC source, int sx, int sy, DWORD rop);

// Drawing attributes kept by the DC for the text routines.
COLORREF SetTextColor(HDC dc, COLORREF colour);
COLORREF GetTextColor(HDC dc);
COLORREF SetBkColor(HDC dc, COLORREF colour);
COLORREF GetBkColor(HDC dc);
int SetBkMode(HDC dc, int mode);
int GetBkMode(HDC dc);
int SetGraphicsMode(HDC dc, int mode);
int SetStretchBltMode(HDC dc, int mode);

}  // namespace plat
