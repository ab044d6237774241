#include "scene/ShowHideLinks.h"

#include "app/AppBase.h"
#include "app/KeyManager.h"
#include "game/MenuBar.h"
#include "graphics/ImageRecord.h"
#include "platform/menu.h"
#include "scene/DisplayTables.h"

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

// STAND-IN: the screens' raster wave and the image-record drawing.
void DefResetRaster() { ++g_words.rasterResets; }
void DefDrawImageRecord(CImageRecord*, int, int, int, int, int, int, int, int) {}

const ShowHideLinks kDefaults = {
    DefGetTime,         DefPumpMessage,       DefIsKeyDown,       DefIsFrameAborted,
    DefGetLastTickTime, DefSetLastTickTime,   DefGetScenePending, DefSetReadColorOption,
    DefSetCancelButton, DefResetCancelButton, DefGetRasterState,  DefSetRasterState,
    DefSetRasterKind,   DefGetGrpArchive,     DefEventModeTick,   DefUncheckSkipToChoiceMenu,
    DefResetRaster,     AnimatedSpriteShown,  DefDrawImageRecord,
};

const ShowHideLinks* g_links = &kDefaults;

bool IsAnimatedFormat(int format) {
  return format == IMG_ANIM_BASE || format == IMG_ANIM_PARTS || format == IMG_ANIM_FRAMES;
}

}  // namespace

const ShowHideLinks& ShowHideServices() { return *g_links; }
void SetShowHideLinks(const ShowHideLinks* links) { g_links = links ? links : &kDefaults; }
const ShowHideLinks& DefaultShowHideLinks() { return kDefaults; }
ShowHideLinkWords& ShowHideLinkDefaultWords() { return g_words; }
void ResetShowHideLinkDefaults() { g_words = ShowHideLinkWords(); }

int AnimatedSpriteShown(int n) {
  if (!SpriteTable) return 0;
  if (n >= 0) {
    const CImageRecord* rec = GetSpriteRecord(n);
    return rec && rec->szName[0] && IsAnimatedFormat(rec->cFormat) ? 1 : 0;
  }
  for (int i = 0; !IsTableEnd(SpriteTable[i]); ++i) {
    const CImageRecord* rec = SpriteTable[i];
    if (!rec || !rec->szName[0]) continue;
    const int f = rec->cFormat;
    if ((n == -1 && IsAnimatedFormat(f)) || (n == -2 && f == IMG_ANIM_PARTS) ||
        (n == -3 && f == IMG_ANIM_BASE) || (n == -4 && f == IMG_ANIM_FRAMES))
      return 1;
  }
  return 0;
}

}  // namespace zel
