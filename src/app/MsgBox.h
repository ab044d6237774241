// A message box owner: dialogs, the key manager and the program modes each keep one.
#pragma once

#include "app/common.h"

namespace zel {

class CMsgBox {
 public:
  void SetOwner(HWND owner) { m_hOwner = owner; }
  HWND GetOwner() const { return m_hOwner; }
  // A null caption shows "メッセージ".
  int Show(const char* text, const char* caption, UINT flags);

 private:
  HWND m_hOwner = nullptr;
};

}  // namespace zel
