// The recursive counting lock and its scoped holder.
#pragma once

#include <atomic>

#include "app/common.h"
#include "platform/thread.h"

namespace zel {

class ICriticalSection {
 public:
  virtual ~ICriticalSection() = default;
  virtual int Lock() = 0;
  virtual void Unlock() = 0;
  virtual int IsOwnedByCurrentThread() = 0;
};

class CCriticalSection : public ICriticalSection {
 public:
  CCriticalSection();
  // Releases the holds of the destroying thread first.
  ~CCriticalSection() override;
  CCriticalSection(const CCriticalSection&) = delete;
  CCriticalSection& operator=(const CCriticalSection&) = delete;

  // Returns the new hold count.
  int Lock() override;
  // Only the owning thread releases a hold; an unlock without a hold, or from a
  // thread that does not own the lock, does nothing.
  void Unlock() override;
  int IsOwnedByCurrentThread() override;
  // Takes the lock only when that needs no wait; true when taken.
  bool TryLock();
  DWORD GetHoldCount() const { return m_dwCount; }

 private:
  static constexpr DWORD kNoOwner = 0xFFFFFFFFu;
  CRITICAL_SECTION m_cs;
  std::atomic<DWORD> m_dwOwner{kNoOwner};
  DWORD m_dwCount = 0;  // written only by the thread that holds the section
};

class CAutoLock {
 public:
  explicit CAutoLock(ICriticalSection* lock);
  ~CAutoLock();
  CAutoLock(const CAutoLock&) = delete;
  CAutoLock& operator=(const CAutoLock&) = delete;
  void Unlock();

 private:
  ICriticalSection* m_pLock;
  int m_nHolds = 0;
};

}  // namespace zel
