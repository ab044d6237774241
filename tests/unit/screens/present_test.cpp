// Presentation of the current screen to the window's front buffer.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "platform/thread.h"
#include "platform/winmodel.h"
#include "screens_fixture.h"

namespace screenstest {
namespace {

// The front buffer's view of a screen pixel (its fourth byte is not kept).
uint32_t Shown(uint32_t v) { return v & 0x00FFFFFFu; }

// True when the w x h block of the front buffer at (fx, fy) shows the screen's
// block at (sx, sy).
bool FrontShows(const std::vector<uint32_t>& front, zel::VirtualScreen* s, int fx, int fy, int sx, int sy,
                int w, int h) {
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      if (front[size_t(fy + y) * kW + fx + x] != Shown(Px(s, sx + x, sy + y))) return false;
  return true;
}

bool FrontIs(const std::vector<uint32_t>& front, int fx, int fy, int w, int h, uint32_t v) {
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      if (front[size_t(fy + y) * kW + fx + x] != v) return false;
  return true;
}

class PresentTest : public ScreensTest {
 protected:
  void SetUp() override {
    ScreensTest::SetUp();
    // A known front buffer: the settled screen in one colour, shown whole.
    zel::vsClear(settled, 0x00030201);
    zel::vsSetCurrentScreen(settled);
    zel::vsPresentRect(0, 799, 0, 599, 0, 0, nullptr);
    zel::vsSetCurrentScreen(display);
    FillPattern(display, 9);
  }
  static constexpr uint32_t kOld = 0x00010203;  // COLORREF 0x00030201: bytes 03 02 01 00
};

TEST_F(PresentTest, InclusiveRectangleIsClampedAndCutToTheScreen) {
  zel::vsPresentRect(10, 19, 20, 29, 100, 200, nullptr);
  auto front = Front();
  EXPECT_TRUE(FrontShows(front, display, 100, 200, 10, 20, 10, 10));
  EXPECT_EQ(front[size_t(200) * kW + 110], kOld);
  EXPECT_EQ(front[size_t(199) * kW + 100], kOld);

  // 0..800 x 0..600 is 801 x 601 pixels: cut to the screen, every pixel shown.
  zel::vsPresentRect(0, 800, 0, 600, 0, 0, nullptr);
  EXPECT_TRUE(FrontShows(Front(), display, 0, 0, 0, 0, kW, kH));
}

TEST_F(PresentTest, ValuesOutsideTheScreenAreClampedBeforeUse) {
  zel::vsPresentRect(-50, 9, -50, 9, -20, -20, nullptr);  // 0..9 x 0..9 at (0, 0)
  auto front = Front();
  EXPECT_TRUE(FrontShows(front, display, 0, 0, 0, 0, 10, 10));
  EXPECT_EQ(front[10], kOld);
  zel::vsPresentRect(790, 900, 590, 900, 790, 590, nullptr);  // up to the last pixel
  EXPECT_TRUE(FrontShows(Front(), display, 790, 590, 790, 590, 10, 10));
}

TEST_F(PresentTest, NothingWithoutACurrentScreen) {
  zel::vsResetCurrentScreen();
  zel::vsPresentRect(0, 799, 0, 599, 0, 0, nullptr);
  zel::PresentRect(0, 0, 0, 0, 800, 600, nullptr);
  EXPECT_TRUE(FrontIs(Front(), 0, 0, kW, kH, kOld));
}

TEST_F(PresentTest, AGivenDcReceivesThePresent) {
  zel::vsPresentRect(0, 9, 0, 9, 5, 5, compose->dc);
  EXPECT_EQ(Px(compose, 5, 5), Px(display, 0, 0));
  EXPECT_EQ(Px(compose, 14, 14), Px(display, 9, 9));
  EXPECT_EQ(Px(compose, 15, 15), 0u);
  EXPECT_TRUE(FrontIs(Front(), 0, 0, kW, kH, kOld));
}

struct PresentCase {
  int dx, dy, sx, sy, w, h;
  int fx, fy, px, py, pw, ph;  // the front block expected and the screen block it shows
};

TEST_F(PresentTest, PresentRectInAWindow) {
  const PresentCase cases[] = {
      {0, 0, 0, 0, 800, 600, 0, 0, 0, 0, 800, 600},
      {100, 50, 10, 20, 30, 40, 100, 50, 10, 20, 30, 40},
      {0, 0, 0, 0, 0, 10, 0, 0, 0, 0, 0, 0},  // no width: nothing
  };
  for (const PresentCase& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.dx << "," << c.dy << " " << c.sx << "," << c.sy);
    zel::vsSetCurrentScreen(settled);
    zel::vsPresentRect(0, 799, 0, 599, 0, 0, nullptr);
    zel::vsSetCurrentScreen(display);
    zel::PresentRect(c.dx, c.dy, c.sx, c.sy, c.w, c.h, nullptr);
    auto front = Front();
    EXPECT_TRUE(FrontShows(front, display, c.fx, c.fy, c.px, c.py, c.pw, c.ph));
    if (c.pw == 0) {
      EXPECT_TRUE(FrontIs(front, 0, 0, kW, kH, kOld));
    }
  }
}

// Full screen with the menu bar shown: the client area starts 20 rows down the
// picture; the picture keeps its place and the rows under the bar stay hidden.
TEST_F(PresentTest, PresentRectInFullScreenUnderTheMenuBar) {
  EnterFullScreenWithMenu();
  const int bar = GetSystemMetrics(SM_CYMENU);
  ASSERT_EQ(bar, 20);
  zel::PresentRect(0, 0, 0, 0, 800, 600, nullptr);
  auto front = Front();
  EXPECT_TRUE(FrontIs(front, 0, 0, kW, bar, kOld));
  EXPECT_TRUE(FrontShows(front, display, 0, bar, 0, bar, kW, kH - bar));

  FillPattern(display, 10);
  zel::PresentRect(40, 30, 40, 30, 10, 10, nullptr);  // below the bar: in place
  EXPECT_TRUE(FrontShows(Front(), display, 40, 30, 40, 30, 10, 10));

  FillPattern(display, 11);
  zel::PresentRect(0, 5, 0, 5, 10, 10, nullptr);      // wholly under the bar: nothing
  zel::PresentRect(60, 10, 60, 10, 10, 20, nullptr);  // half under it: rows 20..29
  front = Front();
  EXPECT_TRUE(FrontIs(front, 0, 0, 10, 15, kOld));
  EXPECT_TRUE(FrontShows(front, display, 60, 20, 60, 20, 10, 10));
  EXPECT_FALSE(FrontShows(front, display, 60, 30, 60, 30, 1, 1));

  // Full screen without the menu bar: no shift.
  SetMenu(window, nullptr);
  zel::MenuBarShown = 0;
  zel::PresentRect(0, 0, 0, 0, 800, 600, nullptr);
  EXPECT_TRUE(FrontShows(Front(), display, 0, 0, 0, 0, kW, kH));
}

// A backend that records what reaches it from threads other than the main one.
// Everything but the any-thread calls would touch the toolkit on the desktop.
class RecordingBackend : public plat::detail::Backend {
 public:
  explicit RecordingBackend(plat::detail::Backend& inner) : inner_(inner) {}
  std::atomic<int> redraws{0};
  std::atomic<int> redrawsOffMain{0};
  std::atomic<int> redrawsUnderPresentLock{0};
  std::atomic<int> toolkitCallsOffMain{0};

