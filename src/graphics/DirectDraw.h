// The display-mode object. Only what start-up needs is here yet; the mode list,
// the resolution menu and the movie surface come with the display work.
#pragma once

#include "app/common.h"

namespace zel {

class CDirectDraw {
 public:
  CDirectDraw() = default;
  // Virtual so that start-up can be tested with fakes.
  virtual ~CDirectDraw() = default;
  virtual int Init(HWND window);
  virtual int SetMode(int mode);
  virtual void Release();
  int GetModeCount() const { return m_nModeCount; }

 protected:
  HWND m_hWnd = nullptr;
  int m_nSurfaceMode = 0;
  int m_nFullScreen = 1;
  int m_nModeCount = 0;
};

}  // namespace zel
