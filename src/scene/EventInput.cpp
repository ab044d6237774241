// The handlers the key dispatch calls at the story screen: the click (press,
// then the advance after the release), the right click or Space, the end of
// Ctrl, and the immediate end of a wait when skipping starts.
#include "app/Window.h"
#include "platform/msgbox.h"
#include "scene/DisplayTables.h"
#include "scene/EventMode.h"
#include "scene/EventModeHooks.h"
#include "scene/GraphicCommandQueue.h"
#include "scene/MessageText.h"
#include "scene/PageClear.h"
#include "scene/WaitIcon.h"
#include "script/ScriptFrameOps.h"

namespace zel {

namespace {

constexpr char kNoWindowAtPrompt[] = "PND_FPROMPT がアクティブなウィンドウのない状態で発行されました。";
constexpr char kNoWindowAtChoice[] = "PND_SLCT がアクティブなウィンドウのない状態で発行されました。";
constexpr char kDebugCaption[] = "デバッグ";
constexpr int kVoiceChannel = 2;
constexpr int kFirstEffectChannel = 3;

void ShowDebugMessage(const char* text) { plat::MessageBoxA(MainWindowHandle, text, kDebugCaption, MB_OK); }

// The current window's visibility; -1 when there is no current window or table.
int CurrentVisibility() {
  const CMsgWindowRecord* w = GetCurrentWindowRecord();
  return w ? w->cVisible : -1;
}

bool CurrentWindowShown() { return CurrentVisibility() == 1; }

// While skipping, clicks act only on choices and set buttons.
bool SkipIgnoresClick() { return IsSkipping() && PendingState != PND_SLCT && PendingState != PND_BUTTON; }

// A click or auto advance at a page wait: the page is cleared and the next
// line runs on a fresh page.
void AdvancePageWait(int byClick) {
  const EventModeHooks& hooks = EventModeServices();
  if (!CurrentWindowShown()) return;
  ChangeSkipMode(SKIP_NORMAL);
  if (hooks.OnWindowButtonClick(byClick, 0)) return;
  hooks.StopVoiceOnAdvance();
  if (!CurrentWindowShown()) return;
  ClearCurrentWindowPage(0);
  ClearMessageText();
  ResetFrameTextCursor(true);
  if (PendingState != PND_BACKLOG) PendingState = PND_NONE;
  FramePhase = 0;
  NamePlateBuffer[0] = 0;
}

}  // namespace

void OnEventClick(int press) {
  const EventModeHooks& hooks = EventModeServices();
  if (SkipIgnoresClick()) return;
  switch (PendingState) {
    case PND_PROMPT:
    case PND_FPROMPT:
      if (CurrentWindow == -1) {
        ShowDebugMessage(kNoWindowAtPrompt);
        return;
      }
      if (CurrentWindowShown()) hooks.OnWindowButtonClick(press, 1);
      return;
    case PND_SLCT:
      if (press != 1) return;
      if (CurrentWindow == -1) {
        ShowDebugMessage(kNoWindowAtChoice);
        return;
      }
      if (CurrentWindowShown()) hooks.OnWindowButtonClick(press, 1);
      return;
    case PND_BUTTON:
      hooks.OnSetButtonClick(press, 1);
      return;
    case PND_BACKLOG:
      hooks.OnBacklogButtonClick(1);
      return;
    default:
      return;
  }
}

void AdvanceEvent(int byClick) {
  const EventModeHooks& hooks = EventModeServices();
  if (byClick == 1 && SkipIgnoresClick()) return;
  // A click while the player has hidden the windows only shows them again.
  if (hooks.ToggleEventWindows(1, byClick)) return;
  switch (PendingState) {
    case PND_SLCT:
      if (byClick != 1) return;
      if (CurrentWindow == -1) {
        ShowDebugMessage(kNoWindowAtChoice);
        return;
      }
      if (CurrentWindowShown() && !hooks.OnWindowButtonClick(byClick, 0)) hooks.OnChoiceClick(CurrentWindow);
      return;
    case PND_PROMPT:
      if (CurrentWindow == -1) {
        ShowDebugMessage(kNoWindowAtPrompt);
        return;
      }
      if (hooks.OnWindowButtonClick(byClick, 0)) return;
      hooks.StopVoiceOnAdvance();
      if (!CurrentWindowShown()) return;
      EraseClickWaitIcon(true);
      PendingState = StateAfterClickWait();
      return;
    case PND_FPROMPT:
      if (CurrentWindow == -1) {
        ShowDebugMessage(kNoWindowAtPrompt);
        return;
      }
      AdvancePageWait(byClick);
      return;
    case PND_PAUSE:
      PendingState = PND_NONE;
      return;
    case PND_BUTTON:
      hooks.OnSetButtonClick(byClick, 0);
      return;
    case PND_TYPING:
      if (SkipMode != SKIP_FORBIDDEN) ChangeSkipMode(SKIP_MESSAGE);
      return;
    case PND_MOVIE:
      hooks.CloseAviMovie();
      PendingState = PND_NONE;
      return;
    case PND_BACKLOG:
      if (!hooks.OnBacklogButtonClick(0)) hooks.OnBacklogVoiceClick();
      return;
    default:
      return;
  }
}

void OnEventCancel() {
  const EventModeHooks& hooks = EventModeServices();
  if (SkipMode == SKIP_TO_CHOICE) {
    // A right click while skipping to the next choice only stops the skip.
    ChangeSkipMode(SKIP_NORMAL);
  } else if (PendingState == PND_PROMPT || PendingState == PND_FPROMPT || PendingState == PND_SLCT) {
    hooks.ToggleEventWindows(0, 0);
  } else if (PendingState == PND_BUTTON) {
    hooks.SelectCancelButton();
  } else if (PendingState == PND_BACKLOG) {
    hooks.CloseBacklog();
  }
}

void CancelPendingWait() {
  const EventModeHooks& hooks = EventModeServices();
  hooks.StopSound(kVoiceChannel);
  hooks.StopSound(kFirstEffectChannel);
  // Skipping does not start while the player has hidden the windows.
  const bool hidden = CurrentVisibility() == 0;
  switch (PendingState) {
    case PND_PAUSE:
      if (hidden)
        ChangeSkipMode(SKIP_NORMAL);
      else
        PendingState = PND_NONE;
      return;
    case PND_PROMPT:
      if (hidden) {
        ChangeSkipMode(SKIP_NORMAL);
        return;
      }
      EraseClickWaitIcon(false);
      PendingState = StateAfterClickWait();
      return;
    case PND_FPROMPT:
      if (hidden) {
        ChangeSkipMode(SKIP_NORMAL);
        return;
      }
      SetGraphicCommand(GC_CLEAR_WINDOW_QUIET, CurrentWindow);
      NamePlateBuffer[0] = 0;
      return;
    default:
      return;
  }
}

void OnEventKeyRelease(DWORD bit) {
  constexpr DWORD kCtrlBit = 128;
  if (bit == kCtrlBit && SkipMode == SKIP_CTRL) SkipMode = SKIP_NORMAL;
}

}  // namespace zel
