// Event mode inside the game object's own main loop: start-up loads the START
// script, the frame step runs event mode's frame procedure, tick and
// typewriter, and the key dispatch hands it the click and Ctrl.
#include "game/EventModeLink.h"
#include "game/game_fixture.h"
#include "platform/resource.h"
#include "scene/DisplayTables.h"
#include "scene/EventInputScreen.h"
#include "scene/EventMode.h"
#include "scene/EventModeHooks.h"
#include "scene/GraphicCommandHost.h"
#include "scene/MessageText.h"
#include "scene/SceneTextHooks.h"
#include "script/ScriptState.h"

namespace {

using gametest::GameTest;
using gametest::TestApp;
using plat::DWORD;

constexpr DWORD kEnter = 1, kCtrl = 128;

zel::EventModeLink MakeLink() {
  zel::EventModeLink link = zel::EventModeEntries();
  link.InitEventMode = zel::InitEventMode;
  link.EventModeTick = zel::EventModeTick;
  link.RunTypewriterStep = zel::RunTypewriterStep;
  link.OnEventClick = zel::OnEventClick;
  link.AdvanceEvent = zel::AdvanceEvent;
  link.OnEventCancel = zel::OnEventCancel;
  link.OnEventKeyAction = zel::OnEventKeyAction;
  link.OnEventKeyRelease = zel::OnEventKeyRelease;
  return link;
}

// What the timeline saw at its moments.
struct Snapshot {
  int32_t pending;
  int32_t skip;
  int line;
  std::string page;
};

struct Timeline {
  TestApp* app;
  std::vector<uint64_t> at;                 // moments, relative to the start
  std::vector<void (*)(TestApp*)> actions;  // run at each moment (null: only a snapshot)
  std::vector<Snapshot> seen;
  uint64_t start;
  size_t next = 0;
};

uint64_t Step(void* ctx, uint64_t now) {
  auto* t = static_cast<Timeline*>(ctx);
  t->seen.push_back({zel::PendingState, zel::SkipMode, zel::RootScriptFrame.m_nLine,
                     zel::MessageTextBuffer ? plat::Cp932ToUtf8(zel::MessageTextBuffer) : std::string()});
  if (t->actions[t->next]) t->actions[t->next](t->app);
  if (++t->next == t->at.size()) {
    plat::headless::CloseButton();
    return UINT64_MAX;
  }
  (void)now;
  return t->start + t->at[t->next];
}

// The application with the game's own key manager, which reads the keyboard.
class RealKeysApp : public TestApp {
 protected:
  zel::CKeyManager* NewKeyManager() override { return CAppBase::NewKeyManager(); }
};

class GameLoop : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    WriteSetupIni("[Reg]\r\nSubKey=Velmori\r\n");
    app_under_test_ = UsesRealKeys() ? new RealKeysApp : new TestApp;
  }
  virtual bool UsesRealKeys() const { return false; }
  void TearDown() override {
    // The game's shut-down leaves the display tables and the page buffer to the
    // heap it destroys.
    zel::FreeDisplayTables();
    zel::FreeMessageTextBuffer();
    app_under_test_->Exit();
    delete app_under_test_;
    zel::SetGraphicCommandHost(nullptr);
    GameTest::TearDown();
  }
  // Starts the game with the script lines after the label (the first runs
  // after a line that start-up passes over), then runs the loop to the timeline's end.
  void Run(const std::vector<std::string>& lines, Timeline* t) {
    std::string text = "::START\r\n\r\n";
    for (const std::string& l : lines) text += l + "\r\n";
    WriteStartScript(text);
    ASSERT_EQ(app_under_test_->Init(plat::GetModuleHandleA(nullptr), ""), 1);
    link_ = MakeLink();
    zel::SetEventModeLink(&link_);
    zel::InstallSceneTextHooks();
    zel::InstallEventInputHooks();
    host_ = zel::GraphicHost();
    zel::FillEventModeGraphicHost(&host_);
    zel::SetGraphicCommandHost(&host_);
    zel::FrameProc = zel::InitEventMode;
    t->app = app_under_test_;
    t->start = plat::headless::Now();
    plat::headless::SetTimeline(Step, t, t->start + t->at[0]);
    app_under_test_->Run();
  }
  static void PressEnter(TestApp* app) { app->keys->downFor[kEnter] = 20; }

  TestApp* app_under_test_ = nullptr;
  zel::EventModeLink link_{};
  zel::GraphicCommandHost host_{};
};

