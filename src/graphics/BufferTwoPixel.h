// The two-pixel arithmetic of the blending kernels, for the buffer's own
// sources only. Each row function takes an even count n of pixels and computes
// every byte of each pixel in a 16-bit lane:
//   lerp(d, s, w) = sat8(d + (((s - d) * w) >> 7))   (arithmetic shift, w <= 127)
// which is what a 64-bit multimedia register pass over two pixels gives. With
// SSE2 four pixels are done per step (two pairs); the results are the same.
#pragma once

#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
// The aligned-allocation helpers of the intrinsics headers would bring in
// <stdlib.h> after the engine's poisoned names; they are not used here.
#ifndef _MM_MALLOC_H_INCLUDED
#define _MM_MALLOC_H_INCLUDED
#endif
#include <emmintrin.h>
#endif

namespace zel::twopixel {

inline int Sat8(int v) { return v < 0 ? 0 : (v > 255 ? 255 : v); }
inline int LerpLane(int d, int s, int w) { return Sat8(d + (((s - d) * w) >> 7)); }
inline int Byte(uint32_t p, int i) { return int((p >> (8 * i)) & 0xFF); }

#if defined(__SSE2__)
inline __m128i Load4(const uint32_t* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); }
inline void Store4(uint32_t* p, __m128i v) { _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v); }
inline __m128i Load2(const uint32_t* p) { return _mm_loadl_epi64(reinterpret_cast<const __m128i*>(p)); }
inline void Store2(uint32_t* p, __m128i v) { _mm_storel_epi64(reinterpret_cast<__m128i*>(p), v); }
inline __m128i Lerp16(__m128i d16, __m128i s16, __m128i w16) {
  return _mm_add_epi16(d16, _mm_srai_epi16(_mm_mullo_epi16(_mm_sub_epi16(s16, d16), w16), 7));
}
// Each pixel's fourth lane copied into its four lanes.
inline __m128i BroadcastAlpha16(__m128i p16) {
  return _mm_shufflehi_epi16(_mm_shufflelo_epi16(p16, 0xFF), 0xFF);
}

// Runs op(first, count) over four pixels at a time and then a last pair.
template <typename Op>
inline void ForEachQuad(int n, Op op) {
  int i = 0;
  for (; i + 4 <= n; i += 4) op(i, 4);
  if (i < n) op(i, 2);
}
#endif

// Constant weight (already halved: 0..127).
inline void BlendConstRow(uint32_t* d, const uint32_t* s, int n, int halfWeight) {
#if defined(__SSE2__)
  const __m128i z = _mm_setzero_si128();
  const __m128i w = _mm_set1_epi16(short(halfWeight));
  ForEachQuad(n, [&](int i, int count) {
    __m128i dv = count == 4 ? Load4(d + i) : Load2(d + i);
    __m128i sv = count == 4 ? Load4(s + i) : Load2(s + i);
    __m128i lo = Lerp16(_mm_unpacklo_epi8(dv, z), _mm_unpacklo_epi8(sv, z), w);
    __m128i hi = Lerp16(_mm_unpackhi_epi8(dv, z), _mm_unpackhi_epi8(sv, z), w);
    __m128i r = _mm_packus_epi16(lo, hi);
    if (count == 4)
      Store4(d + i, r);
    else
      Store2(d + i, r);
  });
#else
  for (int i = 0; i < n; ++i) {
    uint32_t dp = d[i], sp = s[i], out = 0;
    for (int b = 0; b < 4; ++b) out |= uint32_t(LerpLane(Byte(dp, b), Byte(sp, b), halfWeight)) << (8 * b);
    d[i] = out;
  }
#endif
}

// A picture's colours under d's fourth bytes, then s blended over them with a
// constant weight (already halved): the copy-then-blend of a cross-fade in one pass.
inline void FadeRow(uint32_t* d, const uint32_t* base, const uint32_t* s, int n, int halfWeight) {
#if defined(__SSE2__)
  const __m128i z = _mm_setzero_si128();
  const __m128i w = _mm_set1_epi16(short(halfWeight));
  const __m128i colour = _mm_set1_epi32(0x00FFFFFF);
  ForEachQuad(n, [&](int i, int count) {
    __m128i dv = count == 4 ? Load4(d + i) : Load2(d + i);
    __m128i bv = count == 4 ? Load4(base + i) : Load2(base + i);
    __m128i sv = count == 4 ? Load4(s + i) : Load2(s + i);
    bv = _mm_or_si128(_mm_and_si128(bv, colour), _mm_andnot_si128(colour, dv));
    __m128i lo = Lerp16(_mm_unpacklo_epi8(bv, z), _mm_unpacklo_epi8(sv, z), w);
    __m128i hi = Lerp16(_mm_unpackhi_epi8(bv, z), _mm_unpackhi_epi8(sv, z), w);
    __m128i r = _mm_packus_epi16(lo, hi);
    if (count == 4)
      Store4(d + i, r);
    else
      Store2(d + i, r);
  });
#else
  for (int i = 0; i < n; ++i) {
    uint32_t bp = (base[i] & 0x00FFFFFFu) | (d[i] & 0xFF000000u), sp = s[i], out = 0;
    for (int b = 0; b < 4; ++b) out |= uint32_t(LerpLane(Byte(bp, b), Byte(sp, b), halfWeight)) << (8 * b);
    d[i] = out;
  }
#endif
}

