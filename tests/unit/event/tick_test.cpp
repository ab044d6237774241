// The event tick: the wait icons (strip frames from the last to the first, 66 ms
// each, restarting), what is restored under them and presented, the page clear
// queued while skipping; and the menu bar in full screen.
#include "event/event_fixture.h"

namespace zel::test {
namespace {

constexpr uint32_t kCompose = 0x111111;  // ComposeScreen, the scene under the window
constexpr uint32_t kDisplay = 0x222222;  // DisplayScreen before the tick
constexpr uint32_t kFrame = 0x333333;    // the window's frame picture
constexpr uint32_t kIcon = 0xA00000;     // strip frame k of an icon: kIcon + k

// A 32-bit picture record of w x h whose strip frame k (of frameH rows) has
// the colour base + k.
void Picture(CImageRecord* rec, const char* name, int x, int y, int w, int h, int framesLess1, int frameH,
             uint32_t base) {
  FreeImageRecordBlocks(rec);
  *rec = CImageRecord{};
  SetImageRecordName(rec, name);
  rec->sX = SHORT(x);
  rec->sY = SHORT(y);
  rec->sWidth = SHORT(w);
  rec->sHeight = SHORT(h);
  rec->cStripFrames = static_cast<signed char>(framesLess1);
  rec->cFormat = IMG_RGB;
  if (w <= 0 || h <= 0) return;
  rec->dwPixelBytes = DWORD(w) * DWORD(h) * 4;
  rec->pPixels = AllocImageBlock(rec->dwPixelBytes);
  auto* px = reinterpret_cast<uint32_t*>(rec->pPixels);
  for (int row = 0; row < h; ++row)
    for (int col = 0; col < w; ++col)
      px[row * w + col] = 0xFF000000u | (base + uint32_t(frameH ? row / frameH : 0));
}

class Tick : public EventTest {
 protected:
  // Window 0 at (100, 400) with a 700 x 150 frame picture; both icons at
  // (500, 100) in the window, 16 wide, frames of 16 rows.
  CMsgWindowRecord& IconWindow(int framesLess1) {
    CMsgWindowRecord& win = OneWindow(1);
    Picture(&win.frame, "frame", 0, 0, 700, 150, 0, 150, kFrame);
    Picture(&win.clickIcon, "click", 500, 100, 16, 16 * (framesLess1 + 1), framesLess1, 16, kIcon);
    Picture(&win.pageIcon, "page", 500, 100, 16, 16 * (framesLess1 + 1), framesLess1, 16, kIcon);
    Fill(ComposeScreen, kCompose);
    Fill(DisplayScreen, kDisplay);
    return win;
  }
  static uint32_t At(int x, int y) {
    EXPECT_TRUE(x >= 0 && x < 800 && y >= 0 && y < 600) << x << "," << y;
    return x >= 0 && x < 800 && y >= 0 && y < 600 ? Pixel(DisplayScreen, x, y) & 0xFFFFFF : 0;
  }
  // The strip frame each tick (every 33 ms) shows at (x, y), -1 for none.
  std::vector<int> FramesOverTicks(int ticks, int x = 601, int y = 501) {
    std::vector<int> frames;
    for (int i = 0; i < ticks; ++i) {
      Pixel(DisplayScreen, x, y) = kDisplay;
      EventModeTick();
      const uint32_t c = At(x, y);
      frames.push_back(c >= kIcon && c < kIcon + 256 ? int(c - kIcon) : -1);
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
    bool named;
    int frame;  // the strip frame shown, -1 none
  };
  const Row rows[] = {
      {-1, 32, 16, true, 0},                                                // wider than tall: one frame
      {0, 16, 16, true, 0},    {3, 16, 64, true, 3}, {2, 0, 48, true, -1},  // no width
      {2, 16, 48, false, -1},                                               // no picture loaded
      {100, 16, 10, true, -1},                                              // frames under a pixel high
      {2, 16, 0, true, -1},
  };
  for (const Row& r : rows) {
    CMsgWindowRecord& win = IconWindow(0);
    Picture(&win.clickIcon, r.named ? "click" : "", 500, 100, r.w, r.h, r.framesLess1,
            r.framesLess1 > 0 ? r.h / (r.framesLess1 + 1) : r.h, kIcon);
    PendingState = PND_PROMPT;
    WaitIconStart = 0;
    plat::headless::AdvanceTime(1000);
    const std::vector<int> frames = FramesOverTicks(2);
    EXPECT_EQ(frames[0], r.frame) << r.framesLess1 << " " << r.w << "x" << r.h;
    EXPECT_EQ(frames[1], r.frame) << r.framesLess1 << " " << r.w << "x" << r.h;
  }
}

// Each tick presents the icon's rectangle, nothing else.
TEST_F(Tick, IconTickPresentsItsRectangle) {
  IconWindow(2);
  PendingState = PND_FPROMPT;
  Presents().clear();
  EventModeTick();
  ASSERT_EQ(Presents().size(), 1u);
  const Present& p = Presents()[0];
  EXPECT_EQ(p.dx, 600);
  EXPECT_EQ(p.dy, 500);
  EXPECT_EQ(p.w, 16);
  EXPECT_EQ(p.h, 16);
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
    EventModeTick();
    EXPECT_EQ(At(601, 501), kDisplay) << r.ps << " " << r.sm << " " << r.vis;
    EXPECT_EQ(GraphicCommandCode(), r.queuesClear ? GC_CLEAR_WINDOW : 0);
  }
  // No current window: nothing either.
  CurrentWindow = -1;
  PendingState = PND_PROMPT;
  SkipMode = 1;
  EventModeTick();
  EXPECT_EQ(At(601, 501), kDisplay);
}

// A click takes the click-wait icon off: the scene comes back under it, and the
// frame picture over the scene when the icon lies inside it; the area grows by
// the text shadow.
TEST_F(Tick, ClickErasesTheIcon) {
  struct Row {
    int iconY;  // in the window; 140 reaches below the frame picture
    int shadow;
    bool click;       // AdvanceEvent(1), else CancelPendingWait (no shadow)
    uint32_t under;   // what the icon's place shows afterwards
    bool shadowArea;  // the pixel just right of the icon is restored too
  };
  const Row rows[] = {
      {100, 0, true, kFrame, false},  {100, 2, true, kFrame, true},     {140, 0, true, kCompose, false},
      {100, 2, false, kFrame, false}, {140, 2, false, kCompose, false},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(std::to_string(r.iconY) + " shadow " + std::to_string(r.shadow) +
                 (r.click ? " click" : " skip"));
    CMsgWindowRecord& win = IconWindow(2);
    win.clickIcon.sY = SHORT(r.iconY);
    ShadowWord = uint32_t(r.shadow) << 24;
    PendingState = PND_PROMPT;
    SkipMode = SKIP_NORMAL;
    EventModeTick();
    const int x = 600, y = 400 + r.iconY;
    ASSERT_EQ(At(x + 1, y + 1), kIcon + 2);
    Pixel(DisplayScreen, x + 16, y + 1) = kDisplay;
    Presents().clear();
    if (r.click) {
      AdvanceEvent(1);
    } else {
      SkipMode = SKIP_CTRL;
      CancelPendingWait();
    }
    EXPECT_EQ(PendingState, PND_NONE);
    EXPECT_EQ(At(x + 1, y + 1), r.under);
    EXPECT_EQ(At(x + 15, y + 15), r.under);
    EXPECT_EQ(At(x + 16, y + 1) != kDisplay, r.shadowArea);
    ASSERT_EQ(Presents().size(), 1u);
    EXPECT_EQ(Presents()[0].w, 16 + (r.click ? r.shadow : 0));
  }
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
    SceneLinkDefaultWords().mouseX = 300;
    SceneLinkDefaultWords().mouseY = r.y;
    int x = -1, y = -1;
    EXPECT_EQ(UpdateMenuBarVisibility(m_hWnd, &x, &y), r.result);
    if (r.result) {
      EXPECT_EQ(x, 300);
      EXPECT_EQ(y, r.y);
    }
    EXPECT_EQ(MenuBarShown, r.shownAfter);
    if (r.windowMode == 0 && r.active) {
      EXPECT_EQ(plat::GetMenu(m_hWnd) != nullptr, r.attached);
    }
  }
  plat::headless::SetActive(true);
  SystemSettings.WindowMode = 1;
}

}  // namespace
}  // namespace zel::test
