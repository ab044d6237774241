// Characters per second through the glyph renderer on the real font: drawing
// from the cache (the typewriter's steady state) and rendering every
// character afresh (a new font or a cache just emptied).
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "app/AppBase.h"
#include "graphics/AntiFont.h"

namespace {

const char kLine[] = "吾輩は猫である。名前はまだ無い。どこで生れたかとんと見当がつかぬ。";
// Bytes without the terminating zero, halved. This holds while each character of kLine takes two
// bytes, as in CP932; adding an ASCII character would make the count wrong.
constexpr int kChars = int(sizeof kLine - 1) / 2;

struct Renderer {
  zel::CAntiFont font;
  std::vector<plat::BYTE> screen = std::vector<plat::BYTE>(800 * 600 * 4, 0x20);
  explicit Renderer(int height) {
    font.Init(nullptr, nullptr);
    // Value-initialised, so the fields not set below are zero when SetFont reads the structure.
    plat::LOGFONTA lf{};
    lf.lfHeight = height;
    lf.lfWeight = 700;
    lf.lfCharSet = 128;
    std::strcpy(lf.lfFaceName, "ＭＳ ゴシック");
    font.SetFont(&lf, nullptr);
  }
};

void DrawCached(benchmark::State& state) {
  Renderer r(int(state.range(0)));
  *zel::GetApp()->GetMmxFlagPtr() = int(state.range(1));
  // An untimed first draw fills the glyph cache, so the loop measures drawing from it. It comes
  // after the flag is set, so both draws run with the same setting.
  r.font.DrawString(r.screen.data(), 0xFFFFFF, 0, 100, kLine, int(sizeof kLine - 1));
  for (auto _ : state) {
    r.font.DrawString(r.screen.data(), 0xFFFFFF, 0, 100, kLine, int(sizeof kLine - 1));
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kChars);
}
// Only size 24 runs with the flag both off and on; 16 and 64 run with it on.
BENCHMARK(DrawCached)->ArgNames({"size", "mmx"})->Args({24, 0})->Args({24, 1})->Args({16, 1})->Args({64, 1});

void DrawUncached(benchmark::State& state) {
  Renderer r(int(state.range(0)));
  for (auto _ : state) {
    // Clearing is inside the timed loop, so its cost is part of the result.
    r.font.ClearCache();
    r.font.DrawString(r.screen.data(), 0xFFFFFF, 0, 100, kLine, int(sizeof kLine - 1));
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kChars);
}
BENCHMARK(DrawUncached)->ArgName("size")->Arg(16)->Arg(24)->Arg(64);

void CustomGlyphUncached(benchmark::State& state) {
  Renderer r(24);
  for (auto _ : state) {
    r.font.ClearCache();
    // Four bytes that make two custom glyphs, hence the factor of 2 in the item count.
    r.font.DrawString(r.screen.data(), 0xFFFFFF, 0, 100, "@0@1", 4);
  }
  state.SetItemsProcessed(state.iterations() * 2);
}
BENCHMARK(CustomGlyphUncached);

}  // namespace
