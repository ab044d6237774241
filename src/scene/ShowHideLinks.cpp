#include "scene/ShowHideLinks.h"

#include "app/AppBase.h"
#include "app/KeyManager.h"
#include "game/MenuBar.h"
#include "game/EventModeLink.h"
#include "game/ZelBase.h"
#include "graphics/Buffer.h"
#include "graphics/ImageDraw.h"
#include "graphics/VirtualScreen.h"
#include "platform/menu.h"

namespace zel {

namespace {

constexpr UINT kSkipToChoiceItem = 106;

ShowHideLinkWords g_words;

DWORD DefGetTime() { return GetApp()->GetTime(); }
int DefPumpMessage() { return GetApp()->PumpMessage() ? 1 : 0; }

// The game object's words and services; without a game object (tests, tools)
// the words kept here answer instead.
int DefIsKeyDown(DWORD bit) {
  if (CZelBase* game = GetZelBase()) return game->IsKeyDown(bit) ? 1 : 0;
  CKeyManager* keys = GetApp()->GetKeyManager();
  return keys && keys->IsDown(bit) ? 1 : 0;
}
int DefIsFrameAborted() {
  CZelBase* game = GetZelBase();
  return game ? game->IsFrameAborted() : g_words.frameAborted;
}
DWORD DefGetLastTickTime() {
  CZelBase* game = GetZelBase();
  return game ? game->GetLastTickTime() : g_words.lastTickTime;
}
void DefSetLastTickTime(DWORD t) {
  if (CZelBase* game = GetZelBase())
    game->SetLastTickTime(t);
  else
    g_words.lastTickTime = t;
}
int DefGetScenePending() {
  CZelBase* game = GetZelBase();
  return game ? game->GetScenePending() : g_words.scenePending;
}
void DefSetReadColorOption(int v) {
  if (CZelBase* game = GetZelBase())
    game->SetReadColorOption(v);
  else
    g_words.readColorOption = v;
}
void DefSetCancelButton(int n) {
  if (CZelBase* game = GetZelBase())
    game->SetCancelButton(n);
  else
    g_words.cancelButton = n;
}
void DefResetCancelButton() {
  if (CZelBase* game = GetZelBase())
    game->ResetCancelButton();
  else
    g_words.cancelButton = -1;
}
int DefGetRasterState() {
  CZelBase* game = GetZelBase();
  return game ? game->GetRasterState() : g_words.rasterState;
}
void DefSetRasterState(int v) {
  if (CZelBase* game = GetZelBase())
    game->SetRasterState(v);
  else
    g_words.rasterState = v;
}
void DefSetRasterKind(int v) {
  if (CZelBase* game = GetZelBase())
    game->SetRasterKind(v);
  else
    g_words.rasterKind = v;
}
CArc* DefGetGrpArchive() {
  CZelBase* game = GetZelBase();
  return game ? game->GetGrpArchive() : nullptr;
}

// The main loop's route to event mode's tick.
void DefEventModeTick() { EventModeEntries().EventModeTick(); }

void DefUncheckSkipToChoiceMenu() {
  if (MainMenu) plat::CheckMenuItem(MainMenu, kSkipToChoiceItem, MF_UNCHECKED);
}

// vsResetRaster: the wave of the buffer the raster kernels draw into.
void DefResetRaster() {
  if (CBuffer* compose = vsGetComposeBuffer()) compose->ResetWave();
}
void DefDrawImageRecord(CImageRecord* rec, int x, int y, int layer, int stripFrame, int stripFrames,
                        int alpha, int compose, int overlay) {
  DrawImageRecord(rec, x, y, LayerScreen(layer), stripFrame, stripFrames, alpha, compose, overlay);
}

const ShowHideLinks kDefaults = {
    DefGetTime,         DefPumpMessage,       DefIsKeyDown,       DefIsFrameAborted,
    DefGetLastTickTime, DefSetLastTickTime,   DefGetScenePending, DefSetReadColorOption,
    DefSetCancelButton, DefResetCancelButton, DefGetRasterState,  DefSetRasterState,
    DefSetRasterKind,   DefGetGrpArchive,     DefEventModeTick,   DefUncheckSkipToChoiceMenu,
    DefResetRaster,     HasVisibleSprite,     DefDrawImageRecord,
};

const ShowHideLinks* g_links = &kDefaults;

}  // namespace

const ShowHideLinks& ShowHideServices() { return *g_links; }
void SetShowHideLinks(const ShowHideLinks* links) { g_links = links ? links : &kDefaults; }
const ShowHideLinks& DefaultShowHideLinks() { return kDefaults; }
ShowHideLinkWords& ShowHideLinkDefaultWords() { return g_words; }
void ResetShowHideLinkDefaults() { g_words = ShowHideLinkWords(); }

}  // namespace zel
