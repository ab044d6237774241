/*
 * Answers the scene's calls into other subsystems through a table of function pointers. Scene()
 * returns the table in use, which is kDefaults until SetSceneLinks points elsewhere. Many defaults
 * ask Game() afresh on each call and fall back to g_words when it gives null, so answers switch to
 * the game object once it exists, without a new install.
 */
#include "scene/SceneLinks.h"

#include <cstring>

#include "app/AppBase.h"
#include "game/GameSystems.h"
#include "game/ZelBase.h"
#include "graphics/Buffer.h"
#include "graphics/VirtualScreen.h"
#include "platform/message.h"
#include "platform/window.h"
#include "scene/DisplayTables.h"

namespace zel {

namespace {

SceneLinkDefaults g_words;

// While the game systems run, the game object answers; otherwise (tests, and
// before start-up) the words above do.
CZelBase* Game() { return GameSystemsOwner(); }

CArc* DefGetGrpArchive() { return GrpArchive; }
int DefGetReadColorOption() { return Game() ? Game()->GetReadColorOption() : g_words.readColorOption; }
int DefIsKeyDown(DWORD bit) {
  if (Game()) return Game()->IsKeyDown(bit) ? 1 : 0;
  return (DWORD(g_words.keysDown) & bit) ? 1 : 0;
}
DWORD DefGetLastTickTime() { return Game() ? Game()->GetLastTickTime() : g_words.lastTickTime; }
int DefIsFrameAborted() { return Game() ? Game()->IsFrameAborted() : 0; }
int DefPumpMessage() { return GetApp()->PumpMessage() ? 1 : 0; }
int DefGetRecomposePending() { return g_words.recomposePending; }
void DefSetRecomposePending(int v) { g_words.recomposePending = v; }
void DefEnableSaveMenu() {
  if (Game()) EnableSaveMenu();
  // The word is written with or without a game object, so it records the last request made through
  // this entry.
  g_words.saveAllowed = 1;
}
void DefDisableSaveMenu() {
  if (Game()) DisableSaveMenu();
  g_words.saveAllowed = 0;
}
void DefEnableLoadMenu() {
  if (Game()) EnableLoadMenu();
  g_words.loadAllowed = 1;
}
void DefDisableLoadMenu() {
  if (Game()) DisableLoadMenu();
  g_words.loadAllowed = 0;
}
int DefGetRasterState() { return Game() ? Game()->GetRasterState() : g_words.rasterState; }
// The raster wave from SceneScreen into the buffer on ComposeScreen: the row
// wave for kind 0, the band wave for kind 1, its mode from the raster state.
void DefRunRasterWave(int advance) {
  BYTE* scene = vsGetBits(SceneScreen);
  CBuffer* compose = vsGetComposeBuffer();
  // Leaving here keeps the raster state as it is, so a wave neither advances nor ends while a
  // buffer is missing.
  if (!scene || !compose || !compose->GetBits()) return;
  CZelBase* game = Game();
  const int state = game ? game->GetRasterState() : g_words.rasterState;
  if (state == 0) {
    // With the wave off the scene still has to reach ComposeScreen, as a plain copy of 800 * 600 *
    // 4 = 1,920,000 bytes.
    std::memcpy(compose->GetBits(), scene, size_t(800) * 600 * 4);
    return;
  }
  CBuffer source;
  source.Attach(800, -600, 32, scene);
  // State 1 runs mode 0, state 3 runs mode 2 and other nonzero states run mode 1.
  const int mode = state == 1 ? 0 : state == 3 ? 2 : 1;
  const int done = (game && game->GetRasterKind() == 1) ? compose->RasterWaveV(source, mode, advance)
                                                        : compose->RasterWaveH(source, mode, advance);
  // State 1 lasts for one run: it becomes 2, so the next call uses mode 1. States 2 and 3 stay
  // until the kernel returns nonzero, which sets 0 and makes later calls copy only.
  int next = state == 1 ? 2 : state;
  if (done) next = 0;
  if (game)
    game->SetRasterState(next);
  else
    g_words.rasterState = next;
}
int DefIsOverlayEffectActive() { return 0; }
void DefDrawOverlays(CBuffer*, int) {}
void DefGetMouseXY(int* x, int* y) {
  if (Game()) {
    // GetMouseXY writes LONGs, whose pointers do not convert to int pointers, hence the two
    // locals.
    LONG lx = 0, ly = 0;
    GetApp()->GetMouseXY(&lx, &ly);
    *x = int(lx);
    *y = int(ly);
    return;
  }
  *x = g_words.mouseX;
  *y = g_words.mouseY;
}
int DefIsGameWindowActive() {
  // Without a game object the window counts as active.
  return Game() ? (plat::GetActiveWindow() == GetApp()->GetMainHwnd() ? 1 : 0) : 1;
}
void DefPostMainWindowMessage(UINT message, WPARAM wparam, LPARAM lparam) {
  plat::PostMessageA(GetApp()->GetMainHwnd(), message, wparam, lparam);
}
// Voices arrive with the sound front end; until then a voice escape plays nothing.
void DefPlayVoice(const char*) {}
const int32_t* DefGetVoiceLevelTable() { return nullptr; }
DWORD DefGetVoiceElapsed() { return 0; }
void DefDrawChoiceList(int, int, BYTE*, CMsgWindowRecord*) {}
CMsgWindowRecord* DefGetBacklogWindow() { return nullptr; }
// bgoff as far as the scene sees it: sprite 0 shows nothing.
void DefHideBackground() {
  // Only the first byte of the name is cleared; the rest of the record stays.
  if (CImageRecord* bg = GetSpriteRecord(0)) bg->szName[0] = 0;
}
uint32_t DefGetFillColor() { return g_words.fillColor; }
void DefSetFillColor(uint32_t rgb) { g_words.fillColor = rgb; }

// The entries are matched by position, so their order must follow the members of SceneLinks.
// Swapping two of the same signature, such as DefEnableSaveMenu and DefDisableSaveMenu, would
// still compile.
const SceneLinks kDefaults = {
    DefGetGrpArchive,         DefGetReadColorOption,  DefIsKeyDown,
    DefGetLastTickTime,       DefIsFrameAborted,      DefPumpMessage,
    DefGetRecomposePending,   DefSetRecomposePending, DefEnableSaveMenu,
    DefDisableSaveMenu,       DefEnableLoadMenu,      DefDisableLoadMenu,
    DefGetRasterState,        DefRunRasterWave,       DefIsOverlayEffectActive,
    DefDrawOverlays,          DefGetMouseXY,          DefIsGameWindowActive,
    DefPostMainWindowMessage, DefPlayVoice,           DefGetVoiceLevelTable,
    DefGetVoiceElapsed,       DefDrawChoiceList,      DefGetBacklogWindow,
    DefHideBackground,        DefGetFillColor,        DefSetFillColor,
};

const SceneLinks* g_links = &kDefaults;

}  // namespace

const SceneLinks& Scene() { return *g_links; }
// Only the pointer is kept, so an installed table must stay alive until another one replaces it.
void SetSceneLinks(const SceneLinks* links) { g_links = links ? links : &kDefaults; }
const SceneLinks& DefaultSceneLinks() { return kDefaults; }
SceneLinkDefaults& SceneLinkDefaultWords() { return g_words; }
// This resets the words but leaves the installed table in place.
void ResetSceneLinkDefaults() { g_words = SceneLinkDefaults(); }

}  // namespace zel
