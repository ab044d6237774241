/*
 * Holds a named lock for the process through one handle, whose null state makes repeated calls
 * harmless.
 */
#include "app/SingleInstance.h"

#include "platform/instance.h"

namespace zel {

bool CSingleInstance::Acquire(const char* name) {
  if (m_hMutex) return true;
  m_hMutex = AcquireInstanceLock(name);
  return m_hMutex != nullptr;
}

void CSingleInstance::Release() {
  if (!m_hMutex) return;
  ReleaseInstanceLock(m_hMutex);
  m_hMutex = nullptr;
}

}  // namespace zel
