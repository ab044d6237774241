// Copying pixels to the main window's retained front buffer (any thread).
#pragma once

#include "platform/wintypes.h"

namespace plat {

// Copies a w x h block of 32-bit B,G,R,X pixels (rows top-down, pitch in bytes)
// to (dx, dy) of the window's 800 x 600 picture, clipped to it, and asks for a redraw.
void PresentToWindow(HWND window, int dx, int dy, int w, int h, const void* pixels, int pitch);

// Backends install the implementation; the default does nothing.
using PresentFn = void (*)(HWND window, int dx, int dy, int w, int h, const void* pixels, int pitch);
void SetPresentImpl(PresentFn fn);

}  // namespace plat
