// The menu commands of the game object (CZelBase::OnCommand and the routines
// it dispatches to: the switches, skipping to the next choice, the backlog,
// fonts and display modes, the brightness filter, the return to title), and
// the entry points of the other subsystems those commands reach.
//
// The entry points are a table (MenuCommandLinks). The defaults of the message
// windows, their text, the sprites and event mode are the scene's own
// functions; every other default does nothing and answers as a part that does
// not exist yet: no yes/no screen (the commands fall back to a message box), no
// dialogs, no backlog, no sound or movie, no effects, no save slots. Owners
// install theirs with SetMenuCommandLinks (DefaultMenuCommandLinks gives the
// rest); tests install spies.
#pragma once

#include "app/common.h"

namespace zel {

struct MenuCommandLinks {
  // --- The yes/no screen (CZelBase::RunMsgDialog): kind 1 end game, 2 return
  // to title; 1 yes, 2 no, -1 when the screen cannot run. ---
  int (*RunMsgDialog)(int kind);

  // --- Settings dialogs of the game object (each runs modally) ---
  void (*ShowSoundDialog)();
  void (*ShowAutoAdvanceDialog)();
  void (*ShowAboutDialog)();
  // The brightness-filter dialog (CFilterDlg) run with the level: the level it
  // returns; -1 when the game object has no such dialog.
  int (*RunFilterDialog)(int level);

  // --- Program modes, effects, save slots ---
  // CHMode::ResetPage: the scene-replay gallery's page goes back to the first.
  void (*ResetHModePage)();
  // CZelBase::StopEffects: command 0 of the falling-particle and of the
  // overlay-picture effect (both off at once).
  void (*StopEffects)();
  // ScanSlotsAndReloadGlobals: the end of the menu bar's build.
  void (*ScanSlotsAndReloadGlobals)();

  // --- Event mode ---
  // Ends a pause, a click wait or a page wait at once.
  void (*CancelPendingWait)();

  // --- Message windows, their text and the sprites ---
  // 1 when some window of WindowTable is hidden by the right click (visibility 0).
  int (*AnyWindowHidden)();
  // 1 when some window of WindowTable is shown.
  int (*AnyWindowShown)();
  // Every window of WindowTable takes level as its darkening percent; with
  // showHidden 1 a window hidden by the right click is shown again.
  void (*SetWindowsFilterLevel)(int level, int showHidden);
  // One typewriter step (RunMessageTypewriter).
  void (*RunMessageTypewriter)();
  // RedrawSceneWindows(layer) and RedrawWindowText(layer, present, text).
  void (*RedrawSceneWindows)(int layer);
  void (*RedrawWindowText)(int layer, int present, const char* text);
  // After a font change, when the current window is shown: RedrawWindowText(1,
  // 1, text) with text empty when the whole current line has been typed, else
  // MessageTextBuffer followed by the part of the current line typed so far.
  void (*RelayoutWindowText)();
  // The current window, when there is one (CurrentWindow not -1 and the table
  // present): text cursor to its origin, column and line 0; MessageTextBuffer
  // emptied in any case.
  void (*ResetMessageText)();
  // Every sprite from index 1 on (when SpriteTable exists): sprite kind 0,
  // draw mode 0, anchor 0.
  void (*ResetSpriteKinds)();
  // The monochrome mode of the scene goes to 0.
  void (*ResetMonochromeMode)();

  // --- Backlog ---
  // Its page and entry counters become 0 (BacklogList itself is freed by the caller).
  void (*ResetBacklogCounters)();
  // DrawBacklogPage(present): the open backlog page drawn again.
  void (*DrawBacklogPage)(int present);

  // --- Sound and movie ---
  // OnSoundChannelEnd: the end-of-sound message of a channel (the sound front end).
  void (*OnSoundChannelEnd)(HWND window, int channel);
  // 1 when CdTrack is 0 and MusicName is not empty (music was started by name).
  int (*IsMusicNamed)();
  // MusicPlayMode := 0.
  void (*ClearMusicPlayMode)();
  void (*StopSound)(int channel);
  // Ends AVI playback, and with it a PND_MOVIE wait.
  void (*CloseAviMovie)();
};

// The entries in use.
const MenuCommandLinks& MenuLinks();
// Installs a table; null brings the defaults back.
void SetMenuCommandLinks(const MenuCommandLinks* links);
// The defaults, for owners that replace only some entries.
const MenuCommandLinks& DefaultMenuCommandLinks();

// ---- Commands (the main window in window) ------------------------------------------
// 107, 32990, 32992: the setting becomes 1 (checked) when it was not 1, else 0.
void ToggleNoEffects();
void ToggleAutoAdvance();
void ToggleAntiAlias();
// 32981 .. 32985: TextSpeed = speed; its item checked, the other four not.
void SetTextSpeed(int speed);
// 32986 (1) and 32987 (0).
void SetSkipReadOnly(int readOnly);
// Item 106 and key V: starts skipping to the next choice, or stops it.
void SkipToNextChoice(HWND window);
// Item 32988: posts the wheel message that opens the backlog on the next frame.
void OpenBacklog(HWND window);
// Font faces (32993 ..) and resolutions (301 ..); any other id: nothing.
void OnMenuFontOrDisplayMode(HWND window, UINT id);
// Item 117: the brightness filter.
void OnMenuFilter(HWND window);

}  // namespace zel
