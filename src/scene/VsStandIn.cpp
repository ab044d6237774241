// STAND-IN: see VsStandIn.h.
#include "scene/VsStandIn.h"

#include <cstring>

#include "graphics/AntiFont.h"
#include "graphics/Buffer.h"

namespace zel {

// A 32-bit picture in memory: pixels holds width * height * 4 bytes, top row first and without
// padding between rows.
struct VirtualScreen {
  int width;
  int height;
  COLORREF textColour;
  std::vector<BYTE> pixels;
};

VirtualScreen* SceneScreen = nullptr;
VirtualScreen* ComposeScreen = nullptr;
VirtualScreen* SettledScreen = nullptr;
VirtualScreen* DisplayScreen = nullptr;

namespace {

// The screen that PresentRect copies from; null means that presents are logged but change no
// pixels.
VirtualScreen* g_current = nullptr;
std::vector<StandInPresent> g_presents;
std::vector<BYTE> g_window(size_t(800) * 600 * 4, 0);

// The negative height marks the rows as top-down. The buffer works directly on the screen's bytes,
// so drawing through it changes the screen.
void Wrap(CBuffer* b, VirtualScreen* s) { b->Attach(s->width, -s->height, 32, s->pixels.data()); }

}  // namespace

// Returns null for a width or height of zero or less. The new screen starts with all bytes zero
// and is released with vsDeleteScreen.
VirtualScreen* vsCreateScreen(int width, int height) {
  if (width <= 0 || height <= 0) return nullptr;
  VirtualScreen* s = new VirtualScreen{width, height, 0, {}};
  s->pixels.assign(size_t(width) * height * 4, 0);
  return s;
}

void vsDeleteScreen(VirtualScreen* screen) {
  // Forgetting the current screen first keeps PresentRect from reading freed pixels.
  if (g_current == screen) g_current = nullptr;
  delete screen;
}

BYTE* vsGetBits(VirtualScreen* screen) { return screen ? screen->pixels.data() : nullptr; }
void vsSetCurrentScreen(VirtualScreen* screen) { g_current = screen; }
VirtualScreen* vsGetCurrentScreen() { return g_current; }

void vsClear(VirtualScreen* screen, COLORREF colour) {
  if (!screen) return;
  CBuffer b;
  Wrap(&b, screen);
  b.Clear(colour);
}

// Both corners are inclusive: x0 = 10 and x1 = 19 copy 10 columns.
void vsCopyRect(int x0, int x1, int y0, int y1, int dx, int dy, VirtualScreen* source,
                VirtualScreen* destination) {
  if (!source || !destination) return;
  CBuffer s, d;
  Wrap(&s, source);
  Wrap(&d, destination);
  d.Copy(dx, dy, x1 - x0 + 1, y1 - y0 + 1, s, x0, y0);
}

void vsDrawIndexedImage(VirtualScreen* screen, const BYTE* palette, const BYTE* pixels, int x, int y, int w,
                        int h) {
  if (!screen || !palette || !pixels || w <= 0 || h <= 0) return;
  for (int r = 0; r < h; ++r) {
    int ty = y + r;
    // Clipping is done per pixel, so an image may hang over any edge; the source index still
    // counts from the image's own corner.
    if (ty < 0 || ty >= screen->height) continue;
    for (int c = 0; c < w; ++c) {
      int tx = x + c;
      if (tx < 0 || tx >= screen->width) continue;
      BYTE i = pixels[size_t(r) * w + c];
      // Palette index 0 is transparent and leaves the screen pixel as it was.
      if (!i) continue;
      // On a screen 800 wide, the pixel at x = 2, y = 1 starts at byte (800 + 2) * 4 = 3208.
      BYTE* d = screen->pixels.data() + (size_t(ty) * screen->width + tx) * 4;
      d[0] = palette[i * 4];
      d[1] = palette[i * 4 + 1];
      d[2] = palette[i * 4 + 2];
      d[3] = 0;
    }
  }
}

void vsDrawImage(VirtualScreen* screen, const BYTE* pixels, int x, int y, int w, int h, int additive,
                 int alpha) {
  if (!screen || !pixels || w <= 0 || h <= 0) return;
  CBuffer d, s;
  Wrap(&d, screen);
  // The cast only satisfies Attach's parameter type; the image serves purely as the source of the
  // drawing below.
  s.Attach(w, -h, 32, const_cast<BYTE*>(pixels));
  // A non-zero additive wins and alpha is then ignored. Otherwise alpha 255 becomes a plain copy
  // and other values a constant blend.
  if (additive)
    d.AddBlend(x, y, w, h, s, 0, 0);
  else if (alpha != 255)
    d.BlendConst(x, y, w, h, s, 0, 0, alpha);
  else
    d.Copy(x, y, w, h, s, 0, 0);
}

void vsSetTextColor(VirtualScreen* screen, COLORREF colour) {
  if (screen) screen->textColour = colour;
}

void vsTextOut(VirtualScreen* screen, const char* text, int length, int x, int y, int) {
  // The text drawing is given the pixels but no dimensions, so only screens of 800 by 600 are
  // accepted.
  if (!screen || screen->width != 800 || screen->height != 600) return;
  GetAntiFont()->DrawTwoByteString(screen->pixels.data(), screen->textColour, x, y, text, length);
}

void PresentRect(int dx, int dy, int sx, int sy, int w, int h, HDC) {
  // The call is logged before the checks, so empty rectangles and calls without a current screen
  // appear in the log too.
  g_presents.push_back({dx, dy, w, h});
  if (!g_current || w <= 0 || h <= 0) return;
  CBuffer window, screen;
  window.Attach(800, -600, 32, g_window.data());
  Wrap(&screen, g_current);
  window.Copy(dx, dy, w, h, screen, sx, sy);
}

std::vector<StandInPresent>& StandInPresentLog() { return g_presents; }
BYTE* StandInWindowPixels() { return g_window.data(); }

// May be called repeatedly: existing screens and their contents are kept, but DisplayScreen
// becomes the current one each time.
void StandInCreateScreens() {
  if (!SceneScreen) SceneScreen = vsCreateScreen(800, 600);
  if (!ComposeScreen) ComposeScreen = vsCreateScreen(800, 600);
  if (!SettledScreen) SettledScreen = vsCreateScreen(800, 600);
  if (!DisplayScreen) DisplayScreen = vsCreateScreen(800, 600);
  vsSetCurrentScreen(DisplayScreen);
}

}  // namespace zel
