// Private heaps: zero-filling allocation that returns null on exhaustion.
#pragma once

#include "platform/wintypes.h"

namespace plat {

constexpr DWORD HEAP_ZERO_MEMORY = 0x08;
constexpr DWORD HEAP_GENERATE_EXCEPTIONS = 0x04;

// A heap owns every block allocated from it; destroying it frees what is left.
HANDLE HeapCreate(DWORD options, SIZE_T initial, SIZE_T maximum);
BOOL HeapDestroy(HANDLE heap);
HANDLE GetProcessHeap();
// Returns null when the memory cannot be had (never raises).
void* HeapAlloc(HANDLE heap, DWORD flags, SIZE_T bytes);
void* HeapReAlloc(HANDLE heap, DWORD flags, void* block, SIZE_T bytes);
BOOL HeapFree(HANDLE heap, DWORD flags, void* block);
SIZE_T HeapSize(HANDLE heap, DWORD flags, const void* block);

}  // namespace plat
