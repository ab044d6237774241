#include "game/SystemCommandLink.h"

#include "game/GameSystems.h"
#include "game/MenuBar.h"
#include "game/EventModeLink.h"
#include "game/ZelBase.h"
#include "graphics/AntiFont.h"
#include "graphics/VirtualScreen.h"
#include "platform/menu.h"
#include "platform/message.h"
#include "platform/window.h"
#include "scene/DisplayTables.h"
#include "scene/EventInputLinks.h"
#include "scene/EventInputScreen.h"
#include "scene/EventModeHooks.h"
#include "scene/MessageText.h"
#include "script/ScriptState.h"
#include "script/SystemCommandHooks.h"

namespace zel {

namespace {

// The main window of the running game systems (null before and after them).
HWND MainWindow() { return GameSystemsRunning() ? ScriptHost.hMainWindow : nullptr; }

void SetMainWindowText(const char* text) {
  if (HWND window = MainWindow()) SetWindowTextA(window, text);
}

int GetMainWindowText(char* buffer, int size) {
  if (size <= 0) return 0;
  buffer[0] = 0;
  HWND window = MainWindow();
  return window ? GetWindowTextA(window, buffer, size) : 0;
}

void PostMainWindowMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  if (HWND window = MainWindow()) PostMessageA(window, message, wParam, lParam);
}

void CheckMainMenuItem(UINT item, UINT flags) {
  if (MainMenu) CheckMenuItem(MainMenu, item, flags);
}

// The screens from the story go where the message screen's buttons go: the
// launchers of the game object that event input reaches (until they exist,
// nothing opens and nothing was loaded).
int OpenSaveScreenFromScript() {
  OpenSaveScreen();
  return 0;
}
int OpenLoadScreenFromScript() { return OpenLoadScreen(); }
int QuickSave() { return EventInputServices().QuickSave(); }
int QuickLoad() { return EventInputServices().QuickLoad(); }

// The galleries do not exist yet: they return at once.
void NoScreen() {}

void RestartEventMode() { FrameProc = EventModeEntries().InitEventMode; }

void SetMode01Var() {
  if (CZelBase* game = GameSystemsOwner()) game->SetMode01Var();
}

// No music is ever started by name until the sound player exists. Stopping
// a channel and the movie go where event mode sends them.
int IsMusicNamed() { return 0; }
void StopSound(int channel) { EventModeServices().StopSound(channel); }
void CloseAviMovie() { EventModeServices().CloseAviMovie(); }

// The backlog does not exist yet: nothing counts its pages.
void Nothing() {}

// The current window (when there is one) starts a fresh page; the page's text
// is forgotten in any case.
void ResetMessageText() {
  if (CMsgWindowRecord* window = GetCurrentWindowRecord()) {
    window->sCursorX = window->sOriginX;
    window->sCursorY = window->sOriginY;
    window->cColumn = 0;
    window->cLine = 0;
  }
  ClearMessageText();
}

void DeleteDisplayFont() {
  if (DisplayScreen) vsDeleteFont(DisplayScreen);
}
void CreateDisplayFont(const char* face, int height) {
  if (DisplayScreen) vsCreateFont(DisplayScreen, face, height);
}
int GetFontCellWidth() { return vsGetFontCellWidth(); }

const SystemCommandHooks kGameLink = {
    SetMainWindowText,         // SetMainWindowText
    GetMainWindowText,         // GetMainWindowText
    PostMainWindowMessage,     // PostMainWindowMessage
    CheckMainMenuItem,         // CheckMainMenuItem
    OpenSaveScreenFromScript,  // OpenSaveScreen
    OpenLoadScreenFromScript,  // OpenLoadScreen
    NoScreen,                  // RunCGMode
    NoScreen,                  // RunHMode
    NoScreen,                  // RunBGMMode
    NoScreen,                  // RunEndMode
    QuickSave,                 // QuickSave
    QuickLoad,                 // QuickLoad
    EnableSaveMenu,            // EnableSaveMenu
    DisableSaveMenu,           // DisableSaveMenu
    EnableLoadMenu,            // EnableLoadMenu
    DisableLoadMenu,           // DisableLoadMenu
    RestartEventMode,          // RestartEventMode
    SetMode01Var,              // SetMode01Var
    IsMusicNamed,              // IsMusicNamed
    StopSound,                 // StopSound
    CloseAviMovie,             // CloseAviMovie
    Nothing,                   // ResetBacklogCounters
    ResetMessageText,          // ResetMessageText
    DeleteDisplayFont,         // DeleteDisplayFont
    CreateDisplayFont,         // CreateDisplayFont
    GetFontCellWidth,          // GetFontCellWidth
};

}  // namespace

void InstallSystemCommandLink() { SetSystemCommandHooks(&kGameLink); }

}  // namespace zel
