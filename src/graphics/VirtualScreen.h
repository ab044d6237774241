// The vs library: off-screen screens (DIB sections of 24 or 32 bits, each with
// its own memory DC and optional screen font), the copies and pictures drawn
// onto them, text, presentation of the current screen to the window under
// PresentLock, and the desktop display mode.
//
// The game keeps four 800 x 600 x 32 screens for its life: DisplayScreen (what
// the window shows; the current screen), SettledScreen (the last settled
// picture, old side of a transition), SceneScreen (background and normal
// sprites of the scene being built) and ComposeScreen (the scene with
// overlays, buttons, system sprites and message windows).
//
// Drawing runs on the main thread. Presentation may run on any thread: it is
// serialised by PresentLock, and the window's front buffer takes the pixels
// under its own lock while the toolkit redraws on the main thread.
#pragma once

#include "app/CriticalSection.h"
#include "app/common.h"
#include "graphics/Buffer.h"
#include "platform/display.h"
#include "platform/glyph.h"

namespace zel {

struct VirtualScreen {
  BITMAPINFOHEADER header;  // biHeight negative: rows top-down
  HDC dc;                   // memory DC holding the section
  HBITMAP bitmap;           // the DIB section
  HGDIOBJ oldBitmap;
  HFONT font;  // screen font, or null
  HGDIOBJ oldFont;
  LOGFONTA logFont;
  TEXTMETRICA textMetric;
  DWORD glyphBufferSize;  // ten times the grey outline size of 0x81A1; not read
  MAT2 matrix;            // identity
  COLORREF textColour;
  DWORD spareWord;
  BYTE palette[256 * 4];  // blue, green, red, spare
  BYTE* bits;
  // A deleted screen font that could not be selected out (the DC held no font
  // before it); freed when the next font replaces it or with the screen.
  HFONT retiredFont;
};

// ---- The game's screens (created by the game start-up) -----------------------
extern VirtualScreen* SceneScreen;
extern VirtualScreen* ComposeScreen;
extern VirtualScreen* SettledScreen;
extern VirtualScreen* DisplayScreen;
extern BYTE* SceneScreenBits;
extern BYTE* ComposeScreenBits;
extern BYTE* SettledScreenBits;
extern BYTE* DisplayScreenBits;

// The lock held around every copy of the current screen to the window.
extern CCriticalSection PresentLock;

// ---- Set-up and screens ------------------------------------------------------
// Remembers the window's DC (GM_COMPATIBLE, COLORONCOLOR); vsReleaseDC gives
// it back to the window it belongs to.
void vsSetDC(HDC dc);
HDC vsGetDC();
void vsReleaseDC();
// 24 or 32; any other value shows "VirtualScreen設定エラー" and keeps the depth.
void vsSetBitDepth(int depth);
int vsGetBitDepth();
// A zero-filled screen of the library depth, or null after
// "VirtualScreen生成エラー".
VirtualScreen* vsCreateScreen(int width, int height);
// Null is ignored; a screen font still selected is deleted too.
void vsDeleteScreen(VirtualScreen* screen);
// The glyph renderer on the window and the library DC; the display and compose
// buffers attached to their screens with the application's MMX flag.
void vsInitHelpers(HWND window, VirtualScreen* compose, VirtualScreen* display);
void vsSetCurrentScreen(VirtualScreen* screen);
void vsResetCurrentScreen();
VirtualScreen* vsGetCurrentScreen();
BYTE* vsGetBits(const VirtualScreen* screen);
CCriticalSection* vsGetPresentLock();
// The buffers vsInitHelpers attached: the display's (nothing draws through it)
// and the compose screen's (the raster waves draw into it).
CBuffer* vsGetDisplayBuffer();
CBuffer* vsGetComposeBuffer();

// ---- Drawing onto screens ----------------------------------------------------
// COLORREF 0x00BBGGRR; 32-bit screens only.
void vsClear(VirtualScreen* screen, COLORREF colour);
// Copies the inclusive rectangle x0..x1, y0..y1 of source to (dx, dy) of
// destination, clipped on every side of both.
void vsCopyRect(int x0, int x1, int y0, int y1, int dx, int dy, VirtualScreen* source,
                VirtualScreen* destination);
// An 8-bit picture of w x h (rows top-down, w bytes a row) through palette
// (256 entries blue, green, red, spare; null: the screen's own). Index 0 is
// transparent; others write blue, green, red and 0. Clipped to 800 x 600.
void vsDrawIndexedImage(VirtualScreen* screen, const BYTE* palette, const BYTE* pixels, int x, int y, int w,
                        int h);
// A 32-bit picture of w x h (rows top-down): additive adds it, alpha other than
// 255 blends it with that constant alpha, else it is copied. Clipped to 800 x 600.
void vsDrawImage(VirtualScreen* screen, const void* pixels, int x, int y, int w, int h, int additive,
                 int alpha);

// ---- Fonts and text ----------------------------------------------------------
// Weight 700, SHIFTJIS_CHARSET, transparent background; also the glyph
// renderer's font. A font the screen still holds is deleted first.
void vsCreateFont(VirtualScreen* screen, const char* face, int height);
void vsDeleteFont(VirtualScreen* screen);
void vsSetTextColor(VirtualScreen* screen, COLORREF colour);
// antialias: the glyph renderer (vsTextOutAntiAlias); else TextOut on the
// screen's DC (monochrome, the fourth byte 0).
void vsTextOut(VirtualScreen* screen, const char* text, int length, int x, int y, int antialias);
// length / 2 two-byte characters in the screen's text colour, the pen moving by
// the block width; 800 x 600 x 32 screens only.
void vsTextOutAntiAlias(VirtualScreen* screen, int x, int y, const char* text, int length);

// ---- Presentation ------------------------------------------------------------
// The inclusive rectangle x0..x1, y0..y1 of the current screen to (dx, dy) of
// dc (null: the window DC). x values are clamped to 0..800, y values to
// 0..600; the copy is clipped to the screen and to the target. Any thread.
void vsPresentRect(int x0, int x1, int y0, int y1, int dx, int dy, HDC dc);
// sx..sx + w - 1, sy..sy + h - 1 at (dx, dy). In full screen with the menu bar
// shown the destination row is dy - the menu height; the rows that would land
// above the client area are left out.
void PresentRect(int dx, int dy, int sx, int sy, int w, int h, HDC dc);

// ---- Display mode ------------------------------------------------------------
// width and height non-zero: the desktop mode is recorded on the first such
// call, then width x height is set (CDS_FULLSCREEN). 0: the recorded mode is
// set again. 0 on success, -1 on failure.
int vsChangeDisplayMode(int width, int height);
int vsGetDesktopWidth();
int vsGetDesktopHeight();
// The recorded desktop mode (zero until the first switch).
const DEVMODEA& vsGetRecordedDisplayMode();

// ---- Spare fields --------------------------------------------------------------
void vsSetScreenWord(VirtualScreen* screen, DWORD value);
// 256 entries of blue, green, red, spare.
void vsSetScreenPalette(VirtualScreen* screen, const BYTE* palette);

}  // namespace zel
