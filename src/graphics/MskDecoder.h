// Rule pictures (NAME.msk) for the rule wipe: an 8-bit .bmp whose index bytes
// are the rule values, made into an 800 x 600 plane, or a code -8 .abm of
// exactly 800 x 600.
#pragma once

#include "app/common.h"
#include "graphics/BmpDecoder.h"

namespace zel {

constexpr LONG kRuleWidth = 800;
constexpr LONG kRuleHeight = 600;

// True for the pictures a rule can be made of.
bool IsRulePicture(const PictureHeader& hdr);
// Code 8 into the 800 x 600 index plane: an 800 x 600 picture row by row in its
// own row order, any other size stretched nearest-neighbour, its file read
// bottom-up whatever the sign of its height. The plane is cleared first.
bool DecodeRuleBmp(const BYTE* file, size_t size, const PictureHeader& hdr, BYTE* plane);

}  // namespace zel
