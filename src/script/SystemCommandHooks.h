// What the system commands call in the game object, sound, movie, backlog,
// message windows and the display screen's font.
//
// The owners install their functions at start-up (SetSystemCommandHooks). Until
// then, and in tests, a recorder stands in: it logs every call and answers as a
// launcher whose screen does not exist yet answers (at once, nothing done).
#pragma once

#include <string>
#include <vector>

#include "app/common.h"

namespace zel {

struct SystemCommandHooks {
  // --- The main window ---
  // SetWindowTextA and GetWindowTextA (size bytes, terminated) of the main window.
  void (*SetMainWindowText)(const char* text);
  int (*GetMainWindowText)(char* buffer, int size);
  // PostMessageA to the main window.
  void (*PostMainWindowMessage)(UINT message, WPARAM wparam, LPARAM lparam);
  // CheckMenuItem(MainMenu, item, flags).
  void (*CheckMainMenuItem)(UINT item, UINT flags);

  // --- Screens opened by float (each runs modally and returns when it closes) ---
  // OpenSaveScreen, OpenLoadScreen: the save and load screens from the story
  // (the load screen answers 1 when a game was loaded).
  int (*OpenSaveScreen)();
  int (*OpenLoadScreen)();
  // CZelBase::RunCGMode, RunHMode (leaves the chosen scene in reg), RunBGMMode, RunEndMode.
  void (*RunCGMode)();
  void (*RunHMode)();
  void (*RunBGMMode)();
  void (*RunEndMode)();
  // CZelBase::QuickSave, QuickLoad: 101 on success, 0 when not allowed.
  int (*QuickSave)();
  int (*QuickLoad)();

  // --- Save and load permissions of the game object (they change only while ScriptMode is 0) ---
  void (*EnableSaveMenu)();
  void (*DisableSaveMenu)();
  void (*EnableLoadMenu)();
  void (*DisableLoadMenu)();

  // --- The return to the title ---
  // FrameProc := InitEventMode: the next pass of the main loop starts event mode afresh.
  void (*RestartEventMode)();
  // CZelBase::SetMode01Var: the global variable Mode01 takes the game object's Mode01 word.
  void (*SetMode01Var)();

  // --- Sound and movie ---
  // 1 when CdTrack is 0 and MusicName is not empty (music was started by name).
  int (*IsMusicNamed)();
  void (*StopSound)(int channel);
  // Ends AVI playback, and with it a PND_MOVIE wait.
  void (*CloseAviMovie)();

  // --- Backlog and the current message window ---
  // The backlog's page line count and entry counter become 0 (BacklogList
  // itself is freed by the caller).
  void (*ResetBacklogCounters)();
  // The current window (when there is one): text cursor to its origin, column
  // and line 0; MessageTextBuffer emptied in any case.
  void (*ResetMessageText)();

  // --- The font of DisplayScreen ---
  void (*DeleteDisplayFont)();
  void (*CreateDisplayFont)(const char* face, int height);
  // The glyph renderer's cell width for the font just created.
  int (*GetFontCellWidth)();
};

// The functions in use (the recorder until the owners install theirs).
const SystemCommandHooks& SystemCommandServices();
// Installs a table; null brings the recorder back.
void SetSystemCommandHooks(const SystemCommandHooks* hooks);

// The recorder: one text per call ("SetMainWindowText TEXT", "PostMainWindowMessage
// 16", "CheckMainMenuItem 106 0", "OpenSaveScreen", "StopSound 2",
// "CreateDisplayFont FACE 24", ...; texts stay in CP932; the latest 2048 to 4096
// calls are kept) and the answers it gives.
struct SystemCommandRecord {
  std::vector<std::string> calls;
  std::string caption;   // the main window's caption as last set
  int captionSets = 0;   // how often it was set
  int screenResult = 0;  // OpenSaveScreen, OpenLoadScreen, QuickSave and QuickLoad answer it
  int musicNamed = 0;
  int cellWidth = 0;
};
SystemCommandRecord& SystemCommandRecorder();
void ResetSystemCommandRecorder();

}  // namespace zel
