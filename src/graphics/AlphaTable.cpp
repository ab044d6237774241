/*
 * Fills row a of the table with v * a / 255, skipping null rows.
 */
#include "graphics/AlphaTable.h"

namespace zel {

void BuildAlphaTable(BYTE* const* table) {
  if (!table) return;
  for (int a = 0; a < 256; ++a) {
    if (!table[a]) continue;
    for (int v = 0; v < 256; ++v) table[a][v] = AlphaTableValue(a, v);
  }
}

}  // namespace zel
