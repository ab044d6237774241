// Colour filters baked into loaded pictures: in place on a rectangle of a
// 32-bit buffer; blue, green, red change, the fourth byte stays.
#pragma once

#include "graphics/Buffer.h"

namespace zel {

void ColorFilterSepia(CBuffer& buffer, int x, int y, int w, int h);
void ColorFilterDimBG(CBuffer& buffer, int x, int y, int w, int h);
void ColorFilterBlue(CBuffer& buffer, int x, int y, int w, int h);
void ColorFilterNegative(CBuffer& buffer, int x, int y, int w, int h);
void ColorFilterRed(CBuffer& buffer, int x, int y, int w, int h);
void ColorFilterGreen(CBuffer& buffer, int x, int y, int w, int h);
void ColorFilterDeepRed(CBuffer& buffer, int x, int y, int w, int h);
// Weights blue 151, green 77, red 28.
void ColorFilterGrey(CBuffer& buffer, int x, int y, int w, int h);

// Filter number n: 2 sepia, 3 dim blue and green, 4 blue, 5 negative, 6 red,
// 7 green, 8 deep red, any other grey.
void ColorFilterRect(CBuffer& buffer, int x, int y, int w, int h, int n);

}  // namespace zel
