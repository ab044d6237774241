/*
 * Wires the engine's parts together by filling tables of function pointers and handing their
 * addresses to the parts that call through them. Most are built the same way: copy the table in
 * force, replace some entries, install the copy. A copy holds only what was installed before it,
 * so the order of the steps decides the final contents. The tables are file-level objects because
 * their addresses must outlive the install call.
 */
#include "game/SceneLinkInstall.h"

#include "app/AppBase.h"
#include "game/GameEnvironment.h"
#include "game/GameSystems.h"
#include "game/MenuCommands.h"
#include "game/StandIns.h"
#include "game/SystemCommandLink.h"
#include "game/ZelBase.h"
#include "graphics/ImageDraw.h"
#include "platform/message.h"
#include "savedata/GlobalVars.h"
#include "savedata/ReadMarks.h"
#include "scene/ChoiceTable.h"
#include "scene/EventInputScreen.h"
#include "scene/EventMode.h"
#include "scene/EventModeHooks.h"
#include "scene/GraphicCommandHost.h"
#include "scene/SceneInstall.h"
#include "scene/SceneLinks.h"
#include "scene/ShowHide.h"
#include "scene/ShowHideLinks.h"
#include "script/ScenePresentHooks.h"
#include "script/ScriptServiceHooks.h"
#include "script/SystemCommandHooks.h"

namespace zel {

namespace {

// Borrowed, not owned, and null again after RemoveSceneLinks. The entries that use it therefore
// test it first: getters answer 0 and setters drop the value.
CZelBase* g_game = nullptr;
HWND g_window = nullptr;

// ---- The interpreter's services --------------------------------------------------

void SetFrameRepeat(int flag) {
  if (g_game) g_game->SetFrameRepeat(flag);
}
void SaveGlobals() { SaveGlobalVars(ProgramDir); }
void PostToMainWindow(UINT message, WPARAM wParam, LPARAM lParam) {
  PostMessageA(g_window, message, wParam, lParam);
}

// Filled by position, so the order must follow the members of ScriptServiceHooks; two entries of
// the same signature could trade places without a compile error.
const ScriptServiceHooks kScriptServices = {
    SetFrameRepeat, DisableSaveMenu, DisableLoadMenu, MarkCurrentLineRead, SaveGlobals, PostToMainWindow,
};

// ---- The graphic commands' host -----------------------------------------------------

// The game object's side: its clock, its scene words, the save and load
// switches, the screens, the rule picture and the picture archive.
GraphicCommandHost g_gameHost;
// The whole table: the game's side, then the scene's (SceneInstall.cpp), then
// event mode's words and the choices.
GraphicCommandHost g_host;

void InstallGraphicHost() {
  g_gameHost = GraphicHost();
  g_gameHost.GetTime = [] { return GetApp()->GetTime(); };
  g_gameHost.GetScenePending = [] { return g_game ? g_game->GetScenePending() : 0; };
  g_gameHost.SetScenePending = [](int v) {
    if (g_game) g_game->SetScenePending(v);
  };
  g_gameHost.GetScreenFade = [] { return g_game ? g_game->GetScreenFade() : 0; };
  g_gameHost.GetRasterState = [] { return g_game ? g_game->GetRasterState() : 0; };
  g_gameHost.EnableSaveMenu = EnableSaveMenu;
  g_gameHost.EnableLoadMenu = EnableLoadMenu;
  g_gameHost.DisableSaveMenu = DisableSaveMenu;
  g_gameHost.DisableLoadMenu = DisableLoadMenu;
  g_gameHost.GetScreenBits = LayerBits;
  // Looked up on each call, so a table allocated after installation is still seen; without one the
  // answer is null.
  g_gameHost.GetRulePictureRecord = [] { return RuleMaskTable ? RuleMaskTable[0] : nullptr; };
  g_gameHost.GetPictureArchive = [] { return GrpArchive; };
  // Put in force before InstallScenePresentation, so that step starts from a table that already
  // has the game's entries.
  SetGraphicCommandHost(&g_gameHost);

  InstallScenePresentation();

  // Copied here and not earlier, because installing g_host replaces the whole table and would drop
  // any scene entry missing from the copy.
  g_host = GraphicHost();
  FillEventModeGraphicHost(&g_host);
  g_host.RestoreChoiceCursor = RestoreChoiceCursor;
  g_host.DrawBacklogPage = standin::DrawBacklogPage;
  SetGraphicCommandHost(&g_host);
}

// ---- The interpreter's hand-off to scene presentation ----------------------------------

ScenePresentHooks g_present;

void InstallPresentHooks() {
  // The message windows' entries came with InstallScenePresentation; the
  // choices also fill the message windows' links.
  InstallChoiceHooks();
  g_present = ScenePresent();
  g_present.AddBacklogText = standin::AddBacklogText;
  SetScenePresentHooks(&g_present);
}

// ---- Event mode's services ------------------------------------------------------------

EventModeHooks g_eventHooks;

// Also decides what the system commands' StopSound and CloseAviMovie do: they ask
// EventModeServices on each call, so they reach these entries although their own table was
// installed earlier.
void InstallEventModeHooks() {
  InstallEventInputHooks();
  g_eventHooks = EventModeServices();
  g_eventHooks.OnBacklogButtonClick = standin::OnBacklogButtonClick;
  g_eventHooks.OnBacklogVoiceClick = standin::OnBacklogVoiceClick;
  g_eventHooks.CloseBacklog = standin::CloseBacklog;
  g_eventHooks.ClearCurrentVoiceName = standin::ClearCurrentVoiceName;
  g_eventHooks.StopSound = standin::StopSound;
  g_eventHooks.UpdateSoundFades = standin::UpdateSoundFades;
  g_eventHooks.IsVoiceChannelIdle = standin::IsVoiceChannelIdle;
  g_eventHooks.CloseAviMovie = standin::CloseAviMovie;
  SetEventModeHooks(&g_eventHooks);
}

// ---- The menu commands' entries ----------------------------------------------------------

MenuCommandLinks g_menuLinks;

void InstallMenuLinks() {
  g_menuLinks = MenuLinks();
  g_menuLinks.ResetMonochromeMode = [] { MonoMode = 0; };
  SetMenuCommandLinks(&g_menuLinks);
}

}  // namespace

void InstallSceneLinks(CZelBase* game, HWND window) {
  g_game = game;
  g_window = window;
  SetScriptServiceHooks(&kScriptServices);
  InstallSystemCommandLink();
  InstallGraphicHost();
  InstallPresentHooks();
  InstallShowHide();
  InstallEventModeHooks();
  InstallMenuLinks();
}

// Detaches the tables in the reverse order of installation and clears the game pointer last, while
// no table set here is in force. The static copies keep their old contents until the next install
// overwrites them.
void RemoveSceneLinks() {
  SetMenuCommandLinks(nullptr);
  SetEventModeHooks(nullptr);
  SetSceneLinks(nullptr);
  SetScenePresentHooks(nullptr);
  SetGraphicCommandHost(nullptr);
  SetSystemCommandHooks(nullptr);
  SetScriptServiceHooks(nullptr);
  g_game = nullptr;
  g_window = nullptr;
}

}  // namespace zel
