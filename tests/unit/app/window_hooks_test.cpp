// The hook list, the window object, and the application object's own hook.
#include <string>
#include <vector>

#include "app/AppBase.h"
#include "app/KeyManager.h"
#include "app/WinHookList.h"
#include "app/Window.h"
#include "game/MenuBar.h"
#include "platform/menu.h"
#include "platform/message.h"
#include "platform/resource.h"
#include "platform/window.h"
#include "savedata/SystemSettings.h"
#include "support/headless.h"

namespace {

using namespace zel;

// Checks how window messages travel through hooks, first in a bare hook list, then in a window
// object with its default procedure, and last in the application object's own hook. Recording
// hooks append "name:message" to this shared vector, which HookListTest empties before each test,
// so a comparison covers both which hooks ran and in what order. The application tests skip the
// list and call OnWindowMessage directly on a plain window, with RecordingApp noting the mode
// switches. The final test instead initialises a whole application around a scripted key manager.
std::vector<std::string> g_calls;

// A hook that records its calls and runs an action on a chosen message.
class Hook : public IWinHook {
 public:
  Hook(std::string name, DWORD answer) : m_name(std::move(name)), m_answer(answer) {}
  DWORD OnWindowMessage(HWND, UINT message, WPARAM, LPARAM) override {
    g_calls.push_back(m_name + ":" + std::to_string(message));
    if (action && message == actionOn) action(this);
    return m_answer;
  }
  std::function<void(Hook*)> action;
  UINT actionOn = 0;

 private:
  std::string m_name;
  DWORD m_answer;
};

class HookListTest : public HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    g_calls.clear();
  }
};

TEST_F(HookListTest, InsertionOrderAndFirstAnswer) {
  CWinHookList list;
  // Only b answers non-zero. Dispatch stops there and returns its 7, so c is not called until b
  // has been removed.
  Hook a("a", 0), b("b", 7), c("c", 0);
  list.Add(&a);
  list.Add(&b);
  list.Add(&c);
  EXPECT_EQ(list.Dispatch(nullptr, 1, 0, 0), 7u);
  EXPECT_EQ(g_calls, (std::vector<std::string>{"a:1", "b:1"}));
  list.Remove(&b);
  g_calls.clear();
  EXPECT_EQ(list.Dispatch(nullptr, 2, 0, 0), 0u);
  EXPECT_EQ(g_calls, (std::vector<std::string>{"a:2", "c:2"}));
  list.Add(&a);  // twice: both entries run, and Remove takes both
  // The list holds a, c, a at this point; removing a once takes both of its entries and leaves c.
  EXPECT_EQ(list.GetCount(), 3);
  list.Remove(&a);
  EXPECT_EQ(list.GetCount(), 1);
  list.Clear();
  EXPECT_EQ(list.GetCount(), 0);
  EXPECT_EQ(list.Dispatch(nullptr, 3, 0, 0), 0u);
}

TEST_F(HookListTest, HooksChangeTheListDuringADispatch) {
  CWinHookList list;
  auto* self = new Hook("self", 0);  // removes and deletes itself when called
  Hook later("later", 0), added("added", 0), victim("victim", 0);
  self->actionOn = 1;
  self->action = [&list](Hook* h) {
    list.Remove(h);
    delete h;
  };
  Hook remover("remover", 0);
  remover.actionOn = 1;
  // The victim sits behind the remover and has not been called yet, so the running dispatch must
  // notice its removal. The new hook goes to the end, where the same dispatch still gets to it.
  remover.action = [&](Hook*) {
    list.Remove(&victim);
    list.Add(&added);
  };
  list.Add(self);
  list.Add(&remover);
  list.Add(&victim);
  list.Add(&later);
  EXPECT_EQ(list.Dispatch(nullptr, 1, 0, 0), 0u);
  // The removed entries are skipped; the appended one is still reached.
  EXPECT_EQ(g_calls, (std::vector<std::string>{"self:1", "remover:1", "later:1", "added:1"}));
  g_calls.clear();
  // Message 2 triggers no action, so this pass shows the list as the first one left it.
  list.Dispatch(nullptr, 2, 0, 0);
  EXPECT_EQ(g_calls, (std::vector<std::string>{"remover:2", "later:2", "added:2"}));
  // Four hooks at first, less self and victim, plus the added one.
  EXPECT_EQ(list.GetCount(), 3);
}

