// The message screen's reaction to the player while the story waits: the keys
// the key dispatch hands on (Up, Down, Ctrl, Page Up, Page Down, Home, End),
// hover on every frame pass, the system buttons a window carries, hiding and
// showing the windows, the save and load screens and the voice stop on advance.
//
// Choices are in ChoiceTable.h, set buttons in SetButton.h; the click, the
// advance and the right click are event mode's (EventMode.h), which call in here
// through its hook table (FillEventInputHooks).
#pragma once

#include "app/common.h"

namespace zel {

struct EventModeHooks;

// Names of the system-button actions (the command name of a window's button).
constexpr char kSaveMenuAction[] = "savemenu";
constexpr char kLoadMenuAction[] = "loadmenu";
constexpr char kCallLogAction[] = "calllog";
constexpr char kStartSkipAction[] = "startskip";
constexpr char kQuickSaveAction[] = "quicksave";
constexpr char kQuickLoadAction[] = "quickload";

// The wParam words of the wheel messages posted to the main window.
constexpr WPARAM kWheelUpWord = 0x10000;
constexpr WPARAM kWheelDownWord = 0xFFFF0000u;

// A key released (Ctrl at once): Up 4, Down 8, Ctrl 128, Page Up 256, Page
// Down 512, Home 1024, End 2048; Space 2 goes to OnEventCancel; other bits do
// nothing. Runs inside a page-mark scope of the backlog.
void OnEventKeyAction(DWORD bit);
// Hover, on every frame pass: the menu bar in full screen, the system buttons
// of the current window, the choices, the set buttons and the backlog buttons.
void OnEventMouseMove(HWND window);

// The system button of the current window under the cursor. 0 when there is
// none; else 1: with press 0 (auto advance) nothing is done, so auto advance
// waits while the cursor rests on a button; otherwise it is drawn pressed and,
// unless probe is 1 (the press before the release), its action runs.
int OnWindowButtonClick(int press, int probe);

// The player hides every shown window (and the system sprites with them), or
// shows the hidden ones and draws their page again. With showOnly 1 only hidden
// windows are shown, and only for a click (byClick 1). 1 when windows changed.
int ToggleEventWindows(int showOnly, int byClick);
// Recomposes the scene with the windows hidden (1: the system sprites are left
// out and marked hidden) or shown (0: everything drawn, the hidden windows
// shown and their page drawn again).
void RedrawSceneWindows(int hide);

// The screens from the story: after the save or load screen the cursor goes
// back to a pending choice. The load and the quick load answer 1 when a game
// was loaded.
void OpenSaveScreen();
int OpenLoadScreen();
void QuickSaveFromEvent();
int QuickLoadFromEvent();

// A click or advance stops the voice (channel 2) when the setting
// StopVoiceOnClick is 1; the stop goes to event mode's sound hook.
void StopVoiceOnAdvance();

// Points the message-screen slots of event mode's hooks (window buttons,
// choices, set buttons, hiding the windows, the voice stop) at these functions.
void FillEventInputHooks(EventModeHooks* hooks);
// Installs them into event mode's table in use (the other entries stay).
void InstallEventInputHooks();

}  // namespace zel
