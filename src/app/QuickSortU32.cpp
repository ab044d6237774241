#include "app/QuickSortU32.h"

namespace zel {

int FindPivotU32(const DWORD* array, int i, int last) {
  for (int k = i + 1; k <= last; ++k) {
    if (array[k] != array[i]) return array[k] > array[i] ? k : i;
  }
  return -1;
}

int PartitionU32(DWORD* array, int first, int last, DWORD pivot) {
  int l = first, r = last;
  while (l <= r) {
    while (l <= last && array[l] < pivot) ++l;
    while (r >= first && array[r] >= pivot) --r;
    if (l > r) break;
    DWORD t = array[l];
    array[l] = array[r];
    array[r] = t;
    ++l;
    --r;
  }
  return l;
}

void QuickSortU32(DWORD* array, int first, int last) {
  // The pivot is the larger of the first two distinct values, so both parts
  // are non-empty; a range of equal values (or an empty one) ends here.
  if (!array || first >= last) return;
  const int p = FindPivotU32(array, first, last);
  if (p == -1) return;
  const int k = PartitionU32(array, first, last, array[p]);
  QuickSortU32(array, first, k - 1);
  QuickSortU32(array, k, last);
}

}  // namespace zel
