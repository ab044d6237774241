#include "app/KeyManager.h"

namespace zel {

int CKeyManager::Init(HWND window) {
  m_hWnd = window;
  return 1;
}

void CKeyManager::Release() {}

bool CKeyManager::IsDown(DWORD, POINT*) { return false; }

DWORD CKeyManager::OnWindowMessage(HWND, UINT message, WPARAM wParam, LPARAM) {
  if (message == WM_MOUSEWHEEL) m_nWheel = wParam;
  return 0;
}

}  // namespace zel
