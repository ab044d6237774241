/*
 * Unpacks two run-length formats that start with a 4-byte length: one repeats single bytes, the
 * other groups of three. Both return the number of bytes written, which is less than the declared
 * length when the source ends early or a count of 0 stops them.
 */
#include "app/RleDecode.h"

namespace zel {
namespace {

// The declared length, or -1 when the source is too short or it exceeds the
// destination.
int DeclaredLength(const BYTE* src, DWORD srcLen, DWORD dstCap, const BYTE* dst) {
  if (!src || srcLen < 4) return -1;
  DWORD n = DWORD(src[0]) | (DWORD(src[1]) << 8) | (DWORD(src[2]) << 16) | (DWORD(src[3]) << 24);
  if (n > dstCap || n > 0x7FFFFFFFu || (n && !dst)) return -1;
  return int(n);
}

}  // namespace

int RleDecode8(BYTE* dst, DWORD dstCap, const BYTE* src, DWORD srcLen) {
  const int n = DeclaredLength(src, srcLen, dstCap, dst);
  if (n < 0) return -1;
  DWORD w = 0, p = 4;
  while (w < DWORD(n) && p + 2 <= srcLen) {
    const BYTE value = src[p], count = src[p + 1];
    p += 2;
    if (count == 0) break;
    for (int i = 0; i < count && w < DWORD(n); ++i) dst[w++] = value;
  }
  return int(w);
}

int RleDecode24(BYTE* dst, DWORD dstCap, const BYTE* src, DWORD srcLen) {
  const int n = DeclaredLength(src, srcLen, dstCap, dst);
  if (n < 0) return -1;
  DWORD w = 0, p = 4;
  while (p + 3 <= srcLen) {
    const BYTE c0 = src[p], c1 = src[p + 1], c2 = src[p + 2];
    p += 3;
    // A group with no count byte after it writes nothing.
    if (w >= DWORD(n) || p >= srcLen) break;
    const BYTE count = src[p++];
    if (count == 0) break;
    for (int i = 0; i < count && w < DWORD(n); ++i) {
      const BYTE c[3] = {c0, c1, c2};
      // The length may cut a group: with n 4 and count 2 the output is c0 c1 c2 c0.
      for (int k = 0; k < 3 && w < DWORD(n); ++k) dst[w++] = c[k];
    }
  }
  return int(w);
}

}  // namespace zel
