/*
 * Serves heap blocks from malloc and calloc, with a header in front that links each block into its
 * heap's list. HeapAlloc returns the address just past the header, and the other block functions
 * step back by one header to find it. Each heap's lock guards its list while blocks are linked and
 * unlinked.
 */
#include "platform/heap.h"

#include <cstdlib>
#include <cstring>
#include <mutex>
#include <new>

namespace plat {
namespace {

// Every block carries a header linking it into its heap, so that destroying
// the heap frees what its users left behind.
struct Heap;
// The alignment rounds the header's size up to a multiple of 16, so the user's bytes behind it do
// not lose alignment.
struct alignas(16) BlockHeader {
  Heap* heap;
  BlockHeader* prev;
  BlockHeader* next;
  size_t size;
};

struct Heap {
  std::mutex lock;
  BlockHeader* first = nullptr;
};

Heap& ProcessHeap() {
  static Heap* h = new Heap;  // lives for the whole process
  return *h;
}

void Link(Heap* h, BlockHeader* b) {
  b->heap = h;
  b->prev = nullptr;
  b->next = h->first;
  if (h->first) h->first->prev = b;
  h->first = b;
}

void Unlink(Heap* h, BlockHeader* b) {
  if (b->prev)
    b->prev->next = b->next;
  else
    h->first = b->next;
  if (b->next) b->next->prev = b->prev;
}

Heap* AsHeap(HANDLE h) { return h ? static_cast<Heap*>(h) : &ProcessHeap(); }

}  // namespace

HANDLE HeapCreate(DWORD, SIZE_T, SIZE_T) { return new (std::nothrow) Heap; }

BOOL HeapDestroy(HANDLE heap) {
  // Elsewhere a null handle stands for the process heap; here both are refused, as that heap must
  // outlive its users.
  if (!heap || heap == &ProcessHeap()) return FALSE;
  Heap* h = static_cast<Heap*>(heap);
  // The walk takes no lock: no other thread may still be using the heap.
  for (BlockHeader* b = h->first; b;) {
    BlockHeader* next = b->next;
    std::free(b);
    b = next;
  }
  delete h;
  return TRUE;
}

HANDLE GetProcessHeap() { return &ProcessHeap(); }

void* HeapAlloc(HANDLE heap, DWORD flags, SIZE_T bytes) {
  // Keeps the sum with the header from wrapping round to a tiny allocation.
  if (bytes > SIZE_T(-1) - sizeof(BlockHeader)) return nullptr;
  void* raw = (flags & HEAP_ZERO_MEMORY) ? std::calloc(1, sizeof(BlockHeader) + bytes)
                                         : std::malloc(sizeof(BlockHeader) + bytes);
  if (!raw) return nullptr;
  auto* b = static_cast<BlockHeader*>(raw);
  b->size = bytes;
  Heap* h = AsHeap(heap);
  std::lock_guard<std::mutex> guard(h->lock);
  Link(h, b);
  return b + 1;
}

void* HeapReAlloc(HANDLE heap, DWORD flags, void* block, SIZE_T bytes) {
  if (!block) return nullptr;
  auto* b = static_cast<BlockHeader*>(block) - 1;
  // A null heap keeps the block in the heap it came from. If this fails, the old block is
  // untouched and still the caller's. Growing 100 bytes to 150 with HEAP_ZERO_MEMORY copies 100
  // and leaves 50 zero.
  void* fresh = HeapAlloc(heap ? heap : b->heap, flags, bytes);
  if (!fresh) return nullptr;
  std::memcpy(fresh, block, b->size < bytes ? b->size : bytes);
  HeapFree(heap, 0, block);
  return fresh;
}

BOOL HeapFree(HANDLE, DWORD, void* block) {
  if (!block) return FALSE;
  auto* b = static_cast<BlockHeader*>(block) - 1;
  // The header names the owning heap, so the handle argument is not consulted.
  Heap* h = b->heap;
  {
    std::lock_guard<std::mutex> guard(h->lock);
    Unlink(h, b);
  }
  std::free(b);
  return TRUE;
}

SIZE_T HeapSize(HANDLE, DWORD, const void* block) {
  if (!block) return SIZE_T(-1);
  return (static_cast<const BlockHeader*>(block) - 1)->size;
}

}  // namespace plat
