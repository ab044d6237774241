// Start-up, shut-down, the pump's pacing, message boxes and the single instance.
#include <unistd.h>

#include <string>
#include <vector>

#include "app/AppBase.h"
#include "app/KeyManager.h"
#include "app/MsgBox.h"
#include "app/SingleInstance.h"
#include "app/Window.h"
#include "game/MenuBar.h"
#include "game/ZelBase.h"
#include "graphics/DirectDraw.h"
#include "platform/clock.h"
#include "platform/heap.h"
#include "platform/menu.h"
#include "platform/message.h"
#include "platform/msgbox.h"
#include "platform/process.h"
#include "platform/resource.h"
#include "platform/window.h"
#include "savedata/SystemSettings.h"
#include "sound/CharaIdCheck.h"
#include "support/headless.h"

namespace {

using namespace zel;

// Drives the application object from construction to tear-down, mostly on a virtual clock and with
// message boxes that are logged rather than shown. A Step names the one stage that must fail;
// StartupApp turns it into a null factory result or into a fake whose Create or Init reports
// failure. The fakes write their release and deletion to the log that g_log points at, so a test
// can compare the exact tear-down order. The remaining tests use the plain application object or
// its free functions to check closing, timer choice, pacing, box flags and window placement.
enum Step {
  kNone,
  kWindowNew,
  kWindowClass,
  kWindowCreate,
  kDDNew,
  kDDInit,
  kKMNew,
  kKMInit,
  kCharaNew,
  kZelNew,
  kZelInit,
};

// Points at the running fixture's log between SetUp and TearDown. While it is null, Log drops the
// line, so a fake destroyed outside a test cannot write into a vector that is gone.
std::vector<std::string>* g_log = nullptr;
void Log(const std::string& s) {
  if (g_log) g_log->push_back(s);
}

// A non-zero result is returned as the failure code without creating a window; 0 passes through to
// the real Create, so later stages get a genuine window handle.
class FakeWindow : public CWindow {
 public:
  explicit FakeWindow(int result) : m_result(result) {}
  ~FakeWindow() override { Log("window"); }
  int Create(const WndCreateParams& block) override { return m_result ? m_result : CWindow::Create(block); }

 private:
  int m_result;
};

// Init reports failure with 0 and otherwise runs the real initialisation. Release only logs and
// does not forward to the base, which lets the expected list tell a release from the deletion that
// follows it.
class FakeDD : public CDirectDraw {
 public:
  explicit FakeDD(bool ok) : m_ok(ok) {}
  ~FakeDD() override { Log("dd deleted"); }
  int Init(HWND w) override { return m_ok ? CDirectDraw::Init(w) : 0; }
  void Release() override { Log("dd released"); }

 private:
  bool m_ok;
};

class FakeKM : public CKeyManager {
 public:
  explicit FakeKM(bool ok) : m_ok(ok) {}
  ~FakeKM() override { Log("km deleted"); }
  int Init(HWND w) override { return m_ok ? CKeyManager::Init(w) : 0; }
  void Release() override { Log("km released"); }

 private:
  bool m_ok;
};

class FakeChara : public CCharaIdCheck {
 public:
  ~FakeChara() override { Log("chara deleted"); }
};

class FakeZel : public CZelBase {
 public:
  explicit FakeZel(bool ok) : m_ok(ok) {}
  ~FakeZel() override { Log("zel deleted"); }
  int Init(HWND w, HINSTANCE i, CKeyManager* k) override { return m_ok ? CZelBase::Init(w, i, k) : 0; }
  // Called during tear-down, while the game object still exists. It tries to take the instance
  // name itself, so the logged text shows whether the application gave the name up before this
  // call; the expected lists accept only "lock free".
  void RelaunchInstalled() override {
    // The instance lock is already free when the installed copy would start.
    CSingleInstance probe;
    Log(probe.Acquire("_Z_E_L_1_4_") ? "relaunch, lock free" : "relaunch, lock held");
  }

