#include "graphics/DirectDraw.h"

namespace zel {

int CDirectDraw::Init(HWND window) {
  m_hWnd = window;
  m_nFullScreen = 0;
  return 1;
}

int CDirectDraw::SetMode(int mode) {
  m_nSurfaceMode = mode;
  return 1;
}

void CDirectDraw::Release() {}

}  // namespace zel
