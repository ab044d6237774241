// The program modes' fade tables: MulTable (256 x 256) immediately followed by
// BlendTable (256 x 256 x 256) in one block. A mode is handed the address of
// MulTable and finds BlendTable 65536 bytes after it.
//   MulTable[a][v]      = (v * (a + 1)) >> 8
//   BlendTable[a][s][d] = min(255, MulTable[a][s] + MulTable[255 - a][d])
#pragma once

#include "app/common.h"

namespace zel {

struct FadeTables {
  BYTE mul[256][256];
  BYTE blend[256][256][256];
};
static_assert(sizeof(FadeTables) == 65536 + 16777216);

constexpr size_t kBlendTableOffset = 65536;

inline BYTE MulTableValue(int a, int v) { return BYTE((v * (a + 1)) >> 8); }

// Fills both tables.
void BuildFadeTables(FadeTables* t);

}  // namespace zel
