// The game object. Only what start-up and shut-down need is here yet: its
// initialisation, a main loop that pumps messages until the window is
// destroyed, and the relaunch step of shut-down; the game itself fills it.
#pragma once

#include "app/WinHook.h"
#include "app/common.h"

namespace zel {

class CKeyManager;

class CZelBase : public IWinHook {
 public:
  CZelBase() = default;
  ~CZelBase() override = default;

  // Init, Run and RelaunchInstalled are virtual so that start-up can be tested with fakes.
  virtual int Init(HWND window, HINSTANCE instance, CKeyManager* keyManager);
  virtual void Run();
  virtual void RelaunchInstalled();
  // 1 when the installed executable is to be started instead (start-up then
  // ends without a failure).
  int GetRelaunchFlag() const { return m_nRelaunch; }
  // Moves the save screen's comment box out of the way of the menu bar.
  void MoveCommentBoxForMenu(int shown);
  DWORD OnWindowMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override;

 protected:
  HWND m_hWnd = nullptr;
  CKeyManager* m_pKeyManager = nullptr;
  int m_nQuit = 0;
  int m_nRelaunch = 0;
};

}  // namespace zel
