// Helpers of the picture tests: records that free their blocks, test pictures.
#pragma once

#include <cstring>
#include <vector>

#include "../../../tools/picenc/PicEncoder.h"
#include "graphics/ImageLoader.h"
#include "graphics/ImageRecord.h"

namespace pt {

using picenc::Bytes;
using picenc::RgbaImage;
using zel::CImageRecord;

// A zeroed record whose blocks are freed at the end.
struct Record {
  CImageRecord r{};
  ~Record() { zel::FreeImageRecordBlocks(&r); }
  CImageRecord* operator->() { return &r; }
  CImageRecord* get() { return &r; }
};

// A colourful picture; with alpha, every class of alpha (0, partial, 255).
inline RgbaImage Pattern(int w, int h, int seed, bool withAlpha) {
  RgbaImage img(w, h);
  for (int y = 0; y < h; y++)
    for (int x = 0; x < w; x++) {
      uint8_t a = 255;
      if (withAlpha) a = (x + y) % 4 == 0 ? 0 : (x + y) % 4 == 1 ? static_cast<uint8_t>(17 * x + y + 1) : 255;
      if (a == 0)
        img.Set(x, y, 0, 0, 0, 0);
      else
        img.Set(x, y, static_cast<uint8_t>(x * 3 + seed), static_cast<uint8_t>(y * 5 + seed),
                static_cast<uint8_t>(x ^ y ^ seed), a);
    }
  return img;
}

inline picenc::IndexedImage IndexedPattern(int w, int h, bool withAlpha) {
  picenc::IndexedImage img(w, h);
  for (int i = 0; i < 256; i++)
    img.SetPalette(i, static_cast<uint8_t>(i), static_cast<uint8_t>(255 - i), static_cast<uint8_t>(i * 3));
  for (size_t i = 0; i < img.index.size(); i++) {
    img.alpha[i] = withAlpha ? (i % 5 == 0 ? 0 : i % 5 == 1 ? 128 : 255) : 255;
    img.index[i] = img.alpha[i] ? static_cast<uint8_t>(i * 7 + 1) : 0;
  }
  return img;
}

inline Bytes Pixels(const CImageRecord* r, size_t bytes) { return Bytes(r->pPixels, r->pPixels + bytes); }

}  // namespace pt
