// ggon and ggoff: the bar gauges.
#include "graphics/Buffer.h"
#include "graphics/VirtualScreen.h"
#include "scene/DisplayTables.h"
#include "scene/GraphicCommandQueue.h"
#include "scene/ShowHide.h"
#include "script/ScriptArgs.h"
#include "script/ScriptFault.h"

namespace zel {

namespace {

const char kGgonNumberMessage[] = "gg コマンドのゲージ番号指定が間違っています。";
const char kGgoffNumberMessage[] = "ggoff コマンドのゲージ番号指定が間違っています。";
const char kGgonDirectionMessage[] = "ゲージ番号%dのゲージに設定された方向が不正です。";

constexpr int32_t kGaugeSweepCode = 76;  // queued with a speed; no runner draws it

int IntArgOr0(int k) { return ArgType(k) == ARG_INT ? ArgInt(k) : 0; }

// Direction 0: the gauge's rectangle of the composition goes onto the display,
// then the bar is tinted into ComposeScreen over value / maximum of the width
// (rows as TintRect takes them, two rows past the rectangle's bottom).
void DrawLeftToRightGauge(const CGaugeRecord& g, int speed) {
  const int x = g.sX, y = g.sY, w = g.sWidth, h = g.sHeight;
  vsCopyRect(x, x + w - 1, y, y + h - 1, x, y, ComposeScreen, DisplayScreen);
  if (speed != 0) {
    SetGraphicCommand(kGaugeSweepCode, x, y, w, h, speed);
    return;
  }
  if (g.sMaximum == 0) return;  // no maximum, no bar
  BYTE* compose = vsGetBits(ComposeScreen);
  const RECT bar{x, y, x + g.sValue * w / g.sMaximum - 1, y + h + 1};
  TintRect(compose, compose, &bar, g.cPercent, g.bRed, g.bGreen, g.bBlue);
}

}  // namespace

// ggon A0 gauge, A1 speed.
void CmdGgon() {
  const int n = IntArgOr0(0), speed = IntArgOr0(1);
  CGaugeRecord* g = GetGaugeRecord(n);
  if (!g) {
    ScriptFault(kCapDebug, kGgonNumberMessage);
    return;
  }
  switch (g->sDirection) {
    case 0:
      DrawLeftToRightGauge(*g, speed);
      g->cShown = 1;
      break;
    case 1:
    case 2:
    case 3:
      break;
    default:
      ScriptFaultF(kCapDebug, kGgonDirectionMessage, n);
      break;
  }
}

// ggoff A0 gauge or -1; nothing is erased from the screen.
void CmdGgoff() {
  const int n = ArgInt(0);
  if (n == -1) {
    const int count = TableCount(GaugeTable);
    for (int i = 0; i < count; ++i)
      if (GaugeTable[i]) GaugeTable[i]->cShown = 0;
    return;
  }
  if (CGaugeRecord* g = GetGaugeRecord(n))
    g->cShown = 0;
  else
    ScriptFault(kCapDebug, kGgoffNumberMessage);
}

}  // namespace zel
