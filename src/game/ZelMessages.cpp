// The game object as the main window's second hook. Until the menu commands
// join, it answers the close box with the quit confirmation, paints the window
// from the displayed screen and ends its main loop when the window is gone.
#include "app/AppBase.h"
#include "app/MsgBox.h"
#include "game/StandIns.h"
#include "game/ZelBase.h"
#include "graphics/VirtualScreen.h"
#include "platform/window.h"

namespace zel {

namespace {

const char kQuitQuestion[] = "終了してもよろしいですか？";
const char kQuitCaption[] = "確認";
constexpr int kEndGameDialog = 1;

// The whole displayed screen to the window.
void PaintMainWindow(HWND) { PresentRect(0, 0, 0, 0, 800, 600, nullptr); }

}  // namespace

DWORD CZelBase::OnWindowMessage(HWND window, UINT message, WPARAM, LPARAM) {
  switch (message) {
    case WM_DESTROY:
      m_nQuit = 1;
      return 0;
    case WM_PAINT:
      // A running program mode paints itself.
      if (!m_nMenusGreyed) PaintMainWindow(window);
      return 0;
    case WM_CLOSE:
      return DWORD(ConfirmQuit(window));
  }
  return 0;
}

int CZelBase::ConfirmQuit(HWND window) {
  if (m_nConfirmingQuit) return 1;
  m_nConfirmingQuit = 1;
  int result = standin::RunMsgDialog(this, kEndGameDialog);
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
