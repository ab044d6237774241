// The frame procedure and the typewriter step: timed waits in virtual time,
// auto advance, the window clears and their end rule, the paced page clears
// while skipping, and the set-up of event mode.
#include "event/event_fixture.h"

namespace zel::test {
namespace {

class Frame : public EventTest {
 protected:
  void SetUp() override {
    EventTest::SetUp();
    // Lines that do nothing, so that a frame with nothing pending runs one.
    LoadLines(std::vector<std::string>(50, ""));
  }
};

// The wait ends on the first frame at which its duration has passed; 0 and
// below end at once, and so does any wait while skipping.
TEST_F(Frame, TimedWaitEndsInVirtualTime) {
  struct Row {
    int32_t duration;
    int32_t sm;
    DWORD endsAfter;  // elapsed ms at the frame that ends it (frames every 10 ms)
  };
  const Row rows[] = {
      {100, 1, 100}, {95, 1, 100}, {1, 1, 10},      {0, 1, 0},     {-5, 1, 0}, {int32_t(0x80000000u), 1, 0},
      {1000, 4, 0},  {1000, 8, 0}, {1000, 0, 1000}, {100, 2, 100},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(std::to_string(r.duration) + " ms, skip mode " + std::to_string(r.sm));
    PendingState = PND_WAIT;
    SkipMode = r.sm;
    WaitStartTime = Now();
    WaitDuration = uint32_t(r.duration);
    const DWORD start = Now();
    DWORD ended = ~0u;
    for (int i = 0; i < 200 && ended == ~0u; ++i) {
      FramePhase = 1;
      EventModeFrame();
      if (PendingState != PND_WAIT) {
        ended = Now() - start;
      } else {
        EXPECT_EQ(FramePhase, 0);  // the wait holds the frame
        plat::headless::AdvanceTime(10);
      }
    }
    EXPECT_EQ(ended, r.endsAfter);
    EXPECT_EQ(WaitDuration, 0u);
    EXPECT_EQ(WaitStartTime, 0u);
  }
}

// Auto advance at a prompt needs the deadline passed (not with NoWaitWithoutVoice
// 1) and the voice channel idle; skipping, a window button under the cursor or
// hidden windows hold it.
TEST_F(Frame, AutoAdvanceNeedsTheDeadlineAndAnIdleVoice) {
  struct Row {
    int autoOn, noWait, voiceIdle;
    int deadline;  // relative to now
    int32_t sm;
    int vis, button;
    int32_t ps;
    bool advances;
  };
  const Row rows[] = {
      {1, 0, 1, -1, 1, 1, 0, PND_PROMPT, true},   {1, 0, 1, 0, 1, 1, 0, PND_PROMPT, true},
      {1, 0, 1, 100, 1, 1, 0, PND_PROMPT, false}, {1, 0, 0, -1, 1, 1, 0, PND_PROMPT, false},
      {1, 1, 1, 100, 1, 1, 0, PND_PROMPT, true},  {1, 1, 0, 100, 1, 1, 0, PND_PROMPT, false},
      {0, 0, 1, -1, 1, 1, 0, PND_PROMPT, false},  {1, 0, 1, -1, 4, 1, 0, PND_PROMPT, false},
      {1, 0, 1, -1, 1, 1, 1, PND_PROMPT, false},  {1, 0, 1, -1, 1, 0, 0, PND_PROMPT, false},
      {1, 0, 1, -1, 1, 1, 0, PND_FPROMPT, true},  {1, 0, 1, 100, 1, 1, 0, PND_FPROMPT, false},
      {1, 0, 1, -1, 1, 1, 0, PND_SLCT, false},    {1, 0, 1, -1, 1, 1, 0, PND_PAUSE, false},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE("auto " + std::to_string(r.autoOn) + " noWait " + std::to_string(r.noWait) + " idle " +
                 std::to_string(r.voiceIdle) + " deadline " + std::to_string(r.deadline) + " sm " +
                 std::to_string(r.sm) + " vis " + std::to_string(r.vis) + " button " +
                 std::to_string(r.button) + " ps " + std::to_string(r.ps));
    ResetEventModeRecorder();
    OneWindow(r.vis);
    EventModeRecorder().voiceIdle = r.voiceIdle;
    EventModeRecorder().windowButtonClick = r.button;
    SystemSettings.AutoAdvance = r.autoOn;
    SystemSettings.NoWaitWithoutVoice = r.noWait;
    plat::headless::AdvanceTime(1000);
    AutoDeadline = Now() + uint32_t(r.deadline);
    PendingState = r.ps;
    SkipMode = r.sm;
    EventModeFrame();
    EXPECT_EQ(PendingState != r.ps, r.advances);
  }
}

// A deadline that lies beyond the clock's wrap is still ahead.
TEST_F(Frame, AutoAdvanceDeadlineAcrossTheClockWrap) {
  OneWindow(1);
  SystemSettings.AutoAdvance = 1;
  plat::headless::AdvanceTime(DWORD(0u - Now() - 50));  // 50 ms before the wrap
  ASSERT_GT(Now(), 0xFFFFFF00u);
  AutoDeadline = Now() + 100;  // 50 ms after the wrap
  PendingState = PND_PROMPT;
  for (int i = 0; i < 9; ++i) {
    EventModeFrame();
    EXPECT_EQ(PendingState, PND_PROMPT) << Now();
    plat::headless::AdvanceTime(10);
  }
  plat::headless::AdvanceTime(10);
  EventModeFrame();
  EXPECT_NE(PendingState, PND_PROMPT);
}

// A prompt held by the window button goes on once the cursor has left it: auto
// advance tries again on every frame.
TEST_F(Frame, AutoAdvanceTriesAgainOnEveryFrame) {
  OneWindow(1);
  SystemSettings.AutoAdvance = 1;
  plat::headless::AdvanceTime(1000);
  AutoDeadline = Now() - 1;
  PendingState = PND_PROMPT;
  EventModeRecorder().windowButtonClick = 1;
  for (int i = 0; i < 3; ++i) {
    EventModeFrame();
    EXPECT_EQ(PendingState, PND_PROMPT);
    EXPECT_EQ(AutoDeadline, 0u);
    plat::headless::AdvanceTime(10);
  }
  EventModeRecorder().windowButtonClick = 0;
  EventModeFrame();
  EXPECT_NE(PendingState, PND_PROMPT);
}

// The end of a window clear ends only the wait that queued it (a page wait, or
// the typing that met \f while skipping); a wait a later line set stays.
TEST_F(Frame, WindowClearEndsOnlyTheWaitThatQueuedIt) {
  struct Row {
    int32_t ps;
    bool ends;
  };
  const Row rows[] = {
      {PND_TYPING, true}, {PND_FPROMPT, true}, {PND_NONE, false},    {PND_WAIT, false},
      {PND_PAUSE, false}, {PND_EFFECT, false}, {PND_BUTTON, false},  {PND_MOVIE, false},
      {PND_SLCT, false},  {PND_PROMPT, false}, {PND_BACKLOG, false}, {PND_SOUNDFADE, false},
  };
  for (int code : {GC_CLEAR_WINDOW, GC_CLEAR_WINDOW_QUIET}) {
    for (const Row& r : rows) {
      SCOPED_TRACE("code " + std::to_string(code) + " state " + std::to_string(r.ps));
      ResetEventModeRecorder();
      OneWindow(1);
      SetTextLeft(true);
      AppendMessageTextZ("page");
      Presents().clear();
      SetGraphicCommand(code, 0);
      PendingState = r.ps;
      FramePhase = 1;
      EXPECT_EQ(UpdateGraphicCommand(), 0);
      EXPECT_EQ(PendingState, r.ends ? PND_NONE : r.ps);
      EXPECT_EQ(FramePhase, r.ends ? 0 : 1);
      // The page is cleared in every case; code 1 presents the window.
      EXPECT_EQ(GraphicCommandCode(), 0);
      EXPECT_EQ(MessageTextLength(), 0u);
      EXPECT_EQ(RootScriptFrame.m_pTextCursor, TextOutBuffer);
      EXPECT_EQ(Presents().empty(), code == GC_CLEAR_WINDOW_QUIET);
    }
  }
}

// The same rule holds for the page clear the frame does while skipping; then
// the next line runs at once when the wait ended.
TEST_F(Frame, PacedPageClearEndsOnlyTheWaitThatQueuedIt) {
  for (int32_t ps : {PND_TYPING, PND_FPROMPT, PND_WAIT, PND_PAUSE, PND_BUTTON, PND_BACKLOG}) {
    SCOPED_TRACE(ps);
    ResetEventModeRecorder();
    OneWindow(1);
    SkipMode = SKIP_CTRL;
    SetGraphicCommand(GC_CLEAR_WINDOW, 0);
    PendingState = ps;
    WaitStartTime = Now();
    WaitDuration = 100000;
    const int lineBefore = RootScriptFrame.m_nLine;
    Presents().clear();
    EventModeFrame();
    EXPECT_EQ(GraphicCommandCode(), 0);
    EXPECT_EQ(WholeScreenPresents(), 1);
    const bool ends = ps == PND_TYPING || ps == PND_FPROMPT;
    // PND_WAIT ends by itself while skipping (step 1), before the clear.
    if (ends || ps == PND_WAIT) {
      EXPECT_EQ(PendingState, PND_NONE);
      EXPECT_EQ(RootScriptFrame.m_nLine, lineBefore + 1);
    } else {
      EXPECT_EQ(PendingState, ps);
      EXPECT_EQ(RootScriptFrame.m_nLine, lineBefore);
    }
  }
}

// While skipping, consecutive page clears are at least 33 ms apart, and the
// frame pumps messages meanwhile.
TEST_F(Frame, SkippedPagesStayAtLeast33Ms) {
  OneWindow(1);
  SkipMode = SKIP_CTRL;
  plat::headless::AdvanceTime(1000);
  LastSkipClearTime = Now();
  std::vector<DWORD> at;  // clock time of each page clear (its present ends the frame's clear)
  for (int page = 0; page < 5; ++page) {
    PendingState = PND_FPROMPT;
    EventModeTick();  // queues the clear
    ASSERT_EQ(GraphicCommandCode(), GC_CLEAR_WINDOW);
    EventModeFrame();
    at.push_back(Now());
    EXPECT_EQ(GraphicCommandCode(), 0);
    EXPECT_EQ(PendingState, PND_NONE);
    EXPECT_EQ(WholeScreenPresents(), page + 1);
  }
  for (size_t i = 1; i < at.size(); ++i) {
    EXPECT_GE(at[i] - at[i - 1], kSkipClearMs);
    EXPECT_LE(at[i] - at[i - 1], kSkipClearMs + 6);  // paced in 5 ms slices
  }
}

// A load or a return to title run by a message during the pacing pump may
// replace queue entry 0: the clear is not done then.
TEST_F(Frame, PacingPumpThatReplacesTheCommandCancelsTheClear) {
  OneWindow(1);
  AppendMessageTextZ("page");
  SkipMode = SKIP_TO_CHOICE;
  PendingState = PND_FPROMPT;
  SetGraphicCommand(GC_CLEAR_WINDOW, 0);
  LastSkipClearTime = Now();
  g_onMessage = [](UINT message, WPARAM, LPARAM) {
    if (message == WM_USER + 7) SetGraphicCommand(GC_LOAD_CROSSFADE, 0, 0, 800, 600, 500);
  };
  plat::PostMessageA(m_hWnd, WM_USER + 7, 0, 0);
  EventModeFrame();
  EXPECT_EQ(GraphicCommandCode(), GC_LOAD_CROSSFADE);
  EXPECT_EQ(PendingState, PND_FPROMPT);
  EXPECT_EQ(Page(), "page");  // not cleared
  EXPECT_EQ(WholeScreenPresents(), 0);
}

// The end of the program during the pacing pump: the frame returns at once.
TEST_F(Frame, PacingPumpStopsAtTheEnd) {
  OneWindow(1);
  SkipMode = SKIP_CTRL;
  PendingState = PND_FPROMPT;
  SetGraphicCommand(GC_CLEAR_WINDOW, 0);
  LastSkipClearTime = Now();
  m_pApp->SetState(APP_QUITTING);
  const DWORD start = Now();
  const int line = RootScriptFrame.m_nLine;
  EventModeFrame();
  EXPECT_LE(Now() - start, 1u);
  EXPECT_EQ(GraphicCommandCode(), GC_CLEAR_WINDOW);
  EXPECT_EQ(RootScriptFrame.m_nLine, line);
}

TEST_F(Frame, PumpWaitStepsPumpsAtLeast15MsEach) {
  const DWORD start = Now();
  PumpWaitSteps(2);
  EXPECT_GE(Now() - start, 30u);
  EXPECT_LE(Now() - start, 32u);
  m_pApp->SetState(APP_QUITTING);
  const DWORD end = Now();
  PumpWaitSteps(3);
  EXPECT_LE(Now() - end, 1u);
}

// The typewriter types only while a message is being typed.
TEST_F(Frame, TypewriterStepOnlyWhileTyping) {
  struct Row {
    int32_t code;
    int32_t ps;
    bool types;
  };
  const Row rows[] = {
      {GC_TYPEWRITER, PND_TYPING, true},    {GC_TYPEWRITER, PND_PROMPT, false},
      {GC_TYPEWRITER, PND_FPROMPT, false},  {GC_TYPEWRITER, PND_NONE, false},
      {GC_TYPEWRITER, PND_WAIT, false},     {GC_TYPEWRITER, PND_SLCT, false},
      {GC_TYPEWRITER, PND_PAUSE, false},    {GC_TYPEWRITER, PND_BUTTON, false},
      {GC_TYPEWRITER, PND_BACKLOG, false},  {0, PND_TYPING, false},
      {GC_CLEAR_WINDOW, PND_TYPING, false},
  };
  OneWindow(1);
  for (const Row& r : rows) {
    ClearGraphicCommands();
    if (r.code) SetGraphicCommand(r.code, 0);
    std::strcpy(TextOutBuffer, "\x82\xa0\x82\xa2");
    RootScriptFrame.m_pTextStart = RootScriptFrame.m_pTextCursor = TextOutBuffer;
    PendingState = r.ps;
    SkipMode = SKIP_MESSAGE;
    FramePhase = 0;
    RunTypewriterStep();
    const bool typed = RootScriptFrame.m_pTextCursor != TextOutBuffer;
    EXPECT_EQ(typed, r.types) << r.code << " " << r.ps;
    // Typed to its end: the click wait; otherwise nothing changed.
    EXPECT_EQ(PendingState, r.types ? PND_PROMPT : r.ps);
    if (!r.types) {
      EXPECT_EQ(FramePhase, 0);
    }
  }
}

TEST_F(Frame, InitEventModeResetsAndInstallsTheFrameProcedure) {
  OneWindow(1, 2);
  GetWindowRecord(1)->sCursorX = 40;
  ASSERT_TRUE(CreateSpriteTable(2) && CreateButtonTable(1) && CreateGaugeTable(1));
  SetImageRecordName(GetSpriteRecord(1), "ch01");
  SetImageRecordPos(GetSpriteRecord(1), 10, 20, 2);
  SetImageRecordName(&GetButtonRecord(0)->image, "btn");
  GetButtonRecord(0)->image.bState = 1;
  std::strcpy(GetButtonRecord(0)->szLabel, "label");
  GetGaugeRecord(0)->cShown = 1;
  SkipMode = SKIP_TO_CHOICE;
  plat::CheckMenuItem(MainMenu, kSkipToChoiceMenuItem, MF_CHECKED);
  PendingState = PND_PROMPT;
  CurrentCommand = 12;
  AutoCharCount = 40;
  SetGraphicCommand(GC_TYPEWRITER, 0);
  BracketDepth = 2;
  Fill(DisplayScreen, 0x123456);
  Fill(ComposeScreen, 0x123456);
  vsSetCurrentScreen(SettledScreen);
  SceneLinkDefaultWords().saveAllowed = SceneLinkDefaultWords().loadAllowed = 0;
  FrameProc = InitEventMode;
  FrameProc();
  EXPECT_EQ(FrameProc, &EventModeFrame);
  EXPECT_EQ(SkipMode, SKIP_NORMAL);
  EXPECT_FALSE(SkipChecked());
  EXPECT_EQ(PendingState, PND_NONE);
  EXPECT_EQ(EventModeReady, 1);
  EXPECT_EQ(CurrentCommand, -1);
  EXPECT_EQ(AutoCharCount, 0);
  EXPECT_EQ(GraphicCommandCode(), 0);
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(GetWindowRecord(i)->cVisible, 2);
    EXPECT_EQ(GetWindowRecord(i)->sCursorX, GetWindowRecord(i)->sOriginX);
  }
  const CImageRecord* sprite = GetSpriteRecord(1);
  EXPECT_STREQ(sprite->szName, "");
  EXPECT_EQ(sprite->cStripFrames, 0);
  EXPECT_EQ(sprite->sX + sprite->sY, 0);
  EXPECT_STREQ(GetButtonRecord(0)->image.szName, "");
  EXPECT_EQ(GetButtonRecord(0)->image.bState, 3);
  EXPECT_STREQ(GetButtonRecord(0)->szLabel, "");
  EXPECT_EQ(GetGaugeRecord(0)->cShown, 0);
  EXPECT_EQ(BracketDepth, 0);
  EXPECT_EQ(Pixel(DisplayScreen, 5, 5), 0u);
  EXPECT_EQ(Pixel(ComposeScreen, 799, 599), 0u);
  EXPECT_EQ(vsGetCurrentScreen(), DisplayScreen);
  EXPECT_EQ(SceneLinkDefaultWords().saveAllowed, 1);
  EXPECT_EQ(SceneLinkDefaultWords().loadAllowed, 1);
  EXPECT_EQ(Calls(), std::vector<std::string>{"ClearCurrentVoiceName"});
}

TEST_F(Frame, ResetAfterLoadClosesTheCurrentWindow) {
  OneWindow(1, 2);
  GetWindowRecord(1)->cVisible = 1;
  CurrentWindow = 1;
  PendingState = PND_EFFECT;
  SetGraphicCommand(GC_LOAD_CROSSFADE, 0);
  BracketDepth = 1;
  vsSetCurrentScreen(SettledScreen);
  SceneLinkDefaultWords().saveAllowed = SceneLinkDefaultWords().loadAllowed = 0;
  ResetMsgWindowAfterLoad();
  EXPECT_EQ(PendingState, PND_NONE);
  EXPECT_EQ(EventModeReady, 1);
  EXPECT_EQ(GraphicCommandCode(), 0);
  EXPECT_EQ(GetWindowRecord(0)->cVisible, 1);
  EXPECT_EQ(GetWindowRecord(1)->cVisible, 2);
  EXPECT_EQ(BracketDepth, 0);
  EXPECT_EQ(vsGetCurrentScreen(), DisplayScreen);
  EXPECT_EQ(SceneLinkDefaultWords().saveAllowed, 1);
  EXPECT_EQ(SceneLinkDefaultWords().loadAllowed, 1);
}

}  // namespace
}  // namespace zel::test
