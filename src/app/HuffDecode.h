// The Huffman unpacker of packed pictures and scripts.
//
// Stream: u32 little-endian unpacked length n, then one bit stream (most
// significant bit of each byte first): the code tree in preorder (1 = inner
// node followed by its 0-branch and 1-branch subtrees, 0 = leaf followed by its
// 8-bit value), then the n codes back to back, then padding to the byte.
#pragma once

#include "app/common.h"

namespace zel {

// Unpacks src[0..srcLen) into dst. Answers n, or -1 when n exceeds dstCap, the
// stream ends before the tree or the codes do, or the tree has more than 255
// inner nodes. Never reads or writes outside the two buffers; keeps no state
// between calls (safe on any thread).
int HuffDecode(BYTE* dst, DWORD dstCap, const BYTE* src, DWORD srcLen);

// The unpacked length a stream declares, or -1 when it is shorter than 4 bytes.
int HuffDecodedSize(const BYTE* src, DWORD srcLen);

}  // namespace zel