TEST_F(HookListTest, NestedDispatchFromInsideAHook) {
  CWinHookList list;
  Hook outer("outer", 0), inner("inner", 0), last("last", 0);
  outer.actionOn = 1;
  // Runs a complete second dispatch while the first still stands at its first entry. The inner
  // pass sends 2 to all three hooks; on return the outer pass must skip the inner hook, removed
  // meanwhile, and go on to last with message 1.
  outer.action = [&](Hook*) { list.Dispatch(nullptr, 2, 0, 0); };
  inner.actionOn = 2;
  inner.action = [&](Hook* h) { list.Remove(h); };  // removed inside the nested dispatch
  list.Add(&outer);
  list.Add(&inner);
  list.Add(&last);
  list.Dispatch(nullptr, 1, 0, 0);
  EXPECT_EQ(g_calls, (std::vector<std::string>{"outer:1", "outer:2", "inner:2", "last:2", "last:1"}));
  EXPECT_EQ(list.GetCount(), 2);
}

std::vector<UINT> g_defaultSeen;

class WindowObjectTest : public HookListTest {};

TEST_F(WindowObjectTest, CreationMessagesReachOnlyTheDefaultProcedure) {
  CWindow w;
  Hook rec("hook", 0);
  w.GetHookList()->Add(&rec);
  WndCreateParams block{nullptr, nullptr, nullptr, nullptr, 600, 800, 0, 0, 0x82CB0000u, "Velmori", "ZEL", 0};
  ASSERT_EQ(w.Create(block), 0);
  EXPECT_TRUE(g_calls.empty());  // WM_NCCREATE, WM_CREATE, WM_SIZE came before the binding
  EXPECT_EQ(MainWindowHandle, w.GetHandle());
  // A separate object with the same class name: registration belongs to the process and not to the
  // window object, so Create stops at the class step with 1.
  CWindow second;
  EXPECT_EQ(second.Create(block), 1);  // the class is registered already
  // A hook's answer is the procedure's; all zero runs the default procedure.
  HWND h = w.GetHandle();
  // The hook answers 0, so the result of 1 comes from the default procedure. In the same way the
  // close below gets past the hook and destroys the window.
  EXPECT_EQ(plat::SendMessageA(h, WM_ERASEBKGND, 0, 0), 1);
  EXPECT_EQ(g_calls.back(), "hook:" + std::to_string(WM_ERASEBKGND));
  plat::SendMessageA(h, WM_CLOSE, 0, 0);
  EXPECT_FALSE(plat::IsWindow(h));
}

// The application object's window-mode switch, recorded.
class RecordingApp : public CAppBase {
 public:
  std::vector<int> toggles;  // the save argument of each switch

 protected:
  // Switches no display mode; it records the argument and flips the setting. The flip matters
  // because later messages in the same case are judged by the new mode.
  void SwitchFullScreen(HWND, int save) override {
    toggles.push_back(save);
    SystemSettings.WindowMode = SystemSettings.WindowMode ? 0 : 1;
  }
};

class AppHookTest : public HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    WNDCLASSEXA wc{};
    wc.lpfnWndProc = plat::DefWindowProcA;
    wc.lpszClassName = "Plain";
    plat::RegisterClassExA(&wc);
    // The application did not create this window and is not initialised. The tests hand it the
    // handle directly, so no other hook or procedure acts on the messages sent.
    h = plat::CreateWindowExA(0, "Plain", "", 0x82CB0000u, 0, 0, 806, 645, nullptr, nullptr, nullptr,
                              nullptr);
    plat::ShowWindow(h, SW_SHOW);
    SystemSettings.WindowMode = 1;
    EraseSeen = 0;
    MenuBarShown = 0;
    MainMenu = nullptr;
  }
  DWORD Send(UINT msg, WPARAM wp, LPARAM lp = 0) { return app.OnWindowMessage(h, msg, wp, lp); }
  HWND h = nullptr;
  RecordingApp app;
};

