// Image-buffer kernels on full 800 x 600 screens, each next to a baseline of
// the same data: memcpy for copies and whole-screen transitions, pixman's OVER
// composite for the alpha blend.
#include <benchmark/benchmark.h>
#include <dlfcn.h>

#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

#include "graphics/Buffer.h"

namespace {

using zel::CBuffer;

constexpr int kW = 800;
constexpr int kH = 600;

// Owns one 32-bit heap buffer of kW x kH pixels and destroys it at scope end. The seed is fixed by
// the caller and mt19937 gives the same sequence on any platform, so a benchmark starts from
// identical pixels in every run. The flag pointer must outlive the buffer it is passed to.
struct Screen {
  CBuffer buf;
  explicit Screen(int* flag, uint32_t seed) {
    buf.Create(nullptr, kW, kH, 32, CBuffer::CREATE_HEAP, flag, 0);
    std::mt19937 rng(seed);
    auto* p = reinterpret_cast<uint32_t*>(buf.GetBits());
    // Writes the pixels as one run of kW * kH words, which relies on the rows lying end to end
    // without padding. The top byte is random as well, so an alpha blend meets the whole range of
    // alpha values, not just 0 and 255.
    for (int i = 0; i < kW * kH; ++i) p[i] = uint32_t(rng());
  }
  ~Screen() { buf.Destroy(); }
};

int g_plain = 0;
int g_twoPixel = 1;
// Turns the benchmark argument into a flag pointer: 0 gives g_plain, any other value g_twoPixel.
// It can be called only from a benchmark registered with an Arg, since state.range(0) needs one.
int* Flag(const benchmark::State& state) { return state.range(0) ? &g_twoPixel : &g_plain; }

// One screen is 800 * 600 * 4 = 1,920,000 bytes. The product starts with a 64-bit factor because a
// 32-bit int would overflow after 1,118 single-screen iterations.
void SetBytes(benchmark::State& state, size_t screens) {
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(screens) * kW * kH * 4);
}

// ---- copies -------------------------------------------------------------

void BM_Copy(benchmark::State& state) {
  Screen dst(&g_plain, 1), src(&g_plain, 2);
  for (auto _ : state) {
    dst.buf.Copy(0, 0, kW, kH, src.buf, 0, 0);
    // Makes the compiler assume the pixels are read here, so it can't drop the copy as a dead
    // store.
    benchmark::ClobberMemory();
  }
  SetBytes(state, 1);
}
BENCHMARK(BM_Copy);

void BM_MemcpyScreen(benchmark::State& state) {
  // Filling both vectors also touches their pages before the timing starts, so first-use page
  // faults stay out of the loop.
  std::vector<uint32_t> a(kW * kH, 1), b(kW * kH, 2);
  for (auto _ : state) {
    std::memcpy(a.data(), b.data(), a.size() * 4);
    benchmark::ClobberMemory();
  }
  SetBytes(state, 1);
}
BENCHMARK(BM_MemcpyScreen);

// The bytes of three screens (two read, one written by a transition frame).
void BM_MemcpyThreeScreens(benchmark::State& state) {
  std::vector<uint32_t> a(kW * kH, 1), b(kW * kH, 2), c(kW * kH, 3);
  for (auto _ : state) {
    // Each copy moves one screen, giving the same three-screen count the transitions report. After
    // the first pass all three vectors hold the value 2, which doesn't matter because memcpy's
    // work doesn't depend on the data.
    std::memcpy(a.data(), b.data(), a.size() * 4);
    std::memcpy(c.data(), a.data(), a.size() * 4);
    std::memcpy(b.data(), c.data(), a.size() * 4);
    benchmark::ClobberMemory();
  }
  SetBytes(state, 3);
}
BENCHMARK(BM_MemcpyThreeScreens);

// ---- blends (arg 0: per pixel, 1: two-pixel path) ------------------------

void BM_BlendConst(benchmark::State& state) {
  // Only the destination carries the flag under test. It isn't refilled between iterations, so
  // from the second pass on each blend starts from the previous result.
  Screen dst(Flag(state), 1), src(&g_plain, 2);
  for (auto _ : state) {
    dst.buf.BlendConst(0, 0, kW, kH, src.buf, 0, 0, 100);
    benchmark::ClobberMemory();
  }
  SetBytes(state, 1);
}
BENCHMARK(BM_BlendConst)->Arg(0)->Arg(1);

void BM_AlphaBlt(benchmark::State& state) {
  Screen dst(Flag(state), 1), src(&g_plain, 2);
  for (auto _ : state) {
    dst.buf.AlphaBlt(0, 0, kW, kH, src.buf, 0, 0);
    benchmark::ClobberMemory();
  }
  SetBytes(state, 1);
}
BENCHMARK(BM_AlphaBlt)->Arg(0)->Arg(1);

void BM_AddBlend(benchmark::State& state) {
  Screen dst(Flag(state), 1), src(&g_plain, 2);
  for (auto _ : state) {
    dst.buf.AddBlend(0, 0, kW, kH, src.buf, 0, 0);
    benchmark::ClobberMemory();
  }
  SetBytes(state, 1);
}
BENCHMARK(BM_AddBlend)->Arg(0)->Arg(1);

