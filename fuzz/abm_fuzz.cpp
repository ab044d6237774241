// Fuzz target: .abm codes -8 and 32 (both run-length codes) through the record
// decoder and DecodeAbm's pixel decoder.
#include "graphics/AbmDecoder.h"
#include "picture_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  uint8_t code = data[0] & 1 ? 0xF8 : 0x20;
  std::vector<uint8_t> file = picfuzz::WithCode(data + 1, size - 1, code);
  picfuzz::Run(file, 1, data[0] >> 1 & 1);
  zel::PictureHeader hdr;
  if (zel::ReadPictureHeader(file.data(), file.size(), &hdr) && hdr.lWidth > 0 && hdr.lAbsHeight > 0 &&
      uint64_t(hdr.lWidth) * hdr.lAbsHeight <= picfuzz::kMaxFuzzBytes / 4) {
    std::vector<uint8_t> pixels(size_t(hdr.lWidth) * hdr.lAbsHeight * 4);
    zel::DecodeAbmToPixels(file.data(), file.size(), pixels.data(), hdr.lWidth, hdr.lAbsHeight);
  }
  // The raw streams with a small output.
  std::vector<uint8_t> out(64 * 4), alpha(64);
  zel::DecodeColorRle(data, size, out.data(), data[0] % 64);
  zel::DecodePaletteRle(data, size, out.data(), alpha.data(), data[0] % 64);
  return 0;
}
