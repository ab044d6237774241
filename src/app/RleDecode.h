// Run-length unpackers of the packed-data family (no file of the game uses
// them). Both stop at the declared length, the destination's capacity and the
// end of the source.
#pragma once

#include "app/common.h"

namespace zel {

// u32 little-endian n, then (value, count) byte pairs until n bytes are
// written or a count is 0. Answers the bytes written, -1 when n > dstCap.
int RleDecode8(BYTE* dst, DWORD dstCap, const BYTE* src, DWORD srcLen);
// u32 little-endian n, then repeatedly three colour bytes (the end once n
// bytes are written), a count byte (0 ends) and the triple count times.
int RleDecode24(BYTE* dst, DWORD dstCap, const BYTE* src, DWORD srcLen);

}  // namespace zel
