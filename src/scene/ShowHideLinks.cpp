/*
 * Supplies the table of functions through which the show and hide commands reach the application,
 * the game object, event mode and the drawing code. Callers go through g_links, which starts at
 * the defaults and is never null. The defaults that need the game object look it up on every call,
 * so they switch between it and g_words without being reinstalled; no value is carried over at the
 * switch. InstallShowHide works the other way, handing this family's functions and words to the
 * scene links and the picture loader.
 */
#include "scene/ShowHideLinks.h"

#include "app/AppBase.h"
#include "game/GameSystems.h"
#include "game/ZelBase.h"
#include "graphics/Buffer.h"
#include "graphics/ImageDraw.h"
#include "graphics/ImageLoader.h"
#include "graphics/VirtualScreen.h"
#include "scene/SceneLinks.h"
#include "scene/ShowHide.h"

namespace zel {

// Event mode's tick and skip-menu rule (scene/EventMode.h, which cannot share a
// file with game/ZelBase.h: both name the tick's period).
void EventModeTick();
void UncheckSkipToChoiceMenu();

namespace {

// The read-colour option and the raster kind have setters but no getter in the table, so these
// words are the only place to read back what was set without a game object.
ShowHideLinkWords g_words;

// While the game systems run, the game object answers; otherwise (tests, and
// before start-up) the words above do.
CZelBase* Game() { return GameSystemsOwner(); }

DWORD DefGetTime() { return GetApp()->GetTime(); }
int DefPumpMessage() { return GetApp()->PumpMessage() ? 1 : 0; }
// Without a game object every key reads as up.
int DefIsKeyDown(DWORD bit) { return Game() && Game()->IsKeyDown(bit) ? 1 : 0; }
int DefIsFrameAborted() { return Game() ? Game()->IsFrameAborted() : g_words.frameAborted; }
DWORD DefGetLastTickTime() { return Game() ? Game()->GetLastTickTime() : g_words.lastTickTime; }
void DefSetLastTickTime(DWORD t) {
  if (Game())
    Game()->SetLastTickTime(t);
  else
    g_words.lastTickTime = t;
}
int DefGetScenePending() { return Game() ? Game()->GetScenePending() : g_words.scenePending; }
void DefSetReadColorOption(int v) {
  if (Game())
    Game()->SetReadColorOption(v);
  else
    g_words.readColorOption = v;
}
void DefSetCancelButton(int n) {
  if (Game())
    Game()->SetCancelButton(n);
  else
    g_words.cancelButton = n;
}
void DefResetCancelButton() {
  if (Game())
    Game()->ResetCancelButton();
  else
    g_words.cancelButton = -1;
}
int DefGetRasterState() { return Game() ? Game()->GetRasterState() : g_words.rasterState; }
void DefSetRasterState(int v) {
  if (Game())
    Game()->SetRasterState(v);
  else
    g_words.rasterState = v;
}
void DefSetRasterKind(int v) {
  if (Game())
    Game()->SetRasterKind(v);
  else
    g_words.rasterKind = v;
}
CArc* DefGetGrpArchive() { return GrpArchive; }

// vsResetRaster: the wave of the buffer the raster kernels draw into.
void DefResetRaster() {
  if (CBuffer* compose = vsGetComposeBuffer()) compose->ResetWave();
}
void DefDrawImageRecord(CImageRecord* rec, int x, int y, int layer, int stripFrame, int stripFrames,
                        int alpha, int compose, int overlay) {
  DrawImageRecord(rec, x, y, LayerScreen(layer), stripFrame, stripFrames, alpha, compose, overlay);
}

// The entries are matched to ShowHideLinks by position. Several neighbours share a signature, so
// two swapped entries would still compile; keep the order of the struct.
const ShowHideLinks kDefaults = {
    DefGetTime,         DefPumpMessage,       DefIsKeyDown,       DefIsFrameAborted,
    DefGetLastTickTime, DefSetLastTickTime,   DefGetScenePending, DefSetReadColorOption,
    DefSetCancelButton, DefResetCancelButton, DefGetRasterState,  DefSetRasterState,
    DefSetRasterKind,   DefGetGrpArchive,     EventModeTick,      UncheckSkipToChoiceMenu,
    DefResetRaster,     HasVisibleSprite,     DefDrawImageRecord,
};

const ShowHideLinks* g_links = &kDefaults;

}  // namespace

const ShowHideLinks& ShowHideServices() { return *g_links; }
// Only the pointer is kept, so the caller's table must stay alive until another one is installed.
void SetShowHideLinks(const ShowHideLinks* links) { g_links = links ? links : &kDefaults; }
const ShowHideLinks& DefaultShowHideLinks() { return kDefaults; }
ShowHideLinkWords& ShowHideLinkDefaultWords() { return g_words; }
// Resets the fallback words only; an installed table stays in place.
void ResetShowHideLinkDefaults() { g_words = ShowHideLinkWords(); }

// Replaces three entries and leaves the rest of the table alone. The lambdas use FillColor when
// called, so later changes by fill or bgon are seen.
void FillShowHideSceneLinks(SceneLinks* links) {
  links->HideBackground = HideBackground;
  links->GetFillColor = [] { return FillColor; };
  links->SetFillColor = [](uint32_t rgb) { FillColor = rgb; };
}

void InstallShowHide() {
  // The table must outlive the installation: it is the one in use.
  static SceneLinks links;
  // Starting from the table in use keeps the entries that others have set.
  links = Scene();
  FillShowHideSceneLinks(&links);
  SetSceneLinks(&links);
  // The environment is read, changed in one field and written back, so its other settings survive.
  // The loader gets the address of MonoMode, so a later mono needs no new installation.
  CImageLoaderEnv env = GetImageLoaderEnv();
  env.pnColorFilter = &MonoMode;
  SetImageLoaderEnv(env);
}

}  // namespace zel
