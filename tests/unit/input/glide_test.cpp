// The cursor: gliding in 33 ms steps, warping, and the cursor thread's life.
#include <algorithm>
#include <iterator>
#include <thread>
#include <vector>

#include "input_fixture.h"

namespace inputtest {
namespace {

using zel::CMouse;

// The positions one axis passes through, tick by tick, until it lands.
std::vector<int> AxisPath(int from, int to) {
  std::vector<int> path;
  for (int cur = from; cur != to && path.size() < 64;) path.push_back(cur = CMouse::StepAxis(cur, to));
  return path;
}

TEST(GlideStep, MovesPartOfTheWayInSinglePrecision) {
  struct Case {
    int from, to;
    std::vector<int> path;
  };
  const Case cases[] = {
      // 46, 25, 13, 7, 4, 2 and 1 pixels, then a snap of 2.
      {0, 100, {46, 71, 84, 91, 95, 97, 98, 100}},
      {0, -100, {-46, -71, -84, -91, -95, -97, -98, -100}},
      {100, 200, {146, 171, 184, 191, 195, 197, 198, 200}},
      {0, 2, {2}},
      {5, 3, {3}},
      {0, 3, {1, 3}},
      {7, 7, {}},
  };
  for (const Case& c : cases) EXPECT_EQ(AxisPath(c.from, c.to), c.path) << c.from << " -> " << c.to;
  // 500 x 0.466 is 233 in single precision; the float constant widened to double gives 232.
  EXPECT_EQ(CMouse::StepAxis(0, 500), 233);
  EXPECT_EQ(CMouse::StepAxis(0, -500), -233);
  EXPECT_EQ(CMouse::StepAxis(0, 1000), 466);
  // Far-apart points do not overflow.
  EXPECT_EQ(CMouse::StepAxis(-2000000000, 2000000000), -136000000);
  EXPECT_EQ(AxisPath(-2000000000, 2000000000).back(), 2000000000);
}

// Lets virtual time pass in ticks until the cursor thread has landed on target.
// A thread that has not reached its first wait yet misses the ticks that pass
// meanwhile, so the loop is bounded by count, not by time, and every position
// seen on the way is handed to check.
template <typename Check>
int RunClockUntilLanded(CMouse* mouse, POINT target, Check check) {
  int advances = 0;
  for (; advances < 200000; ++advances) {
    POINT p = headless::PointerPosition();
    check(p);
    if (p.x == target.x && p.y == target.y && !mouse->IsGliding()) break;
    headless::AdvanceTime(CMouse::kTickMs);
    std::this_thread::yield();
  }
  return advances;
}

class GlideTest : public InputTest {
 protected:
  void SetUp() override {
    InputTest::SetUp();
    headless::MouseMove(100, 100);
  }

  // For the tests that run the thread's ticks themselves: Start stores the
  // window, and the stopped thread keeps it.
  void StoreWindowOnly() {
    ASSERT_EQ(mouse_.Start(hwnd_), 1);
    mouse_.Stop();
  }

  // Ticks of the cursor thread's body, run on the test's thread.
  std::vector<POINT> TickUntilStill(CMouse* mouse, int limit = 40) {
    std::vector<POINT> seen;
    while (mouse->IsGliding() && int(seen.size()) < limit) {
      EXPECT_GE(mouse->Tick(), 1u);
      seen.push_back(headless::PointerPosition());
    }
    return seen;
  }

