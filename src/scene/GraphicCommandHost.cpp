#include "scene/GraphicCommandHost.h"

#include <cstring>

#include "graphics/VirtualScreen.h"

namespace zel {

namespace {

GraphicHostStandIn g_standIn;
const GraphicCommandHost* g_host = nullptr;

// The stand-in also serves while the program runs without the game's table, so
// its log keeps only its latest entries.
constexpr size_t kMaxLogEntries = 4096;
constexpr size_t kScreenBytes = size_t(kLayerWidth) * kLayerHeight * 4;
constexpr DWORD kRulePlaneBytes = DWORD(kLayerWidth) * kLayerHeight;

void Log(const std::string& line) {
  std::vector<std::string>& log = g_standIn.calls;
  if (log.size() >= kMaxLogEntries) log.erase(log.begin(), log.begin() + kMaxLogEntries / 2);
  log.push_back(line);
}
std::string Num(int v) { return std::to_string(v); }

bool ValidWindow(int w) { return (unsigned)w < (unsigned)g_standIn.windowVisibility.size(); }

DWORD SiGetTime() { return g_standIn.now; }
int SiGetScenePending() { return g_standIn.scenePending; }
void SiSetScenePending(int v) { g_standIn.scenePending = v; }
int SiGetScreenFade() { return g_standIn.screenFade; }
int SiGetRasterState() { return g_standIn.rasterState; }
int SiIsOverlayEffectActive() { return g_standIn.overlayActive; }
void SiEnableSaveMenu() {
  g_standIn.saveAllowed = 1;
  Log("EnableSaveMenu");
}
void SiEnableLoadMenu() {
  g_standIn.loadAllowed = 1;
  Log("EnableLoadMenu");
}
void SiDisableSaveMenu() {
  g_standIn.saveAllowed = 0;
  Log("DisableSaveMenu");
}
void SiDisableLoadMenu() {
  g_standIn.loadAllowed = 0;
  Log("DisableLoadMenu");
}

// The game's four screens once the start-up has made them, else blocks of the
// stand-in's own.
BYTE* SiGetScreenBits(int layer) {
  if ((unsigned)layer > 3u) layer = LAYER_DISPLAY;
  BYTE* const real[4] = {SettledScreenBits, ComposeScreenBits, SceneScreenBits, DisplayScreenBits};
  if (real[layer]) return real[layer];
  std::vector<BYTE>& s = g_standIn.screens[layer];
  if (s.size() != kScreenBytes) s.assign(kScreenBytes, 0);
  return s.data();
}

void SiRedrawSprites(int withSystemSprites) { Log("RedrawSprites " + Num(withSystemSprites)); }
void SiDrawOverlayEffects(int layer, int step) { Log("DrawOverlayEffects " + Num(layer) + " " + Num(step)); }
void SiDrawRasterWave(int layer, int step) { Log("DrawRasterWave " + Num(layer) + " " + Num(step)); }
CImageRecord** SiGetSpriteTable() {
  if (g_standIn.sprites.empty()) return nullptr;
  g_standIn.spriteTable = g_standIn.sprites;
  g_standIn.spriteTable.push_back(static_cast<CImageRecord*>(ImageTableEnd()));
  return g_standIn.spriteTable.data();
}
void SiDrawImageRecord(CImageRecord* rec, int, int, int layer, int, int, int, int, int) {
  int index = -1;
  for (size_t i = 0; i < g_standIn.sprites.size(); ++i)
    if (g_standIn.sprites[i] == rec) index = int(i);
  Log("DrawImageRecord " + Num(index) + " " + Num(layer));
}
COLORREF SiGetFillColor() { return g_standIn.fillColor; }

int SiGetWindowCount() { return int(g_standIn.windowVisibility.size()); }
int SiGetWindowVisibility(int w) { return ValidWindow(w) ? g_standIn.windowVisibility[w] : kWindowClosed; }
void SiSetWindowVisibility(int w, int v) {
  if (ValidWindow(w)) g_standIn.windowVisibility[w] = v;
}
void SiResetWindowText(int w) { Log("ResetWindowText " + Num(w)); }
void SiDrawMsgWindow(int w, int source, int present) {
  Log("DrawMsgWindow " + Num(w) + " " + Num(source) + " " + Num(present));
}
void SiRedrawWindowText(int layer, int present, const char* text) {
  Log("RedrawWindowText " + Num(layer) + " " + Num(present) + " " + (text ? text : "null"));
}
const char* SiGetMessageText() { return g_standIn.messageText.c_str(); }
void SiClearMessageText() {
  g_standIn.messageText.clear();
  Log("ClearMessageText");
}
void SiSetContinueFlag(int flag) {
  g_standIn.continueFlag = flag;
  Log("SetContinueFlag " + Num(flag));
}
void SiRunTypewriterStep() { Log("RunTypewriterStep"); }
void SiDrawBacklogPage(int present) { Log("DrawBacklogPage " + Num(present)); }
void SiEndWindowClearWait() {
  if (g_standIn.pendingState != kPendingBacklog) g_standIn.pendingState = kPendingNone;
  g_standIn.framePhase = 0;
}
void SiRestoreChoiceCursor() { Log("RestoreChoiceCursor"); }
void SiRedrawChoicesAfterLoad() { Log("RedrawChoicesAfterLoad"); }

CImageRecord* SiGetRulePictureRecord() {
  CImageRecord& rec = g_standIn.rulePicture;
  if (!rec.pPixels) {
    rec.pPixels = AllocImageBlock(kRulePlaneBytes);
    rec.dwPixelBytes = rec.pPixels ? kRulePlaneBytes : 0;
    rec.sWidth = kLayerWidth;
    rec.sHeight = kLayerHeight;
    rec.cFormat = 8;
  }
  return &rec;
}
CArc* SiGetPictureArchive() { return nullptr; }

const GraphicCommandHost kStandInHost = {
    SiGetTime,
    &g_standIn.pendingState,
    &g_standIn.skipMode,
    &g_standIn.framePhase,
    &g_standIn.currentWindow,
    SiGetScenePending,
    SiSetScenePending,
    SiGetScreenFade,
    SiGetRasterState,
    SiIsOverlayEffectActive,
    SiEnableSaveMenu,
    SiEnableLoadMenu,
    SiDisableSaveMenu,
    SiDisableLoadMenu,
    SiGetScreenBits,
    SiRedrawSprites,
    SiDrawOverlayEffects,
    SiDrawRasterWave,
    SiGetSpriteTable,
    SiDrawImageRecord,
    SiGetFillColor,
    SiGetWindowCount,
    SiGetWindowVisibility,
    SiSetWindowVisibility,
    SiResetWindowText,
    SiDrawMsgWindow,
    SiRedrawWindowText,
    SiGetMessageText,
    SiClearMessageText,
    SiSetContinueFlag,
    SiRunTypewriterStep,
    SiDrawBacklogPage,
    SiEndWindowClearWait,
    SiRestoreChoiceCursor,
    SiRedrawChoicesAfterLoad,
    SiGetRulePictureRecord,
    SiGetPictureArchive,
};

}  // namespace

const GraphicCommandHost& GraphicHost() { return g_host ? *g_host : kStandInHost; }

void SetGraphicCommandHost(const GraphicCommandHost* host) { g_host = host; }

GraphicHostStandIn& GraphicHostRecorder() { return g_standIn; }

void ResetGraphicHostRecorder() {
  CImageRecord rule = g_standIn.rulePicture;
  std::vector<BYTE> screens[4];
  for (int i = 0; i < 4; ++i) screens[i].swap(g_standIn.screens[i]);
  g_standIn = GraphicHostStandIn{};
  // The blocks are kept and cleared: the rule plane back to zero, the screens black.
  if (rule.pPixels) std::memset(rule.pPixels, 0, rule.dwPixelBytes);
  rule.szName[0] = 0;
  g_standIn.rulePicture = rule;
  for (int i = 0; i < 4; ++i) {
    std::fill(screens[i].begin(), screens[i].end(), BYTE(0));
    g_standIn.screens[i].swap(screens[i]);
  }
}

}  // namespace zel
