// Which kernel each ud kind runs, on which pictures, with which parameter: the
// first frame of every timed kind equals its kernel called on the same pictures.
#include <memory>

#include "platform/crt.h"
#include "transition/transition_fixture.h"

using namespace tt;

namespace {

// A heap picture holding a copy of a layer.
struct Copy {
  CBuffer buf;
  explicit Copy(int layer) {
    buf.Create(nullptr, kW, kH, 32, CBuffer::CREATE_HEAP, nullptr, 0);
    std::memcpy(buf.GetBits(), Screen(layer), size_t(kW) * kH * 4);
  }
  ~Copy() { buf.Destroy(); }
  std::vector<uint32_t> Pixels() const {
    const auto* p = reinterpret_cast<const uint32_t*>(buf.GetBits());
    return std::vector<uint32_t>(p, p + size_t(kW) * kH);
  }
};

void FillPattern(int layer, uint32_t seed) {
  uint32_t* s = Screen(layer);
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x)
      s[size_t(y) * kW + x] = ((uint32_t(x) * 5 + seed) & 0xFF) | ((uint32_t(y) * 3 & 0xFF) << 8) |
                              (((uint32_t(x + y) + seed * 40) & 0xFF) << 16);
}

// The expected first frame, drawn into d (a copy of the old picture, as the
// display holds it after ud) from the old picture o and the new one n.
using Expect = void (*)(CBuffer& d, const CBuffer& o, const CBuffer& n);

// At 200 ms of 1000: p = 51 on the full scale, 204 on the half scale.
constexpr float kFull = 51.0f / 256.0f;
constexpr float kHalf = 204.0f / 256.0f;
constexpr float kQ = 51.0f;

struct MapCase {
  int kind;
  Expect expect;
};
const MapCase kMap[] = {
    {1, [](CBuffer& d, const CBuffer& o, const CBuffer& n) { d.FadeTransition(n, o, kFull); }},
    {19,
     [](CBuffer& d, const CBuffer& o, const CBuffer&) {
       d.ZoomCentered(400, 300, o, 400, 300, 255.0f / (256.0f - kQ), 0, 0, nullptr, 1);
     }},
    {20, [](CBuffer& d, const CBuffer&,
            const CBuffer& n) { d.ZoomCentered(400, 300, n, 400, 300, 255.0f / kQ, 0, 0, nullptr, 1); }},
    {21,
     [](CBuffer& d, const CBuffer& o, const CBuffer& n) {
       d.Copy(0, 0, kW, kH, n, 0, 0);
       d.ZoomCentered(400, 300, o, 400, 300, (255.0f - kQ) / 255.0f, 0, 0, nullptr, 1);
     }},
    {22, [](CBuffer& d, const CBuffer&,
            const CBuffer& n) { d.ZoomCentered(400, 300, n, 400, 300, kQ / 255.0f, 0, 0, nullptr, 1); }},
    {23,
     [](CBuffer& d, const CBuffer& o, const CBuffer&) {
       d.ZoomRotate(400, 300, o, 400, 300, 255.0f / (256.0f - kQ), 400, 300, 51.0f * 360.0f / 255.0f,
                    nullptr);
     }},
    {24,
     [](CBuffer& d, const CBuffer&, const CBuffer& n) {
       d.ZoomRotate(400, 300, n, 400, 300, 255.0f / kQ, 400, 300, 51.0f * 360.0f / 255.0f, nullptr);
     }},
    {25, [](CBuffer& d, const CBuffer& o, const CBuffer& n) { d.CircleWipe(400, 300, 400, o, n); }},
    {26, [](CBuffer& d, const CBuffer& o, const CBuffer& n) { d.CircleWipe(400, 300, 100, n, o); }},
    {27, [](CBuffer& d, const CBuffer& o, const CBuffer& n) { d.QuadrantWipe(n, o, kQ / 256.0f); }},
    {28, [](CBuffer& d, const CBuffer& o, const CBuffer& n) { d.ClockWipe(n, o, kQ / 255.0f); }},
    {29, [](CBuffer& d, const CBuffer& o, const CBuffer& n) { d.SplitBlendVertical(n, o, kQ / 255.0f); }},
    {30, [](CBuffer& d, const CBuffer& o, const CBuffer& n) { d.SplitBlendHorizontal(n, o, kQ / 255.0f); }},
    {31, [](CBuffer& d, const CBuffer& o, const CBuffer&) { d.Mosaic(o, kHalf); }},
    {32, [](CBuffer& d, const CBuffer& o, const CBuffer&) { d.Smear(o, kHalf); }},
    {33, [](CBuffer& d, const CBuffer& o, const CBuffer& n) { d.Dissolve(n, o, 4, kFull); }},
    {35, [](CBuffer& d, const CBuffer& o, const CBuffer&) { d.SqueezeHorizontal(o, kHalf); }},
    {36, [](CBuffer& d, const CBuffer& o, const CBuffer&) { d.SqueezeVertical(o, kHalf); }},
    {37, [](CBuffer& d, const CBuffer& o, const CBuffer&) { d.RandomRunsH(o, kHalf); }},
    {38, [](CBuffer& d, const CBuffer& o, const CBuffer&) { d.RandomRunsV(o, kHalf); }},
    {39,
     [](CBuffer& d, const CBuffer& o, const CBuffer& n) {
       d.Copy(0, 0, kW, kH, n, 0, 0);
       d.CircleGather(n, o, kFull);
     }},
};

