// The main window's retained front buffer: presents copy into it under its lock
// from any thread, and the window redraws from it on the main thread.
#pragma once

#include <cstdint>

#include "platform/wintypes.h"

namespace plat {

constexpr int kPictureWidth = 800;
constexpr int kPictureHeight = 600;

// Copies a w x h block of 32-bit B,G,R,X pixels (rows top-down, pitch in bytes)
// to client point (dx, dy) of the window's picture, clipped to it, and asks for
// a redraw. In full screen with the menu bar shown the client origin lies
// SM_CYMENU rows down the picture.
void PresentToWindow(HWND window, int dx, int dy, int w, int h, const void* pixels, int pitch);

// Backends install the implementation (the front buffer); the default does nothing.
using PresentFn = void (*)(HWND window, int dx, int dy, int w, int h, const void* pixels, int pitch);
void SetPresentImpl(PresentFn fn);

// What the main window shows now: 800 x 600 pixels 0x00RRGGBB (bytes B,G,R,0).
void ReadFrontBuffer(uint32_t* out);

}  // namespace plat