// Weight from each source pixel's fourth byte a: (a >> 1), or with scale < 255
// ((a * scale) >> 8) >> 1.
inline void BlendAlphaRow(uint32_t* d, const uint32_t* s, int n, int scale) {
#if defined(__SSE2__)
  const __m128i z = _mm_setzero_si128();
  const __m128i k = _mm_set1_epi16(short(scale));
  const bool scaled = scale != 255;
  auto weight = [&](__m128i s16) {
    __m128i a = BroadcastAlpha16(s16);
    if (scaled) a = _mm_srli_epi16(_mm_mullo_epi16(a, k), 8);
    return _mm_srli_epi16(a, 1);
  };
  // A source alpha of 0 or 1 gives weight 0 at any scale: the destination stays
  // as it is, so clear runs of a sprite are skipped without changing a byte.
  const __m128i weightBits = _mm_set1_epi32(int(0xFE000000u));
  ForEachQuad(n, [&](int i, int count) {
    __m128i sv = count == 4 ? Load4(s + i) : Load2(s + i);
    if (_mm_movemask_epi8(_mm_cmpeq_epi32(_mm_and_si128(sv, weightBits), z)) == 0xFFFF) return;
    __m128i dv = count == 4 ? Load4(d + i) : Load2(d + i);
    __m128i slo = _mm_unpacklo_epi8(sv, z), shi = _mm_unpackhi_epi8(sv, z);
    __m128i lo = Lerp16(_mm_unpacklo_epi8(dv, z), slo, weight(slo));
    __m128i hi = Lerp16(_mm_unpackhi_epi8(dv, z), shi, weight(shi));
    __m128i r = _mm_packus_epi16(lo, hi);
    if (count == 4)
      Store4(d + i, r);
    else
      Store2(d + i, r);
  });
#else
  for (int i = 0; i < n; ++i) {
    uint32_t dp = d[i], sp = s[i], out = 0;
    int a = Byte(sp, 3);
    if (scale != 255) a = (a * scale) >> 8;
    for (int b = 0; b < 4; ++b) out |= uint32_t(LerpLane(Byte(dp, b), Byte(sp, b), a >> 1)) << (8 * b);
    d[i] = out;
  }
#endif
}

// Saturating add (sub = false) or subtract of all four bytes.
inline void AddSubRow(uint32_t* d, const uint32_t* s, int n, bool subtract) {
#if defined(__SSE2__)
  ForEachQuad(n, [&](int i, int count) {
    __m128i dv = count == 4 ? Load4(d + i) : Load2(d + i);
    __m128i sv = count == 4 ? Load4(s + i) : Load2(s + i);
    __m128i r = subtract ? _mm_subs_epu8(dv, sv) : _mm_adds_epu8(dv, sv);
    if (count == 4)
      Store4(d + i, r);
    else
      Store2(d + i, r);
  });
#else
  for (int i = 0; i < n; ++i) {
    uint32_t out = 0;
    for (int b = 0; b < 4; ++b) {
      int v = subtract ? Byte(d[i], b) - Byte(s[i], b) : Byte(d[i], b) + Byte(s[i], b);
      out |= uint32_t(Sat8(v)) << (8 * b);
    }
    d[i] = out;
  }
#endif
}

