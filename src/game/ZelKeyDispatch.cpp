// The key dispatch: the first input bit found down, in a fixed order, becomes
// an event-mode action; most actions wait for the key's release first while the
// story keeps running.
#include "app/KeyManager.h"
#include "game/EventModeLink.h"
#include "game/ZelBase.h"
#include "platform/window.h"
#include "scene/EventMode.h"
#include "script/ScriptState.h"

namespace zel {

namespace {

constexpr DWORD kKeyOrder[] = {KEY_ENTER, KEY_SPACE, KEY_UP,      KEY_DOWN,      KEY_LEFT, KEY_RIGHT,
                               KEY_SHIFT, KEY_CTRL,  KEY_PAGE_UP, KEY_PAGE_DOWN, KEY_HOME, KEY_END,
                               KEY_Z,     KEY_X,     KEY_C,       KEY_V};

// Click waits and choices: the states in which Z, X, C and V act.
bool AtPromptOrChoice() {
  return PendingState == PND_PROMPT || PendingState == PND_FPROMPT || PendingState == PND_SLCT;
}

}  // namespace

void CZelBase::DispatchKeys() { DispatchKeyTable(false); }

void CZelBase::DispatchKeysWhileCtrl() { DispatchKeyTable(true); }

void CZelBase::DispatchKeyTable(bool whileCtrl) {
  if (!m_pKeyManager) return;
  for (DWORD bit : kKeyOrder) {
    if (whileCtrl && (bit == KEY_SHIFT || bit == KEY_CTRL)) continue;
    if (!m_pKeyManager->IsDown(bit, &m_ptCursor)) continue;
    HandleKey(bit);
    return;
  }
}

void CZelBase::HandleKey(DWORD bit) {
  const EventModeLink& events = EventModeEntries();
  switch (bit) {
    case KEY_ENTER:
      if (ScriptMode == 0 || ScriptMode == 3) return;
      events.OnEventClick(1);
      WaitKeyRelease(bit, 0);
      events.AdvanceEvent(1);
      return;
    case KEY_SPACE:
      WaitKeyRelease(bit, 0);
      events.OnEventCancel();
      return;
    case KEY_UP:
    case KEY_DOWN:
    case KEY_PAGE_UP:
    case KEY_PAGE_DOWN:
    case KEY_HOME:
    case KEY_END:
      WaitKeyRelease(bit, 0);
      events.OnEventKeyAction(bit);
      return;
    case KEY_CTRL:
      events.OnEventKeyAction(bit);
      WaitKeyRelease(bit, 1);
      events.OnEventKeyRelease(bit);
      return;
    case KEY_Z:
    case KEY_X:
      if (!AtPromptOrChoice() || !AnyWindowShown()) return;
      WaitKeyRelease(bit, 0);
      if (bit == KEY_Z)
        events.OpenSaveScreen();
      else
        events.OpenLoadScreen();
      return;
    case KEY_C:
    case KEY_V:
      if (!AtPromptOrChoice()) return;
      WaitKeyRelease(bit, 0);
      if (bit == KEY_C)
        events.OpenBacklog(m_hWnd);
      else
        events.SkipToNextChoice(m_hWnd);
      return;
    default:  // Left, Right and Shift do nothing.
      return;
  }
}

int CZelBase::WaitKeyRelease(DWORD bit, int dispatchOthers) {
  while (IsKeyDown(bit)) {
    if (!PumpMessage()) break;
    if (dispatchOthers) DispatchKeysWhileCtrl();
    StepFrame();
  }
  return 1;
}

}  // namespace zel
