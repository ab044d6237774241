// The event tick: the wait icons (strip frames from the last to the first, 66 ms
// each, restarting), what is restored under them and presented, the page clear
// queued while skipping; and the menu bar in full screen.
#include "event/event_fixture.h"

namespace zel::test {
namespace {

BYTE g_pixels[4];  // stands in for a loaded picture's pixels (the drawers are recorded)

void Picture(CImageRecord* rec, const char* name, int x, int y, int w, int h, int stripFramesLess1) {
  SetImageRecordName(rec, name);
  rec->pPixels = g_pixels;
  rec->sX = SHORT(x);
  rec->sY = SHORT(y);
  rec->sWidth = SHORT(w);
  rec->sHeight = SHORT(h);
  rec->cStripFrames = static_cast<signed char>(stripFramesLess1);
}

class Tick : public EventTest {
 protected:
  // Window 0 at (100, 400) with a 700 x 150 frame picture; the icons at (500, 100).
  CMsgWindowRecord& IconWindow(int framesLess1, int w = 16, int frameH = 16) {
    CMsgWindowRecord& win = OneWindow(1);
    win.sX = 100;
    win.sY = 400;
    Picture(&win.frame, "frame", 0, 0, 700, 150, 0);
    Picture(&win.clickIcon, "click", 500, 100, w, frameH * (framesLess1 + 1), framesLess1);
    Picture(&win.pageIcon, "page", 500, 100, w, frameH * (framesLess1 + 1), framesLess1);
    return win;
  }
  void TearDown() override {
    // The pictures' pixels are not the window's own blocks.
    for (int i = 0; CMsgWindowRecord* w = GetWindowRecord(i); ++i) *w = CMsgWindowRecord{};
    EventTest::TearDown();
  }
  // The strip frames drawn by ticks every 33 ms.
  std::vector<int> FramesOverTicks(int ticks) {
    std::vector<int> frames;
    for (int i = 0; i < ticks; ++i) {
      ResetEventModeRecorder();
      EventModeTick();
      for (const std::string& c : Calls())
        if (c.rfind("DrawIconFrame ", 0) == 0) frames.push_back(std::stoi(c.substr(c.rfind(' ') + 1)));
      plat::headless::AdvanceTime(kEventTickMs);
    }
    return frames;
  }
};

TEST_F(Tick, WaitIconCyclesFromTheLastFrameToTheFirst) {
  plat::headless::AdvanceTime(5000);
  IconWindow(2);
  for (int32_t ps : {PND_PROMPT, PND_FPROMPT}) {
    PendingState = ps;
    WaitIconStart = 0;  // set by the typewriter at every prompt
    const std::vector<int> expected = {2, 2, 1, 1, 0, 0, 2, 2, 1, 1, 0, 0, 2};
    EXPECT_EQ(FramesOverTicks(13), expected) << ps;
  }
}

// Icons that failed to load or are wider than tall never divide by zero.
TEST_F(Tick, IconGeometryGuards) {
  struct Row {
    int framesLess1, w, h;
    bool named, pixels;
    int drawn;  // frames drawn by 4 ticks
    int frame;  // the strip frame shown first
  };
  const Row rows[] = {
      {-1, 32, 16, true, true, 4, 0},  // wider than tall: one frame
      {0, 16, 16, true, true, 4, 0},  {3, 16, 64, true, true, 4, 3},
      {2, 0, 48, true, true, 0, 0},                                     // no width
      {2, 16, 48, false, true, 0, 0},                                   // no picture loaded
      {2, 16, 48, true, false, 0, 0}, {100, 16, 10, true, true, 0, 0},  // frames under a pixel high
      {2, 16, 0, true, true, 0, 0},
  };
  for (const Row& r : rows) {
    CMsgWindowRecord& win = IconWindow(0);
    CImageRecord& icon = win.clickIcon;
    Picture(&icon, r.named ? "click" : "", 500, 100, r.w, r.h, r.framesLess1);
    if (!r.pixels) icon.pPixels = nullptr;
    PendingState = PND_PROMPT;
    WaitIconStart = 0;
    const std::vector<int> frames = FramesOverTicks(4);
    ASSERT_EQ(int(frames.size()), r.drawn) << r.framesLess1 << " " << r.w << "x" << r.h;
    if (r.drawn) EXPECT_EQ(frames[0], r.frame);
  }
}

TEST_F(Tick, IconRestoresTheSceneAndTheFrameUnderItAndPresentsItsRectangle) {
  struct Row {
    int32_t ps;
    int iconX, iconY;  // relative to the window
    bool frameBack;    // the frame picture's part is blitted back
    int blitW, blitH;
  };
  const Row rows[] = {
      {PND_PROMPT, 500, 100, true, 16, 16},
      {PND_PROMPT, 690, 100, false, 0, 0},  // the click-wait icon leaves the frame picture
      {PND_PROMPT, 500, 140, false, 0, 0},
      {PND_FPROMPT, 690, 140, true, 10, 10},  // the page-wait icon: cut to the picture
      {PND_FPROMPT, 700, 100, false, 0, 0},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(std::to_string(r.ps) + " at " + std::to_string(r.iconX) + "," + std::to_string(r.iconY));
    CMsgWindowRecord& win = IconWindow(0);
    win.clickIcon.sX = win.pageIcon.sX = SHORT(r.iconX);
    win.clickIcon.sY = win.pageIcon.sY = SHORT(r.iconY);
    PendingState = r.ps;
    ResetEventModeRecorder();
    StandInPresentLog().clear();
    EventModeTick();
    const int x = 100 + r.iconX, y = 400 + r.iconY;
    std::vector<std::string> calls = {
        "UpdateSoundFades", "CopyComposeToDisplay " + std::to_string(x) + " " + std::to_string(y) + " 16 16"};
    if (r.frameBack)
      calls.push_back("BlitFramePart " + std::to_string(r.iconX) + " " + std::to_string(r.iconY) + " " +
                      std::to_string(r.blitW) + " " + std::to_string(r.blitH) + " " + std::to_string(x) +
                      " " + std::to_string(y));
    calls.push_back("DrawIconFrame " + std::to_string(x) + " " + std::to_string(y) + " 0");
    EXPECT_EQ(Calls(), calls);
    ASSERT_EQ(StandInPresentLog().size(), 1u);
    const StandInPresent& p = StandInPresentLog()[0];
    EXPECT_EQ(p.dx, x);
    EXPECT_EQ(p.dy, y);
    EXPECT_EQ(p.w, 16);
    EXPECT_EQ(p.h, 16);
  }
}

TEST_F(Tick, NoIconWhileSkippingHiddenOrNotPrompting) {
  struct Row {
    int32_t ps, sm;
    int vis;
    bool queuesClear;
  };
  const Row rows[] = {
      {PND_FPROMPT, 4, 1, true},  {PND_FPROMPT, 8, 1, true},  {PND_PROMPT, 4, 1, false},
      {PND_FPROMPT, 1, 0, false}, {PND_PROMPT, 1, 2, false},  {PND_TYPING, 1, 1, false},
      {PND_SLCT, 1, 1, false},    {PND_BACKLOG, 1, 1, false},
  };
  for (const Row& r : rows) {
    IconWindow(2);
    GetWindowRecord(0)->cVisible = static_cast<signed char>(r.vis);
    ClearGraphicCommands();
    PendingState = r.ps;
    SkipMode = r.sm;
    ResetEventModeRecorder();
    EventModeTick();
    EXPECT_EQ(CountCalls("DrawIconFrame"), 0) << r.ps << " " << r.sm << " " << r.vis;
    EXPECT_EQ(GraphicCommandCode(), r.queuesClear ? GC_CLEAR_WINDOW : 0);
  }
  // No current window, or no table: nothing either.
  CurrentWindow = -1;
  PendingState = PND_PROMPT;
  SkipMode = 1;
  ResetEventModeRecorder();
  EventModeTick();
  EXPECT_EQ(CountCalls("DrawIconFrame"), 0);
}

TEST_F(Tick, ClickErasesTheIconWithTheShadow) {
  IconWindow(2);
  EventModeRecorder().shadowOffset = 2;
  PendingState = PND_PROMPT;
  AdvanceEvent(1);
  EXPECT_TRUE(Called("CopyComposeToDisplay 600 500 18 18"));
  EXPECT_TRUE(Called("BlitFramePart 500 100 18 18 600 500"));
  ASSERT_FALSE(StandInPresentLog().empty());
  EXPECT_EQ(StandInPresentLog().back().w, 18);
  // Skipping starts: erased without the shadow.
  ResetEventModeRecorder();
  EventModeRecorder().shadowOffset = 2;
  PendingState = PND_PROMPT;
  SkipMode = SKIP_CTRL;
  CancelPendingWait();
  EXPECT_TRUE(Called("CopyComposeToDisplay 600 500 16 16"));
  EXPECT_EQ(PendingState, PND_NONE);
}

// In full screen the menu bar is attached while the cursor is on the top row.
TEST_F(Tick, MenuBarFollowsTheCursorInFullScreen) {
  struct Row {
    bool active;
    int windowMode, y, shownBefore;
    int result, shownAfter;
    bool attached;
  };
  const Row rows[] = {
      {true, 0, 0, 0, 1, 1, true},   {true, 0, 5, 1, 1, 0, false}, {true, 0, 0, 1, 1, 1, true},
      {true, 0, 5, 0, 1, 0, false},  {true, 1, 0, 0, 1, 0, false}, {true, 1, 5, 0, 1, 0, false},
      {false, 0, 0, 0, 0, 0, false},
  };
  for (const Row& r : rows) {
    plat::headless::SetActive(r.active);
    SystemSettings.WindowMode = r.windowMode;
    MenuBarShown = r.shownBefore;
    plat::SetMenu(m_hWnd, r.shownBefore ? MainMenu : nullptr);
    EventModeRecorder().mouseX = 300;
    EventModeRecorder().mouseY = r.y;
    int x = -1, y = -1;
    EXPECT_EQ(UpdateMenuBarVisibility(m_hWnd, &x, &y), r.result);
    if (r.result) {
      EXPECT_EQ(x, 300);
      EXPECT_EQ(y, r.y);
    }
    EXPECT_EQ(MenuBarShown, r.shownAfter);
    if (r.windowMode == 0 && r.active) EXPECT_EQ(plat::GetMenu(m_hWnd) != nullptr, r.attached);
  }
  plat::headless::SetActive(true);
}

}  // namespace
}  // namespace zel::test
