#include "game/SystemCommandLink.h"

#include "game/GameSystems.h"
#include "game/MenuBar.h"
#include "game/StandIns.h"
#include "game/ZelBase.h"
#include "graphics/AntiFont.h"
#include "graphics/VirtualScreen.h"
#include "platform/menu.h"
#include "platform/message.h"
#include "platform/window.h"
#include "scene/DisplayTables.h"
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

// The save and load screens belong to event mode; they answer 0 (no game was
// loaded) until the load screen can tell.
int OpenSaveScreen() {
  standin::EventMode().OpenSaveScreen();
  return 0;
}
int OpenLoadScreen() {
  standin::EventMode().OpenLoadScreen();
  return 0;
}

// The galleries and the quick save and load do not exist yet: they return at
// once, the quick ones as "not allowed".
void NoScreen() {}
int NoQuickScreen() { return 0; }

void RestartEventMode() { FrameProc = standin::EventMode().InitEventMode; }

void SetMode01Var() {
  if (CZelBase* game = GameSystemsOwner()) game->SetMode01Var();
}

// No music is ever started by name until the sound player exists.
int IsMusicNamed() { return 0; }
void NoSound(int) {}
void CloseAviMovie() { standin::CloseAviMovie(); }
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
    SetMainWindowText, GetMainWindowText, PostMainWindowMessage,
    CheckMainMenuItem, OpenSaveScreen,    OpenLoadScreen,
    NoScreen,          NoScreen,          NoScreen,
    NoScreen,          NoQuickScreen,     NoQuickScreen,
    EnableSaveMenu,    DisableSaveMenu,   EnableLoadMenu,
    DisableLoadMenu,   RestartEventMode,  SetMode01Var,
    IsMusicNamed,      NoSound,           CloseAviMovie,
    Nothing,           ResetMessageText,  DeleteDisplayFont,
    CreateDisplayFont, GetFontCellWidth,
};

}  // namespace

void InstallSystemCommandLink() { SetSystemCommandHooks(&kGameLink); }

}  // namespace zel
