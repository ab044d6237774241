/*
 * Keeps at most one process-heap block per object; a second Alloc invalidates the pointer the
 * first one returned.
 */
#include "graphics/HeapArray.h"

#include "platform/heap.h"

namespace zel {

void* CHeapArray::Alloc(size_t size) {
  Free();
  m_pBlock = plat::HeapAlloc(plat::GetProcessHeap(), plat::HEAP_ZERO_MEMORY, size);
  return m_pBlock;
}

void CHeapArray::Free() {
  if (m_pBlock) plat::HeapFree(plat::GetProcessHeap(), 0, m_pBlock);
  m_pBlock = nullptr;
}

}  // namespace zel
