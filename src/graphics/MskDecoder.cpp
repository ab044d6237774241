/*
 * Turns an 8-bit .bmp into the fixed-size plane of rule values. IsRulePicture judges the header
 * alone, while DecodeRuleBmp also checks that the rows fit the file.
 */
#include "graphics/MskDecoder.h"

#include "graphics/Buffer.h"

namespace zel {

bool IsRulePicture(const PictureHeader& hdr) {
  if (hdr.nFormat == 8) return hdr.lWidth > 0 && hdr.lAbsHeight > 0;
  return hdr.nFormat == -8 && hdr.lWidth == kRuleWidth && hdr.lAbsHeight == kRuleHeight;
}

bool DecodeRuleBmp(const BYTE* file, size_t size, const PictureHeader& hdr, BYTE* plane) {
  // The fit check comes before any pixel is addressed through dwOffBits; on failure the plane is
  // left untouched.
  if (hdr.nFormat != 8 || !BmpRowsFit(hdr, size, 1)) return false;
  memset(plane, 0, static_cast<size_t>(kRuleWidth) * kRuleHeight);
  if (hdr.lWidth == kRuleWidth && hdr.lAbsHeight == kRuleHeight)
    return DecodeBmpIndexed(file, size, hdr, plane);
  // The file's rows (padded to 4 bytes, as an 8-bit buffer's are), stored bottom-up.
  CBuffer src, dst;
  src.Attach(hdr.lWidth, hdr.lAbsHeight, 8, const_cast<BYTE*>(file + hdr.dwOffBits));
  dst.Attach(kRuleWidth, kRuleHeight, 8, plane);
  dst.StretchPlane8(0, 0, kRuleWidth, kRuleHeight, src, 0, 0, hdr.lWidth, hdr.lAbsHeight, 1);
  return true;
}

}  // namespace zel
