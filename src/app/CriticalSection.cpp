/*
 * Adds an owner id and a hold count to the platform's recursive lock, so that a stray Unlock can
 * be ignored; CAutoLock ties one hold to a scope.
 */
#include "app/CriticalSection.h"

namespace zel {

CCriticalSection::CCriticalSection() { InitializeCriticalSection(&m_cs); }

CCriticalSection::~CCriticalSection() {
  // Another thread's holds cannot be released from here; only ours are.
  if (m_dwOwner.load() == GetCurrentThreadId()) {
    while (m_dwCount) Unlock();
  }
  DeleteCriticalSection(&m_cs);
}

int CCriticalSection::Lock() {
  EnterCriticalSection(&m_cs);
  m_dwOwner.store(GetCurrentThreadId());
  return int(++m_dwCount);
}

void CCriticalSection::Unlock() {
  if (m_dwOwner.load() != GetCurrentThreadId() || m_dwCount == 0) return;
  // The owner is cleared while the section is still held; done after leaving, it could erase the
  // id of the next owner.
  if (--m_dwCount == 0) m_dwOwner.store(kNoOwner);
  LeaveCriticalSection(&m_cs);
}

int CCriticalSection::IsOwnedByCurrentThread() { return m_dwOwner.load() == GetCurrentThreadId(); }

bool CCriticalSection::TryLock() {
  if (!TryEnterCriticalSection(&m_cs)) return false;
  m_dwOwner.store(GetCurrentThreadId());
  ++m_dwCount;
  return true;
}

CAutoLock::CAutoLock(ICriticalSection* lock) : m_pLock(lock) {
  // A null lock makes a holder that does nothing.
  if (m_pLock) {
    m_pLock->Lock();
    m_nHolds = 1;
  }
}

CAutoLock::~CAutoLock() {
  while (m_nHolds > 0) Unlock();
}

void CAutoLock::Unlock() {
  // After an early Unlock the destructor finds no hold left and releases nothing twice.
  if (m_nHolds <= 0) return;
  --m_nHolds;
  m_pLock->Unlock();
}

}  // namespace zel
