// The key manager: answers whether an input bit is down, and keeps the mouse
// wheel. Only what start-up needs is here yet; the keyboard and mouse devices
// and the cursor thread come with the input work.
#pragma once

#include "app/WinHook.h"
#include "app/common.h"

namespace zel {

class CKeyManager : public IWinHook {
 public:
  CKeyManager() = default;
  ~CKeyManager() override = default;

  // Init and Release are virtual so that start-up can be tested with fakes.
  virtual int Init(HWND window);
  virtual void Release();
  // True while the input bit is down (nothing reads as down yet).
  virtual bool IsDown(DWORD bit, POINT* cursor);
  // WM_MOUSEWHEEL stores its whole wParam; every message answers 0.
  DWORD OnWindowMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override;
  WPARAM GetWheel() const { return m_nWheel; }
  void ClearWheel() { m_nWheel = 0; }

 protected:
  HWND m_hWnd = nullptr;
  WPARAM m_nWheel = 0;
};

}  // namespace zel
