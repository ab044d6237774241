#include "graphics/MskDecoder.h"

#include <vector>

namespace zel {

bool IsRulePicture(const PictureHeader& hdr) {
  if (hdr.nFormat == 8) return hdr.lWidth > 0 && hdr.lAbsHeight > 0;
  return hdr.nFormat == -8 && hdr.lWidth == kRuleWidth && hdr.lAbsHeight == kRuleHeight;
}

// Nearest-neighbour source index of destination index i (of n) over m source
// entries: trunc(i * m / n + 0.5), held at the last entry.
static size_t NearestIndex(LONG i, LONG n, LONG m) {
  LONG s = static_cast<LONG>(static_cast<double>(i) * m / n + 0.5);
  return static_cast<size_t>(s < m ? s : m - 1);
}

bool DecodeRuleBmp(const BYTE* file, size_t size, const PictureHeader& hdr, BYTE* plane) {
  if (hdr.nFormat != 8 || !BmpRowsFit(hdr, size, 1)) return false;
  memset(plane, 0, static_cast<size_t>(kRuleWidth) * kRuleHeight);
  if (hdr.lWidth == kRuleWidth && hdr.lAbsHeight == kRuleHeight)
    return DecodeBmpIndexed(file, size, hdr, plane);
  size_t rowBytes = BmpRowBytes(hdr.lWidth, 1);
  std::vector<size_t> cols(kRuleWidth);
  for (LONG i = 0; i < kRuleWidth; i++) cols[i] = NearestIndex(i, kRuleWidth, hdr.lWidth);
  const BYTE* bits = file + hdr.dwOffBits;
  for (LONG j = 0; j < kRuleHeight; j++) {
    size_t r = NearestIndex(j, kRuleHeight, hdr.lAbsHeight);
    const BYTE* src = bits + rowBytes * (hdr.lAbsHeight - 1 - r);  // stored bottom-up
    BYTE* dst = plane + static_cast<size_t>(kRuleWidth) * j;
    for (LONG i = 0; i < kRuleWidth; i++) dst[i] = src[cols[i]];
  }
  return true;
}

}  // namespace zel