TEST_F(AppHookTest, ActivationAndFullScreenStateMachine) {
  struct Msg {
    UINT msg;
    WPARAM wp;
  };
  // WM_ACTIVATE carries the minimised state in the high word of its parameter and the kind of
  // activation in the low word.
  const WPARAM minimised = WPARAM(1) << 16;
  struct Case {
    const char* name;
    int state;
    int windowMode;
    int modal;
    std::vector<Msg> messages;
    std::vector<int> toggles;
    int finalState;
    int flag;
    bool iconic;
  };
  // Losing focus in full screen switches to windowed without saving (0), minimises and sets the
  // flag. A plain activation undoes all three with a second 0. SC_RESTORE switches back with 1 and
  // clears the flag but leaves the window iconic, as the hook does not restore it itself. A click
  // activation, or one while minimised, changes nothing. An open modal dialog and the states 0, 3
  // and 4 block the switch altogether.
  const Case cases[] = {
      {"focus lost in full screen", 1, 0, 0, {{WM_ACTIVATEAPP, 0}}, {0}, 1, 1, true},
      {"and activated again",
       1,
       0,
       0,
       {{WM_ACTIVATEAPP, 0}, {WM_ACTIVATE, WA_INACTIVE | minimised}, {WM_ACTIVATE, WA_ACTIVE}},
       {0, 0},
       1,
       0,
       false},
      {"restored from the task bar",
       1,
       0,
       0,
       {{WM_ACTIVATEAPP, 0}, {WM_SYSCOMMAND, SC_RESTORE}},
       {0, 1},
       1,
       0,
       true},
      {"click activation does not return",
       1,
       0,
       0,
       {{WM_ACTIVATEAPP, 0}, {WM_ACTIVATE, WA_CLICKACTIVE}},
       {0},
       1,
       1,
       true},
      {"activation while minimised does not return",
       1,
       0,
       0,
       {{WM_ACTIVATEAPP, 0}, {WM_ACTIVATE, WA_ACTIVE | minimised}},
       {0},
       1,
       1,
       true},
      {"modal dialog open", 1, 0, 1, {{WM_ACTIVATEAPP, 0}}, {}, 1, 0, false},
      {"windowed", 1, 1, 0, {{WM_ACTIVATEAPP, 0}, {WM_ACTIVATE, WA_INACTIVE}}, {}, 2, 0, false},
      {"closing",
       3,
       0,
       0,
       {{WM_ACTIVATEAPP, 0}, {WM_ACTIVATE, WA_INACTIVE}, {WM_ACTIVATE, WA_ACTIVE}},
       {},
       3,
       0,
       false},
      {"not started", 0, 0, 0, {{WM_ACTIVATEAPP, 0}, {WM_ACTIVATE, WA_INACTIVE}}, {}, 0, 0, false},
      {"quitting", 4, 0, 0, {{WM_ACTIVATEAPP, 0}, {WM_ACTIVATE, WA_ACTIVE}}, {}, 4, 0, false},
      {"maximise", 1, 1, 0, {{WM_SYSCOMMAND, SC_MAXIMIZE}}, {1}, 1, 0, false},
      {"caption double-click", 1, 0, 0, {{WM_SYSCOMMAND, SC_MAXIMIZE2}}, {1}, 1, 0, false},
  };
  for (const Case& c : cases) {
    RecordingApp a;
    // All cases share one window, and an earlier one may have left it minimised.
    plat::OpenIcon(h);
    a.SetState(c.state);
    a.SetModalDialog(c.modal);
    SystemSettings.WindowMode = c.windowMode;
    for (const Msg& m : c.messages) a.OnWindowMessage(h, m.msg, m.wp, 0);
    EXPECT_EQ(a.toggles, c.toggles) << c.name;
    EXPECT_EQ(a.GetState(), c.finalState) << c.name;
    EXPECT_EQ(a.IsMinimizedFromFullScreen(), c.flag) << c.name;
    EXPECT_EQ(plat::IsIconic(h) != 0, c.iconic) << c.name;
  }
}

TEST_F(AppHookTest, SystemCommandsErasingAndCaptionClicks) {
  app.SetState(APP_ACTIVE);
  struct Case {
    UINT msg;
    WPARAM wp;
    LPARAM lp;
    DWORD answer;
    size_t toggles;
  };
  // The rows run in order on one application, so the toggle column is a running total. Answer 1
  // keeps the message from the default procedure, 0 lets it through. SC_RESTORE does not switch
  // here because no focus loss came before it. Only the first erase is let through; the later ones
  // are answered. Clicks on the system menu icon are swallowed, but a press on the caption (2)
  // passes.
  const Case cases[] = {
      {WM_SYSCOMMAND, SC_MAXIMIZE, 0, 1, 1},
      {WM_SYSCOMMAND, SC_MAXIMIZE2, 0, 1, 2},
      {WM_SYSCOMMAND, SC_RESTORE, 0, 0, 2},
      {WM_SYSCOMMAND, SC_SCREENSAVE, 0, 1, 2},
      {WM_SYSCOMMAND, SC_CLOSE, 0, 0, 2},
      {WM_SYSCOMMAND, SC_MINIMIZE, 0, 0, 2},
      {WM_ERASEBKGND, 0, 0, 0, 2},
      {WM_ERASEBKGND, 0, 0, 1, 2},
      {WM_ERASEBKGND, 0, 0, 1, 2},
      {WM_NCLBUTTONDOWN, HTSYSMENU, 0, 1, 2},
      {WM_NCLBUTTONDBLCLK, HTSYSMENU, 0, 1, 2},
      {WM_NCLBUTTONDOWN, 2, 0, 0, 2},
      {WM_CLOSE, 0, 0, 0, 2},
      {WM_COMMAND, 114, 0, 0, 2},
      {WM_KEYUP, VK_RETURN, 0, 0, 2},
      {WM_ENTERMENULOOP, 0, 0, 0, 2},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Send(c.msg, c.wp, c.lp), c.answer) << c.msg << " " << c.wp;
    EXPECT_EQ(app.toggles.size(), c.toggles) << c.msg << " " << c.wp;
  }
  EXPECT_EQ(app.toggles, (std::vector<int>{1, 1}));  // both saved
}

