// The project's picture encoder: writes every picture format the engine reads
// (.bmp of 8 and 24 bits, .abm codes -8, 32, 1, 2, 3, rule pictures and packed
// .dat files). Header-only so that the tests and the demo builder can use it;
// links with the engine library for the Huffman packer.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "app/HuffEncode.h"

namespace picenc {

using Bytes = std::vector<uint8_t>;

// 32-bit picture, rows top-down, bytes blue, green, red, alpha.
struct RgbaImage {
  int width = 0;
  int height = 0;
  Bytes bgra;
  RgbaImage() = default;
  RgbaImage(int w, int h) : width(w), height(h), bgra(static_cast<size_t>(w) * h * 4, 0) {}
  uint8_t* At(int x, int y) { return &bgra[(static_cast<size_t>(y) * width + x) * 4]; }
  const uint8_t* At(int x, int y) const { return &bgra[(static_cast<size_t>(y) * width + x) * 4]; }
  void Set(int x, int y, uint8_t b, uint8_t g, uint8_t r, uint8_t a) {
    uint8_t* p = At(x, y);
    p[0] = b, p[1] = g, p[2] = r, p[3] = a;
  }
};

// Palette picture: one index and one alpha per pixel, rows top-down; palette
// entries blue, green, red, spare.
struct IndexedImage {
  int width = 0;
  int height = 0;
  std::array<uint8_t, 1024> palette{};
  Bytes index;
  Bytes alpha;
  IndexedImage() = default;
  IndexedImage(int w, int h)
      : width(w), height(h), index(static_cast<size_t>(w) * h, 0), alpha(static_cast<size_t>(w) * h, 255) {}
  void SetPalette(int i, uint8_t b, uint8_t g, uint8_t r) {
    palette[i * 4] = b, palette[i * 4 + 1] = g, palette[i * 4 + 2] = r, palette[i * 4 + 3] = 0;
  }
  void SetGreyPalette() {
    for (int i = 0; i < 256; i++)
      SetPalette(i, static_cast<uint8_t>(i), static_cast<uint8_t>(i), static_cast<uint8_t>(i));
  }
};

// One record of an animation block: a spare byte, the kind (0 loop, 1 random
// blink, 2 lip-synced mouth) and the frame numbers.
struct AnimRecord {
  uint8_t spare = 0;
  uint8_t kind = 0;
  std::vector<int16_t> values;
};

// One frame of a parts animation (code 2): its rectangle within the base
// picture and its group byte.
struct PartFrame {
  int32_t x = 0;
  int32_t y = 0;
  RgbaImage image;
  uint8_t group = 0;
};

// Format codes written into the bit count.
enum : uint16_t {
  kBitsPaletteAlpha = 0x00F8,
  kBitsIndexed = 8,
  kBitsRgb = 24,
  kBitsRgba = 32,
  kBitsAnimBase = 1,
  kBitsAnimParts = 2,
  kBitsAnimFrames = 3
};

inline void PutU16(Bytes& out, uint32_t v) {
  out.push_back(static_cast<uint8_t>(v));
  out.push_back(static_cast<uint8_t>(v >> 8));
}
inline void PutU32(Bytes& out, uint32_t v) {
  for (int i = 0; i < 4; i++) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
inline void SetU32(Bytes& out, size_t at, uint32_t v) {
  for (int i = 0; i < 4; i++) out[at + i] = static_cast<uint8_t>(v >> (8 * i));
}

// The 14-byte file header and the 40-byte information header. bfSize is
// filled in by FinishFile.
inline Bytes PictureHeader(int32_t width, int32_t height, uint16_t bitCount, uint32_t offBits,
                           uint32_t clrUsed = 0) {
  Bytes out;
  out.push_back('B');
  out.push_back('M');
  PutU32(out, 0);  // bfSize
  PutU32(out, 0);  // reserved
  PutU32(out, offBits);
  PutU32(out, 40);
  PutU32(out, static_cast<uint32_t>(width));
  PutU32(out, static_cast<uint32_t>(height));
  PutU16(out, 1);
  PutU16(out, bitCount);
  PutU32(out, 0);  // BI_RGB
  PutU32(out, 0);  // biSizeImage
  PutU32(out, 0);
  PutU32(out, 0);
  PutU32(out, clrUsed);
  PutU32(out, 0);
  return out;
}
inline Bytes& FinishFile(Bytes& file) {
  SetU32(file, 2, static_cast<uint32_t>(file.size()));
  return file;
}

// ---------------------------------------------------------------------------
// Plain .bmp files. Rows padded to 4 bytes; bottom-up unless topDown (which
// writes a negative height).

inline Bytes EncodeBmp24(const RgbaImage& img, bool topDown = false) {
  Bytes out = PictureHeader(img.width, topDown ? -img.height : img.height, kBitsRgb, 54);
  size_t row = (static_cast<size_t>(img.width) * 3 + 3) & ~size_t{3};
  for (int r = 0; r < img.height; r++) {
    int y = topDown ? r : img.height - 1 - r;
    for (int x = 0; x < img.width; x++) {
      const uint8_t* p = img.At(x, y);
      out.insert(out.end(), p, p + 3);
    }
    out.resize(out.size() + row - static_cast<size_t>(img.width) * 3, 0);
  }
  return FinishFile(out);
}

// paletteEntries < 256 writes a shorter colour table (biClrUsed) and moves the
// pixels forward accordingly; every reader of the engine expects 256.
inline Bytes EncodeBmp8(const IndexedImage& img, bool topDown = false, int paletteEntries = 256) {
  uint32_t offBits = 54 + 4 * static_cast<uint32_t>(paletteEntries);
  Bytes out = PictureHeader(img.width, topDown ? -img.height : img.height, kBitsIndexed, offBits,
                            paletteEntries == 256 ? 256 : static_cast<uint32_t>(paletteEntries));
  out.insert(out.end(), img.palette.begin(), img.palette.begin() + 4 * paletteEntries);
  size_t row = (static_cast<size_t>(img.width) + 3) & ~size_t{3};
  for (int r = 0; r < img.height; r++) {
    int y = topDown ? r : img.height - 1 - r;
    const uint8_t* p = &img.index[static_cast<size_t>(y) * img.width];
    out.insert(out.end(), p, p + img.width);
    out.resize(out.size() + row - img.width, 0);
  }
  return FinishFile(out);
}

// A rule picture (NAME.msk): an 8-bit bottom-up .bmp whose index bytes are the
// rule values, with a grey palette. values are rows top-down.
inline Bytes EncodeRuleMask(int width, int height, const Bytes& values) {
  IndexedImage img(width, height);
  img.SetGreyPalette();
  img.index = values;
  return EncodeBmp8(img);
}

// ---------------------------------------------------------------------------
// Run-length codes.

// Colour code over 3 * pixels colour bytes: transparent runs become zero runs,
// opaque runs literal chunks of at most 255 bytes, and a translucent pixel
// a B a G a R. A transparent pixel's colour is not kept.
inline Bytes EncodeColorRle(const uint8_t* bgra, size_t pixels) {
  Bytes out;
  size_t i = 0;
  while (i < pixels) {
    uint8_t a = bgra[i * 4 + 3];
    size_t j = i;
    if (a == 0) {
      while (j < pixels && bgra[j * 4 + 3] == 0) j++;
      for (size_t n = 3 * (j - i); n > 0;) {
        size_t k = std::min<size_t>(n, 255);
        out.push_back(0x00);
        out.push_back(static_cast<uint8_t>(k));
        n -= k;
      }
    } else if (a == 255) {
      while (j < pixels && bgra[j * 4 + 3] == 255) j++;
      Bytes run;
      for (size_t p = i; p < j; p++) run.insert(run.end(), bgra + p * 4, bgra + p * 4 + 3);
      for (size_t at = 0; at < run.size(); at += 255) {
        size_t k = std::min<size_t>(run.size() - at, 255);
        out.push_back(0xFF);
        out.push_back(static_cast<uint8_t>(k));
        out.insert(out.end(), run.begin() + at, run.begin() + at + k);
      }
    } else {
      for (int c = 0; c < 3; c++) {
        out.push_back(a);
        out.push_back(bgra[i * 4 + c]);
      }
      j = i + 1;
    }
    i = j;
  }
  return out;
}
inline Bytes EncodeColorRle(const RgbaImage& img) {
  return EncodeColorRle(img.bgra.data(), static_cast<size_t>(img.width) * img.height);
}

// Palette-and-alpha code: alpha-0 runs (index lost), alpha-255 literal runs of
// at most 255 indexes, and a i for the others.
inline Bytes EncodePaletteRle(const IndexedImage& img) {
  Bytes out;
  size_t pixels = static_cast<size_t>(img.width) * img.height;
  size_t i = 0;
  while (i < pixels) {
    uint8_t a = img.alpha[i];
    size_t j = i;
    if (a == 0 || a == 255) {
      while (j < pixels && img.alpha[j] == a && j - i < 255) j++;
      out.push_back(a);
      out.push_back(static_cast<uint8_t>(j - i));
      if (a == 255) out.insert(out.end(), img.index.begin() + i, img.index.begin() + j);
    } else {
      out.push_back(a);
      out.push_back(img.index[i]);
      j = i + 1;
    }
    i = j;
  }
  return out;
}

// ---------------------------------------------------------------------------
// .abm files.

inline Bytes EncodeAbm32(const RgbaImage& img) {
  Bytes out = PictureHeader(img.width, img.height, kBitsRgba, 54);
  Bytes rle = EncodeColorRle(img);
  out.insert(out.end(), rle.begin(), rle.end());
  return FinishFile(out);
}

// Code -8: palette at 54, the coded indexes at 1078.
inline Bytes EncodeAbmPaletteAlpha(const IndexedImage& img) {
  Bytes out = PictureHeader(img.width, img.height, kBitsPaletteAlpha, 54 + 1024);
  out.insert(out.end(), img.palette.begin(), img.palette.end());
  Bytes rle = EncodePaletteRle(img);
  out.insert(out.end(), rle.begin(), rle.end());
  return FinishFile(out);
}

inline Bytes EncodeAnimBlock(const std::vector<AnimRecord>& records) {
  Bytes out;
  for (const AnimRecord& r : records) {
    out.push_back(r.spare);
    out.push_back(r.kind);
    PutU16(out, static_cast<uint32_t>(r.values.size()));
    for (int16_t v : r.values) PutU16(out, static_cast<uint16_t>(v));
  }
  return out;
}

// Header, counts, offset table and animation block; then each frame's data
// (already encoded) with its offset filled in.
inline Bytes EncodeAnimated(uint16_t bitCount, int width, int height, int groups,
                            const std::vector<AnimRecord>& records, const std::vector<Bytes>& frames) {
  Bytes out = PictureHeader(width, height, bitCount, 0);
  Bytes block = EncodeAnimBlock(records);
  PutU16(out, 0);
  PutU16(out, static_cast<uint32_t>(groups));
  PutU16(out, static_cast<uint32_t>(frames.size()));
  PutU16(out, 0);
  PutU32(out, static_cast<uint32_t>(block.size()));
  size_t table = out.size();
  out.resize(out.size() + 4 * frames.size(), 0);
  out.insert(out.end(), block.begin(), block.end());
  for (size_t f = 0; f < frames.size(); f++) {
    SetU32(out, table + 4 * f, static_cast<uint32_t>(out.size()));
    out.insert(out.end(), frames[f].begin(), frames[f].end());
  }
  return FinishFile(out);
}

// Code 1: frame 0 raw (opaque), frames 1.. coded deltas over it (see MakeDeltaFrame).
// The record count must equal groups (one record per animation).
inline Bytes EncodeAnimBase(const std::vector<RgbaImage>& frames, const std::vector<AnimRecord>& records) {
  std::vector<Bytes> data;
  const RgbaImage& f0 = frames.at(0);
  Bytes raw;
  for (size_t p = 0; p < f0.bgra.size(); p += 4) raw.insert(raw.end(), &f0.bgra[p], &f0.bgra[p] + 3);
  data.push_back(raw);
  for (size_t f = 1; f < frames.size(); f++) data.push_back(EncodeColorRle(frames[f]));
  return EncodeAnimated(kBitsAnimBase, f0.width, f0.height, static_cast<int>(records.size()), records, data);
}

// Code 3: every frame coded, all the size of frame 0.
inline Bytes EncodeAnimFrames(const std::vector<RgbaImage>& frames, const std::vector<AnimRecord>& records) {
  std::vector<Bytes> data;
  for (const RgbaImage& f : frames) data.push_back(EncodeColorRle(f));
  return EncodeAnimated(kBitsAnimFrames, frames.at(0).width, frames.at(0).height,
                        static_cast<int>(records.size()), records, data);
}

// Code 2: frame 0 is the base picture at (0, 0); record g lists the frames of
// group g, whose group byte is g. The base size is frame 0's.
inline Bytes EncodeAnimParts(const std::vector<PartFrame>& frames, int groups,
                             const std::vector<AnimRecord>& records) {
  std::vector<Bytes> data;
  for (const PartFrame& f : frames) {
    Bytes d;
    PutU32(d, static_cast<uint32_t>(f.x));
    PutU32(d, static_cast<uint32_t>(f.y));
    PutU32(d, static_cast<uint32_t>(f.image.width));
    PutU32(d, static_cast<uint32_t>(f.image.height));
    d.push_back(f.group);
    Bytes rle = EncodeColorRle(f.image);
    d.insert(d.end(), rle.begin(), rle.end());
    data.push_back(d);
  }
  const RgbaImage& base = frames.at(0).image;
  return EncodeAnimated(kBitsAnimParts, base.width, base.height, groups, records, data);
}

// A delta frame for code 1: transparent where the frame equals the base, the
// frame's pixel (opaque) where it differs.
inline RgbaImage MakeDeltaFrame(const RgbaImage& base, const RgbaImage& frame) {
  RgbaImage out(frame.width, frame.height);
  for (size_t p = 0; p < out.bgra.size(); p += 4) {
    if (memcmp(&base.bgra[p], &frame.bgra[p], 3) == 0) continue;
    memcpy(&out.bgra[p], &frame.bgra[p], 3);
    out.bgra[p + 3] = 255;
  }
  return out;
}

// ---------------------------------------------------------------------------
// Packed .dat: the whole file Huffman-packed (u32 unpacked length, then the
// code tree and the codes in one bit stream).

inline Bytes PackDat(const Bytes& data) { return zel::HuffEncode(data); }

}  // namespace picenc
