// Event mode's set-up, its frame procedure and the typewriter step, with the
// rules several handlers share.
#include "scene/EventMode.h"

#include "app/AppBase.h"
#include "app/DebugTrace.h"
#include "game/MenuBar.h"
#include "graphics/VirtualScreen.h"
#include "platform/menu.h"
#include "savedata/SystemSettings.h"
#include "scene/DisplayTables.h"
#include "scene/EventModeHooks.h"
#include "scene/GraphicCommandHost.h"
#include "scene/GraphicCommandQueue.h"
#include "scene/MessageText.h"
#include "scene/MessageWindow.h"
#include "scene/PageClear.h"
#include "scene/PumpedWait.h"
#include "scene/SceneLinks.h"
#include "scene/Typewriter.h"
#include "script/ScriptExecutor.h"
#include "script/ScriptFrameOps.h"
#include "script/ScriptState.h"

namespace zel {

namespace {

DWORD Now() { return GetApp()->GetTime(); }

// Auto advance may go on once the deadline has passed. A deadline of 0 was
// used up already (the prompt is held, for instance by the cursor resting on
// a window button); the signed difference keeps the clock's wrap harmless.
bool AutoDeadlinePassed(DWORD now) { return AutoDeadline == 0 || int32_t(now - AutoDeadline) >= 0; }

// Step 2 of the frame: at a prompt, with the voice channel idle, auto advance
// goes on once the deadline has passed (at once with NoWaitWithoutVoice 1).
void RunAutoAdvance() {
  if (SystemSettings.AutoAdvance != 1) return;
  if (PendingState != PND_FPROMPT && PendingState != PND_PROMPT) return;
  if (!EventModeServices().IsVoiceChannelIdle()) return;
  if (SystemSettings.NoWaitWithoutVoice != 1 && !AutoDeadlinePassed(Now())) return;
  AutoDeadline = 0;
  if (!IsSkipping()) AdvanceEvent(0);
}

// Step 3 of the frame: while skipping, a queued window clear is done here, no
// sooner than 33 ms after the last one, so that a skipped page stays visible.
// false when the pump reported the end of the program.
bool RunPacedPageClear() {
  auto clearQueued = [] {
    const int32_t code = GraphicCommandCode();
    return code == GC_CLEAR_WINDOW || code == GC_CLEAR_WINDOW_QUIET;
  };
  if (!IsSkipping() || !clearQueued()) return true;
  if (!PumpUntil(LastSkipClearTime, kSkipClearMs, 5)) return false;
  // The pump may have run a load or a return to title that replaced entry 0.
  if (!clearQueued()) return true;
  LastSkipClearTime = Now();
  ClearCurrentWindowPage(/*present=*/0);
  PresentWholeScreen();
  RemoveGraphicCommand(0);
  EndPageClear();
  return true;
}

// Every sprite hidden at the origin with one strip frame, every button reset
// without name or label, every gauge not shown.
void ResetDisplayObjects() {
  for (CImageRecord** s = SpriteTable; s && !IsTableEnd(*s); ++s) {
    (*s)->szName[0] = 0;
    (*s)->cStripFrames = 0;
    (*s)->sX = (*s)->sY = 0;
  }
  for (CButtonRecord** b = ButtonTable; b && !IsTableEnd(*b); ++b) {
    (*b)->image.szName[0] = 0;
    (*b)->image.bState = 3;
    (*b)->szLabel[0] = 0;
  }
  for (CGaugeRecord** g = GaugeTable; g && !IsTableEnd(*g); ++g) (*g)->cShown = 0;
}

}  // namespace

void FillEventModeGraphicHost(GraphicCommandHost* host) {
  host->pPendingState = &PendingState;
  host->pSkipMode = &SkipMode;
  host->pFramePhase = &FramePhase;
  host->pCurrentWindow = &CurrentWindow;
  host->RunTypewriterStep = RunTypewriterStep;
  host->EndWindowClearWait = EndWindowClearWait;
}

bool IsSkipping() { return SkipMode == SKIP_CTRL || SkipMode == SKIP_TO_CHOICE; }

void UncheckSkipToChoiceMenu() { plat::CheckMenuItem(MainMenu, kSkipToChoiceMenuItem, MF_UNCHECKED); }

void ChangeSkipMode(int32_t mode, void (*uncheck)()) {
  if (SkipMode == SKIP_TO_CHOICE && mode != SKIP_TO_CHOICE) uncheck();
  SkipMode = mode;
}

void EndWindowClearWait() {
  if (PendingState != PND_TYPING && PendingState != PND_FPROMPT) return;
  PendingState = PND_NONE;
  FramePhase = 0;
}

int32_t StateAfterClickWait() {
  if (GraphicCommandCode() != GC_TYPEWRITER || !TextOutBuffer) return PND_NONE;
  const char* cursor = RootScriptFrame.m_pTextCursor;
  if (cursor < TextOutBuffer || cursor >= TextOutBuffer + kTextOutSize) return PND_NONE;
  return *cursor != 0 ? PND_TYPING : PND_NONE;
}

void InitEventMode() {
  DebugLog("Init Event mode.");
  ClearGraphicCommands();
  for (CMsgWindowRecord** w = WindowTable; w && !IsTableEnd(*w); ++w) {
    ResetWindowCursor(*w);
    (*w)->cVisible = 2;
  }
  ChangeSkipMode(SKIP_NORMAL);
  EventModeReady = 1;
  PendingState = PND_NONE;
  CurrentCommand = -1;
  BracketDepth = 0;
  AutoCharCount = 0;
  EventModeServices().ClearCurrentVoiceName();
  ResetDisplayObjects();
  for (VirtualScreen* screen : {SceneScreen, ComposeScreen, SettledScreen, DisplayScreen}) vsClear(screen, 0);
  vsSetCurrentScreen(DisplayScreen);
  FrameProc = EventModeFrame;
  Scene().EnableSaveMenu();
  Scene().EnableLoadMenu();
  DebugLog("Boot process successed.");
}

void ResetMsgWindowAfterLoad() {
  ClearGraphicCommands();
  if (CMsgWindowRecord* w = GetCurrentWindowRecord()) {
    ResetWindowCursor(w);
    w->cVisible = 2;
  }
  EventModeReady = 1;
  PendingState = PND_NONE;
  CurrentCommand = -1;
  BracketDepth = 0;
  vsSetCurrentScreen(DisplayScreen);
  Scene().EnableSaveMenu();
  Scene().EnableLoadMenu();
}

void EventModeFrame() {
  // 1. The timed wait. A duration of 0 or below (or beyond the signed range)
  // ends it at once instead of waiting for the unsigned value.
  if (PendingState == PND_WAIT) {
    const bool running = int32_t(WaitDuration) > 0 && Now() - WaitStartTime < WaitDuration;
    if (running && !IsSkipping()) {
      FramePhase = 0;
    } else {
      WaitDuration = 0;
      WaitStartTime = 0;
      PendingState = PND_NONE;
    }
  }
  RunAutoAdvance();
  if (!RunPacedPageClear()) return;
  if (PendingState == PND_NONE) {
    FramePhase = 1;
    ExecuteScriptLine(FindInnermostFrame());
  }
}

void RunTypewriterStep() {
  // The typewriter types only while a message is being typed: a prompt, or the
  // marker left in the queue after the message ended, never types it again.
  if (GraphicCommandCode() != GC_TYPEWRITER || PendingState != PND_TYPING) return;
  FramePhase = 1;
  RunMessageTypewriter();
}

}  // namespace zel
