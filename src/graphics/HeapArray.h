// Owner of one zero-filled scratch block from the general-purpose heap.
#pragma once

#include "app/common.h"

namespace zel {

class CHeapArray {
 public:
  CHeapArray() = default;
  ~CHeapArray() { Free(); }
  CHeapArray(const CHeapArray&) = delete;
  CHeapArray& operator=(const CHeapArray&) = delete;

  // Frees any block held, then allocates size zero-filled bytes; null when the
  // memory cannot be had.
  void* Alloc(size_t size);
  void Free();
  void* Get() const { return m_pBlock; }

 private:
  void* m_pBlock = nullptr;
};

}  // namespace zel
