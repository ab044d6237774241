// Event mode: the story screen. Its process-wide words say what the story waits
// for (PendingState), how text advances (SkipMode), the timed wait, the auto
// advance deadline and the window that receives text; its procedures are the
// frame procedure, the event tick and the typewriter step the main loop calls,
// and the handlers the key dispatch calls for clicks, right clicks and Ctrl.
//
// The interpreter runs only while PendingState is PND_NONE. Everything that
// makes the story wait sets a state below; the event that ends the wait puts
// PND_NONE back.
#pragma once

#include "app/common.h"
#include "game/MenuBar.h"              // kItemSkipToChoice
#include "script/ScenePresentHooks.h"  // PND_NONE, PND_SLCT, PND_TYPING

namespace zel {

struct GraphicCommandHost;

// --- PendingState values (compared as signed: PND_BACKLOG is below all others) ---
constexpr int32_t PND_EFFECT = 1;      // a graphic command, window fade or held effect sound
constexpr int32_t PND_WAIT = 2;        // `wait`: WaitStartTime, WaitDuration
constexpr int32_t PND_PAUSE = 4;       // `pause`: a click
constexpr int32_t PND_PROMPT = 8;      // click wait at the end of a message or at \p
constexpr int32_t PND_FPROMPT = 16;    // page wait at \f
constexpr int32_t PND_BUTTON = 64;     // a set-button wait (btnenable 0)
constexpr int32_t PND_MOVIE = 0x1000;  // an AVI plays until a click
constexpr int32_t PND_SOUNDFADE = 0x2000;
constexpr int32_t PND_BACKLOG = int32_t(0x80000000u);  // the backlog is open

// --- SkipMode values ---
constexpr int32_t SKIP_FORBIDDEN = 0;  // skipdisable: Ctrl and clicks while typing do nothing
constexpr int32_t SKIP_NORMAL = 1;     // text at TextSpeed, prompts wait
constexpr int32_t SKIP_MESSAGE = 2;    // the rest of the current message at once
constexpr int32_t SKIP_CTRL = 4;       // skipping while Ctrl is held
constexpr int32_t SKIP_TO_CHOICE = 8;  // skipping to the next choice (menu item 106)

// Menu item "skip to the next choice"; its check mark follows SkipMode 8.
constexpr UINT kSkipToChoiceMenuItem = kItemSkipToChoice;

// Event-mode times: the wait icon's frame, the pacing of skipped pages (the
// tick's 33 ms are the main loop's).
constexpr DWORD kWaitIconFrameMs = 66;
constexpr DWORD kSkipClearMs = 33;

// --- Process-wide words ---
extern int32_t PendingState;
extern int32_t SkipMode;
// Start (clock time) and length in ms of PND_WAIT.
extern uint32_t WaitStartTime;
extern uint32_t WaitDuration;
// Index in WindowTable of the window that receives text; -1 none.
extern int32_t CurrentWindow;
// While a text line is built it counts characters; afterwards the clock time
// from which auto advance may go on. AutoCharCount keeps the line's count.
extern uint32_t AutoDeadline;
extern int32_t AutoCharCount;
// Clock time of the last page clear done while skipping.
extern uint32_t LastSkipClearTime;
// Clock time at which the wait icon's cycle began; 0 at every prompt.
extern uint32_t WaitIconStart;
// 1 once event mode was set up (kept in save slots).
extern int32_t EventModeReady;
// The state the backlog replaced; CloseBacklog restores it.
extern int32_t SavedPendingState;

// The main loop's per-frame procedure (InitEventMode at start-up and after a
// return to title, EventModeFrame from then on) and its pass alternation word
// (1 has the frame procedure run on the next pass, 0 makes that pass skip it);
// both live with the main loop.
using FrameProcFn = void (*)();
extern FrameProcFn FrameProc;
extern int FramePhase;

// --- The procedures the main loop calls ---
// Resets event mode and installs EventModeFrame; the first line runs on the next pass.
void InitEventMode();
// Ends timed waits, advances automatically, paces page clears while skipping,
// and with nothing pending runs one line of the innermost script frame.
void EventModeFrame();
// Sound fades, one frame of the graphic command, the wait icon; presents what changed.
void EventModeTick();
// Lets the typewriter type while a message is being typed (PND_TYPING).
void RunTypewriterStep();
// The slot restore's reset before its cross-fade.
void ResetMsgWindowAfterLoad();

// --- Input handlers ---
// Enter or the left button went down (press 1), before the release.
void OnEventClick(int press);
// The advance: after a click's release (byClick 1), by auto advance or by the
// wheel past the newest backlog page (0).
void AdvanceEvent(int byClick);
// Space or the right button, after the release.
void OnEventCancel();
// Ends a pause, a click wait or a page wait at once (skipping starts).
void CancelPendingWait();
// A key was released: Ctrl (128) ends a Ctrl skip.
void OnEventKeyRelease(DWORD bit);

// 0 when window is not the active window; else stores the cursor position and,
// in full screen, shows the menu bar while the cursor is on the top row. 1.
int32_t UpdateMenuBarVisibility(HWND window, int* x, int* y);
// n times, unless the pump reports the end: pumps messages for at least 15 ms.
void PumpWaitSteps(int n);

// --- Shared rules ---
// SkipMode 4 or 8.
bool IsSkipping();
// The check mark of item 106 is removed.
void UncheckSkipToChoiceMenu();
// SkipMode := mode; leaving mode 8 removes the check mark of item 106 through
// uncheck (callers that reach the menu through their own hooks pass theirs).
void ChangeSkipMode(int32_t mode, void (*uncheck)() = UncheckSkipToChoiceMenu);
// The end of a window clear (graphic codes 1 and 2, and the page clear while
// skipping): the wait that queued it, PND_TYPING or PND_FPROMPT, ends
// (PendingState := PND_NONE, FramePhase := 0); any other state was set by a
// later line and stays, FramePhase with it.
void EndWindowClearWait();
// The state a click wait leaves to: PND_TYPING when the message goes on after a
// \p (the typewriter marker 75 is still in queue entry 0 and text remains at the
// root frame's text cursor), else PND_NONE.
int32_t StateAfterClickWait();

// Points the event-mode slots of the graphic commands' host table (pending
// state, advance mode, pass word, current window, the typewriter step and the
// end of a window clear) at these words and procedures.
void FillEventModeGraphicHost(GraphicCommandHost* host);
}  // namespace zel
