// STAND-IN for the virtual screens of the graphics library (VirtualScreen, the
// four screens, the vs drawing calls and PresentRect), which are being built
// elsewhere. Only the calls the scene code makes are here, under their own
// names and with their documented behaviour, on plain heap pictures. This file
// and VsStandIn.cpp go away when the screens land; the callers keep their code.
#pragma once

#include <vector>

#include "app/common.h"

namespace zel {

struct VirtualScreen;

// SceneScreen, ComposeScreen, SettledScreen, DisplayScreen: 800 x 600, 32 bits.
extern VirtualScreen* SceneScreen;
extern VirtualScreen* ComposeScreen;
extern VirtualScreen* SettledScreen;
extern VirtualScreen* DisplayScreen;

VirtualScreen* vsCreateScreen(int width, int height);
void vsDeleteScreen(VirtualScreen* screen);
BYTE* vsGetBits(VirtualScreen* screen);
void vsSetCurrentScreen(VirtualScreen* screen);
VirtualScreen* vsGetCurrentScreen();
void vsClear(VirtualScreen* screen, COLORREF colour);
// The inclusive rectangle x0..x1, y0..y1 of source to (dx, dy) of destination.
void vsCopyRect(int x0, int x1, int y0, int y1, int dx, int dy, VirtualScreen* source,
                VirtualScreen* destination);
// An 8-bit picture through the palette (index 0 transparent; fourth byte 0).
void vsDrawIndexedImage(VirtualScreen* screen, const BYTE* palette, const BYTE* pixels, int x, int y, int w,
                        int h);
// A 32-bit picture: added, blended by alpha, or copied.
void vsDrawImage(VirtualScreen* screen, const BYTE* pixels, int x, int y, int w, int h, int additive,
                 int alpha);
void vsSetTextColor(VirtualScreen* screen, COLORREF colour);
// Two-byte text through the glyph renderer.
void vsTextOut(VirtualScreen* screen, const char* text, int length, int x, int y, int antialias);
// Presents sx..sx + w - 1, sy..sy + h - 1 of the current screen at (dx, dy).
void PresentRect(int dx, int dy, int sx, int sy, int w, int h, HDC dc);

// What the stand-in presented: the picture the window would show and the list
// of presented rectangles (dx, dy, w, h), for tests.
struct StandInPresent {
  int dx, dy, w, h;
};
std::vector<StandInPresent>& StandInPresentLog();
BYTE* StandInWindowPixels();
// Creates the four screens (once) and makes DisplayScreen current.
void StandInCreateScreens();

}  // namespace zel
