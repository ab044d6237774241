// Fixtures for the glyph tests: a glyph source with known shapes, the
// coverage the renderer's rules give for a shape, screens and pictures.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "app/AppBase.h"
#include "graphics/AntiFont.h"

namespace glyphtest {

using plat::ABC;
using plat::BYTE;
using plat::COLORREF;
using plat::DWORD;
using plat::GlyphTarget;
using plat::LOGFONTA;
using plat::RGB;
using plat::UINT;

// True where a four-times character has ink, relative to its TextOut origin.
using Mask = std::function<bool(int x, int y)>;

inline Mask Rect(int x0, int y0, int x1, int y1) {
  return [=](int x, int y) { return x >= x0 && x < x1 && y >= y0 && y < y1; };
}

// Draws its mask wherever the renderer asks for a character, and answers
// fixed widths.
class FakeRasterizer : public zel::IGlyphRasterizer {
 public:
  Mask mask = Rect(8, 8, 40, 40);
  int width = 24;  // A + B of both measured characters
  bool failWidths = false;
  std::vector<std::string> texts;  // every TextOut's text
  std::vector<LOGFONTA> fonts;     // every font selected
  std::vector<UINT> measured;      // every code measured

  bool SelectFont(const LOGFONTA& font4x) override {
    fonts.push_back(font4x);
    return true;
  }
  void TextOut(const GlyphTarget& t, int x, int y, const char* text, int length, COLORREF colour) override {
    texts.emplace_back(text, size_t(length));
    for (int py = 0; py < t.height; ++py)
      for (int px = 0; px < t.width; ++px) {
        if (!mask(px - x, py - y)) continue;
        BYTE* d = t.bits + (t.bottomUp ? t.height - 1 - py : py) * t.pitch + px * t.bytesPerPixel;
        d[0] = BYTE(colour >> 16);
        d[1] = BYTE(colour >> 8);
        d[2] = BYTE(colour);
      }
  }
  bool GetCharABCWidths(plat::HDC, const LOGFONTA&, UINT code, ABC* abc) override {
    measured.push_back(code);
    if (failWidths) return false;
    *abc = ABC{1, UINT(width - 1), 2};
    return true;
  }
};

inline LOGFONTA Font(int height, const char* face = "\x82\x6c\x82\x72 \x83\x53\x83\x56\x83\x62\x83\x4e") {
  LOGFONTA lf{};
  lf.lfHeight = height;
  lf.lfWeight = 700;
  lf.lfCharSet = 128;
  std::strncpy(lf.lfFaceName, face, sizeof lf.lfFaceName - 1);
  return lf;
}

// The coverage block the rules give for a mask: picture samples 255 under the
// white character, 128 under the grey copies at (-2, 0) and (0, -2) only, 0
// elsewhere, inside a 256 x 256 picture; each output byte the mean of its
// 4 x 4 block, columns past the cell width left out.
inline std::vector<BYTE> ExpectedCoverage(const Mask& mask, int cellWidth, int pointSize) {
  auto sample = [&](int x, int y) -> int {
    if (x < 0 || y < 0 || x >= 256 || y >= 256) return 0;
    if (mask(x, y)) return 255;
    return (mask(x + 2, y) || mask(x, y + 2)) ? 128 : 0;
  };
  int w8 = (cellWidth + 7) & ~7, h8 = (pointSize + 7) & ~7;
  std::vector<BYTE> out(size_t(w8) * h8, 0);
  for (int k = 0; k < h8; ++k)
    for (int c = 0; c < w8 && c < cellWidth; ++c) {
      int cols = std::min(4, cellWidth - c), sum = 0;
      for (int j = 0; j < 4; ++j)
        for (int i = 0; i < cols; ++i) sum += sample(4 * c + i, 4 * k + j);
      out[size_t(k) * w8 + c] = BYTE(cols == 4 ? sum >> 4 : sum / (4 * cols));
    }
  return out;
}

// An 800 x 600 32-bit picture with guard bytes on both sides.
struct Screen {
  static constexpr size_t kGuard = 4096;
  std::vector<BYTE> bytes;
  explicit Screen(BYTE fill = 0) : bytes(kGuard * 2 + 800 * 600 * 4, fill) {
    std::memset(bytes.data(), 0xA5, kGuard);
    std::memset(bytes.data() + kGuard + 800 * 600 * 4, 0xA5, kGuard);
  }
  BYTE* bits() { return bytes.data() + kGuard; }
  BYTE* at(int x, int y) { return bits() + (size_t(y) * 800 + x) * 4; }
  bool GuardsIntact() const {
    for (size_t i = 0; i < kGuard; ++i)
      if (bytes[i] != 0xA5 || bytes[bytes.size() - 1 - i] != 0xA5) return false;
    return true;
  }
  // Columns of row y whose red byte changed from `fill`.
  std::vector<int> InkedColumns(int y, BYTE fill = 0) {
    std::vector<int> cols;
    for (int x = 0; x < 800; ++x)
      if (at(x, y)[2] != fill) cols.push_back(x);
    return cols;
  }
};

// The MMX flag of the application, set for one test and put back after it.
class MmxFlag {
 public:
  explicit MmxFlag(int value) : m_old(*zel::GetApp()->GetMmxFlagPtr()) {
    *zel::GetApp()->GetMmxFlagPtr() = value;
  }
  ~MmxFlag() { *zel::GetApp()->GetMmxFlagPtr() = m_old; }

 private:
  int m_old;
};

// A 8-bit packed DIB of w x h with every index `value` (grey palette).
inline std::vector<BYTE> SolidPackedDib(int w, int h, BYTE value) {
  int pitch = (w + 3) & ~3;
  std::vector<BYTE> dib(40 + 1024 + size_t(pitch) * h, value);
  std::memset(dib.data(), 0, 40 + 1024);
  auto put = [&](int at, uint32_t v) {
    for (int i = 0; i < 4; ++i) dib[size_t(at + i)] = BYTE(v >> (8 * i));
  };
  put(0, 40);
  put(4, uint32_t(w));
  put(8, uint32_t(h));
  dib[12] = 1;
  dib[14] = 8;
  put(32, 256);
  for (int i = 0; i < 256; ++i)
    dib[size_t(40 + 4 * i)] = dib[size_t(41 + 4 * i)] = dib[size_t(42 + 4 * i)] = BYTE(i);
  return dib;
}

}  // namespace glyphtest
