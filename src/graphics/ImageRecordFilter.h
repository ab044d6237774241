// The script's colour filters baked into image records (filter numbers as for
// ColorFilterRect: 2 sepia .. 8 deep red, any other grey).
#pragma once

#include "graphics/ImageRecord.h"

namespace zel {

// Filters a visible normal sprite (kind 0): formats 24 and 32 whole, 1 and 3
// every frame, 2 every frame and crop; palette pictures are left alone.
void ApplyColorFilter(CImageRecord* rec, int n);
// The pixel block as one picture of width x (height * frames).
void FilterSpriteImage(CImageRecord* rec, int n);
// A parts animation: each frame block and each crop once, at its own size.
void FilterSpriteImageFrames(CImageRecord* rec, int n);

}  // namespace zel
