// Stand-ins for the parts of the engine that the game object calls and that do
// not exist yet: event mode, the sound player, the movie player and the
// program modes. Each keeps the name its real part will have,
// in namespace standin so that nothing clashes when that part arrives; each
// does the least that keeps start-up, the main loop and shut-down sound. When
// a part lands, its callers drop the "standin::" and its entry here goes.
#pragma once

#include "app/common.h"

namespace zel {

class CZelBase;

namespace standin {

// ---- Event mode ------------------------------------------------------------
// Pending states the key dispatch tests (event mode's values).
constexpr int PND_PROMPT = 8;
constexpr int PND_FPROMPT = 16;

// What the main loop and the key dispatch call in event mode, choices, the
// backlog and the save screens. Event mode installs its own table; until then
// the stand-ins below answer.
struct EventModeLink {
  void (*InitEventMode)();
  void (*EventModeTick)();
  void (*RunTypewriterStep)();
  void (*OnEventClick)(int press);
  void (*AdvanceEvent)(int byClick);
  void (*OnEventCancel)();
  void (*OnEventKeyAction)(DWORD bit);
  void (*OnEventKeyRelease)(DWORD bit);
  void (*OnEventWheel)(WPARAM wheel);
  void (*OnEventMouseMove)(HWND window);
  void (*OpenSaveScreen)();
  void (*OpenLoadScreen)();
  void (*OpenBacklog)(HWND window);
  void (*SkipToNextChoice)(HWND window);
  // True when some message window of WindowTable is shown.
  bool (*AnyMsgWindowShown)();
};
const EventModeLink& EventMode();
// Installs a table; null brings the stand-ins back.
void SetEventModeLink(const EventModeLink* link);

// The stand-in initialiser: PendingState none, the command number -1, the
// frame procedure becomes the stand-in frame (which hands the innermost script
// frame one line whenever nothing is pending), save and load allowed.
void InitEventMode();
void EventModeFrame();

// ---- Sound and movie -----------------------------------------------------------
// The sound player: 1 when sound is available (never, until it exists).
int InitSoundPlayer(HWND window);
void ShutdownSoundPlayer();
void CloseAviMovie();
void InitMoviePlayer(HWND window);

// ---- Program modes and the game object's dialogs ------------------------------
// The brand-logo screen: returns at once.
void RunBrandLogo(CZelBase* game);
// The yes/no screen: -1, it cannot run (callers fall back to a message box).
int RunMsgDialog(CZelBase* game, int kind);
// The save screen's comment box.
void CreateCommentBox(HWND window);

}  // namespace standin
}  // namespace zel