 private:
  bool m_ok;
};

// Each factory covers two kinds of failure: the kXxNew steps return null, while the kXxInit steps
// return an object whose Init fails. Tear-down must cope with both, since in the second case the
// object exists and still has to be released and deleted.
class StartupApp : public CAppBase {
 public:
  explicit StartupApp(Step fail) : m_fail(fail) {}

 protected:
  CWindow* NewMainWindow() override {
    if (m_fail == kWindowNew) return nullptr;
    // The window has two failing codes where the others have one: 1 stands for the class step and
    // 2 for the creation step. Any other Step gives 0 and a real window.
    return new FakeWindow(m_fail == kWindowClass ? 1 : m_fail == kWindowCreate ? 2 : 0);
  }
  CDirectDraw* NewDirectDraw() override { return m_fail == kDDNew ? nullptr : new FakeDD(m_fail != kDDInit); }
  CKeyManager* NewKeyManager() override { return m_fail == kKMNew ? nullptr : new FakeKM(m_fail != kKMInit); }
  CCharaIdCheck* NewCharaIdCheck() override { return m_fail == kCharaNew ? nullptr : new FakeChara; }
  CZelBase* NewZelBase() override { return m_fail == kZelNew ? nullptr : new FakeZel(m_fail != kZelInit); }

