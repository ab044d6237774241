// Drawing image records onto the screens: every picture format and draw mode,
// strip frames, animated sprites (random blinking, lip-synced mouths) and the
// small copies between screens that the window and icon drawing use.
//
// Layer numbers name the screens wherever a caller passes a layer:
// 0 SettledScreen, 1 ComposeScreen, 2 SceneScreen, any other DisplayScreen.
// Every screen is 800 x 600 at 32 bits; every draw clips to it on all sides.
#pragma once

#include "app/common.h"
#include "graphics/ImageRecord.h"

namespace zel {

struct VirtualScreen;
struct CMsgWindowRecord;

constexpr int kScreenW = 800;
constexpr int kScreenH = 600;

VirtualScreen* LayerScreen(int layer);
BYTE* LayerBits(int layer);

// The random generator of the blink waits (the runtime's formula); tests may
// replace the seed source, which is the millisecond clock by default.
void SetBlinkSeedSource(DWORD (*source)());

// Draws one record at (x, y) onto screen: strip frame k of frames + 1 stacked
// vertically; alpha clamped to 0..255 (kind-2 sprites use the brightness level
// instead); with composeFlag a normal sprite aimed at ComposeScreen lands in
// SceneScreen, and after the top-most visible normal sprite SceneScreen is
// brought into ComposeScreen under the overlays. The current screen is
// restored afterwards.
void DrawImageRecord(CImageRecord* rec, int x, int y, VirtualScreen* screen, int stripFrame,
                     int stripFramesLess1, int alpha, int composeFlag, int overlayArg);

// Formats -8, 8 (and 24, copied) into an 800 x 600 32-bit picture; 32 goes to
// DrawRgbaRecord. The source rectangle (sx, sy, w, h) is cut to the picture.
void BlitSpriteClipped(const CImageRecord* rec, int sx, int sy, int w, int h, int x, int y, BYTE* destination,
                       int alpha);
// A 32-bit record by its draw mode: 0 alpha (scaled), 1 additive, 2 toward
// black, 3 toward white by the picture's alpha; any other as 0.
void DrawRgbaRecord(const CImageRecord* rec, int sx, int sy, int w, int h, int x, int y, BYTE* destination,
                    int alpha);
// The animated formats 1, 3 and 2; each draw shows one frame and steps on.
void DrawAnimSprite(CImageRecord* rec, VirtualScreen* screen, int x, int y, int alpha);
void DrawFrameSprite(CImageRecord* rec, VirtualScreen* screen, int x, int y, int alpha);
void DrawCompositeSprite(CImageRecord* rec, VirtualScreen* screen, int x, int y, int alpha);

// Draws a record over a clean copy of its background from the source layer
// (darkened by the backlog window's colour while the backlog is open).
void DrawImageRecordDimmed(CImageRecord* rec, int x, int y, int stripFrame, int stripFramesLess1,
                           int destLayer, int sourceLayer);
void DrawImageRecordOnDisplay(CImageRecord* rec, int x, int y, int stripFrame, int stripFramesLess1);

// The falling particles and the overlay picture onto a screen, when active.
void DrawOverlayEffects(VirtualScreen* screen, int step);
// The raster wave from SceneScreen into ComposeScreen.
void DrawRasterWave(VirtualScreen* screen, int arg);

// Copies the inclusive rectangle between two 800 x 600 pictures, cut to the
// pictures; nothing without a source. With override, that rectangle is used.
void CopyLayerRect(const CMsgWindowRecord* window, BYTE* destination, const BYTE* source, const RECT* rect);
void CopyScreenRect(const CMsgWindowRecord* window, BYTE* destination, const BYTE* source, const RECT* rect,
                    int unused1, int unused2, int unused3, const RECT* overrideRect);

// 1 when an animated sprite is visible: -1 any of formats 1, 2, 3; -2 format
// 2; -3 format 1; -4 format 3; n >= 0 sprite n is visible and animated.
int HasVisibleSprite(int n);

}  // namespace zel
