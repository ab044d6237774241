// One tick of a running scene transition through the queue's processor (views of
// the four screens, the progress from the clock, the kernel, the overlay call),
// for the cross-fade and the rule wipe. Compare with BM_MemcpyThreeScreens of
// buffer_bench.cpp: the same three screens' bytes moved by memcpy.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>

#include "app/AppBase.h"
#include "scene/GraphicCommandHost.h"
#include "scene/GraphicCommandProcessor.h"
#include "scene/GraphicCommandQueue.h"

namespace {

using namespace zel;

constexpr int kW = 800;
constexpr int kH = 600;

// The stand-in host without its call log, so only the frame itself is measured.
struct FrameSetup {
  GraphicCommandHost host;
  explicit FrameSetup(int twoPixel) {
    ResetGraphicHostRecorder();
    host = GraphicHost();
    host.DrawOverlayEffects = [](int, int) {};
    SetGraphicCommandHost(&host);
    std::mt19937 rng(7);
    for (int layer : {LAYER_SETTLED, LAYER_SCENE}) {
      auto* p = reinterpret_cast<uint32_t*>(GraphicHost().GetScreenBits(layer));
      for (int i = 0; i < kW * kH; ++i) p[i] = uint32_t(rng());
    }
    BYTE* rule = GraphicHost().GetRulePictureRecord()->pPixels;
    for (int i = 0; i < kW * kH; ++i) rule[i] = BYTE(i % kW * 255 / (kW - 1));
    *GetApp()->GetMmxFlagPtr() = twoPixel;
    GraphicHostRecorder().pendingState = 1;
  }
  ~FrameSetup() {
    ClearGraphicCommands();
    SetGraphicCommandHost(nullptr);
    ResetGraphicHostRecorder();
    *GetApp()->GetMmxFlagPtr() = 0;
  }
};

// The clock stands at the middle of the effect, so every tick draws a frame.
void RunFrames(benchmark::State& state, int32_t code, DWORD at) {
  FrameSetup setup(int(state.range(0)));
  GraphicHostRecorder().now = 100000;
  SetGraphicCommand(code, 0, 0, kW, kH, 1000, int32_t(100000 - at));
  for (auto _ : state) {
    benchmark::DoNotOptimize(UpdateGraphicCommand());
    benchmark::ClobberMemory();
  }
  if (GraphicCommandCode() != code) state.SkipWithError("the transition ended");
  state.SetBytesProcessed(int64_t(state.iterations()) * 3 * kW * kH * 4);
}

void BM_CrossfadeFrame(benchmark::State& state) { RunFrames(state, GC_CROSSFADE, 500); }
BENCHMARK(BM_CrossfadeFrame)->Arg(0)->Arg(1);

void BM_RuleWipeFrame(benchmark::State& state) { RunFrames(state, GC_RULE_WIPE, 250); }
BENCHMARK(BM_RuleWipeFrame)->Arg(0)->Arg(1);

}  // namespace