 private:
  Step m_fail;
};

class StartupTest : public HeadlessTest {
 protected:
  // These globals outlive a test, so they are put back to a windowed, menu-less start after the
  // base fixture has set up the platform.
  void SetUp() override {
    HeadlessTest::SetUp();
    g_log = &log;
    SystemSettings.WindowMode = 1;
    EraseSeen = 0;
    MenuBarShown = 0;
    MainMenu = nullptr;
  }
  void TearDown() override {
    // Cleared before the base tear-down so that nothing it destroys can still log into this
    // fixture's member.
    g_log = nullptr;
    HeadlessTest::TearDown();
  }
  std::vector<std::string> log;
};

TEST_F(StartupTest, EachFailureShowsItsTextAndTearsDownWhatExists) {
  // The order in which a complete application is taken down. A failure part-way through leaves a
  // prefix of it: upTo(3) is the window plus the release and deletion of the DirectDraw object,
  // and upTo(5) adds the key manager's two lines.
  const std::vector<std::string> full = {"window",     "dd released",         "dd deleted",  "km released",
                                         "km deleted", "relaunch, lock free", "zel deleted", "chara deleted"};
  auto upTo = [&](size_t n) { return std::vector<std::string>(full.begin(), full.begin() + long(n)); };
  struct Case {
    Step fail;
    const char* text;  // null: no message
    std::vector<std::string> teardown;
  };
  // An object whose Init failed is still released and deleted, so kDDInit expects three lines
  // where kDDNew expects one. kZelNew cannot be a prefix: without a game object the relaunch and
  // its deletion drop out, but the chara check made before it must still go. kZelInit expects no
  // box.
  const Case cases[] = {
      {kWindowNew, "Window Class の作成に失敗しました", {}},
      {kWindowClass, "ウィンドウの作成に失敗しました。", upTo(1)},
      {kWindowCreate, "ウィンドウの作成に失敗しました。", upTo(1)},
      {kDDNew, "DirectDrawクラスの作成に失敗しました。", upTo(1)},
      {kDDInit, "DirectDrawクラスの初期化に失敗しました。", upTo(3)},
      {kKMNew, "キーマネージャークラスの作成に失敗しました。", upTo(3)},
      {kKMInit, "キーマネージャークラスの初期化に失敗しました。", upTo(5)},
      {kCharaNew, "キャラ識別チェッククラスの作成に失敗しました。", upTo(5)},
      {kZelNew,
       "ZELクラスの作成に失敗しました。",
       {"window", "dd released", "dd deleted", "km released", "km deleted", "chara deleted"}},
      {kZelInit, nullptr, full},
      {kNone, nullptr, full},
  };
  for (const Case& c : cases) {
    // Box log and timer count must start from nothing for every case, or the exact counts below
    // would include the previous round.
    plat::headless::Reset();
    zel::InstallResources();
    log.clear();
    {
      StartupApp app(c.fail);
      int ok = app.Init(plat::GetModuleHandleA(nullptr), "");
      EXPECT_EQ(ok, c.fail == kNone ? 1 : 0) << c.fail;
      auto boxes = plat::HeadlessBoxLog();
      if (c.text) {
        // Fatal rather than EXPECT, because boxes[0] is read straight after.
        ASSERT_EQ(boxes.size(), 1u) << c.fail;
        EXPECT_EQ(boxes[0].text, c.text);
        EXPECT_EQ(boxes[0].caption, "ZEL");
        EXPECT_EQ(boxes[0].flags, plat::MB_ICONEXCLAMATION);
        EXPECT_EQ(app.GetStartupFailureStatus(), 1);
      } else {
        EXPECT_TRUE(boxes.empty()) << c.fail;
      }
      // One period is expected even when the very first stage fails, so it is begun before the
      // window is made. Exit must end it on every path.
      EXPECT_EQ(plat::headless::TimerPeriodsBegun(), 1);
      app.Exit();
      // Compared while app is still alive, so the tear-down has to come from Exit and not from the
      // application's destructor.
      EXPECT_EQ(log, c.teardown) << c.fail;
      EXPECT_EQ(app.GetHeap(), plat::GetProcessHeap());
      EXPECT_EQ(plat::headless::TimerPeriodsBegun(), 0);
      EXPECT_EQ(app.GetMainWindow(), nullptr);
      EXPECT_EQ(app.GetZelBase(), nullptr);
      // The name must be free again after Exit, also after a failed start; otherwise the next
      // launch would be taken for a second copy.
      CSingleInstance again;
      EXPECT_TRUE(again.Acquire("_Z_E_L_1_4_")) << c.fail;
    }
  }
}

TEST_F(StartupTest, SecondCopyEndsSilentlyWithStatusZero) {
  // Holds the name for the whole test, so the WinMain call below finds it taken.
  CSingleInstance first;
  ASSERT_TRUE(first.Acquire("_Z_E_L_1_4_"));
  StartupApp app(kNone);
  // WinMain is not handed the application; it works on the object constructed just before, the one
  // GetApp returns.
  EXPECT_EQ(WinMain(plat::GetModuleHandleA(nullptr), nullptr, nullptr, plat::SW_SHOW), 0);
  EXPECT_TRUE(plat::HeadlessBoxLog().empty());
  EXPECT_EQ(plat::GetActiveWindow(), nullptr);  // no window was made
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(plat::headless::TimerPeriodsBegun(), 0);
}

TEST_F(StartupTest, ShownFailureEndsWithStatusOne) {
  {
    // The scope ends this application before the platform is reset and the second one is
    // constructed.
    StartupApp app(kKMInit);
    EXPECT_EQ(WinMain(plat::GetModuleHandleA(nullptr), nullptr, nullptr, plat::SW_SHOW), 1);
  }
  plat::headless::Reset();
  StartupApp quiet(kZelInit);  // the game object reported nothing (a hand-over)
  EXPECT_EQ(WinMain(plat::GetModuleHandleA(nullptr), nullptr, nullptr, plat::SW_SHOW), 0);
}

TEST_F(StartupTest, RunsUntilTheCloseButtonThenShutsDown) {
  CAppBase app;
  ASSERT_EQ(GetApp(), &app);
  ASSERT_EQ(app.Init(plat::GetModuleHandleA(nullptr), ""), 1);
  HWND h = app.GetMainHwnd();
  EXPECT_EQ(MainWindowHandle, h);
  EXPECT_EQ(app.GetState(), APP_ACTIVE);
  EXPECT_TRUE(plat::IsWindowVisible(h));
  EXPECT_EQ(plat::GetFocus(), h);
  char title[32];
  plat::GetWindowTextA(h, title, sizeof title);
  EXPECT_STREQ(title, "Velmori");
  HMENU bar = plat::GetMenu(h);
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(plat::GetMenuItemID(plat::GetSubMenu(bar, 0), 0), 300u);
  RECT cr;
  plat::GetClientRect(h, &cr);
  EXPECT_EQ(cr.right, 800);
  EXPECT_EQ(cr.bottom, 600);
  EXPECT_EQ(*app.GetMmxFlagPtr(), MmxFlagForClass(CPUClass()));
  // The close is queued before Run starts, so Run has to find it, end by itself and do so within
  // 100 virtual milliseconds.
  plat::headless::CloseButton();
  uint64_t t0 = plat::headless::Now();
  app.Run();  // the close reaches the default procedure, which destroys the window
  EXPECT_LT(plat::headless::Now() - t0, 100u);
  EXPECT_FALSE(plat::IsWindow(h));
  EXPECT_EQ(app.GetState(), APP_QUITTING);
  // Once the state is quitting the pump keeps answering false, which stops any outer loop that
  // still calls it.
  EXPECT_FALSE(app.PumpMessage());
  app.Exit();
  // The game's quit confirmation is the only box; its default answer quits.
  auto boxes = plat::HeadlessBoxLog();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].caption, "確認");
  EXPECT_EQ(boxes[0].text, "終了してもよろしいですか？");
}

