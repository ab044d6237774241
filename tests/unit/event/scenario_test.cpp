// The story as the player meets it: script lines run by the interpreter, passes
// of the main loop in virtual time, clicks, Ctrl and the menu. A small
// typewriter of the test stands in for the message windows: it keeps their rules
// for prompts, page breaks, skipping and unread text, and records what it typed.
#include <set>

#include "event/event_fixture.h"

namespace zel::test {
namespace {

struct TypewriterLog {
  std::vector<std::string> typed;  // one entry per message (CP932)
  std::set<int> readLines;         // root-frame line numbers counted as read
  int postedSkipCommands = 0;      // WM_COMMAND 106 posted at unread text
};
TypewriterLog g_tw;

bool LineRead() { return g_tw.readLines.count(RootScriptFrame.m_nLine) != 0; }

void EndOfMessage() {
  RootScriptFrame.m_pTextStart = TextOutBuffer;
  g_tw.typed.emplace_back();
  FramePhase = 0;
  if (IsSkipping() || SystemSettings.TextSpeed == 4) {
    PendingState = PND_NONE;
    return;
  }
  WaitIconStart = 0;
  PendingState = PND_PROMPT;
  SkipMode = SKIP_NORMAL;
}

void StandInTypewriter() {
  if (CMsgWindowRecord* w = GetCurrentWindowRecord(); w && w->cVisible == 0) w->cVisible = 1;
  if (g_tw.typed.empty()) g_tw.typed.emplace_back();
  char*& cur = RootScriptFrame.m_pTextCursor;
  for (;;) {
    if (PendingState == PND_PROMPT) return;
    if (*cur == 0) {
      EndOfMessage();
      return;
    }
    if (cur[0] == '\\' && (cur[1] == 'p' || cur[1] == 'P')) {
      cur += 2;
      FramePhase = 0;
      if (SkipMode == SKIP_FORBIDDEN || SkipMode == SKIP_NORMAL) {
        WaitIconStart = 0;
        PendingState = PND_PROMPT;
      }
      continue;
    }
    if (cur[0] == '\\' && (cur[1] == 'f' || cur[1] == 'F')) {
      cur += 2;
      RemoveGraphicCommand(0);
      FramePhase = 0;
      if (IsSkipping()) {
        SetGraphicCommand(GC_CLEAR_WINDOW, CurrentWindow);
      } else {
        WaitIconStart = 0;
        PendingState = PND_FPROMPT;
      }
      g_tw.typed.emplace_back();
      return;
    }
    g_tw.typed.back().append(cur, 2);
    cur += 2;
    if (SkipMode != SKIP_MESSAGE && !IsSkipping()) return;
    if (SystemSettings.SkipReadOnly == 1 && !LineRead()) {
      if (SkipMode == SKIP_TO_CHOICE) {
        ++g_tw.postedSkipCommands;
        plat::PostMessageA(MainWindowHandle, WM_COMMAND, kSkipToChoiceMenuItem, 0);
        return;
      }
      if (SkipMode == SKIP_CTRL) {
        SkipMode = SKIP_NORMAL;
        return;
      }
    }
  }
}

int g_menuCommands = 0;

// Menu item 106 as the menu commands handle it.
void OnMenuCommand(UINT message, WPARAM wParam, LPARAM) {
  if (message != WM_COMMAND || wParam != kSkipToChoiceMenuItem) return;
  ++g_menuCommands;
  if (SkipMode == SKIP_FORBIDDEN) return;
  if (SkipMode == SKIP_TO_CHOICE) {
    ChangeSkipMode(SKIP_NORMAL);
    return;
  }
  if (PendingState == PND_SLCT || PendingState == PND_BACKLOG) return;
  SkipMode = SKIP_TO_CHOICE;
  CancelPendingWait();
  plat::CheckMenuItem(MainMenu, kSkipToChoiceMenuItem, MF_CHECKED);
}

class Scenario : public EventTest {
 protected:
  void SetUp() override {
    EventTest::SetUp();
    g_tw = TypewriterLog();
    g_menuCommands = 0;
    g_onMessage = OnMenuCommand;
    m_hooks = EventModeServices();
    m_hooks.RunMessageTypewriter = StandInTypewriter;
    SetEventModeHooks(&m_hooks);
    OneWindow(2);
    plat::headless::AdvanceTime(1000);
  }
  // A click as the key dispatch handles it: the press, passes while the button
  // is held (50 ms), the advance after the release.
  void Click() {
    OnEventClick(1);
    RunFor(50);
    AdvanceEvent(1);
  }
  // Ctrl pressed: skipping starts as the message-screen keys start it.
  static void CtrlDown() {
    ChangeSkipMode(SKIP_CTRL);
    UncheckSkipToChoiceMenu();
    CancelPendingWait();
  }
  static std::string Typed(size_t i) {
    return i < g_tw.typed.size() ? plat::Cp932ToUtf8(g_tw.typed[i]) : std::string("<none>");
  }
  EventModeHooks m_hooks{};
};

TEST_F(Scenario, TextWaitsForAClick) {
  LoadLines({"あいう", "えお", "か"});
  RunFor(500);
  EXPECT_EQ(PendingState, PND_PROMPT);
  EXPECT_EQ(GetWindowRecord(0)->cVisible, 1);
  ASSERT_EQ(g_tw.typed.size(), 2u);  // the message and the empty one the end opened
  EXPECT_EQ(Typed(0), U8(u8"あいう"));
  EXPECT_EQ(RootScriptFrame.m_nLine, 2);  // the next line waits
  RunFor(2000);
  EXPECT_EQ(PendingState, PND_PROMPT);
  EXPECT_EQ(RootScriptFrame.m_nLine, 2);
  Click();
  RunFor(300);
  EXPECT_EQ(PendingState, PND_PROMPT);
  EXPECT_EQ(RootScriptFrame.m_nLine, 3);
  EXPECT_EQ(Typed(1), U8(u8"えお"));
}

// The rest of a message after \p is typed after the click, before the next line.
TEST_F(Scenario, TextAfterAClickWaitInsideTheMessageIsTypedAfterTheClick) {
  LoadLines({"あい\\pうえ", "お"});
  RunFor(300);
  EXPECT_EQ(PendingState, PND_PROMPT);
  EXPECT_EQ(Typed(0), U8(u8"あい"));
  Click();
  EXPECT_EQ(PendingState, PND_TYPING);
  RunFor(300);
  EXPECT_EQ(PendingState, PND_PROMPT);
  EXPECT_EQ(Typed(0), U8(u8"あいうえ"));
  EXPECT_EQ(RootScriptFrame.m_nLine, 2);  // "お" has not run
  Click();
  RunFor(300);
  EXPECT_EQ(Typed(1), U8(u8"お"));
}

// A finished message never types again, whatever waits after it.
TEST_F(Scenario, FinishedMessageIsNotTypedAgain) {
  LoadLines({"あい", "/はい/いいえ//", "う"});
  RunFor(300);
  Click();
  RunFor(500);
  EXPECT_EQ(PendingState, PND_SLCT);
  EXPECT_EQ(Typed(0), U8(u8"あい"));
  EXPECT_EQ(g_tw.typed.size(), 2u);
  EXPECT_EQ(Typed(1), "");
}

TEST_F(Scenario, AutoAdvanceFiresAtItsDeadline) {
  SystemSettings.AutoAdvance = 1;
  SystemSettings.AutoCharMs = 100;
  SystemSettings.AutoAddSeconds = 1;
  SystemSettings.AutoMinSeconds = 0;
  LoadLines({"あいう", "えお", "か"});
  const DWORD before = Now();
  Pass();
  Pass();
  ASSERT_EQ(RootScriptFrame.m_nLine, 2);
  // Three characters: 3 x 100 ms + 1 s after the line ran.
  const DWORD deadline = AutoDeadline;
  EXPECT_LE(deadline - (before + 1300), Now() - before);
  EXPECT_EQ(AutoCharCount, 3);
  while (RootScriptFrame.m_nLine == 2 && Now() - deadline > 0x80000000u) Pass();
  EXPECT_EQ(RootScriptFrame.m_nLine, 2);  // nothing before the deadline
  Passes(4);
  EXPECT_EQ(RootScriptFrame.m_nLine, 3);  // the next frame after it
  EXPECT_LE(Now() - deadline, 4u);
  // A voice that plays on holds the next prompt after its deadline.
  EventModeRecorder().voiceIdle = 0;
  const DWORD second = AutoDeadline;
  RunFor(5000);
  EXPECT_GT(Now() - second, 2000u);
  EXPECT_EQ(RootScriptFrame.m_nLine, 3);
  EventModeRecorder().voiceIdle = 1;
  Passes(4);
  EXPECT_EQ(RootScriptFrame.m_nLine, 4);
}

// Skipping with Ctrl held passes read text and stops at the first unread text
// when only read text may be skipped; the prompt there waits although Ctrl stays down.
TEST_F(Scenario, CtrlSkipStopsAtUnreadText) {
  SystemSettings.SkipReadOnly = 1;
  LoadLines({"あ", "い", "う", "え", "お"});
  g_tw.readLines = {2, 3, 4};  // "あ", "い", "う" were read before
  RunFor(300);
  ASSERT_EQ(PendingState, PND_PROMPT);
  CtrlDown();
  RunFor(500);  // Ctrl is held
  EXPECT_EQ(Typed(1), U8(u8"い"));
  EXPECT_EQ(Typed(2), U8(u8"う"));
  EXPECT_EQ(Typed(3), U8(u8"え"));  // unread: typed at normal speed, with a prompt
  EXPECT_EQ(PendingState, PND_PROMPT);
  EXPECT_EQ(SkipMode, SKIP_NORMAL);
  EXPECT_EQ(RootScriptFrame.m_nLine, 5);
  RunFor(2000);
  EXPECT_EQ(RootScriptFrame.m_nLine, 5);
  OnEventKeyRelease(128);
  EXPECT_EQ(SkipMode, SKIP_NORMAL);
  // Skipping unread text too: the Ctrl skip runs to the end.
  SystemSettings.SkipReadOnly = 0;
  CtrlDown();
  RunFor(300);
  EXPECT_EQ(Typed(4), U8(u8"お"));
  EXPECT_EQ(SkipMode, SKIP_CTRL);
}

// While Ctrl is held, pages are cleared, each shown for at least 33 ms.
TEST_F(Scenario, CtrlSkipClearsPagesAtMostEvery33Ms) {
  LoadLines({"あ", "", "い", "", "う", "", "え", "", "お"});
  RunFor(300);
  ASSERT_EQ(PendingState, PND_FPROMPT);
  StandInPresentLog().clear();
  CtrlDown();
  const DWORD start = Now();
  while (RootScriptFrame.m_nLine < 9 && Now() - start < 1000) Pass();
  RunFor(100);
  EXPECT_EQ(Typed(4), U8(u8"お"));
  // Four page clears after the first page; each follows the previous by >= 33 ms.
  EXPECT_EQ(WholeScreenPresents(), 4);
  EXPECT_GE(Now() - start, 3 * kSkipClearMs);
}

TEST_F(Scenario, SkipToTheNextChoicePostsItem106AndStopsThere) {
  LoadLines({"あ", "い", "う", "/はい/いいえ//", "え"});
  RunFor(300);
  ASSERT_EQ(PendingState, PND_PROMPT);
  ASSERT_TRUE(plat::headless::ChooseMenuItem(kSkipToChoiceMenuItem));
  RunFor(500);
  // The interpreter posted 106 at the choice, which ended the skip there.
  EXPECT_EQ(g_menuCommands, 2);
  EXPECT_EQ(PendingState, PND_SLCT);
  EXPECT_EQ(SkipMode, SKIP_NORMAL);
  EXPECT_FALSE(SkipChecked());
  EXPECT_EQ(Typed(1), U8(u8"い"));
  EXPECT_EQ(Typed(2), U8(u8"う"));
  EXPECT_EQ(RootScriptFrame.m_nLine, 5);
  RunFor(2000);
  EXPECT_EQ(PendingState, PND_SLCT);
  EXPECT_EQ(RootScriptFrame.m_nLine, 5);
  EXPECT_EQ(g_menuCommands, 2);
}

// With only read text to skip, the menu skip ends at unread text (the
// typewriter posts 106) and waits at its prompt.
TEST_F(Scenario, SkipToTheNextChoiceEndsAtUnreadText) {
  SystemSettings.SkipReadOnly = 1;
  LoadLines({"あ", "い", "う", "/はい/いいえ//"});
  g_tw.readLines = {2, 3};
  RunFor(300);
  ASSERT_TRUE(plat::headless::ChooseMenuItem(kSkipToChoiceMenuItem));
  RunFor(500);
  EXPECT_EQ(g_tw.postedSkipCommands, 1);
  EXPECT_EQ(g_menuCommands, 2);
  EXPECT_EQ(SkipMode, SKIP_NORMAL);
  EXPECT_EQ(PendingState, PND_PROMPT);
  EXPECT_EQ(Typed(2), U8(u8"う"));
  EXPECT_EQ(RootScriptFrame.m_nLine, 4);
}

// The script's wait and pause in virtual time: the next line runs once the
// wait has passed, or after the click; skipping passes both.
TEST_F(Scenario, ScriptWaitAndPause) {
  LoadLines({"wait(200)", "あ", "pause", "い", "wait(1000)", "う"});
  Pass();
  Pass();
  ASSERT_EQ(PendingState, PND_WAIT);
  const DWORD start = WaitStartTime;
  while (RootScriptFrame.m_nLine == 2 && Now() - start < 1000) Pass();
  EXPECT_EQ(RootScriptFrame.m_nLine, 3);
  EXPECT_GE(Now() - start, 200u);
  EXPECT_LE(Now() - start, 203u);
  RunFor(100);
  Click();
  RunFor(100);
  EXPECT_EQ(PendingState, PND_PAUSE);
  EXPECT_EQ(RootScriptFrame.m_nLine, 4);
  RunFor(1000);
  EXPECT_EQ(PendingState, PND_PAUSE);
  Click();
  RunFor(100);
  EXPECT_EQ(Typed(1), U8(u8"い"));
  // Ctrl: the prompt, the wait of 1 s and the rest pass at once.
  CtrlDown();
  const DWORD skipStart = Now();
  RunFor(20);
  EXPECT_EQ(Typed(2), U8(u8"う"));
  EXPECT_LT(Now() - skipStart, 1000u);
}

// A right click while skipping to the next choice only stops the skip: the
// next message waits at its prompt again.
TEST_F(Scenario, RightClickWhileMenuSkippingOnlyStopsTheSkip) {
  LoadLines({"あ", "い", "う", "/はい/いいえ//"});
  RunFor(300);
  ASSERT_TRUE(plat::headless::ChooseMenuItem(kSkipToChoiceMenuItem));
  for (int i = 0; i < 3; ++i) m_pApp->PumpMessage();  // the menu loop and the command
  ASSERT_EQ(SkipMode, SKIP_TO_CHOICE);
  ASSERT_TRUE(SkipChecked());
  OnEventCancel();
  EXPECT_EQ(SkipMode, SKIP_NORMAL);
  EXPECT_FALSE(SkipChecked());
  EXPECT_FALSE(Called("ToggleEventWindows 0 0"));
  RunFor(300);
  EXPECT_EQ(PendingState, PND_PROMPT);
  EXPECT_EQ(RootScriptFrame.m_nLine, 3);
  EXPECT_EQ(Typed(1), U8(u8"い"));
}

}  // namespace
}  // namespace zel::test
