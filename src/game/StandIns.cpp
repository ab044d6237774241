#include "game/StandIns.h"

#include <cstring>

#include "app/AppBase.h"
#include "game/GameSystems.h"
#include "game/ZelBase.h"
#include "platform/gdi.h"
#include "platform/msgbox.h"
#include "platform/present.h"
#include "platform/window.h"
#include "script/ScenePresentHooks.h"
#include "script/ScriptExecutor.h"
#include "script/ScriptState.h"

namespace zel::standin {

// ---- Event mode --------------------------------------------------------------

namespace {

void Nothing() {}
void NothingInt(int) {}
void NothingBit(DWORD) {}
void NothingWheel(WPARAM) {}
void NothingWindow(HWND) {}
bool NoWindowShown() { return false; }

const EventModeLink kStandInLink = {
    InitEventMode, Nothing,    Nothing,       NothingInt,    NothingInt,
    Nothing,       NothingBit, NothingBit,    NothingWheel,  NothingWindow,
    Nothing,       Nothing,    NothingWindow, NothingWindow, NoWindowShown,
};
const EventModeLink* g_link = &kStandInLink;

}  // namespace

const EventModeLink& EventMode() { return *g_link; }
void SetEventModeLink(const EventModeLink* link) { g_link = link ? link : &kStandInLink; }

void InitEventMode() {
  ScenePresent().SetPendingState(PND_NONE);
  CurrentCommand = -1;
  FrameProc = EventModeFrame;
  EnableSaveMenu();
  EnableLoadMenu();
}

void EventModeFrame() {
  if (ScenePresent().GetPendingState() != PND_NONE) return;
  FramePhase = 1;
  CScriptFrame* frame = &RootScriptFrame;
  while (frame->m_pChild) frame = frame->m_pChild;
  ExecuteScriptLine(frame);
}

// ---- Virtual screens -----------------------------------------------------------

VirtualScreen* SceneScreen = nullptr;
VirtualScreen* ComposeScreen = nullptr;
VirtualScreen* SettledScreen = nullptr;
VirtualScreen* DisplayScreen = nullptr;

namespace {

struct ScreenLibrary {
  HDC dc = nullptr;
  int depth = 32;
  VirtualScreen* current = nullptr;
  HWND window = nullptr;
  DisplayMode recorded{0, 0, 0, 0};
};
ScreenLibrary g_vs;

}  // namespace

void vsSetDC(HDC dc) { g_vs.dc = dc; }
HDC vsGetDC() { return g_vs.dc; }
void vsReleaseDC() { g_vs.dc = nullptr; }

void vsSetBitDepth(int depth) {
  if (depth == 24 || depth == 32)
    g_vs.depth = depth;
  else
    MessageBoxA(GetActiveWindow(), "VirtualScreen設定エラー", "vsライブラリエラー", MB_OK);
}

VirtualScreen* vsCreateScreen(int width, int height) {
  auto* s = static_cast<VirtualScreen*>(AllocGameBlock(sizeof(VirtualScreen)));
  BYTE* pixels = s ? static_cast<BYTE*>(AllocGameBlock(size_t(width) * size_t(height) * 4)) : nullptr;
  if (!pixels) {
    FreeGameBlock(s);
    MessageBoxA(GetActiveWindow(), "VirtualScreen生成エラー", "vsライブラリエラー", MB_OK);
    return nullptr;
  }
  s->width = width;
  s->height = height;
  s->pixels = pixels;
  return s;
}

void vsDeleteScreen(VirtualScreen* screen) {
  if (!screen) return;
  if (g_vs.current == screen) g_vs.current = nullptr;
  FreeGameBlock(screen->pixels);
  FreeGameBlock(screen);
}

void vsInitHelpers(HWND window, VirtualScreen*, VirtualScreen*) { g_vs.window = window; }
void vsSetCurrentScreen(VirtualScreen* screen) { g_vs.current = screen; }
void vsResetCurrentScreen() { g_vs.current = nullptr; }
VirtualScreen* vsGetCurrentScreen() { return g_vs.current; }
BYTE* vsGetBits(VirtualScreen* screen) { return screen ? screen->pixels : nullptr; }

void vsClear(VirtualScreen* screen, COLORREF colour) {
  if (!screen) return;
  const BYTE px[4] = {BYTE(colour >> 16), BYTE(colour >> 8), BYTE(colour), 0};
  size_t count = size_t(screen->width) * size_t(screen->height);
  for (size_t i = 0; i < count; ++i) std::memcpy(screen->pixels + 4 * i, px, 4);
}

void vsDeleteFont(VirtualScreen*) {}

int vsChangeDisplayMode(int width, int height) {
  if (width && height) {
    if (g_vs.recorded.width == 0 || g_vs.recorded.height == 0) g_vs.recorded = GetDesktopMode();
    DisplayMode m = g_vs.recorded;
    m.width = width;
    m.height = height;
    SetDesktopMode(m);
    return 0;
  }
  // The next switch records the desktop afresh (it is this mode again).
  if (g_vs.recorded.width && g_vs.recorded.height) SetDesktopMode(g_vs.recorded);
  g_vs.recorded = DisplayMode{0, 0, 0, 0};
  return 0;
}

void PresentRect(int dx, int dy, int sx, int sy, int w, int h, HDC) {
  VirtualScreen* s = g_vs.current;
  if (!s || !g_vs.window) return;
  if (sx < 0) w += sx, dx -= sx, sx = 0;
  if (sy < 0) h += sy, dy -= sy, sy = 0;
  if (sx + w > s->width) w = s->width - sx;
  if (sy + h > s->height) h = s->height - sy;
  if (w <= 0 || h <= 0) return;
  PresentToWindow(g_vs.window, dx, dy, w, h, s->pixels + (size_t(sy) * s->width + sx) * 4, s->width * 4);
}

// ---- Sound and movie ---------------------------------------------------------------

int InitSoundPlayer(HWND) { return 0; }
void ShutdownSoundPlayer() {}
void CloseAviMovie() {}
void InitMoviePlayer(HWND) {}

// ---- Program modes -------------------------------------------------------------------

void RunBrandLogo(CZelBase*) {}
int RunMsgDialog(CZelBase*, int) { return -1; }
void CreateCommentBox(HWND) {}

}  // namespace zel::standin
