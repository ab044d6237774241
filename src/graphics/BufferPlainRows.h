// The per-pixel arithmetic of the blending kernels, for the buffer's own
// sources only: exactly d + (((s - d) * w) >> 8) (arithmetic shift) for blue,
// green and red, with each kernel's rule for the fourth byte. With SSE2 four
// pixels are done per step; the results are the same bytes as one at a time:
// with p = s * w and q = d * w (both below 65536),
//   floor((p - q) / 256) = (p >> 8) - (q >> 8) - ((p & 255) < (q & 255)).
#pragma once

#include <cstdint>

#include "graphics/BufferTwoPixel.h"

namespace zel::plainrows {

// What becomes of the fourth byte.
enum class Top { Keep, Alpha };

inline uint32_t Lerp8(uint32_t d, uint32_t s, int w, uint32_t top) {
  uint32_t out = top << 24;
  for (int k = 0; k < 3; ++k) {
    const int dv = int((d >> (8 * k)) & 0xFF), sv = int((s >> (8 * k)) & 0xFF);
    out |= uint32_t(dv + (((sv - dv) * w) >> 8)) << (8 * k);
  }
  return out;
}

#if defined(__SSE2__)
using twopixel::Load4;
using twopixel::Store4;

inline __m128i ExactLerp16(__m128i d16, __m128i s16, __m128i w16) {
  const __m128i low = _mm_set1_epi16(0xFF);
  const __m128i p = _mm_mullo_epi16(s16, w16), q = _mm_mullo_epi16(d16, w16);
  const __m128i borrow = _mm_cmpgt_epi16(_mm_and_si128(q, low), _mm_and_si128(p, low));  // -1 or 0
  const __m128i diff = _mm_sub_epi16(_mm_srli_epi16(p, 8), _mm_srli_epi16(q, 8));
  return _mm_add_epi16(d16, _mm_add_epi16(diff, borrow));
}

// The colour lanes of each pixel get its fourth lane's value; the fourth lane 0.
inline __m128i ColourWeights16(__m128i p16) {
  const __m128i colourLanes = _mm_set_epi16(0, -1, -1, -1, 0, -1, -1, -1);
  return _mm_and_si128(twopixel::BroadcastAlpha16(p16), colourLanes);
}

inline __m128i Unpack(__m128i v, bool high) {
  const __m128i z = _mm_setzero_si128();
  return high ? _mm_unpackhi_epi8(v, z) : _mm_unpacklo_epi8(v, z);
}

// Packs colour lanes and puts top (four bytes, one a pixel, in the top byte) above them.
inline __m128i WithTop(__m128i lo, __m128i hi, __m128i top) {
  const __m128i colour = _mm_set1_epi32(0x00FFFFFF);
  return _mm_or_si128(_mm_and_si128(_mm_packus_epi16(lo, hi), colour), _mm_andnot_si128(colour, top));
}
#endif

// d := lerp(base, s, weight) with weight the constant w or each source pixel's
// alpha (a, or (a * scale) >> 8 when scale is below 255). base is d itself
// when null. The fourth byte is kept (d's) or becomes the weight.
inline void BlendRow(uint32_t* d, const uint32_t* base, const uint32_t* s, int n, int constWeight,
                     bool byAlpha, int scale, Top top) {
  int i = 0;
#if defined(__SSE2__)
  const __m128i constW = _mm_set_epi16(0, short(constWeight), short(constWeight), short(constWeight), 0,
                                       short(constWeight), short(constWeight), short(constWeight));
  const __m128i k = _mm_set1_epi16(short(scale));
  for (; i + 4 <= n; i += 4) {
    const __m128i dv = Load4(d + i), sv = Load4(s + i), bv = base ? Load4(base + i) : dv;
    __m128i r[2];
    __m128i weights[2];
    for (int half = 0; half < 2; ++half) {
      const __m128i s16 = Unpack(sv, half == 1);
      __m128i w16 = constW;
      if (byAlpha) {
        w16 = ColourWeights16(s16);
        if (scale != 255) w16 = _mm_srli_epi16(_mm_mullo_epi16(w16, k), 8);
      }
      weights[half] = w16;
      r[half] = ExactLerp16(Unpack(bv, half == 1), s16, w16);
    }
    __m128i topBytes;
    if (top == Top::Keep) {
      topBytes = dv;
    } else {
      // The weight of each pixel (its blue lane) moved to the top byte.
      const __m128i w8 = _mm_packus_epi16(weights[0], weights[1]);
      topBytes = _mm_slli_epi32(w8, 24);
    }
    Store4(d + i, WithTop(r[0], r[1], topBytes));
  }
#endif
  for (; i < n; ++i) {
    int w = constWeight;
    if (byAlpha) {
      w = int(s[i] >> 24);
      if (scale != 255) w = (w * scale) >> 8;
    }
    const uint32_t b = base ? base[i] : d[i];
    d[i] = Lerp8(b, s[i], w, top == Top::Keep ? (d[i] >> 24) : uint32_t(w));
  }
}

// Saturating add or subtract of blue, green, red; the fourth byte stays.
inline void AddSubRow(uint32_t* d, const uint32_t* s, int n, bool subtract) {
  int i = 0;
#if defined(__SSE2__)
  const __m128i colour = _mm_set1_epi32(0x00FFFFFF);
  for (; i + 4 <= n; i += 4) {
    const __m128i dv = Load4(d + i), sv = _mm_and_si128(Load4(s + i), colour);
    Store4(d + i, subtract ? _mm_subs_epu8(dv, sv) : _mm_adds_epu8(dv, sv));
  }
#endif
  for (; i < n; ++i) {
    uint32_t out = d[i] & 0xFF000000u;
    for (int k = 0; k < 3; ++k) {
      int v = int((d[i] >> (8 * k)) & 0xFF) + (subtract ? -1 : 1) * int((s[i] >> (8 * k)) & 0xFF);
      out |= uint32_t(v < 0 ? 0 : (v > 255 ? 255 : v)) << (8 * k);
    }
    d[i] = out;
  }
}

// d := sat(d + lerp(b, s, a)) for blue, green, red with a the frame's alpha; fourth byte a.
inline void ComposeAddRow(uint32_t* d, const uint32_t* s, const uint32_t* b, int n) {
  int i = 0;
#if defined(__SSE2__)
  for (; i + 4 <= n; i += 4) {
    const __m128i dv = Load4(d + i), sv = Load4(s + i), bv = Load4(b + i);
    __m128i r[2];
    for (int half = 0; half < 2; ++half) {
      const __m128i s16 = Unpack(sv, half == 1);
      r[half] =
          _mm_add_epi16(Unpack(dv, half == 1), ExactLerp16(Unpack(bv, half == 1), s16, ColourWeights16(s16)));
    }
    Store4(d + i, WithTop(r[0], r[1], sv));
  }
#endif
  for (; i < n; ++i) {
    const uint32_t a = s[i] >> 24;
    const uint32_t composed = Lerp8(b[i], s[i], int(a), 0);
    uint32_t out = a << 24;
    for (int k = 0; k < 3; ++k) {
      const int v = int((d[i] >> (8 * k)) & 0xFF) + int((composed >> (8 * k)) & 0xFF);
      out |= uint32_t(v > 255 ? 255 : v) << (8 * k);
    }
    d[i] = out;
  }
}

// Rule wipe: d := f + (((g - f) * w) >> 7) for blue, green, red with w =
// clamp((r + 256 - step) >> 1, 0, 128) from each rule byte r; fourth byte stays.
inline void RuleWipeRow(uint32_t* d, const uint32_t* f, const uint32_t* g, const uint8_t* rule, int n,
                        int step) {
  int i = 0;
#if defined(__SSE2__)
  const __m128i z = _mm_setzero_si128();
  const __m128i bias = _mm_set1_epi16(short(256 - step));
  const __m128i top = _mm_set1_epi16(128);
  const __m128i colourLanes = _mm_set_epi16(0, -1, -1, -1, 0, -1, -1, -1);
  for (; i + 4 <= n; i += 4) {
    uint32_t r4;
    std::memcpy(&r4, rule + i, 4);
    __m128i w = _mm_srai_epi16(_mm_add_epi16(_mm_unpacklo_epi8(_mm_cvtsi32_si128(int(r4)), z), bias), 1);
    w = _mm_min_epi16(_mm_max_epi16(w, z), top);
    const __m128i w2 = _mm_unpacklo_epi16(w, w);
    const __m128i wl = _mm_and_si128(_mm_unpacklo_epi32(w2, w2), colourLanes);
    const __m128i wh = _mm_and_si128(_mm_unpackhi_epi32(w2, w2), colourLanes);
    const __m128i fv = Load4(f + i), gv = Load4(g + i);
    const __m128i lo = twopixel::Lerp16(Unpack(fv, false), Unpack(gv, false), wl);
    const __m128i hi = twopixel::Lerp16(Unpack(fv, true), Unpack(gv, true), wh);
    Store4(d + i, WithTop(lo, hi, Load4(d + i)));
  }
#endif
  for (; i < n; ++i) {
    int w = (rule[i] + 256 - step) >> 1;
    w = w < 0 ? 0 : (w > 128 ? 128 : w);
    uint32_t out = d[i] & 0xFF000000u;
    for (int k = 0; k < 3; ++k) {
      const int fv = int((f[i] >> (8 * k)) & 0xFF), gv = int((g[i] >> (8 * k)) & 0xFF);
      out |= uint32_t(fv + (((gv - fv) * w) >> 7)) << (8 * k);
    }
    d[i] = out;
  }
}

}  // namespace zel::plainrows
