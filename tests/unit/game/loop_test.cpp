// The main loop in virtual time: frame phase, frame repeat and abort, the 33 ms
// event tick, the pump's sleeps; the key dispatch's order, gating and waits.
#include <sys/stat.h>

#include "game_fixture.h"
#include "platform/resource.h"
#include "scene/EventMode.h"
#include "script/ScriptNode.h"
#include "script/ScriptState.h"

namespace {

using namespace ::plat;
using gametest::GameTest;
using gametest::ScriptedKeys;
using gametest::TestApp;
using gametest::TestGame;

// What the spies saw, with the virtual time of each call.
struct Seen {
  // Each spy adds its name with its argument attached, so "click1" is the click hook called with 1
  // and "key128" the key hook called with bit 128.
  std::vector<std::string> calls;
  std::vector<uint64_t> frames;
  std::vector<uint64_t> ticks;
  // When set, the third hook puts FramePhase back to 1, so the next pass runs a frame instead of
  // only setting the phase.
  int typewriterKeepsPhase = 0;
  // How many coming frames ask for another one; 4 gives five frames in one pass.
  int repeatsLeft = 0;
  int abortOnFrame = 0;
  int stateOnFrame = 0;
  // Milliseconds of virtual time that the next frame uses up, as a slow frame would. Cleared after
  // that frame.
  DWORD advanceOnce = 0;
  bool windowShown = true;
};
// Global because the spies capture nothing and receive no context. A test that runs several cases
// has to reset it between them.
Seen g_seen;

void Log(const std::string& s) { g_seen.calls.push_back(s); }

// The calls without the event ticks, which run whenever a wait passes 33 ms.
std::vector<std::string> Calls() {
  std::vector<std::string> out;
  for (const std::string& s : g_seen.calls)
    if (s != "tick") out.push_back(s);
  return out;
}

void SpyFrame() {
  // The time is taken before the frame uses any up, so the gap between two frames includes the
  // whole cost of the first.
  g_seen.frames.push_back(plat::headless::Now());
  Log("frame");
  zel::CZelBase* game = zel::GetZelBase();
  if (g_seen.advanceOnce) {
    plat::headless::AdvanceTime(g_seen.advanceOnce);
    g_seen.advanceOnce = 0;
  }
  if (g_seen.repeatsLeft > 0) {
    --g_seen.repeatsLeft;
    game->SetFrameRepeat(1);
  }
  // Abort and state are set after the repeat request, so the loop finds both when the frame
  // returns and has to let the ending win.
  if (g_seen.abortOnFrame) game->SetFrameAbort(1);
  if (g_seen.stateOnFrame) zel::GetApp()->SetState(g_seen.stateOnFrame);
}

// The entries fill EventModeLink by position, so their order must follow its fields.
const zel::EventModeLink kSpyLink = {
    [] { Log("init"); },
    [] {
      g_seen.ticks.push_back(plat::headless::Now());
      Log("tick");
    },
    [] {
      if (g_seen.typewriterKeepsPhase) zel::FramePhase = 1;
    },
    [](int press) { Log("click" + std::to_string(press)); },
    [](int byClick) { Log("advance" + std::to_string(byClick)); },
    [] { Log("cancel"); },
    [](DWORD bit) { Log("key" + std::to_string(bit)); },
    [](DWORD bit) { Log("release" + std::to_string(bit)); },
    [](WPARAM w) { Log("wheel" + std::to_string(w)); },
    [](HWND) {},
    [] { Log("save"); },
    [] { Log("load"); },
    [](HWND) { Log("backlog"); },
    [](HWND) { Log("skip"); },
    [] { return g_seen.windowShown; },
};

// Timeline callback that presses the close button once. The returned time lies beyond anything
// virtual time reaches, so it does not fire again.
uint64_t CloseAt(void*, uint64_t) {
  plat::headless::CloseButton();
  return UINT64_MAX;
}

class LoopTest : public GameTest {
 protected:
  // The base class must run first, because it creates the folder that the two files go into, and
  // Init() needs those files in place.
  void SetUp() override {
    GameTest::SetUp();
    WriteSetupIni("[Reg]\r\nSubKey=Velmori\r\n");
    WriteStartScript();
    g_seen = Seen();
    test_app_ = new TestApp;
    ASSERT_EQ(test_app_->Init(plat::GetModuleHandleA(nullptr), ""), 1);
    game_ = test_app_->game;
    keys_ = test_app_->keys;
    // Showing the window queued its activation: the game object waits out the
    // activating click there, before a test holds keys down.
    for (plat::MSG m; plat::PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE);) plat::DispatchMessageA(&m);
    // The spies go in after Init() and after the queue is drained, so nothing from the start-up
    // shows in g_seen.
    zel::SetEventModeLink(&kSpyLink);
    zel::FrameProc = SpyFrame;
  }
  // The application is shut down while the game folder still exists; the base class then removes
  // it.
  void TearDown() override {
    test_app_->Exit();
    delete test_app_;
    GameTest::TearDown();
  }
  // Runs the main loop until the window is closed at virtual time start + ms.
  void RunFor(uint64_t ms) {
    start_ = plat::headless::Now();
    // The timeline takes an absolute time, hence start_ + ms.
    plat::headless::SetTimeline(CloseAt, nullptr, start_ + ms);
    test_app_->Run();
  }
  // Differences between neighbours: {10, 12, 15} gives {2, 3}. Fewer than two times give an empty
  // list, so callers check the size first where a loop over no gaps would prove nothing.
  static std::vector<uint64_t> Gaps(const std::vector<uint64_t>& t) {
    std::vector<uint64_t> out;
    for (size_t i = 1; i < t.size(); ++i) out.push_back(t[i] - t[i - 1]);
    return out;
  }

