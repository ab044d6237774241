// Helpers of the buffer tests: small heap pictures, pixel access, random fills.
#pragma once

#include <cstdint>
#include <cstring>
#include <memory>
#include <random>
#include <vector>

#include "graphics/Buffer.h"

namespace bt {

using zel::CBuffer;

// A heap buffer of w x h pixels whose two-pixel path follows *flag.
inline std::unique_ptr<CBuffer> Make(int w, int h, int* flag = nullptr) {
  auto b = std::make_unique<CBuffer>();
  if (b->Create(nullptr, w, h, 32, CBuffer::CREATE_HEAP, flag, 0) != 0) return nullptr;
  return b;
}

// Owns a buffer and destroys it at the end of the test.
struct Pic {
  std::unique_ptr<CBuffer> buf;
  Pic(int w, int h, int* flag = nullptr) : buf(Make(w, h, flag)) {}
  ~Pic() {
    if (buf) buf->Destroy();
  }
  CBuffer& operator*() { return *buf; }
  CBuffer* operator->() { return buf.get(); }
};

inline uint32_t& Px(const CBuffer& b, int x, int y) {
  return *reinterpret_cast<uint32_t*>(b.GetBits() + b.GetPixelOffset(x, y));
}

inline uint32_t Bgra(int b, int g, int r, int a) {
  return uint32_t(b) | (uint32_t(g) << 8) | (uint32_t(r) << 16) | (uint32_t(a) << 24);
}
inline int ByteOf(uint32_t p, int i) { return int((p >> (8 * i)) & 0xFF); }

inline void Fill(CBuffer& b, uint32_t v) {
  for (int y = 0; y < b.GetHeight(); ++y)
    for (int x = 0; x < b.GetWidth(); ++x) Px(b, x, y) = v;
}

inline void FillRandom(CBuffer& b, std::mt19937& rng) {
  for (int y = 0; y < b.GetHeight(); ++y)
    for (int x = 0; x < b.GetWidth(); ++x) Px(b, x, y) = uint32_t(rng());
}

inline std::vector<uint32_t> Snapshot(const CBuffer& b) {
  std::vector<uint32_t> v;
  for (int y = 0; y < b.GetHeight(); ++y)
    for (int x = 0; x < b.GetWidth(); ++x) v.push_back(Px(b, x, y));
  return v;
}

inline void Restore(CBuffer& b, const std::vector<uint32_t>& v) {
  size_t i = 0;
  for (int y = 0; y < b.GetHeight(); ++y)
    for (int x = 0; x < b.GetWidth(); ++x) Px(b, x, y) = v[i++];
}

// The two blend formulas, per byte: the per-pixel one and the two-pixel one.
inline int Plain(int s, int d, int w) { return d + (((s - d) * w) >> 8); }
inline int TwoPixel(int s, int d, int w) {
  int v = d + (((s - d) * (w >> 1)) >> 7);
  return v < 0 ? 0 : (v > 255 ? 255 : v);
}

}  // namespace bt