TEST_F(StartupTest, ClockSelectionFollowsTheTimerCaps) {
  struct Case {
    UINT min;
    int periods;  // begun during the run
  };
  // The limit lies between 9 and 10: a timer whose smallest period is below 10 ms gets a period
  // begun, and from 10 ms up none is begun. Exit must leave the count at 0 either way.
  const Case cases[] = {{1, 1}, {9, 1}, {10, 0}, {16, 0}};
  for (const Case& c : cases) {
    plat::headless::Reset();
    zel::InstallResources();
    plat::headless::SetTimerCaps(c.min, 1000000);
    CAppBase app;
    ASSERT_EQ(app.Init(plat::GetModuleHandleA(nullptr), ""), 1);
    EXPECT_EQ(plat::headless::TimerPeriodsBegun(), c.periods) << c.min;
    EXPECT_EQ(app.GetTime(), plat::timeGetTime());  // either clock reads the same here
    app.Exit();
    EXPECT_EQ(plat::headless::TimerPeriodsBegun(), 0);
  }
}

TEST_F(StartupTest, ProcessorClassAndMmx) {
  struct Case {
    bool cpuid;
    DWORD edx;
    int cls;
    int mmx;
  };
  // Without CPUID the feature bits are ignored, so all ones still give class 1. With it, bit 23
  // (MMX) decides between 2 and 3, and bit 15 (CMOV) raises the class to 4 only together with MMX;
  // alone it stays at 2. The MMX flag is set from class 3 up.
  const Case cases[] = {
      {false, 0xFFFFFFFFu, 1, 0},
      {true, 0, 2, 0},
      {true, 1u << 15, 2, 0},
      {true, 1u << 23, 3, 1},
      {true, (1u << 23) | (1u << 15), 4, 1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CPUClassFrom(c.cpuid, c.edx), c.cls);
    EXPECT_EQ(MmxFlagForClass(c.cls), c.mmx);
  }
  EXPECT_EQ(CPUClass(), CPUClass());
}