  bool IsHeadless() const override { return inner_.IsHeadless(); }
  bool CreateNative(plat::detail::WindowObj& w) override { return Main(), inner_.CreateNative(w); }
  void DestroyNative(plat::detail::WindowObj& w) override { Main(), inner_.DestroyNative(w); }
  void SyncTitle(plat::detail::WindowObj& w) override { Main(), inner_.SyncTitle(w); }
  void SyncVisibility(plat::detail::WindowObj& w) override { Main(), inner_.SyncVisibility(w); }
  void SyncStyle(plat::detail::WindowObj& w) override { Main(), inner_.SyncStyle(w); }
  void SyncPosition(plat::detail::WindowObj& w) override { Main(), inner_.SyncPosition(w); }
  void SyncMenu(plat::detail::WindowObj& w) override { Main(), inner_.SyncMenu(w); }
  void SyncMenuStructure(plat::detail::MenuObj& m) override { Main(), inner_.SyncMenuStructure(m); }
  void SyncMenuItem(plat::detail::MenuObj& m, size_t i) override { Main(), inner_.SyncMenuItem(m, i); }
  void MenuDestroyed(plat::detail::MenuObj& m) override { Main(), inner_.MenuDestroyed(m); }
  void Raise(plat::detail::WindowObj& w) override { Main(), inner_.Raise(w); }
  void Focus(plat::detail::WindowObj& w) override { Main(), inner_.Focus(w); }
  plat::detail::PictureGeometry Geometry(HWND w) override { return inner_.Geometry(w); }
  void RequestRedraw(HWND w) override {
    ++redraws;
    if (!plat::IsMainThread()) ++redrawsOffMain;
    if (zel::PresentLock.IsOwnedByCurrentThread()) ++redrawsUnderPresentLock;
    inner_.RequestRedraw(w);
  }
  void Wakeup() override { inner_.Wakeup(); }
  void WarpPointer(int x, int y) override { inner_.WarpPointer(x, y); }
  bool AppActive() override { return inner_.AppActive(); }
  void PumpEvents() override { Main(), inner_.PumpEvents(); }
  int MenuBarHeight() override { return inner_.MenuBarHeight(); }
  plat::DisplayMode MonitorMode() override { return Main(), inner_.MonitorMode(); }

 private:
  void Main() {
    if (!plat::IsMainThread()) ++toolkitCallsOffMain;
  }
  plat::detail::Backend& inner_;
};

TEST_F(PresentTest, APresentFromAnotherThreadReachesTheWindowWithoutToolkitCalls) {
  plat::detail::Backend& inner = plat::detail::CurrentBackend();
  RecordingBackend rec(inner);
  plat::detail::SetBackend(&rec);
  std::thread presenter([] {
    zel::PresentRect(0, 0, 0, 0, 800, 600, nullptr);
    zel::PresentRect(100, 100, 0, 0, 10, 10, nullptr);
  });
  presenter.join();
  plat::detail::SetBackend(&inner);

  auto front = Front();
  EXPECT_TRUE(FrontShows(front, display, 0, 0, 0, 0, 100, 100));
  EXPECT_TRUE(FrontShows(front, display, 100, 100, 0, 0, 10, 10));
  EXPECT_TRUE(FrontShows(front, display, 110, 110, 110, 110, 690, 490));
  EXPECT_EQ(rec.redraws.load(), 2);
  EXPECT_EQ(rec.redrawsOffMain.load(), 2);           // asked for where the present ran
  EXPECT_EQ(rec.redrawsUnderPresentLock.load(), 2);  // inside PresentLock
  EXPECT_EQ(rec.toolkitCallsOffMain.load(), 0);
}

}  // namespace
}  // namespace screenstest
