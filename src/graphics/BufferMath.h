// Float helpers of the kernels: every float is bounded before it becomes an int.
#pragma once

#include <climits>
#include <cstdint>

namespace zel {

// trunc(v) as an int; NaN gives 0, values beyond the int range the nearest end.
inline int TruncToInt(double v) {
  if (!(v == v)) return 0;
  if (v >= 2147483647.0) return INT_MAX;
  if (v <= -2147483648.0) return INT_MIN;
  return int(v);
}

// A 64-bit value cut to the int range.
inline int ClampInt(int64_t v) { return int(v < INT_MIN ? INT_MIN : (v > INT_MAX ? INT_MAX : v)); }

// A transition's progress clamped to 0..1; NaN counts as 0.
inline float ClampProgress(float t) {
  if (!(t >= 0.0f)) return 0.0f;
  return t > 1.0f ? 1.0f : t;
}

// Floor division for a positive divisor.
inline int64_t FloorDiv(int64_t a, int64_t b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

// Keeps the fourth byte of d and takes blue, green, red from s.
inline uint32_t WithColour(uint32_t d, uint32_t s) { return (d & 0xFF000000u) | (s & 0x00FFFFFFu); }

// n pixels' blue, green and red from s; the fourth bytes of d stay.
inline void CopyColours(uint32_t* d, const uint32_t* s, int n) {
  for (int i = 0; i < n; ++i) d[i] = WithColour(d[i], s[i]);
}

// n pixels made black; the fourth bytes stay.
inline void Blacken(uint32_t* d, int n) {
  for (int i = 0; i < n; ++i) d[i] &= 0xFF000000u;
}

}  // namespace zel