TEST_F(StartupTest, PumpPacing) {
  WNDCLASSEXA wc{};
  wc.lpfnWndProc = plat::DefWindowProcA;
  wc.lpszClassName = "Pump";
  plat::RegisterClassExA(&wc);
  HWND h = plat::CreateWindowExA(0, "Pump", "", 0, 0, 0, 800, 600, nullptr, nullptr, nullptr, nullptr);
  CAppBase app;
  struct Case {
    bool active;
    DWORD sinceLastPass;
    DWORD sleep;
  };
  // An inactive application sleeps 30 ms however long ago the last pass was. An active one sleeps
  // 1 ms up to 33 ms after the last pass and not at all from 34 ms.
  const Case cases[] = {
      {false, 0, 30}, {false, 100, 30}, {true, 0, 1}, {true, 33, 1}, {true, 34, 0}, {true, 500, 0},
  };
  for (const Case& c : cases) {
    // An active pass first, to set the last pass time; the time advanced below is then exactly the
    // gap the measured pass sees.
    plat::headless::SetActive(true);
    app.PumpMessage();
    plat::headless::SetActive(c.active);
    plat::headless::AdvanceTime(c.sinceLastPass);
    uint64_t t0 = plat::headless::Now();
    EXPECT_TRUE(app.PumpMessage());
    EXPECT_EQ(plat::headless::Now() - t0, c.sleep) << c.active << " " << c.sinceLastPass;
  }
  // The last pass time is taken after the sleep: 30 ms asleep, then 5 ms.
  plat::headless::SetActive(false);
  app.PumpMessage();
  plat::headless::SetActive(true);
  // If the time were taken before the sleep, the gap would be 30 + 5 = 35 ms and the next pass
  // would not sleep. Taken after it, the gap is 5 ms and the pass sleeps 1 ms.
  plat::headless::AdvanceTime(5);
  uint64_t t0 = plat::headless::Now();
  app.PumpMessage();
  EXPECT_EQ(plat::headless::Now() - t0, 1u);
  // One message per pass.
  plat::MSG m;
  // Empties the queue so that the three posted messages are the only ones; one pass then leaves
  // two.
  while (plat::PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
  }
  for (int i = 0; i < 3; ++i) plat::PostMessageA(h, WM_USER, 0, 0);
  app.PumpMessage();
  int left = 0;
  while (plat::PeekMessageA(&m, nullptr, WM_USER, WM_USER, PM_REMOVE)) ++left;
  EXPECT_EQ(left, 2);
  // Quitting: every pass answers false, also one nested in a handler.
  app.SetState(APP_QUITTING);
  EXPECT_FALSE(app.PumpMessage());
}

TEST_F(StartupTest, MessageBoxFlagRule) {
  CAppBase app;
  struct Case {
    UINT flags;
    UINT shown;
  };
  // The exclamation icon is added only when the caller gave no icon, and not for the
  // abort/retry/ignore and retry/cancel sets. A default-button bit does not count as an icon, so
  // MB_YESNO | MB_DEFBUTTON2 still gets one.
  const Case cases[] = {
      {MB_OK, MB_OK | MB_ICONEXCLAMATION},
      {MB_OKCANCEL, MB_OKCANCEL | MB_ICONEXCLAMATION},
      {MB_ABORTRETRYIGNORE, MB_ABORTRETRYIGNORE},
      {MB_YESNOCANCEL, MB_YESNOCANCEL | MB_ICONEXCLAMATION},
      {MB_YESNO, MB_YESNO | MB_ICONEXCLAMATION},
      {MB_RETRYCANCEL, MB_RETRYCANCEL},
      {MB_OK | MB_ICONQUESTION, MB_OK | MB_ICONQUESTION},
      {MB_YESNO | MB_ICONINFORMATION, MB_YESNO | MB_ICONINFORMATION},
      {MB_OKCANCEL | MB_ICONERROR, MB_OKCANCEL | MB_ICONERROR},
      {MB_RETRYCANCEL | MB_ICONWARNING, MB_RETRYCANCEL | MB_ICONWARNING},
      {MB_YESNO | MB_DEFBUTTON2, MB_YESNO | MB_DEFBUTTON2 | MB_ICONEXCLAMATION},
  };
  for (const Case& c : cases) {
    plat::ClearHeadlessBoxLog();
    AppMessageBox("text", c.flags);
    auto log = plat::HeadlessBoxLog();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].flags, c.shown) << c.flags;
    EXPECT_EQ(log[0].caption, "ZEL");
  }
  CMsgBox box;
  plat::ClearHeadlessBoxLog();
  plat::QueueHeadlessBoxAnswer(IDNO);
  // A null caption selects the class's own default caption, and the queued answer comes back as
  // the result.
  EXPECT_EQ(box.Show("q", nullptr, MB_YESNO), IDNO);
  box.Show("q", "確認", MB_OK);
  auto log = plat::HeadlessBoxLog();
  ASSERT_EQ(log.size(), 2u);
  EXPECT_EQ(log[0].caption, "メッセージ");
  EXPECT_EQ(log[0].flags, MB_YESNO);  // no icon rule here
  EXPECT_EQ(log[1].caption, "確認");
  plat::ClearHeadlessBoxLog();
  plat::SetLastError(0);
  // An error code of 0 must show nothing. The log was cleared before both calls, so the single box
  // expected below belongs to error 2 alone.
  EXPECT_EQ(ShowLastError(), 0);
  plat::SetLastError(2);
  EXPECT_EQ(ShowLastError(), IDOK);
  ASSERT_EQ(plat::HeadlessBoxLog().size(), 1u);
  EXPECT_EQ(plat::HeadlessBoxLog()[0].text, "LastErrorコード No.2");
}

