#include "game/ZelBase.h"

#include "app/AppBase.h"

namespace zel {

int CZelBase::Init(HWND window, HINSTANCE, CKeyManager* keyManager) {
  m_hWnd = window;
  m_pKeyManager = keyManager;
  m_nQuit = 0;
  return 1;
}

void CZelBase::Run() {
  while (!m_nQuit) {
    if (!GetApp()->PumpMessage()) break;
  }
}

void CZelBase::RelaunchInstalled() {}

void CZelBase::MoveCommentBoxForMenu(int) {}

DWORD CZelBase::OnWindowMessage(HWND, UINT message, WPARAM, LPARAM) {
  if (message == WM_DESTROY) m_nQuit = 1;
  return 0;
}

}  // namespace zel
