#include "scene/ShowHideLinks.h"

#include "app/AppBase.h"
#include "app/KeyManager.h"
#include "game/MenuBar.h"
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
int DefIsKeyDown(DWORD bit) {
  CKeyManager* keys = GetApp()->GetKeyManager();
  return keys && keys->IsDown(bit) ? 1 : 0;
}

// STAND-IN: the game object's words, kept here until the game object offers them.
int DefIsFrameAborted() { return g_words.frameAborted; }
DWORD DefGetLastTickTime() { return g_words.lastTickTime; }
void DefSetLastTickTime(DWORD t) { g_words.lastTickTime = t; }
int DefGetScenePending() { return g_words.scenePending; }
void DefSetReadColorOption(int v) { g_words.readColorOption = v; }
void DefSetCancelButton(int n) { g_words.cancelButton = n; }
void DefResetCancelButton() { g_words.cancelButton = -1; }
int DefGetRasterState() { return g_words.rasterState; }
void DefSetRasterState(int v) { g_words.rasterState = v; }
void DefSetRasterKind(int v) { g_words.rasterKind = v; }
CArc* DefGetGrpArchive() { return nullptr; }

// STAND-IN: event mode's tick; without it nothing moves while a command waits.
void DefEventModeTick() {}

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
