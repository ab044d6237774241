// The story as the player meets it: script lines run by the interpreter and
// typed by the typewriter, passes of the main loop in virtual time, clicks, Ctrl
// and the menu.
#include "event/event_fixture.h"
#include "scene/EventInputScreen.h"

namespace zel::test {
namespace {

// Lines of START below this count as read before (the read mark of the position).
void MarkReadBelow(int32_t line) { AppendNode(&ReadMarkList, "START,START,", NODE_INT, &line, nullptr); }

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
    g_menuCommands = 0;
    g_onMessage = OnMenuCommand;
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
  // Ctrl pressed: the message-screen keys start skipping.
  static void CtrlDown() { OnEventKeyAction(128); }
};

TEST_F(Scenario, TextWaitsForAClick) {
  LoadLines({"あいう", "えお", "か"});
  RunFor(500);
  EXPECT_EQ(PendingState, PND_PROMPT);
  EXPECT_EQ(GetWindowRecord(0)->cVisible, 1);
  EXPECT_EQ(Page(), U8(u8"あいう\\n"));
  EXPECT_EQ(RootScriptFrame.m_nLine, 2);  // the next line waits
  RunFor(2000);
  EXPECT_EQ(PendingState, PND_PROMPT);
  EXPECT_EQ(RootScriptFrame.m_nLine, 2);
  Click();
  RunFor(300);
  EXPECT_EQ(PendingState, PND_PROMPT);
  EXPECT_EQ(RootScriptFrame.m_nLine, 3);
  EXPECT_EQ(Page(), U8(u8"あいう\\nえお\\n"));  // the same page goes on
}

// The rest of a message after \p is typed after the click, before the next line.
TEST_F(Scenario, TextAfterAClickWaitInsideTheMessageIsTypedAfterTheClick) {
  LoadLines({"あい\\pうえ", "お"});
  RunFor(300);
  EXPECT_EQ(PendingState, PND_PROMPT);
  EXPECT_EQ(Page(), U8(u8"あい\\p"));
  Click();
  EXPECT_EQ(PendingState, PND_TYPING);
  RunFor(300);
  EXPECT_EQ(PendingState, PND_PROMPT);
  EXPECT_EQ(Page(), U8(u8"あい\\pうえ\\n"));
  EXPECT_EQ(RootScriptFrame.m_nLine, 2);  // "お" has not run
  Click();
  RunFor(300);
  EXPECT_EQ(Page(), U8(u8"あい\\pうえ\\nお\\n"));
}

// A finished message never types again, whatever waits after it.
TEST_F(Scenario, FinishedMessageIsNotTypedAgain) {
  LoadLines({"あい", "/はい/いいえ//", "wait(300)", "う"});
  RunFor(300);
  Click();
  RunFor(500);
  EXPECT_EQ(PendingState, PND_SLCT);
  EXPECT_EQ(Page(), U8(u8"あい\\n"));
  EXPECT_EQ(GraphicCommandCode(), GC_TYPEWRITER);  // the marker stays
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
  while (Now() - deadline > 0x80000000u) {  // nothing before the deadline
    ASSERT_EQ(RootScriptFrame.m_nLine, 2) << deadline - Now() << " ms before the deadline";
    Pass();
  }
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
  MarkReadBelow(5);  // "あ", "い", "う" were read before
  RunFor(300);
  ASSERT_EQ(PendingState, PND_PROMPT);
  CtrlDown();
  const DWORD start = Now();
  while (RootScriptFrame.m_nLine < 5 && Now() - start < 1000) Pass();
  EXPECT_LT(Now() - start, 20u);  // read text passes at once
  RunFor(500);                    // Ctrl is held
  EXPECT_EQ(Page(), U8(u8"あ\\nい\\nう\\nえ\\n"));
  // Unread: typed at normal speed, and its prompt waits.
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
  EXPECT_EQ(Page(), U8(u8"あ\\nい\\nう\\nえ\\nお\\n"));
  EXPECT_EQ(SkipMode, SKIP_CTRL);
}

// While Ctrl is held, pages are cleared, each shown for at least 33 ms.
TEST_F(Scenario, CtrlSkipClearsPagesAtMostEvery33Ms) {
  LoadLines({"あ", "", "い", "", "う", "", "え", "", "お"});
  RunFor(300);
  ASSERT_EQ(PendingState, PND_FPROMPT);
  Presents().clear();
  CtrlDown();
  const DWORD start = Now();
  while (RootScriptFrame.m_nLine < 10 && Now() - start < 1000) Pass();
  RunFor(100);
  EXPECT_EQ(Page(), U8(u8"お\\n"));
  // Four page clears after the first page, each at least 33 ms after the one before.
  std::vector<DWORD> at;
  for (const Present& p : Presents())
    if (p.dx == 0 && p.dy == 0 && p.w == 800 && p.h == 600) at.push_back(p.at);
  ASSERT_EQ(at.size(), 4u);
  for (size_t i = 1; i < at.size(); ++i) EXPECT_GE(at[i] - at[i - 1], kSkipClearMs);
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
  EXPECT_EQ(Page(), U8(u8"あ\\nい\\nう\\n"));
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
  MarkReadBelow(4);
  RunFor(300);
  ASSERT_TRUE(plat::headless::ChooseMenuItem(kSkipToChoiceMenuItem));
  RunFor(500);
  EXPECT_EQ(g_menuCommands, 2);
  EXPECT_EQ(SkipMode, SKIP_NORMAL);
  EXPECT_FALSE(SkipChecked());
  EXPECT_EQ(PendingState, PND_PROMPT);
  EXPECT_EQ(Page(), U8(u8"あ\\nい\\nう\\n"));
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
  EXPECT_EQ(Page(), U8(u8"あ\\nい\\n"));
  // Ctrl: the prompt, the wait of 1 s and the rest pass at once.
  CtrlDown();
  const DWORD skipStart = Now();
  RunFor(20);
  EXPECT_EQ(Page(), U8(u8"あ\\nい\\nう\\n"));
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
  EXPECT_EQ(Page(), U8(u8"あ\\nい\\n"));
}

}  // namespace
}  // namespace zel::test
