// The one application object: clock, private heap, message boxes, state.
#pragma once

#include "app/common.h"

namespace zel {

// Application state word.
enum AppStateValue : int {
  APP_NOT_STARTED = 0,
  APP_ACTIVE = 1,
  APP_INACTIVE = 2,
  APP_CLOSING = 3,
  APP_QUITTING = 4,
};

class CAppBase {
 public:
  CAppBase();
  virtual ~CAppBase();

  // Milliseconds; callers subtract in u32.
  DWORD GetTime() const;
  // The private heap, or the process heap when there is none.
  HANDLE GetHeap() const;
  int GetState() const { return m_nState; }
  void SetState(int state) { m_nState = state; }
  int* GetMmxFlagPtr() { return &m_nMmx; }
  // Adds the exclamation icon to icon-less OK, OK/Cancel, Yes/No/Cancel and Yes/No
  // boxes, then shows the box with caption "ZEL".
  int MessageBox(const char* text, UINT flags, HWND owner);
  static UINT MessageBoxFlags(UINT flags);

 protected:
  HANDLE m_hHeap = nullptr;
  int m_nTickClock = 0;
  int m_nState = APP_NOT_STARTED;
  int m_nMmx = 0;
};

CAppBase* GetApp();
// A message box owned by the main window (or by no window before it exists).
int AppMessageBox(const char* text, UINT flags);

}  // namespace zel
