// In-place quicksort of 32-bit unsigned values (the display-mode list).
#pragma once

#include "app/common.h"

namespace zel {

// Sorts array[first..last] ascending; an empty range (first > last) is left alone.
void QuickSortU32(DWORD* array, int first, int last);
// The first index k after i (up to last) whose value differs from array[i]:
// -1 when there is none, else the index of the larger of array[i] and array[k].
int FindPivotU32(const DWORD* array, int i, int last);
// Moves the values below pivot left of those at or above it; answers the index
// where the right part starts.
int PartitionU32(DWORD* array, int first, int last, DWORD pivot);

}  // namespace zel
