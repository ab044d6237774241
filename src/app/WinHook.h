// The interface of every object that sees the main window's messages.
#pragma once

#include "app/common.h"

namespace zel {

class IWinHook {
 public:
  virtual ~IWinHook() = default;
  // Non-zero when handled; that value is then the window procedure's result.
  virtual DWORD OnWindowMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) = 0;
};

}  // namespace zel
