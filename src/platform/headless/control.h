// Control of the headless backend: what a scenario runner (the harness) and the
// unit tests use to drive the engine without a display.
//
// Set-up
//   plat::InstallHeadlessBackend({lockFolder}) on the thread that will run the
//   engine; that thread is the main thread. Virtual time starts at 0.
//
// Time
//   Virtual time advances only while the main thread sleeps or waits. Another
//   thread's Sleep or timed wait ends when virtual time reaches its deadline,
//   and the main thread does not go on until that thread has blocked again (a
//   real-time bound of 50 ms guards against a thread that blocks elsewhere).
//   SetTimeline installs the scenario's clock hook: it runs on the main thread,
//   inside the engine's sleep, exactly when virtual time reaches the deadline it
//   last returned; the advance stops there, so input lands at exact times. From
//   the hook everything below may be called (they only post messages and set
//   state). A runner typically executes the lines up to the first `wait` before
//   starting the engine, then returns now + MS from the hook at each `wait`.
//
// Input (any thread; coordinates in the 800 x 600 picture)
//   KeyDown/KeyUp by GDK key name (Return, space, Escape, Up, Down, Left, Right,
//   Shift_L, Shift_R, Control_L, Control_R, Alt_L, Page_Up, Page_Down, Home, End,
//   Tab, BackSpace, KP_Enter, KP_2/4/6/8, a to z, 0 to 9, F1 to F12) set the key
//   state and post WM_KEYDOWN / WM_KEYUP (WM_SYSKEY* with Alt, F10) to the main
//   window. MouseMove puts the pointer; MouseButton presses or releases (the
//   button reads as down wherever the pointer is, as a DirectInput device does;
//   the key manager decides whether the picture holds the pointer); Wheel posts
//   WM_MOUSEWHEEL, +120 per notch up. A `press` or `click` is down, 50 ms of
//   virtual time, up: the runner schedules the release itself.
//
// Window
//   ChooseMenuItem posts what the menu bar does (WM_ENTERMENULOOP,
//   WM_EXITMENULOOP, WM_COMMAND id), only for an enabled item of the menu that
//   is attached to the main window. CloseButton posts WM_SYSCOMMAND SC_CLOSE.
//   SetActive(false) deactivates the application (WM_ACTIVATE, WM_ACTIVATEAPP,
//   every key and button released), SetActive(true) activates it again.
//   RestoreFromTaskbar de-iconifies a minimised window as the task bar does.
//
// Pictures and boxes
//   ReadFrontBuffer (present.h) or SaveFrontBufferBmp give what the window shows
//   now. Message boxes are logged and answered by plat::QueueHeadlessBoxAnswer or
//   their default button (msgbox.h; SetHeadlessBoxObserver sees each one).
//
// Progress
//   Heartbeat() grows with every pump pass and every advance of virtual time; a
//   watchdog that sees it stand still for long in real time has found a hang.
//   EngineWindowGone() tells when the main window has been destroyed.
#pragma once

#include <cstdint>

#include "platform/wintypes.h"

namespace plat::headless {

// Virtual milliseconds since start.
uint64_t Now();
// Main thread only: lets virtual time pass as if the main thread slept ms.
void AdvanceTime(DWORD ms);
// fn(ctx, now) runs on the main thread when virtual time reaches a deadline;
// it returns the next deadline (UINT64_MAX for none). Null removes it.
using TimelineFn = uint64_t (*)(void* ctx, uint64_t now);
void SetTimeline(TimelineFn fn, void* ctx, uint64_t firstDeadline);
uint64_t Heartbeat();

// Keys by GDK name; false for a name the table does not know.
bool KeyDown(const char* gdkName);
bool KeyUp(const char* gdkName);
void MouseMove(int x, int y);
// button: 1 left, 2 middle, 3 right (GDK numbering).
void MouseButton(int button, bool down);
// notches > 0 up, < 0 down; one WM_MOUSEWHEEL per notch.
void Wheel(int notches);
// Where the pointer is in picture coordinates (after the scenario's last move or
// the engine's last warp, whichever came later).
POINT PointerPosition();
int WarpCount();

bool ChooseMenuItem(UINT id);
void CloseButton();
void SetActive(bool active);
void RestoreFromTaskbar();
bool EngineWindowGone();

// 24-bit bottom-up BMP of 800 x 600 of what the window shows; path in UTF-8.
bool SaveFrontBufferBmp(const char* path);

// Tests: the timer capabilities that timeGetDevCaps reports, and how many
// timer periods are begun and not ended.
void SetTimerCaps(UINT periodMin, UINT periodMax);
int TimerPeriodsBegun();

// Tests: forgets every window, class, menu, queued message and input state, and
// restores the default desktop and activation (virtual time goes on).
void Reset();

}  // namespace plat::headless
