/*
 * Precomputes weighted products and their sums, the second table being built from the first.
 */
#include "game/BlendTables.h"

namespace zel {

void BuildFadeTables(FadeTables* t) {
  for (int a = 0; a < 256; ++a)
    for (int v = 0; v < 256; ++v) t->mul[a][v] = MulTableValue(a, v);
  for (int a = 0; a < 256; ++a) {
    const BYTE* dstWeight = t->mul[255 - a];
    for (int s = 0; s < 256; ++s) {
      int base = t->mul[a][s];
      BYTE* row = t->blend[a][s];
      for (int d = 0; d < 256; ++d) {
        // For a = 127 and s = d = 255 this adds 127 and 128, giving 255.
        int v = base + dstWeight[d];
        row[d] = BYTE(v > 255 ? 255 : v);
      }
    }
  }
}

}  // namespace zel