  CMouse mouse_;
};

TEST_F(GlideTest, BothAxesGlideAndEndTogether) {
  ASSERT_EQ(mouse_.GetMoveOption(), 1);
  StoreWindowOnly();
  mouse_.GlideTo(POINT{200, 150});
  ASSERT_TRUE(mouse_.IsGliding());
  const int warps = headless::WarpCount();
  std::vector<POINT> seen = TickUntilStill(&mouse_);
  const int xs[] = {146, 171, 184, 191, 195, 197, 198, 200};
  const int ys[] = {123, 135, 141, 145, 147, 148, 150, 150};
  ASSERT_EQ(seen.size(), std::size(xs));
  for (size_t i = 0; i < seen.size(); ++i) {
    EXPECT_EQ(seen[i].x, xs[i]) << "tick " << i;
    EXPECT_EQ(seen[i].y, ys[i]) << "tick " << i;
  }
  EXPECT_EQ(headless::WarpCount() - warps, 8);
  // Once landed, a tick leaves the cursor alone.
  mouse_.Tick();
  EXPECT_EQ(headless::WarpCount() - warps, 8);
}

TEST_F(GlideTest, NothingMovesWithTheOptionOffOrTheWindowInactive) {
  StoreWindowOnly();
  mouse_.SetMoveOption(0);
  mouse_.GlideTo(POINT{300, 300});
  EXPECT_FALSE(mouse_.IsGliding());
  mouse_.SetMoveOption(1);
  headless::SetActive(false);
  mouse_.GlideTo(POINT{300, 300});
  EXPECT_FALSE(mouse_.IsGliding());
  const int warps = headless::WarpCount();
  mouse_.Tick();
  EXPECT_EQ(headless::WarpCount(), warps);
  POINT p = headless::PointerPosition();
  EXPECT_EQ(p.x, 100);
  EXPECT_EQ(p.y, 100);
}

TEST_F(GlideTest, ANewTargetStartsFromWhereTheCursorIs) {
  StoreWindowOnly();
  mouse_.GlideTo(POINT{200, 100});
  mouse_.Tick();
  mouse_.Tick();
  ASSERT_EQ(headless::PointerPosition().x, 171);
  mouse_.GlideTo(POINT{100, 100});
  mouse_.Tick();
  EXPECT_EQ(headless::PointerPosition().x, 171 - 33);  // 71 x 0.466 = 33.086
  // The player moving the mouse meanwhile: the next glide starts from there.
  headless::MouseMove(10, 100);
  mouse_.GlideTo(POINT{110, 100});
  mouse_.Tick();
  EXPECT_EQ(headless::PointerPosition().x, 56);
}

// The thread on the virtual clock: it glides in its ticks, one warp each, and
// lands on the target.
TEST_F(GlideTest, TheThreadGlidesOnTheClock) {
  ASSERT_EQ(mouse_.Start(hwnd_), 1);
  const int warps = headless::WarpCount();
  mouse_.GlideTo(POINT{200, 100});
  const std::vector<int> path = {100, 146, 171, 184, 191, 195, 197, 198, 200};
  RunClockUntilLanded(&mouse_, POINT{200, 100}, [&](POINT p) {
    EXPECT_NE(std::find(path.begin(), path.end(), p.x), path.end()) << p.x;
    EXPECT_EQ(p.y, 100);
  });
  EXPECT_EQ(headless::PointerPosition().x, 200);
  EXPECT_EQ(headless::WarpCount() - warps, 8);
  // Stop ends the thread within one tick of virtual time.
  const uint64_t before = headless::Now();
  mouse_.Stop();
  EXPECT_LE(headless::Now() - before, uint64_t(CMouse::kTickMs));
  EXPECT_FALSE(mouse_.IsRunning());
  mouse_.Stop();  // a second Stop does nothing
}

TEST_F(GlideTest, TheKeyManagerWarpsAndGlides) {
  auto* keys = Keys();
  keys->GetCursorThread()->SetMoveOption(0);
  // A warp moves the cursor whatever the option, and becomes the cursor point.
  keys->WarpCursorTo(300, 200);
  POINT p = headless::PointerPosition();
  EXPECT_EQ(p.x, 300);
  EXPECT_EQ(p.y, 200);
  keys->GetCursorPoint(&p);
  EXPECT_EQ(p.x, 300);
  EXPECT_EQ(p.y, 200);
  keys->SetCursorPoint(POINT{640, 480});
  p = headless::PointerPosition();
  EXPECT_EQ(p.x, 640);
  keys->IsDown(1, &p);
  EXPECT_EQ(p.x, 640);
  EXPECT_EQ(p.y, 480);
  // Gliding follows the option.
  keys->GlideCursorXY(100, 100);
  EXPECT_FALSE(keys->GetCursorThread()->IsGliding());
  keys->GetCursorThread()->SetMoveOption(1);
  keys->GlideCursorTo(POINT{100, 100});
  RunClockUntilLanded(keys->GetCursorThread(), POINT{100, 100}, [](POINT) {});
  EXPECT_FALSE(keys->GetCursorThread()->IsGliding());
  p = headless::PointerPosition();
  EXPECT_EQ(p.x, 100);
  EXPECT_EQ(p.y, 100);
}

}  // namespace
}  // namespace inputtest
