// The keys the key dispatch hands to the message screen after their release
// (Ctrl at once).
#include "app/CPageMarkGuard.h"
#include "app/Window.h"
#include "platform/message.h"
#include "platform/msgbox.h"
#include "scene/ChoiceTable.h"
#include "scene/DisplayTables.h"
#include "scene/EventInputLinks.h"
#include "scene/EventInputScreen.h"
#include "scene/EventMode.h"
#include "scene/SetButton.h"

namespace zel {

namespace {

constexpr DWORD kKeySpace = 2;
constexpr DWORD kKeyUp = 4;
constexpr DWORD kKeyDown = 8;
constexpr DWORD kKeyCtrl = 128;
constexpr DWORD kKeyPageUp = 256;
constexpr DWORD kKeyPageDown = 512;
constexpr DWORD kKeyHome = 1024;
constexpr DWORD kKeyEnd = 2048;

constexpr char kNoWindowAtChoice[] = "PND_SLCT がアクティブなウィンドウのない状態で発行されました。";
constexpr char kDebugCaption[] = "デバッグ";

// Up or Down: the highlight of a selection, or the set button of a button wait.
void MoveByKey(bool up) {
  CMsgWindowRecord* w = GetCurrentWindowRecord();
  if (!w) {
    plat::MessageBoxA(MainWindowHandle, kNoWindowAtChoice, kDebugCaption, MB_OK);
    return;
  }
  if (w->cVisible == 0) return;
  if (PendingState == PND_SLCT)
    MoveChoiceByKey(w, up);
  else if (PendingState == PND_BUTTON)
    MoveToSetButtonByKey(up);
}

bool BacklogKeysAct() {
  const CMsgWindowRecord* w = GetCurrentWindowRecord();
  if (!w || w->cVisible != 1) return false;
  const int s = PendingState;
  return s == PND_PROMPT || s == PND_FPROMPT || s == PND_SLCT || s == PND_BACKLOG;
}

}  // namespace

void OnEventKeyAction(DWORD bit) {
  // While the backlog is browsed from here, the page being filled counts as
  // its last page; the newest entry gets its text back when the key is done.
  CPageMarkGuard pageMark;
  switch (bit) {
    case kKeySpace:
      OnEventCancel();
      return;
    case kKeyUp:
      MoveByKey(true);
      return;
    case kKeyDown:
      MoveByKey(false);
      return;
    case kKeyCtrl:
      if (SkipMode == SKIP_FORBIDDEN) return;
      SkipMode = SKIP_CTRL;
      UncheckSkipToChoiceMenu();
      CancelPendingWait();
      return;
    case kKeyPageUp:
      plat::PostMessageA(MainWindowHandle, WM_MOUSEWHEEL, kWheelUpWord, 0);
      return;
    case kKeyPageDown:
      plat::PostMessageA(MainWindowHandle, WM_MOUSEWHEEL, kWheelDownWord, 0);
      return;
    case kKeyHome:
    case kKeyEnd:
      if (!BacklogKeysAct()) return;
      pageMark.Apply();
      EventInputServices().ShowBacklogPage(bit == kKeyEnd ? 1 : 0);
      return;
    default:
      return;
  }
}

}  // namespace zel
