// The game object as the main window's second hook: the close box and item
// 114 ask for the quit confirmation, the window paints from DisplayScreen, the
// window's end ends the main loop, the click that activated the window is let
// go, menu commands are carried out and the end of a sound goes to the sound
// front end.
#include "app/AppBase.h"
#include "app/MsgBox.h"
#include "game/MenuCommands.h"
#include "game/ZelBase.h"
#include "graphics/VirtualScreen.h"
#include "platform/window.h"

namespace zel {

namespace {

const char kQuitQuestion[] = "終了してもよろしいですか？";
const char kQuitCaption[] = "確認";
constexpr int kEndGameDialog = 1;

// The whole displayed screen to the window. The layer validates the window
// when the hook has answered (the default procedure of WM_PAINT).
void PaintMainWindow(HWND) { PresentRect(0, 0, 0, 0, 800, 600, nullptr); }

}  // namespace

DWORD CZelBase::OnWindowMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_DESTROY:
      m_nQuit = 1;
      return 0;
    case WM_ACTIVATE: {
      // The click that activated the window is not a game click: wait for its release.
      const WPARAM how = LOWORD(wParam);
      if (how == WA_ACTIVE || how == WA_CLICKACTIVE)
        while (IsKeyDown(KEY_ENTER) || IsKeyDown(KEY_SPACE))
          if (!PumpMessage()) break;
      return 0;
    }
    case WM_PAINT:
      // A running program mode paints itself.
      if (!m_nMenusGreyed) PaintMainWindow(window);
      return 0;
    case WM_CLOSE:
      return DWORD(ConfirmQuit(window));
    case WM_COMMAND:
      OnCommand(window, LOWORD(wParam), lParam, HIWORD(wParam));
      return 0;
    case WM_USER + 1:
      MenuLinks().OnSoundChannelEnd(window, int(wParam));
      return 0;
  }
  return 0;
}

int CZelBase::ConfirmQuit(HWND window) {
  if (m_nConfirmingQuit) return 1;
  m_nConfirmingQuit = 1;
  int result = MenuLinks().RunMsgDialog(kEndGameDialog);
  if (result == -1) {
    CMsgBox box;
    box.SetOwner(window);
    result = box.Show(kQuitQuestion, kQuitCaption, MB_OKCANCEL) == IDOK ? 1 : 0;
  }
  int answer = 1;
  if (result == 1) {
    GetApp()->SetState(APP_CLOSING);
    DestroyWindow(window);
    answer = 0;
  }
  m_nConfirmingQuit = 0;
  return answer;
}

}  // namespace zel