// pixman is reached at run time, so the benchmark needs no build change.
struct Pixman {
  using CreateBits = void* (*)(uint32_t format, int w, int h, uint32_t* bits, int stride);
  using Composite = void (*)(int op, void* src, void* mask, void* dst, int32_t, int32_t, int32_t, int32_t,
                             int32_t, int32_t, int32_t, int32_t);
  using Unref = int (*)(void*);
  // The members below read lib in their initialisers, and members are initialised in declaration
  // order, so lib has to stay first. If the library is missing, all three function pointers become
  // null and ok() returns false.
  void* lib = dlopen("libpixman-1.so.0", RTLD_NOW);
  CreateBits create = lib ? reinterpret_cast<CreateBits>(dlsym(lib, "pixman_image_create_bits")) : nullptr;
  Composite composite = lib ? reinterpret_cast<Composite>(dlsym(lib, "pixman_image_composite32")) : nullptr;
  Unref unref = lib ? reinterpret_cast<Unref>(dlsym(lib, "pixman_image_unref")) : nullptr;
  bool ok() const { return create && composite && unref; }
  // Repeated here because pixman's header isn't included; the values must match pixman's own
  // constants.
  static constexpr uint32_t kA8R8G8B8 = 0x20028888u;
  static constexpr uint32_t kX8R8G8B8 = 0x20020888u;
  static constexpr int kOver = 3;
};

void BM_PixmanOver(benchmark::State& state) {
  // Static, so the library is loaded once even though the benchmark function may be entered
  // several times, and never inside the timed loop.
  static Pixman px;
  if (!px.ok()) {
    state.SkipWithError("libpixman-1.so.0 not found");
    return;
  }
  Screen dst(&g_plain, 1), src(&g_plain, 2);
  // pixman uses the Screen's memory directly and doesn't copy it, so both images must be released
  // before dst and src go out of scope. The last argument is the row stride in bytes, not pixels.
  void* s = px.create(Pixman::kA8R8G8B8, kW, kH, reinterpret_cast<uint32_t*>(src.buf.GetBits()), kW * 4);
  void* d = px.create(Pixman::kX8R8G8B8, kW, kH, reinterpret_cast<uint32_t*>(dst.buf.GetBits()), kW * 4);
  for (auto _ : state) {
    px.composite(Pixman::kOver, s, nullptr, d, 0, 0, 0, 0, 0, 0, kW, kH);
    benchmark::ClobberMemory();
  }
  px.unref(s);
  px.unref(d);
  SetBytes(state, 1);
}
BENCHMARK(BM_PixmanOver);

// ---- transitions -----------------------------------------------------------

void BM_Crossfade(benchmark::State& state) {
  Screen dst(Flag(state), 1), to(&g_plain, 2), from(&g_plain, 3);
  float t = 0.0f;
  for (auto _ : state) {
    dst.buf.FadeTransition(to.buf, from.buf, t);
    // 1/32 is exact in float, so t takes 33 values, 0, 1/32 and so on up to exactly 1.0, then
    // starts again at 0. The average therefore includes both end points of the transition.
    t = t >= 1.0f ? 0.0f : t + 1.0f / 32;
    benchmark::ClobberMemory();
  }
  SetBytes(state, 3);
}
BENCHMARK(BM_Crossfade)->Arg(0)->Arg(1);

void BM_RuleWipe(benchmark::State& state) {
  Screen dst(Flag(state), 1), first(&g_plain, 2), second(&g_plain, 3);
  std::vector<uint8_t> rule(kW * kH);
  // A left-to-right ramp, the same in each row. Dividing by kW - 1 makes the last column reach
  // 255: x = 0 gives 0, x = 400 gives 127, x = 799 gives 255.
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) rule[size_t(y * kW + x)] = uint8_t(x * 255 / (kW - 1));
  float t = 0.0f;
  for (auto _ : state) {
    dst.buf.RuleWipe(first.buf, second.buf, rule.data(), t);
    t = t >= 1.0f ? 0.0f : t + 1.0f / 32;
    benchmark::ClobberMemory();
  }
  SetBytes(state, 3);
}
BENCHMARK(BM_RuleWipe)->Arg(0)->Arg(1);

// ---- geometry --------------------------------------------------------------

void BM_Rotate(benchmark::State& state) {
  Screen dst(&g_plain, 1), src(&g_plain, 2);
  for (auto _ : state) {
    dst.buf.Rotate(0, 0, src.buf, 0, 0, kW, kH, 400, 300, 30.0f, nullptr, 0);
    benchmark::ClobberMemory();
  }
  // Counts a full screen per call, however many pixels the rotation really writes, so the rate is
  // for comparing runs of this benchmark.
  SetBytes(state, 1);
}
BENCHMARK(BM_Rotate);

void BM_ZoomRotate(benchmark::State& state) {
  Screen dst(&g_plain, 1), src(&g_plain, 2);
  for (auto _ : state) {
    dst.buf.ZoomRotate(400, 300, src.buf, 400, 300, 1.5f, 400, 300, 30.0f, nullptr);
    benchmark::ClobberMemory();
  }
  SetBytes(state, 1);
}
BENCHMARK(BM_ZoomRotate);

void BM_StretchHalfBox(benchmark::State& state) {
  Screen dst(&g_plain, 1), src(&g_plain, 2);
  for (auto _ : state) {
    // Halves the picture both ways, so four source pixels stand behind each destination pixel. The
    // byte count is that of the source, 1,920,000, and not the 480,000 bytes written.
    dst.buf.Stretch(0, 0, kW / 2, kH / 2, src.buf, 0, 0, kW, kH, 1, 0);
    benchmark::ClobberMemory();
  }
  SetBytes(state, 1);
}
BENCHMARK(BM_StretchHalfBox);

}  // namespace
