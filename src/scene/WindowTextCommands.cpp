/*
 * Clears message text, sets the fill colour, and shows or hides the current window with a
 * cross-fade. For a fade, the picture to leave is put in SettledScreen and the one to reach in
 * ComposeScreen, and RunWindowFade blends them onto DisplayScreen. The fade can end before its
 * last step is drawn, so its callers copy ComposeScreen to the display afterwards. A pending
 * state, with the save and load menus disabled, spans the fade. In cVisible, 1 means shown and 2
 * hidden, and each command acts only on the state it can reverse.
 */
#include "scene/WindowTextCommands.h"

#include <cstring>

#include "app/AppBase.h"
#include "graphics/Buffer.h"
#include "graphics/ImageDraw.h"
#include "graphics/SpriteLayer.h"
#include "graphics/VirtualScreen.h"
#include "savedata/SystemSettings.h"
#include "scene/DisplayTables.h"
#include "scene/EventMode.h"
#include "scene/MessageText.h"
#include "scene/MessageWindow.h"
#include "scene/SceneLinks.h"
#include "script/ScriptArgs.h"
#include "script/ScriptFault.h"
#include "script/ScriptState.h"

namespace zel {

namespace {

const char kNoCurrentWindow[] = "カレントウィンドウが指定されていません。";

constexpr DWORD kDefaultFadeMs = 100;
constexpr DWORD kKeyCtrl = 128;

void CopyWhole(VirtualScreen* from, VirtualScreen* to) {
  BYTE* s = vsGetBits(from);
  BYTE* d = vsGetBits(to);
  // Copying a screen onto itself is skipped because memcpy must not be given overlapping memory.
  if (s && d && s != d) std::memcpy(d, s, size_t(kScreenW) * kScreenH * 4);
}

void PresentWhole() { PresentRect(0, 0, 0, 0, kScreenW, kScreenH, nullptr); }

void EndWindowWait() {
  // StartWindowWait set PND_EFFECT, so PND_BACKLOG here was set during the fade and must survive
  // its end.
  if (PendingState != PND_BACKLOG) PendingState = PND_NONE;
  Scene().EnableSaveMenu();
  Scene().EnableLoadMenu();
  FramePhase = 0;
}

void StartWindowWait() {
  PendingState = PND_EFFECT;
  Scene().DisableSaveMenu();
  Scene().DisableLoadMenu();
}

}  // namespace

void RunWindowFade(DWORD duration) {
  // Also keeps the division by duration below from dividing by zero.
  if (duration == 0) duration = kDefaultFadeMs;
  const DWORD start = GetApp()->GetTime();
  CBuffer display, settled, compose;
  display.Attach(kScreenW, -kScreenH, 32, vsGetBits(DisplayScreen));
  display.SetMmxFlagPtr(GetApp()->GetMmxFlagPtr());
  settled.Attach(kScreenW, -kScreenH, 32, vsGetBits(SettledScreen));
  compose.Attach(kScreenW, -kScreenH, 32, vsGetBits(ComposeScreen));
  for (;;) {
    if (!Scene().PumpMessage() || Scene().IsFrameAborted()) break;
    const DWORD now = GetApp()->GetTime();
    if (now - Scene().GetLastTickTime() <= 32) continue;
    // Progress in 256ths: 50 ms of 100 gives 12800 / 100 = 128, or half. The 64-bit shift cannot
    // overflow on long fades, and the unsigned difference stays right when the clock wraps.
    uint64_t p = (uint64_t(now - start) << 8) / duration;
    if (SkipMode == SKIP_CTRL || SkipMode == SKIP_TO_CHOICE || SystemSettings.NoEffects == 1 ||
        Scene().IsKeyDown(kKeyCtrl))
      p = 256;
    // Leaves without drawing the finished picture.
    if (p >= 256) break;
    display.FadeTransition(compose, settled, float(p) / 256.0f);
    PresentWhole();
  }
}

void CmdCls() {
  if (CMsgWindowRecord* w = GetWindowRecord(ArgInt(0))) {
    ResetWindowCursor(w);
    // A cleared page is not drawn again by a later redraw of the window.
    if (w == GetCurrentWindowRecord()) {
      ClearMessageText();
      NamePlateBuffer[0] = 0;
    }
    DrawMsgWindow(w, 1, 1);
  }
  CurrentCommand = -1;
}

void CmdFill() {
  Scene().HideBackground();
  // Each component is cut to its low byte, so 256 counts as 0; 255, 128, 0 gives 0xFF8000.
  const uint32_t rgb =
      (uint32_t(ArgInt(0)) & 0xFF) << 16 | (uint32_t(ArgInt(1)) & 0xFF) << 8 | (uint32_t(ArgInt(2)) & 0xFF);
  Scene().SetFillColor(rgb);
}

void CmdWndOn() {
  CMsgWindowRecord* w = GetCurrentWindowRecord();
  if (!w) {
    ScriptFault(kCapDebug, kNoCurrentWindow);
    return;
  }
  if (w->cVisible != 2) return;
  const int a0 = ArgInt(0);
  const DWORD duration = a0 > 0 ? DWORD(a0) : kDefaultFadeMs;
  w->cVisible = 1;
  CopyWhole(SceneScreen, SettledScreen);
  RedrawSprites(1);
  ComposeMsgWindow(w, 1, 2, 0);
  StartWindowWait();
  RunWindowFade(duration);
  CopyWhole(ComposeScreen, DisplayScreen);
  RedrawSprites(0);
  CopyWhole(ComposeScreen, SettledScreen);
  EndWindowWait();
  PresentWhole();
}

void CmdWndOff() {
  CMsgWindowRecord* w = GetCurrentWindowRecord();
  if (!w) {
    ScriptFault(kCapDebug, kNoCurrentWindow);
    return;
  }
  if (w->cVisible != 1) return;
  w->cVisible = 2;
  const int a0 = ArgInt(0);
  // Without a positive time the window vanishes at once, unlike wndon, which then fades for the
  // default 100 ms.
  if (a0 <= 0) {
    CopyWhole(SceneScreen, DisplayScreen);
    DrawOverlayEffects(DisplayScreen, 1);
    PresentWhole();
    return;
  }
  // The fade starts from what is on display now, window included.
  CopyWhole(DisplayScreen, SettledScreen);
  RedrawSprites(0);
  StartWindowWait();
  RunWindowFade(DWORD(a0));
  // The last frame of the fade still shows some of the window.
  CopyWhole(ComposeScreen, DisplayScreen);
  CopyWhole(ComposeScreen, SettledScreen);
  EndWindowWait();
  PresentWhole();
}

}  // namespace zel
