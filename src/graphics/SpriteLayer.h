// The sprite layer redraw and the message-window drawing: the scene is rebuilt
// from the sprite, button and window tables in a fixed order.
//
//   SceneScreen    background and normal sprites
//   ComposeScreen  the scene under the overlays, then buttons, system sprites
//                  and message windows
// Message windows are drawn onto DisplayScreen from a clean copy of a source
// layer, with their frame picture, system buttons and the name plate.
#pragma once

#include "app/common.h"

namespace zel {

struct CMsgWindowRecord;

// Rebuilds SceneScreen and ComposeScreen; with system sprites (1) they are
// drawn too, otherwise the game object is told to recompose before the next
// window draw.
void RedrawSprites(int withSystemSprites);

// Draws the window onto DisplayScreen from the source layer (the scene is
// rebuilt first when a recomposition is pending); present 1 shows it at once.
void DrawMsgWindow(CMsgWindowRecord* window, int sourceLayer, int present);
// The window from the source layer onto the destination layer: its area and
// the name-plate area copied clean, the frame picture, the system buttons (the
// one under the mouse highlighted, with its second picture) and the name plate.
void ComposeMsgWindow(CMsgWindowRecord* window, int destLayer, int sourceLayer, int present);
// The name-plate area at (window x + 21, window y), the name cell's size,
// copied from the source (null: ComposeScreen while the raster wave runs, else
// SettledScreen), then the name window drawn there.
void DrawNamePlate(CMsgWindowRecord* window, BYTE* destination, const BYTE* source);

// 1 when the window has a loaded frame picture.
bool HasFramePicture(const CMsgWindowRecord* window);
// The area the window occupies: the frame picture's size when it has one
// (both non-zero), else the window's size.
void WindowArea(const CMsgWindowRecord* window, int* w, int* h);

}  // namespace zel