// Frame s composed over base b by the frame's own alpha: b + (((s - b) * (a >> 1)) >> 7).
// With add, the composed pixel is added to d with saturation; else it replaces d.
inline void ComposeRow(uint32_t* d, const uint32_t* s, const uint32_t* b, int n, bool add) {
#if defined(__SSE2__)
  const __m128i z = _mm_setzero_si128();
  ForEachQuad(n, [&](int i, int count) {
    __m128i sv = count == 4 ? Load4(s + i) : Load2(s + i);
    __m128i bv = count == 4 ? Load4(b + i) : Load2(b + i);
    __m128i slo = _mm_unpacklo_epi8(sv, z), shi = _mm_unpackhi_epi8(sv, z);
    __m128i lo = Lerp16(_mm_unpacklo_epi8(bv, z), slo, _mm_srli_epi16(BroadcastAlpha16(slo), 1));
    __m128i hi = Lerp16(_mm_unpackhi_epi8(bv, z), shi, _mm_srli_epi16(BroadcastAlpha16(shi), 1));
    __m128i r = _mm_packus_epi16(lo, hi);
    if (add) r = _mm_adds_epu8(count == 4 ? Load4(d + i) : Load2(d + i), r);
    if (count == 4)
      Store4(d + i, r);
    else
      Store2(d + i, r);
  });
#else
  for (int i = 0; i < n; ++i) {
    uint32_t out = 0;
    int a = Byte(s[i], 3) >> 1;
    for (int k = 0; k < 4; ++k) {
      int v = LerpLane(Byte(b[i], k), Byte(s[i], k), a);
      if (add) v = Sat8(v + Byte(d[i], k));
      out |= uint32_t(v) << (8 * k);
    }
    d[i] = out;
  }
#endif
}

// Rule wipe: weight clamp(r + 256 - step, 0, 255) >> 1 per pixel from the rule
// byte r; d = lerp(f, g, weight).
inline void RuleWipeRow(uint32_t* d, const uint32_t* f, const uint32_t* g, const uint8_t* rule, int n,
                        int step) {
#if defined(__SSE2__)
  const __m128i z = _mm_setzero_si128();
  const __m128i bias = _mm_set1_epi16(short(256 - step));
  const __m128i top = _mm_set1_epi16(255);
  ForEachQuad(n, [&](int i, int count) {
    uint32_t r4 = 0;
    std::memcpy(&r4, rule + i, size_t(count));
    __m128i r16 = _mm_unpacklo_epi8(_mm_cvtsi32_si128(int(r4)), z);
    __m128i w = _mm_min_epi16(_mm_max_epi16(_mm_add_epi16(r16, bias), z), top);
    w = _mm_srli_epi16(w, 1);
    __m128i w2 = _mm_unpacklo_epi16(w, w);
    __m128i wlo = _mm_unpacklo_epi32(w2, w2), whi = _mm_unpackhi_epi32(w2, w2);
    __m128i fv = count == 4 ? Load4(f + i) : Load2(f + i);
    __m128i gv = count == 4 ? Load4(g + i) : Load2(g + i);
    __m128i lo = Lerp16(_mm_unpacklo_epi8(fv, z), _mm_unpacklo_epi8(gv, z), wlo);
    __m128i hi = Lerp16(_mm_unpackhi_epi8(fv, z), _mm_unpackhi_epi8(gv, z), whi);
    __m128i r = _mm_packus_epi16(lo, hi);
    if (count == 4)
      Store4(d + i, r);
    else
      Store2(d + i, r);
  });
#else
  for (int i = 0; i < n; ++i) {
    int w = Sat8(rule[i] + 256 - step) >> 1;
    uint32_t out = 0;
    for (int b = 0; b < 4; ++b) out |= uint32_t(LerpLane(Byte(f[i], b), Byte(g[i], b), w)) << (8 * b);
    d[i] = out;
  }
#endif
}

// d = saturating s + offsets (add) or s - offsets (subtract); offsets packed as
// four bytes (blue, green, red, 0).
inline void OffsetRow(uint32_t* d, const uint32_t* s, int n, uint32_t offsets, bool subtract) {
#if defined(__SSE2__)
  const __m128i o = _mm_set1_epi32(int(offsets));
  ForEachQuad(n, [&](int i, int count) {
    __m128i sv = count == 4 ? Load4(s + i) : Load2(s + i);
    __m128i r = subtract ? _mm_subs_epu8(sv, o) : _mm_adds_epu8(sv, o);
    if (count == 4)
      Store4(d + i, r);
    else
      Store2(d + i, r);
  });
#else
  for (int i = 0; i < n; ++i) {
    uint32_t out = 0;
    for (int b = 0; b < 4; ++b) {
      int v = subtract ? Byte(s[i], b) - Byte(offsets, b) : Byte(s[i], b) + Byte(offsets, b);
      out |= uint32_t(Sat8(v)) << (8 * b);
    }
    d[i] = out;
  }
#endif
}

}  // namespace zel::twopixel
