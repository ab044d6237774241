// Fixture of the graphic-command tests: the stand-in host with its four screens,
// a fake clock, an old and a new picture, and the tick of event mode.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "app/AppBase.h"
#include "platform/msgbox.h"
#include "savedata/SystemSettings.h"
#include "scene/GraphicCommandHost.h"
#include "scene/GraphicCommandProcessor.h"
#include "scene/GraphicCommandQueue.h"
#include "scene/SceneTransition.h"
#include "script/ScriptArgs.h"
#include "script/ScriptState.h"

namespace tt {

using namespace zel;

constexpr int kW = 800;
constexpr int kH = 600;
constexpr uint32_t kOld = 0x00204080;  // blue 0x80, green 0x40, red 0x20
constexpr uint32_t kNew = 0x00E0C010;
constexpr uint32_t kCompose = 0x00123456;
constexpr DWORD T0 = 5000;  // the clock when a test runs ud

inline uint32_t* Screen(int layer) { return reinterpret_cast<uint32_t*>(GraphicHost().GetScreenBits(layer)); }
inline uint32_t Px(int layer, int x, int y) { return Screen(layer)[size_t(y) * kW + x]; }
inline void FillScreen(int layer, uint32_t v) {
  uint32_t* s = Screen(layer);
  for (size_t i = 0; i < size_t(kW) * kH; ++i) s[i] = v;
}
inline std::vector<uint32_t> Snap(int layer) {
  const uint32_t* s = Screen(layer);
  return std::vector<uint32_t>(s, s + size_t(kW) * kH);
}
inline bool AllOf(int layer, uint32_t v) {
  const uint32_t* s = Screen(layer);
  for (size_t i = 0; i < size_t(kW) * kH; ++i)
    if (s[i] != v) return false;
  return true;
}

// The per-byte blend of the plain path: d + (((s - d) * a) >> shift) on blue,
// green and red; the fourth byte of d stays.
inline uint32_t Mix(uint32_t d, uint32_t s, int a, int shift) {
  uint32_t out = d & 0xFF000000u;
  for (int i = 0; i < 3; ++i) {
    const int db = int((d >> (8 * i)) & 0xFF), sb = int((s >> (8 * i)) & 0xFF);
    out |= uint32_t((db + (((sb - db) * a) >> shift)) & 0xFF) << (8 * i);
  }
  return out;
}

class TransitionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetGraphicCommandHost(nullptr);
    ResetGraphicHostRecorder();
    ClearGraphicCommands();
    TransitionProgress = kTransitionProgressInit;
    StripeOffset = kStripeOffsetInit;
    StripeStep = 0;
    WipeRadius = 0;
    for (int32_t& v : ZoomRect) v = 0;
    SystemSettings.NoEffects = 0;
    SystemSettings.TextSpeed = 1;
    *GetApp()->GetMmxFlagPtr() = 0;
    plat::ClearHeadlessBoxLog();
    // The stand-in's scene redraw builds the new picture into SceneScreen and the
    // composition into ComposeScreen.
    host_ = GraphicHost();
    host_.RedrawSprites = [](int withSystem) {
      FillScreen(LAYER_SCENE, kNew);
      FillScreen(LAYER_COMPOSE, kCompose);
      GraphicHostRecorder().calls.push_back("RedrawSprites " + std::to_string(withSystem));
    };
    SetGraphicCommandHost(&host_);
    Rec().windowVisibility = {kWindowShown, kWindowHidden};
    Rec().currentWindow = 0;
    // The scene built so far, which ud turns into the old picture.
    FillScreen(LAYER_SCENE, kOld);
    FillScreen(LAYER_SETTLED, 0);
    FillScreen(LAYER_DISPLAY, 0);
  }
  void TearDown() override {
    SetGraphicCommandHost(nullptr);
    ResetGraphicHostRecorder();
    ClearGraphicCommands();
    SystemSettings.NoEffects = 0;
    *GetApp()->GetMmxFlagPtr() = 0;
  }

  static GraphicHostStandIn& Rec() { return GraphicHostRecorder(); }

  // Runs a script command's argument list, e.g. "(1,300)", then ud.
  static void Ud(const char* args) {
    const char* cursor = args;
    ParseArgList(&cursor, CommandArgValues, CommandArgTypes);
    CmdUd();
  }
  // One event tick 33 ms after the last one.
  static int Tick() {
    Rec().now += 33;
    return UpdateGraphicCommand();
  }
  // Ticks until the command in entry 0 has ended (at most limit ticks); the
  // number of ticks taken, the ending one included.
  static int RunOut(int limit = 2000) {
    for (int n = 1; n <= limit; ++n) {
      Tick();
      if (Rec().pendingState != kPendingEffect) return n;
    }
    return -1;
  }
  static bool Logged(const std::string& call) {
    for (const std::string& c : Rec().calls)
      if (c == call) return true;
    return false;
  }

  GraphicCommandHost host_{};
};

}  // namespace tt