  TestApp* test_app_ = nullptr;
  TestGame* game_ = nullptr;
  ScriptedKeys* keys_ = nullptr;
  uint64_t start_ = 0;
};

TEST_F(LoopTest, FrameRunsEveryOtherPassAndTicksEvery33Ms) {
  RunFor(1000);
  // Each pass sleeps 1 ms (the last was less than 34 ms ago): a frame every 2 ms.
  ASSERT_GT(g_seen.frames.size(), 400u);
  for (uint64_t gap : Gaps(g_seen.frames)) ASSERT_EQ(gap, 2u);
  // The tick runs on a frame pass once 33 ms have passed: every 34 ms here.
  ASSERT_GE(g_seen.ticks.size(), 28u);
  // 1000 ms at one tick per 34 ms makes about 29; the bounds leave room for the start and the end
  // of the run.
  EXPECT_LE(g_seen.ticks.size(), 31u);
  for (uint64_t gap : Gaps(g_seen.ticks)) {
    EXPECT_GE(gap, 33u);
    EXPECT_LT(gap, 35u);
  }
}

TEST_F(LoopTest, TypingRunsTheFrameOnEveryPass) {
  g_seen.typewriterKeepsPhase = 1;
  RunFor(300);
  ASSERT_GT(g_seen.frames.size(), 250u);
  for (uint64_t gap : Gaps(g_seen.frames)) ASSERT_EQ(gap, 1u);
  for (uint64_t gap : Gaps(g_seen.ticks)) {
    EXPECT_GE(gap, 33u);
    // Times are whole milliseconds, so these two bounds allow exactly 33. With a frame on every
    // pass the tick no longer has to wait one more for a frame pass.
    EXPECT_LT(gap, 34u);
  }
}

TEST_F(LoopTest, SlowPassSleepsNotAtAll) {
  g_seen.typewriterKeepsPhase = 1;
  // Longer than the 34 ms within which a pass still sleeps.
  g_seen.advanceOnce = 40;
  RunFor(100);
  std::vector<uint64_t> gaps = Gaps(g_seen.frames);
  ASSERT_GT(gaps.size(), 3u);
  // The first frame took 40 ms: the next pass does not sleep, the ones after 1 ms.
  EXPECT_EQ(gaps[0], 40u);
  EXPECT_EQ(gaps[1], 1u);
  EXPECT_EQ(gaps[2], 1u);
}

TEST_F(LoopTest, InactiveWindowSleeps30MsAPass) {
  plat::headless::SetActive(false);
  RunFor(1200);
  std::vector<uint64_t> gaps = Gaps(g_seen.frames);
  ASSERT_GT(gaps.size(), 10u);
  // A frame runs on every second pass, and two sleeps of 30 ms make 60. The last gap is left out
  // because the close arrives at the end of the run.
  for (size_t i = 0; i + 1 < gaps.size(); ++i) EXPECT_EQ(gaps[i], 60u) << i;
}