class KernelMapTest : public TransitionTest {
 protected:
  void SetUp() override {
    TransitionTest::SetUp();
    host_.RedrawSprites = [](int) { FillPattern(LAYER_SCENE, 3); };
    FillPattern(LAYER_SCENE, 1);
  }
};

TEST_F(KernelMapTest, FirstFrameOfEveryTimedKind) {
  for (const MapCase& c : kMap) {
    SetUp();
    Rec().now = T0;
    char args[32];
    std::snprintf(args, sizeof args, "(%d,1000)", c.kind);
    Ud(args);
    Copy oldPic(LAYER_SETTLED), newPic(LAYER_SCENE), expect(LAYER_DISPLAY);
    plat::crt_srand(77);
    c.expect(expect.buf, oldPic.buf, newPic.buf);
    plat::crt_srand(77);
    Rec().now = T0 + 200;
    ASSERT_EQ(UpdateGraphicCommand(), 1) << c.kind;
    EXPECT_TRUE(Snap(LAYER_DISPLAY) == expect.Pixels()) << "ud " << c.kind;
    EXPECT_EQ(Rec().pendingState, kPendingEffect) << c.kind;
  }
}

TEST_F(KernelMapTest, SecondPhaseDistortsTheNewPictureLessAndLess) {
  // At 400 ms of 1000 on the half scale p = 408: the new picture at (512 - 408) / 256.
  Rec().now = T0;
  Ud("(31,1000)");
  Copy newPic(LAYER_SCENE), expect(LAYER_DISPLAY);
  expect.buf.Mosaic(newPic.buf, 104.0f / 256.0f);
  Rec().now = T0 + 400;
  UpdateGraphicCommand();
  EXPECT_TRUE(Snap(LAYER_DISPLAY) == expect.Pixels());
  // The sine wave keeps its own phase: its frames only differ from both pictures.
  SetUp();
  Rec().now = T0;
  Ud("(34,1000)");
  const std::vector<uint32_t> oldPic = Snap(LAYER_SETTLED), newPic2 = Snap(LAYER_SCENE);
  Rec().now = T0 + 200;
  UpdateGraphicCommand();
  EXPECT_NE(Snap(LAYER_DISPLAY), oldPic);
  EXPECT_NE(Snap(LAYER_DISPLAY), newPic2);
}

}  // namespace
