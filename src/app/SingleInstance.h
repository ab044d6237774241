// The single-instance guard: only one copy of the program runs at a time.
#pragma once

#include "app/common.h"

namespace zel {

class CSingleInstance {
 public:
  CSingleInstance() = default;
  ~CSingleInstance() { Release(); }
  CSingleInstance(const CSingleInstance&) = delete;
  CSingleInstance& operator=(const CSingleInstance&) = delete;

  // False when another copy holds the name (or it cannot be held).
  bool Acquire(const char* name);
  void Release();
  bool IsHeld() const { return m_hMutex != nullptr; }

 private:
  HANDLE m_hMutex = nullptr;
};

}  // namespace zel
