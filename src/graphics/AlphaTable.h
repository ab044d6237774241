// AlphaTable: 256 rows of 256 bytes, row a holding v * a / 255 (integer
// division), read by the palette sprite blitters. The table itself is
// process-wide state of the game systems; this builds its rows.
#pragma once

#include "app/common.h"

namespace zel {

// An array of 256 row pointers, each to 256 bytes.
using AlphaTableRows = BYTE**;

inline BYTE AlphaTableValue(int a, int v) { return BYTE(v * a / 255); }

// Fills the 256 rows that table points at.
void BuildAlphaTable(BYTE* const* table);

}  // namespace zel
