#include "game/StandIns.h"

#include "game/GameSystems.h"
#include "game/ZelBase.h"
#include "script/ScenePresentHooks.h"
#include "script/ScriptExecutor.h"
#include "script/ScriptState.h"

namespace zel::standin {

// ---- Event mode --------------------------------------------------------------

namespace {

void Nothing() {}
void NothingInt(int) {}
void NothingBit(DWORD) {}
void NothingWheel(WPARAM) {}
void NothingWindow(HWND) {}
bool NoWindowShown() { return false; }

const EventModeLink kStandInLink = {
    InitEventMode, Nothing,    Nothing,       NothingInt,    NothingInt,
    Nothing,       NothingBit, NothingBit,    NothingWheel,  NothingWindow,
    Nothing,       Nothing,    NothingWindow, NothingWindow, NoWindowShown,
};
const EventModeLink* g_link = &kStandInLink;

}  // namespace

const EventModeLink& EventMode() { return *g_link; }
void SetEventModeLink(const EventModeLink* link) { g_link = link ? link : &kStandInLink; }

void InitEventMode() {
  ScenePresent().SetPendingState(PND_NONE);
  CurrentCommand = -1;
  FrameProc = EventModeFrame;
  EnableSaveMenu();
  EnableLoadMenu();
}

void EventModeFrame() {
  if (ScenePresent().GetPendingState() != PND_NONE) return;
  FramePhase = 1;
  CScriptFrame* frame = &RootScriptFrame;
  while (frame->m_pChild) frame = frame->m_pChild;
  ExecuteScriptLine(frame);
}

// ---- Sound and movie ---------------------------------------------------------------

int InitSoundPlayer(HWND) { return 0; }
void ShutdownSoundPlayer() {}
void CloseAviMovie() {}
void InitMoviePlayer(HWND) {}

// ---- Program modes -------------------------------------------------------------------

void RunBrandLogo(CZelBase*) {}
int RunMsgDialog(CZelBase*, int) { return -1; }
void CreateCommentBox(HWND) {}

}  // namespace zel::standin