TEST_F(LoopTest, FrameRepeatAndAbort) {
  struct Case {
    const char* what;
    int repeats;
    int abort;
    int state;
    size_t framesInFirstPass;
  };
  // Each frame uses up one repeat and asks again, so four repeats make five frames. Abort, closing
  // and quitting each stop after the first frame although a repeat is already requested.
  const Case cases[] = {
      {"no repeat", 0, 0, 0, 1},
      {"four repeats", 4, 0, 0, 5},
      {"abort ends the repetition", 4, 1, 0, 1},
      {"closing ends the repetition", 4, 0, zel::APP_CLOSING, 1},
      {"quitting ends the repetition", 4, 0, zel::APP_QUITTING, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    g_seen = Seen();
    g_seen.repeatsLeft = c.repeats;
    g_seen.abortOnFrame = c.abort;
    g_seen.stateOnFrame = c.state;
    // With phase 1 this pass runs the frames; with 0 it would only set the phase.
    zel::FramePhase = 1;
    game_->StepFrame();
    EXPECT_EQ(g_seen.frames.size(), c.framesInFirstPass);
    // Repeat and abort are both cleared when the pass ends, so neither leaks into the next one.
    EXPECT_EQ(game_->GetFrameRepeat(), 0);
    EXPECT_EQ(game_->IsFrameAborted(), 0);
    EXPECT_EQ(zel::FramePhase, 0);
    // The next pass only sets the phase again.
    game_->StepFrame();
    EXPECT_EQ(g_seen.frames.size(), c.framesInFirstPass);
    EXPECT_EQ(zel::FramePhase, 1);
    // The closing and quitting cases change the application's state, which would cut short the
    // repetition of later cases.
    zel::GetApp()->SetState(zel::APP_ACTIVE);
  }
}

TEST_F(LoopTest, KeyDispatchOrderAndGating) {
  struct Case {
    const char* what;
    // One "down" answer is enough for the dispatch to act, and the wait for release then ends at
    // once.
    std::vector<DWORD> down;  // each down for one query
    int scriptMode;
    int pending;
    bool shown;
    std::vector<std::string> calls;
  };
  using S = std::vector<std::string>;
  const int PROMPT = zel::PND_PROMPT, FPROMPT = zel::PND_FPROMPT, SLCT = zel::PND_SLCT;
  // The first key found down ends the dispatch, even when it does nothing: Enter in mode 0 hides
  // Space, and Shift hides Page Up. Enter acts in modes 1 and 2 but not in 0 or 3. Z and X need a
  // visible window as well as a waiting prompt or choice, while C works with the windows hidden.
  const Case cases[] = {
      {"nothing down", {}, 1, 0, true, S{}},
      {"enter in mode 1", {zel::KEY_ENTER}, 1, 0, true, S{"click1", "advance1"}},
      {"enter in mode 2", {zel::KEY_ENTER}, 2, 0, true, S{"click1", "advance1"}},
      {"enter in mode 0", {zel::KEY_ENTER}, 0, 0, true, S{}},
      {"enter in mode 3", {zel::KEY_ENTER}, 3, 0, true, S{}},
      {"space in mode 0", {zel::KEY_SPACE}, 0, 0, true, S{"cancel"}},
      {"enter first, gated, space not seen", {zel::KEY_ENTER, zel::KEY_SPACE}, 0, 0, true, S{}},
      {"up", {zel::KEY_UP}, 1, 0, true, S{"key4"}},
      {"down", {zel::KEY_DOWN}, 1, 0, true, S{"key8"}},
      {"up before down", {zel::KEY_DOWN, zel::KEY_UP}, 1, 0, true, S{"key4"}},
      {"left", {zel::KEY_LEFT}, 1, 0, true, S{}},
      {"right", {zel::KEY_RIGHT}, 1, 0, true, S{}},
      {"shift", {zel::KEY_SHIFT}, 1, 0, true, S{}},
      {"shift before page up", {zel::KEY_SHIFT, zel::KEY_PAGE_UP}, 1, 0, true, S{}},
      {"ctrl", {zel::KEY_CTRL}, 1, 0, true, S{"key128", "release128"}},
      {"page up", {zel::KEY_PAGE_UP}, 1, 0, true, S{"key256"}},
      {"page down", {zel::KEY_PAGE_DOWN}, 1, 0, true, S{"key512"}},
      {"home", {zel::KEY_HOME}, 1, 0, true, S{"key1024"}},
      {"end", {zel::KEY_END}, 1, 0, true, S{"key2048"}},
      {"z at a prompt", {zel::KEY_Z}, 1, PROMPT, true, S{"save"}},
      {"z at a page prompt", {zel::KEY_Z}, 1, FPROMPT, true, S{"save"}},
      {"z at a choice", {zel::KEY_Z}, 1, SLCT, true, S{"save"}},
      {"z with every window hidden", {zel::KEY_Z}, 1, PROMPT, false, S{}},
      {"z while nothing waits", {zel::KEY_Z}, 1, 0, true, S{}},
      {"x at a choice", {zel::KEY_X}, 1, SLCT, true, S{"load"}},
      {"x with every window hidden", {zel::KEY_X}, 1, SLCT, false, S{}},
      {"x while typing", {zel::KEY_X}, 1, zel::PND_TYPING, true, S{}},
      {"c at a prompt, windows hidden", {zel::KEY_C}, 1, PROMPT, false, S{"backlog"}},
      {"c while nothing waits", {zel::KEY_C}, 1, 0, true, S{}},
      {"v at a choice", {zel::KEY_V}, 1, SLCT, true, S{"skip"}},
      {"v while typing", {zel::KEY_V}, 1, zel::PND_TYPING, true, S{}},
      {"z before v", {zel::KEY_V, zel::KEY_Z}, 1, PROMPT, true, S{"save"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    g_seen = Seen();
    g_seen.windowShown = c.shown;
    // Without a frame procedure the waits add no "frame" entries to the expected calls.
    zel::FrameProc = nullptr;
    keys_->downFor.clear();
    for (DWORD bit : c.down) keys_->downFor[bit] = 1;
    zel::ScriptMode = c.scriptMode;
    zel::PendingState = c.pending;
    game_->DispatchKeys();
    EXPECT_EQ(Calls(), c.calls);
  }
  // The fixture does not reset these globals, so they are put back for the tests that follow.
  zel::ScriptMode = 0;
  zel::PendingState = 0;
  // The dispatch records where the cursor was.
  EXPECT_EQ(game_->GetCursorPoint().x, 12);
  EXPECT_EQ(game_->GetCursorPoint().y, 34);
}

TEST_F(LoopTest, ClickActsOnPressAndAdvancesOnceAfterRelease) {
  zel::ScriptMode = 1;
  g_seen.typewriterKeepsPhase = 1;
  keys_->downFor[zel::KEY_ENTER] = 6;  // the dispatch's query and five passes of the wait
  zel::FramePhase = 1;
  // Any time this pump takes falls before t0 and so stays out of the 5 ms measured below.
  game_->PumpMessage();
  uint64_t t0 = plat::headless::Now();
  game_->DispatchKeys();
  EXPECT_EQ(Calls(),
            (std::vector<std::string>{"click1", "frame", "frame", "frame", "frame", "frame", "advance1"}));
  // Five passes of the wait at 1 ms each. The advance comes last in the list, after the release,
  // while the click precedes the first frame.
  EXPECT_EQ(plat::headless::Now() - t0, 5u);
  zel::ScriptMode = 0;
}

TEST_F(LoopTest, CtrlHeldKeepsClicksWorking) {
  zel::ScriptMode = 1;
  // Ctrl is down first; Enter goes down during the wait for Ctrl's release.
  keys_->downFor[zel::KEY_CTRL] = 4;
  // Enter is asked before Ctrl, so it must first answer "up" for the dispatch to get as far as
  // Ctrl. After two such answers it is down once, which falls into the wait.
  keys_->upFirst[zel::KEY_ENTER] = 2;
  keys_->downFor[zel::KEY_ENTER] = 1;
  zel::FrameProc = nullptr;
  game_->DispatchKeys();
  // The whole click is handled inside the wait for Ctrl, so release128 comes after advance1.
  EXPECT_EQ(Calls(), (std::vector<std::string>{"key128", "click1", "advance1", "release128"}));
  zel::ScriptMode = 0;
}

TEST_F(LoopTest, WheelGoesToEventModeAndIsCleared) {
  zel::FrameProc = nullptr;
  keys_->SetWheel(0x10000);
  keys_->downFor[zel::KEY_WHEEL] = 1;
  game_->StepFrame();
  // 0x10000 is 65536. The raw list is compared here, so a tick in this pass would also fail the
  // test.
  EXPECT_EQ(g_seen.calls, std::vector<std::string>{"wheel65536"});
  // The stored turn must be gone, or the next pass could act on it again.
  EXPECT_EQ(keys_->GetWheel(), 0u);
}

TEST_F(LoopTest, ClosingDuringAWaitEndsIt) {
  // The key never comes up, so only the close can end the wait; otherwise DispatchKeys() would not
  // return.
  keys_->downFor[zel::KEY_SPACE] = -1;  // held for ever
  plat::headless::SetTimeline(CloseAt, nullptr, plat::headless::Now() + 50);
  game_->DispatchKeys();
  EXPECT_EQ(game_->IsQuitting(), 1);
  // The frames of the wait are logged too, so "cancel" as the last entry shows that it is sent
  // after the wait, even though the game is quitting.
  EXPECT_EQ(g_seen.calls.back(), "cancel");
}

}  // namespace
