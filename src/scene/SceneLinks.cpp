#include "scene/SceneLinks.h"

#include <cstring>

#include "app/AppBase.h"
#include "graphics/Buffer.h"
#include "graphics/VirtualScreen.h"
#include "platform/message.h"
#include "scene/DisplayTables.h"

namespace zel {

namespace {

SceneLinkDefaults g_words;

CArc* DefGetGrpArchive() { return nullptr; }
int DefGetReadColorOption() { return g_words.readColorOption; }
int DefIsKeyDown(DWORD bit) { return (DWORD(g_words.keysDown) & bit) ? 1 : 0; }
DWORD DefGetLastTickTime() { return g_words.lastTickTime; }
int DefIsFrameAborted() { return 0; }
int DefPumpMessage() { return GetApp()->PumpMessage() ? 1 : 0; }
int DefGetRecomposePending() { return g_words.recomposePending; }
void DefSetRecomposePending(int v) { g_words.recomposePending = v; }
void DefEnableSaveMenu() { g_words.saveAllowed = 1; }
void DefDisableSaveMenu() { g_words.saveAllowed = 0; }
void DefEnableLoadMenu() { g_words.loadAllowed = 1; }
void DefDisableLoadMenu() { g_words.loadAllowed = 0; }
int DefGetRasterState() { return g_words.rasterState; }
// Without the wave kernels the scene is shown still.
void DefRunRasterWave(int) {
  BYTE* scene = vsGetBits(SceneScreen);
  BYTE* compose = vsGetBits(ComposeScreen);
  if (scene && compose) std::memcpy(compose, scene, size_t(800) * 600 * 4);
}
int DefIsOverlayEffectActive() { return 0; }
void DefDrawOverlays(CBuffer*, int) {}
void DefGetMouseXY(int* x, int* y) {
  *x = g_words.mouseX;
  *y = g_words.mouseY;
}
int DefIsGameWindowActive() { return 1; }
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
  if (CImageRecord* bg = GetSpriteRecord(0)) bg->szName[0] = 0;
}
uint32_t DefGetFillColor() { return g_words.fillColor; }
void DefSetFillColor(uint32_t rgb) { g_words.fillColor = rgb; }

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
void SetSceneLinks(const SceneLinks* links) { g_links = links ? links : &kDefaults; }
const SceneLinks& DefaultSceneLinks() { return kDefaults; }
SceneLinkDefaults& SceneLinkDefaultWords() { return g_words; }
void ResetSceneLinkDefaults() { g_words = SceneLinkDefaults(); }

}  // namespace zel
