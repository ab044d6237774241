// Our own Shift-JIS width tables: the single-byte characters 0x20-0x7E and the
// half-width katakana 0xA1-0xDF against their full-width (JIS X 0208) codes.
#pragma once

#include "app/common.h"

namespace zel {

// The full-width code of a single-byte character, or the byte itself when it
// has none (outside 0x20-0x7E and 0xA1-0xDF).
unsigned MbbToMbc(unsigned char c);
// The single-byte form of a double-byte code (first byte high), or the code
// itself when it has none.
unsigned MbcToMbb(unsigned code);

}  // namespace zel
