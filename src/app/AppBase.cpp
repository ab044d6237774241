#include "app/AppBase.h"

#include "platform/clock.h"
#include "platform/heap.h"
#include "platform/msgbox.h"

namespace zel {

CAppBase::CAppBase() = default;
CAppBase::~CAppBase() = default;

DWORD CAppBase::GetTime() const { return m_nTickClock ? plat::GetTickCount() : plat::timeGetTime(); }

HANDLE CAppBase::GetHeap() const { return m_hHeap ? m_hHeap : plat::GetProcessHeap(); }

UINT CAppBase::MessageBoxFlags(UINT flags) {
  UINT buttons = flags & 0x0F;
  if ((flags & 0xF0) == 0 &&
      (buttons == MB_OK || buttons == MB_OKCANCEL || buttons == MB_YESNOCANCEL || buttons == MB_YESNO))
    flags |= MB_ICONEXCLAMATION;
  return flags;
}

int CAppBase::MessageBox(const char* text, UINT flags, HWND owner) {
  return plat::MessageBoxA(owner, text, "ZEL", MessageBoxFlags(flags));
}

CAppBase* GetApp() {
  static CAppBase* app = new CAppBase;  // outlives every user
  return app;
}

int AppMessageBox(const char* text, UINT flags) { return GetApp()->MessageBox(text, flags, nullptr); }

}  // namespace zel
