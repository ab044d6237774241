// Every kernel with wild arguments on small pictures fenced by guard words:
// nothing may be written outside the destination.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "buffer_test_util.h"

namespace {

using namespace plat;
using zel::CBuffer;

// Any fence word that no longer holds this value reveals a write outside the picture.
constexpr uint32_t kGuard = 0xDEADBEEFu;
constexpr size_t kFence = 64;

// The picture lies in the middle of mem, between two fences of kFence words. buf points into mem
// after Attach, so mem must not be resized while buf is in use.
struct Fenced {
  std::vector<uint32_t> mem;
  CBuffer buf;
  int w, h;
  // mem is declared before w and h and so is initialised first; its size therefore has to come
  // from the parameters, not from the members.
  Fenced(int w_, int h_, std::mt19937& rng, int* flag)
      : mem(kFence * 2 + size_t(w_) * h_, kGuard), w(w_), h(h_) {
    for (size_t i = 0; i < size_t(w) * h; ++i) mem[kFence + i] = uint32_t(rng());
    buf.Attach(w, h, 32, mem.data() + kFence);
    buf.SetMmxFlagPtr(flag);
  }
  bool FencesIntact() const {
    // One index checks both fences: i counts from the front and mem.size() - 1 - i from the back.
    for (size_t i = 0; i < kFence; ++i)
      if (mem[i] != kGuard || mem[mem.size() - 1 - i] != kGuard) return false;
    return true;
  }
};

// The fixed seed makes a run repeatable. Over 400 rounds each of the 30 switch cases comes up at
// least 13 times.
TEST(BufferRobustness, WildArgumentsNeverWriteOutsideThePicture) {
  std::mt19937 rng(2024);
  // Both ends are included: any(-40, 40) adds 0 to 80 to -40. The span hi - lo + 1 must be
  // positive and fit an int.
  auto any = [&](int lo, int hi) { return lo + int(rng() % uint32_t(hi - lo + 1)); };
  auto wild = [&]() {
    // About five draws in eight land near the small pictures, so real drawing happens often. The
    // extremes test the clipping arithmetic: x + w overflows for INT_MAX, and INT_MIN has no
    // positive counterpart.
    switch (rng() % 8) {
      case 0:
        return INT_MIN;
      case 1:
        return INT_MAX;
      case 2:
        return any(-100000, 100000);
      default:
        return any(-40, 40);
    }
  };
  // NaN makes every ordered comparison false, so it can slip through a range check, and 1e30 or
  // infinity does not fit an int when converted.
  const float floats[] = {0.0f,
                          1.0f,
                          0.5f,
                          -1.0f,
                          2.0f,
                          1e30f,
                          -1e30f,
                          std::numeric_limits<float>::quiet_NaN(),
                          std::numeric_limits<float>::infinity(),
                          0.001f,
                          90.0f,
                          360.0f};
  // Two draws in three give -0.5 to about 1.5, slightly beyond a progress range of 0 to 1 on both
  // sides; the others pick a special value.
  auto anyFloat = [&]() { return rng() % 3 ? float(rng() % 1000) / 500.0f - 0.5f : floats[rng() % 12]; };
  // The rule map has 4096 bytes, well above one byte for each pixel of the largest destination, 21
  // * 13 = 273.
  std::vector<BYTE> table(65536, 7), rule(64 * 64, 100);
  for (int round = 0; round < 400; ++round) {
    // Declared before the three pictures because they are given its address and must not outlive
    // it.
    int flag = int(rng() % 2);
    const int dw = any(1, 21), dh = any(1, 13);
    Fenced d(dw, dh, rng, &flag);
    // Source and base get sizes of their own, so fitting inside the destination says nothing about
    // fitting inside them.
    Fenced s(any(1, 23), any(1, 11), rng, &flag);
    Fenced b(any(1, 17), any(1, 9), rng, &flag);
    CBuffer& D = d.buf;
    const CBuffer& S = s.buf;
    const CBuffer& B = b.buf;
    // These draws happen in the order written. Draws inside one argument list have no fixed order,
    // so the same round may get other values with another compiler.
    const int x = wild(), y = wild(), w = wild(), h = wild(), sx = wild(), sy = wild(), sw = wild(),
              sh = wild();
    switch (round % 30) {
      case 0:
        D.Copy(x, y, w, h, S, sx, sy);
        break;
      case 1:
        D.BlendConst(x, y, w, h, S, sx, sy, wild());
        break;
      case 2:
        D.FillRect(x, y, w, h, rng());
        D.ClearRect(x, y, w, h);
        break;
      case 3:
        D.AlphaBlt(x, y, w, h, S, sx, sy);
        D.BltAlphaScaled(x, y, w, h, S, sx, sy, wild());
        break;
      case 4:
        D.AddBlend(x, y, w, h, S, sx, sy);
        D.SubBlend(x, y, w, h, S, sx, sy);
        break;
      case 5:
        D.TintByAlpha(x, y, w, h, S, sx, sy, rng());
        break;
      case 6:
        D.BlendFrameOverBase(x, y, w, h, S, sx, sy, B, wild(), wild());
        break;
      case 7:
        D.AlphaBlendSurfaces(x, y, w, h, S, sx, sy, B, wild(), wild());
        break;
      case 8:
        D.Stretch(x, y, w, h, S, sx, sy, sw, sh, int(rng() % 2), int(rng() % 2));
        break;
      case 9:
        D.StretchNearest(x, y, any(-5, 50), any(-5, 50), S, sx, sy, any(-3, 40), any(-3, 40), 1);
        break;
      case 10:
        D.Shrink2x2(x, y, w, h, S, sx, sy);
        D.Shrink4x4(x, y, w, h, S, sx, sy);
        break;
      case 11:
        D.ZoomCentered(wild(), wild(), S, wild(), wild(), anyFloat(), int(rng() % 2), 0, nullptr, 1);
        break;
      case 12:
        // The angle is scaled to degrees, mostly -180 to about 539, so negative angles and more
        // than a full turn occur. Even 1e30 * 360 still fits a float.
        D.Rotate(x, y, S, sx, sy, any(-5, 60), any(-5, 60), wild(), wild(), anyFloat() * 360, &B, 1);
        break;
      case 13:
        D.ZoomRotate(wild(), wild(), S, wild(), wild(), anyFloat(), wild(), wild(), anyFloat(), &B);
        break;
      case 14:
        D.TableBlend(x, y, w, h, S, sx, sy, B, wild(), wild(), table.data());
        break;
      case 15:
        // These calls take no rectangle, so the kernel itself has to cope with a source smaller
        // than the destination, such as 1 x 1 against 21 x 13.
        D.FadeTransition(S, B, anyFloat());
        D.SplitBlendVertical(S, B, anyFloat());
        break;
      case 16:
        D.SplitBlendHorizontal(S, B, anyFloat());
        break;
      case 17:
        D.RuleWipe(S, B, rule.data(), anyFloat());
        break;
      case 18:
        D.Dissolve(S, B, wild(), anyFloat());
        break;
      case 19:
        D.Mosaic(S, anyFloat());
        D.Smear(S, anyFloat());
        break;
      case 20:
        D.SineWave(S, anyFloat());
        break;
      case 21:
        D.SqueezeHorizontal(S, anyFloat());
        D.SqueezeVertical(S, anyFloat());
        break;
      case 22:
        D.RandomRunsH(S, anyFloat());
        D.RandomRunsV(S, anyFloat());
        break;
      case 23:
        D.QuadrantWipe(S, B, anyFloat());
        D.ClockWipe(S, B, anyFloat());
        break;
      case 24:
        D.CircleWipe(wild(), wild(), any(-2, 60), S, B);
        break;
      case 25:
        D.CircleGather(B, S, anyFloat());
        D.CopyCircleFrom(wild(), wild(), any(-2, 30), S, wild(), wild());
        break;
      case 26:
        D.CopyRowSpanFrom(wild(), wild(), wild(), S, wild(), wild());
        D.CopyRowSpan(wild(), wild(), wild(), S);
        break;
      case 27:
        D.RasterWaveH(S, int(rng() % 3), int(rng() % 2));
        D.RasterWaveV(S, int(rng() % 3), 1);
        break;
      case 28:
        D.CopyRgbToRgba(x, y, w, h, S, sx, sy);
        D.StretchPlane8ToRgba(x, y, w, h, S, sx, sy, sw, sh, anyFloat(), 1);
        break;
      case 29:
        // The wild sizes of case 8 rarely form a small valid rectangle, so this case draws 1 to 8
        // pixels a side from a source with an even width and a height divisible by 4.
        D.Stretch(x, y, any(1, 8), any(1, 8), S, sx, sy, any(1, 8) * 2, any(1, 8) * 4, 1, 0);
        break;
    }
    ASSERT_TRUE(d.FencesIntact()) << "kernel case " << round % 30 << " round " << round;
    // The sources are fenced as well, so a write that strays into their surroundings is noticed
    // too.
    ASSERT_TRUE(s.FencesIntact());
    ASSERT_TRUE(b.FencesIntact());
  }
  // The wave kernels keep state such as the sine phase between calls; resetting it stops the
  // random arguments used here from affecting later tests in the same process.
  zel::GetWaveKernelState() = {};
}

}  // namespace
