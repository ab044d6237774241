/*
 * Runs the game with its menu entry points swapped for stubs that share one global Spy: they log
 * calls into it or hand back answers a test has stored there. A test sets the answers, sends a
 * window message, then reads the call list and the program's globals. SetUp prepares the game
 * folder and a known global state, Start launches the program and installs the stubs again, and
 * TearDown stops it before the base fixture cleans up. Answers must be set after Start, because
 * Start ends by resetting the Spy.
 */
#include "menu/menu_fixture.h"

#include "platform/resource.h"
#include "platform/window.h"
#include "resources/Resources.h"
#include "script/ScenePresentHooks.h"

namespace menutest {

namespace {

Spy g_spy;

void Log(const std::string& s) { g_spy.calls.push_back(s); }

// Sends the nested message of the test when the entry point is the one named.
void Nest(const char* entry) {
  // An empty nestedIn matches no entry, so by default nothing is sent.
  if (g_spy.nestedIn != entry) return;
  // Cleared before the send: if the nested message reaches the same entry again, the second call
  // must not send another one and recurse without end.
  g_spy.nestedIn.clear();
  g_spy.nestedAnswer = SendMessageA(zel::GetMainHwnd(), g_spy.nestedMessage, g_spy.nestedWParam, 0);
}

// The initialisers are positional, so their order has to follow the members of MenuCommandLinks.
// The lambdas capture nothing, which lets them convert to plain function pointers; that is why
// their state lives in g_spy.
const zel::MenuCommandLinks kSpyLinks = {
    [](int kind) {
      Log("RunMsgDialog " + std::to_string(kind));
      Nest("RunMsgDialog");
      return g_spy.msgDialog;
    },
    [] {
      Log("ShowSoundDialog");
      Nest("ShowSoundDialog");
    },
    [] { Log("ShowAutoAdvanceDialog"); },
    [] { Log("ShowAboutDialog"); },
    [](int level) {
      Log("RunFilterDialog " + std::to_string(level));
      return g_spy.filterLevel;
    },
    [] { Log("ResetHModePage"); },
    [] { Log("StopEffects"); },
    [] { Log("ScanSlotsAndReloadGlobals"); },
    [] { Log("CancelPendingWait"); },
    [] { return g_spy.windowHidden; },
    [] { return g_spy.windowShown; },
    [](int level, int showHidden) {
      Log("SetWindowsFilterLevel " + std::to_string(level) + " " + std::to_string(showHidden));
    },
    [] {
      // Sampled at the moment of the call, so a test can tell which speed was in force here even
      // if the setting changes afterwards.
      g_spy.typedAtSpeed = zel::SystemSettings.TextSpeed;
      Log("RunMessageTypewriter");
    },
    [](int layer) { Log("RedrawSceneWindows " + std::to_string(layer)); },
    [](int layer, int present, const char* text) {
      Log("RedrawWindowText " + std::to_string(layer) + " " + std::to_string(present) +
          (text ? " text" : ""));
    },
    [] { Log("RelayoutWindowText"); },
    [] { Log("ResetMessageText"); },
    [] { Log("ResetSpriteKinds"); },
    [] { Log("ResetMonochromeMode"); },
    [] { Log("ResetBacklogCounters"); },
    [](int present) { Log("DrawBacklogPage " + std::to_string(present)); },
    [](HWND, int channel) { Log("OnSoundChannelEnd " + std::to_string(channel)); },
    [] { return g_spy.musicNamed; },
    [] { Log("ClearMusicPlayMode"); },
    [](int channel) { Log("StopSound " + std::to_string(channel)); },
    [] {
      Log("CloseAviMovie");
      // Only a pending movie is ended; a prompt or other wait stays for the caller to clear.
      if (zel::PendingState == zel::PND_MOVIE) zel::PendingState = zel::PND_NONE;
    },
};

}  // namespace

Spy& TheSpy() { return g_spy; }
void ResetSpy() { g_spy = Spy(); }
const zel::MenuCommandLinks& SpyLinks() { return kSpyLinks; }

void MenuTest::SetUp() {
  GameTest::SetUp();
  WriteSetupIni("[Reg]\r\nSubKey=Velmori\r\n");
  WriteStartScript();
  ASSERT_TRUE(gametest::WriteFile(Path("txt/TITLE.TXT"), gametest::kQuietStartScript));
  ResetSpy();
  zel::SetMenuCommandLinks(&kSpyLinks);
  zel::SetFontEnumerator(nullptr);
  zel::SkipMode = 1;
  zel::PendingState = zel::PND_NONE;
}

void MenuTest::TearDown() {
  // Null when the test never called Start. The spies stay installed during Exit, so shutdown calls
  // still land in the Spy.
  if (app_test_) {
    app_test_->Exit();
    delete app_test_;
    app_test_ = nullptr;
  }
  zel::SetMenuCommandLinks(nullptr);
  zel::SetFontEnumerator(nullptr);
  zel::SkipMode = 1;
  zel::PendingState = zel::PND_NONE;
  GameTest::TearDown();
}

int MenuTest::Start() {
  app_test_ = new TestApp;
  int ok = app_test_->Init(GetModuleHandleA(nullptr), "");
  // The game's start-up installs the real entries; the spies take their place.
  zel::SetMenuCommandLinks(&kSpyLinks);
  // The queued activation is handled while the spies are in place, and the reset below then drops
  // whatever it logged, so a test starts with an empty call list.
  if (ok) Drain();
  ResetSpy();
  return ok;
}

HWND MenuTest::Window() const { return app_test_ ? app_test_->GetMainHwnd() : nullptr; }

bool MenuTest::Checked(UINT id) {
  UINT state = GetMenuState(zel::MainMenu, id, MF_BYCOMMAND);
  // GetMenuState answers -1 for an unknown item. That value has every bit set and would otherwise
  // read as checked.
  return state != UINT(-1) && (state & MF_CHECKED);
}

bool MenuTest::Greyed(UINT id) {
  UINT state = GetMenuState(zel::MainMenu, id, MF_BYCOMMAND);
  return state != UINT(-1) && (state & MF_GRAYED);
}

void MenuTest::Command(UINT id) { SendMessageA(Window(), WM_COMMAND, id, 0); }

void MenuTest::Drain() {
  // Stops at the first empty peek, so messages posted by a handler during the loop are dispatched
  // too.
  for (MSG m; PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE);) DispatchMessageA(&m);
}

std::vector<MSG> MenuTest::Take(UINT message) {
  std::vector<MSG> out;
  // The same value as lower and upper bound picks out one kind; the messages are collected without
  // being dispatched.
  for (MSG m; PeekMessageA(&m, nullptr, message, message, PM_REMOVE);) out.push_back(m);
  return out;
}

int MenuTest::SavedWindowMode() const { return zel::ReadWindowModeSetting(zel::ProgramDir); }

}  // namespace menutest