TEST_F(AppHookTest, AltShowsTheMenuBarOnceInFullScreen) {
  // The hook attaches whatever menu this global holds, so it has to be loaded first.
  MainMenu = plat::LoadMenuA(plat::GetModuleHandleA(nullptr), MAKEINTRESOURCEA(102));
  SystemSettings.WindowMode = 1;
  Send(WM_SYSKEYUP, VK_MENU);
  EXPECT_EQ(plat::GetMenu(h), nullptr);  // windowed: nothing
  EXPECT_EQ(MenuBarShown, 0);
  SystemSettings.WindowMode = 0;
  // F10 also arrives as a system key, but only Alt may bring up the menu bar.
  Send(WM_SYSKEYUP, VK_F10);
  EXPECT_EQ(plat::GetMenu(h), nullptr);
  Send(WM_SYSKEYUP, VK_MENU);
  EXPECT_EQ(plat::GetMenu(h), MainMenu);
  EXPECT_EQ(MenuBarShown, 1);
  // Taking the menu off by hand makes a second attachment visible. MenuBarShown is still 1, so Alt
  // must leave the window without a menu.
  plat::SetMenu(h, nullptr);
  Send(WM_SYSKEYUP, VK_MENU);  // already shown once
  EXPECT_EQ(plat::GetMenu(h), nullptr);
}

TEST_F(AppHookTest, DestroyEndsTheRun) {
  app.SetState(APP_ACTIVE);
  EXPECT_EQ(Send(WM_DESTROY, 0), 0u);
  EXPECT_EQ(app.GetState(), APP_QUITTING);
  // The message went to the hook alone, so the window still exists and its changes can be read: it
  // is hidden and reduced to a bare popup style.
  EXPECT_FALSE(plat::IsWindowVisible(h));
  EXPECT_EQ(DWORD(plat::GetWindowLongA(h, GWL_STYLE)), WS_POPUP);
  plat::MSG m;
  bool quit = false;
  while (plat::PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) quit = quit || m.message == WM_QUIT;
  EXPECT_TRUE(quit);
  EXPECT_FALSE(app.PumpMessage());
}

// The click that closes a menu is waited out before the game sees it.
class HeldKeyManager : public CKeyManager {
 public:
  int downFor = 3;
  int asked = 0;
  bool IsDown(DWORD bit, POINT*) override {
    ++asked;
    // Reports button 1 as held for downFor queries and as released afterwards. Queries for other
    // bits are counted in asked but do not use up the countdown.
    return bit == 1 && downFor-- > 0;
  }
};

class HeldApp : public CAppBase {
 public:
  HeldKeyManager* km = nullptr;

 protected:
  // Keeps a pointer to the object it hands over so the test can script it. The application deletes
  // the key manager in Exit, so km must not be used after that.
  CKeyManager* NewKeyManager() override { return km = new HeldKeyManager; }
};

TEST_F(AppHookTest, MenuLoopEndWaitsForTheButtonRelease) {
  plat::headless::Reset();
  zel::InstallResources();
  HeldApp a;
  ASSERT_EQ(a.Init(plat::GetModuleHandleA(nullptr), ""), 1);
  // The activation that showing the window queued goes first, the button up
  // (the game object waits out an activating click there).
  a.km->downFor = 0;
  for (plat::MSG m; plat::PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE);) plat::DispatchMessageA(&m);
  // Set only after the queue has been emptied, because the messages dispatched there may query the
  // button too and would use up the countdown.
  a.km->downFor = 3;
  a.km->asked = 0;
  EXPECT_EQ(a.OnWindowMessage(a.GetMainHwnd(), WM_EXITMENULOOP, 0, 0), 0u);
  // Three queries find the button held and the fourth finds it released. A smaller count would
  // mean the hook returned with the button still down.
  EXPECT_EQ(a.km->asked, 4);
  a.Exit();
}

}  // namespace
