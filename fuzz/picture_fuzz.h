// Shared by the picture decoders' fuzz targets: runs a file image through the
// record decoder and touches every byte the record claims to hold, so that a
// block smaller than its record says is caught by the address sanitizer.
//
// Targets abm_fuzz, anim_fuzz, bmp_fuzz, msk_fuzz and dat_fuzz; the first input
// byte picks the format code (and promotion or mode), the rest is the file.
// Build (clang, the whole engine instrumented):
//   CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DZEL_BUILD_FUZZ=ON -DZEL_BUILD_TESTS=OFF \
//     -DZEL_BUILD_BENCH=OFF -DCMAKE_CXX_FLAGS="-fsanitize=fuzzer-no-link,address,undefined"
// Run: build-fuzz/fuzz-abm_fuzz -max_total_time=60 NEW_CORPUS_DIR fuzz/corpus/abm
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "graphics/ImageLoader.h"
#include "graphics/ImageRecord.h"

namespace picfuzz {

// Keeps each run small: pictures whose blocks would exceed this are skipped.
constexpr uint64_t kMaxFuzzBytes = 1 << 22;

inline uint32_t U32(const uint8_t* p) { return p[0] | p[1] << 8 | p[2] << 16 | uint32_t{p[3]} << 24; }

// True when the header asks for blocks small enough for a quick run.
inline bool SmallEnough(const std::vector<uint8_t>& f) {
  if (f.size() < 54) return true;
  uint64_t frames = 1;
  if (f.size() >= 60 && f[28] >= 1 && f[28] <= 3) frames = f[58] | f[59] << 8;
  uint64_t h = U32(&f[22]) & 0x7FFFFFFF;
  return uint64_t{U32(&f[18])} * h * (frames ? frames : 1) <= kMaxFuzzBytes / 4;
}

inline volatile uint8_t g_sink;

inline void Touch(const uint8_t* p, uint64_t n) {
  uint8_t acc = 0;
  for (uint64_t i = 0; i < n; i++) acc ^= p[i];
  g_sink = acc;
}

// Reads every block as the drawers would address it.
inline void TouchRecord(const zel::CImageRecord& r) {
  uint64_t count = static_cast<uint64_t>(r.sWidth > 0 ? r.sWidth : 0) *
                   static_cast<uint64_t>(r.sHeight > 0 ? r.sHeight : 0);
  switch (r.cFormat) {
    case -8:
    case 8:
      if (r.pPixels) Touch(r.pPixels, count);
      if (r.cFormat == -8 && r.pAlpha) Touch(r.pAlpha, count);
      if (r.pPalette) Touch(r.pPalette, 1024);
      break;
    case 24:
    case 32:
      if (r.pPixels) Touch(r.pPixels, count * 4);
      break;
    case 1:
    case 3:
      if (r.pPixels) Touch(r.pPixels, count * 4 * r.wFrames);
      for (int n = 0; n < r.wGroups; n++)
        for (int k = 0; k < zel::GetAnimRecordCount(&r, n); k++) {
          int v = zel::GetAnimRecordValue(&r, n, k);
          if (v < 0 || v >= r.wFrames) __builtin_trap();  // a frame number the drawer would follow
        }
      break;
    case 2:
      if (r.pPixels) Touch(r.pPixels, count * 4);
      for (int g = 0; g < r.wGroups; g++) {
        zel::CImageGroup* grp = zel::GetImageGroupRect(&r, g);
        if (!grp) continue;
        uint64_t bytes = uint64_t{grp->dwW} * grp->dwH * 4;
        if (g > 0)
          if (uint8_t* crop = zel::GetImageFrame(&r, 0, g - 1)) Touch(crop, bytes);
        for (int k = 0; k < zel::GetAnimRecordCount(&r, g); k++) {
          int v = zel::GetAnimRecordValue(&r, g, k);
          // Drawn at the group's size; frame 0 of a part group is its crop.
          if (uint8_t* b = zel::GetImageFrame(&r, v, v == 0 && g > 0 ? g - 1 : -1)) Touch(b, bytes);
        }
      }
      break;
  }
}

// Decodes into a fresh record and into one that holds an earlier picture.
inline void Run(const std::vector<uint8_t>& file, int mode, int promote) {
  if (!SmallEnough(file)) return;
  zel::CImageRecord rec{};
  if (zel::DecodeImageFile(&rec, file.data(), file.size(), mode, promote)) TouchRecord(rec);
  if (zel::DecodeImageFile(&rec, file.data(), file.size(), mode, promote)) TouchRecord(rec);
  zel::FreeImageRecordBlocks(&rec);
}

// The input with its format code (the bit count's low byte) replaced.
inline std::vector<uint8_t> WithCode(const uint8_t* data, size_t size, uint8_t code) {
  std::vector<uint8_t> f(data, data + size);
  if (f.size() > 29) f[28] = code, f[29] = 0;
  return f;
}

}  // namespace picfuzz