const std::vector<std::string> kWindowSetUp = {"mode(1)", "wnd(1)", "wnd(0, 2, 100, 400)",
                                               "wnd(0, 1, 600, 150)", "wnd(0, 4, 10, 10, 0, 0, 4, 20)"};

// Message lines that follow each other are read as one message; an empty line
// between them ends a page.
TEST_F(GameLoop, PageWaitsForTheClickThenTheNextPageIsTyped) {
  std::vector<std::string> lines = kWindowSetUp;
  lines.insert(lines.end(), {"あいう", "", "えお", "", "か"});
  Timeline t;
  t.at = {1000, 2000, 3000};
  t.actions = {nullptr, PressEnter, nullptr};
  Run(lines, &t);
  ASSERT_EQ(t.seen.size(), 3u);
  EXPECT_EQ(t.seen[0].pending, zel::PND_FPROMPT);
  EXPECT_EQ(t.seen[0].page, reinterpret_cast<const char*>(u8"あいう\\f"));
  EXPECT_EQ(t.seen[1].pending, zel::PND_FPROMPT);  // still waiting a second later
  EXPECT_EQ(t.seen[1].line, t.seen[0].line);
  // The click cleared the page; the next one was typed and waits.
  EXPECT_EQ(t.seen[2].pending, zel::PND_FPROMPT);
  EXPECT_EQ(t.seen[2].line, t.seen[0].line + 2);
  EXPECT_EQ(t.seen[2].page, reinterpret_cast<const char*>(u8"えお\\f"));
  // The only box is the quit confirmation of the window's close.
  EXPECT_EQ(plat::HeadlessBoxLog().size(), 1u);
}

TEST_F(GameLoop, CtrlHeldSkipsPagesAndTheReleaseEndsTheSkip) {
  std::vector<std::string> lines = kWindowSetUp;
  lines.insert(lines.end(), {"あ", "", "い", "", "う", "", "wait(100000)", "え"});
  Timeline t;
  t.at = {1000, 1001, 1500, 1700};
  t.actions = {nullptr, [](TestApp* app) { app->keys->downFor[kCtrl] = -1; },
               [](TestApp* app) { app->keys->downFor[kCtrl] = 0; }, nullptr};
  Run(lines, &t);
  ASSERT_EQ(t.seen.size(), 4u);
  EXPECT_EQ(t.seen[0].pending, zel::PND_FPROMPT);
  // Ctrl held: the pages went by and the long wait passes too; the last message
  // waits for nothing while skipping.
  EXPECT_EQ(t.seen[2].skip, zel::SKIP_CTRL);
  EXPECT_EQ(t.seen[2].page, reinterpret_cast<const char*>(u8"え\\n"));
  // The release ends the skip.
  EXPECT_EQ(t.seen[3].skip, zel::SKIP_NORMAL);
}

class GameLoopKeys : public GameLoop {
 protected:
  bool UsesRealKeys() const override { return true; }
};

// A Ctrl that the window loses while it is held (the focus goes elsewhere) is
// released by the input layer, and the skip ends with it.
TEST_F(GameLoopKeys, CtrlHeldWhenTheWindowLosesTheFocusEndsTheSkip) {
  std::vector<std::string> lines = kWindowSetUp;
  lines.insert(lines.end(), {"あ", "", "wait(100000)", "い"});
  Timeline t;
  t.at = {1000, 1001, 1200, 1201, 1400};
  t.actions = {nullptr, [](TestApp*) { plat::headless::KeyDown("Control_L"); }, nullptr,
               [](TestApp*) { plat::headless::SetActive(false); }, nullptr};
  Run(lines, &t);
  ASSERT_EQ(t.seen.size(), 5u);
  EXPECT_EQ(t.seen[0].pending, zel::PND_FPROMPT);
  EXPECT_EQ(t.seen[2].skip, zel::SKIP_CTRL);
  EXPECT_EQ(t.seen[4].skip, zel::SKIP_NORMAL);
  plat::headless::SetActive(true);
}

}  // namespace
