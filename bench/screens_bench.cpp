// The screens' whole-picture work, each next to a baseline on the same bytes:
// an 800 x 600 layer alpha-blended onto DisplayScreen against pixman's OVER
// composite, the screen copies (in place and moved) and the present to the
// window's front buffer against memcpy.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

#include "graphics/VirtualScreen.h"
#include "platform/backend.h"
#include "platform/window.h"

#ifdef ZEL_HAVE_PIXMAN
#include <pixman.h>
#endif

namespace {

using zel::CBuffer;
using zel::VirtualScreen;

constexpr int kW = 800;
constexpr int kH = 600;
constexpr size_t kBytes = size_t(kW) * kH * 4;

// A headless window with the library's DC and two screens, made once.
struct Stage {
  plat::HWND window = nullptr;
  VirtualScreen* display = nullptr;
  VirtualScreen* compose = nullptr;
  Stage() {
    plat::InstallHeadlessBackend();
    plat::WNDCLASSEXA wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = plat::DefWindowProcA;
    wc.lpszClassName = "ScreensBench";
    plat::RegisterClassExA(&wc);
    window = plat::CreateWindowExA(0, "ScreensBench", "", 0x82CB0000u, 0, 0, kW, kH, nullptr, nullptr,
                                   nullptr, nullptr);
    plat::ShowWindow(window, plat::SW_SHOW);
    zel::vsSetDC(plat::GetDC(window));
    zel::vsSetBitDepth(32);
    display = zel::vsCreateScreen(kW, kH);
    compose = zel::vsCreateScreen(kW, kH);
    zel::vsSetCurrentScreen(display);
    Fill(display, 1, false);
    Fill(compose, 2, false);
  }
  // Random colours; alpha random, or a sprite layer: a third clear, a third
  // opaque, a third in between, in runs as characters and windows have them.
  static void Fill(VirtualScreen* s, uint32_t seed, bool sprite) {
    std::mt19937 rng(seed);
    auto* p = reinterpret_cast<uint32_t*>(s->bits);
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x) {
        uint32_t v = uint32_t(rng());
        if (sprite) {
          const int band = ((x / 40) + (y / 30)) % 3;
          const uint32_t a = band == 0 ? 0 : band == 1 ? 255 : (v >> 24) | 1;
          v = (v & 0x00FFFFFFu) | a << 24;
        }
        p[size_t(y) * kW + x] = v;
      }
  }
};

Stage& S() {
  static Stage* stage = new Stage;
  return *stage;
}

int g_flags[2] = {0, 1};

void Attach(CBuffer* b, VirtualScreen* s, int mmx) {
  b->Attach(kW, kH, 32, s->bits);
  b->SetMmxFlagPtr(&g_flags[mmx ? 1 : 0]);
}

void Bytes(benchmark::State& state) {
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kBytes));
}

// ---- Alpha blend of a full layer (arg 0: layer data random / sprite; arg 1:
// plain path / two-pixel path) ---------------------------------------------------

void BM_ScreenLayerAlphaBlt(benchmark::State& state) {
  Stage& st = S();
  Stage::Fill(st.compose, 2, state.range(0) != 0);
  CBuffer dst, src;
  Attach(&dst, st.display, int(state.range(1)));
  Attach(&src, st.compose, 0);
  for (auto _ : state) {
    dst.AlphaBlt(0, 0, kW, kH, src, 0, 0);
    benchmark::ClobberMemory();
  }
  Bytes(state);
}
BENCHMARK(BM_ScreenLayerAlphaBlt)->ArgsProduct({{0, 1}, {0, 1}});

#ifdef ZEL_HAVE_PIXMAN
// The same layer bytes as a8r8g8b8 over the screen as x8r8g8b8.
void BM_ScreenLayerPixmanOver(benchmark::State& state) {
  Stage& st = S();
  Stage::Fill(st.compose, 2, state.range(0) != 0);
  pixman_image_t* src = pixman_image_create_bits(PIXMAN_a8r8g8b8, kW, kH,
                                                 reinterpret_cast<uint32_t*>(st.compose->bits), kW * 4);
  pixman_image_t* dst = pixman_image_create_bits(PIXMAN_x8r8g8b8, kW, kH,
                                                 reinterpret_cast<uint32_t*>(st.display->bits), kW * 4);
  for (auto _ : state) {
    pixman_image_composite32(PIXMAN_OP_OVER, src, nullptr, dst, 0, 0, 0, 0, 0, 0, kW, kH);
    benchmark::ClobberMemory();
  }
  pixman_image_unref(src);
  pixman_image_unref(dst);
  Bytes(state);
}
BENCHMARK(BM_ScreenLayerPixmanOver)->Arg(0)->Arg(1);
#endif

// ---- Copies ---------------------------------------------------------------------

void BM_ScreenCopyInPlace(benchmark::State& state) {
  Stage& st = S();
  for (auto _ : state) {
    zel::vsCopyRect(0, kW - 1, 0, kH - 1, 0, 0, st.compose, st.display);
    benchmark::ClobberMemory();
  }
  Bytes(state);
}
BENCHMARK(BM_ScreenCopyInPlace);

void BM_ScreenCopyMoved(benchmark::State& state) {
  Stage& st = S();
  for (auto _ : state) {
    zel::vsCopyRect(0, kW - 1, 0, kH - 1, 1, 0, st.compose, st.display);
    benchmark::ClobberMemory();
  }
  Bytes(state);
}
BENCHMARK(BM_ScreenCopyMoved);

void BM_ScreenPresentWhole(benchmark::State& state) {
  S();
  for (auto _ : state) {
    zel::PresentRect(0, 0, 0, 0, kW, kH, nullptr);
    benchmark::ClobberMemory();
  }
  Bytes(state);
}
BENCHMARK(BM_ScreenPresentWhole);

void BM_ScreenMemcpy(benchmark::State& state) {
  Stage& st = S();
  for (auto _ : state) {
    std::memcpy(st.display->bits, st.compose->bits, kBytes);
    benchmark::ClobberMemory();
  }
  Bytes(state);
}
BENCHMARK(BM_ScreenMemcpy);

}  // namespace
