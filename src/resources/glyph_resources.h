// The custom glyph pictures "FONT00" and "FONT01": 88 x 88 packed DIBs of 8 bits
// with a grey palette (index = intensity), built into the program.
#pragma once

#include <cstdint>

namespace zel {

// The packed DIB (BITMAPINFOHEADER, 256 palette entries, pixels stored
// bottom-up) of a glyph bitmap resource, found by name ignoring case as
// FindResource does; null for an unknown name. *size receives its bytes.
const uint8_t* FindGlyphBitmapResource(const char* name, uint32_t* size);

}  // namespace zel