TEST_F(StartupTest, CenterWindowOnTheDesktop) {
  int fx = plat::GetSystemMetrics(plat::SM_CXFIXEDFRAME), fy = plat::GetSystemMetrics(plat::SM_CYFIXEDFRAME);
  // Outer size around an 800 by 600 client area: a fixed frame on both sides, plus caption and
  // menu bar in the height.
  int w = 800 + 2 * fx;
  int h = 600 + 2 * fy + plat::GetSystemMetrics(plat::SM_CYCAPTION) + plat::GetSystemMetrics(plat::SM_CYMENU);
  struct Case {
    int dw, dh;
  };
  // Covers desktops larger than the window, smaller than it, and barely larger. The smaller ones
  // give max(1, negative) / 2 = 0, so the window never starts off-screen; the last gives left 1 /
  // 2 = 0 and top 3 / 2 = 1.
  const Case cases[] = {{1024, 768}, {1920, 1080}, {800, 600}, {640, 480}, {w + 1, h + 3}};
  for (const Case& c : cases) {
    plat::headless::Reset();
    zel::InstallResources();
    // Has to come before Init, which places the window by the desktop size.
    plat::SetDesktopMode(plat::DisplayMode{c.dw, c.dh, 32, 60});
    // Every case starts from the default settings (the game keeps its window mode).
    unlink((plat::GetGameFolder() + "/save/system.dat").c_str());
    CAppBase app;
    ASSERT_EQ(app.Init(plat::GetModuleHandleA(nullptr), ""), 1);
    RECT r;
    plat::GetWindowRect(app.GetMainHwnd(), &r);
    if (c.dw == 800) {
      // A desktop exactly 800 pixels wide starts in full screen, placed at its centre.
      EXPECT_EQ(r.left, 0);
      EXPECT_EQ(r.top, 0);
      EXPECT_EQ(r.right - r.left, w);
      // Full screen has neither caption nor menu bar, so only the frame is added to the height.
      EXPECT_EQ(r.bottom - r.top, 600 + 2 * fy);
    } else {
      EXPECT_EQ(r.left, std::max(1, c.dw - w) / 2) << c.dw;
      EXPECT_EQ(r.top, std::max(1, c.dh - h) / 2) << c.dh;
      EXPECT_EQ(r.right - r.left, w);
      EXPECT_EQ(r.bottom - r.top, h);
    }
    app.Exit();
  }
}

}  // namespace
