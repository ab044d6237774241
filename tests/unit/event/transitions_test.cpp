// The pending-state rules of the input handlers, one case a line: the state and
// advance mode before, the window and what the message-screen handlers answer,
// the handler, and the state, advance mode, menu check and calls after.
#include "event/event_fixture.h"
#include "scene/EventInputScreen.h"

namespace zel::test {
namespace {

enum Action { kClick, kAuto, kCancel, kCancelWait, kCtrlUp };

const char* ActionName(Action a) {
  static const char* const kNames[] = {"AdvanceEvent(1)", "AdvanceEvent(0)", "OnEventCancel",
                                       "CancelPendingWait", "OnEventKeyRelease(128)"};
  return kNames[a];
}

// marker: the typewriter marker in queue entry 0; text: text remains at the
// root frame's text cursor (the prompt came from \p).
struct Case {
  int32_t ps;
  int32_t sm;
  int vis;
  int button;  // a window button (or set button) takes the click
  int toggle;  // ToggleEventWindows changes the windows
  bool marker, text;
  Action act;
  int32_t psAfter;
  int32_t smAfter;
  const char* mustCall;     // null: nothing required
  const char* mustNotCall;  // null: nothing forbidden
};

// Stands for "the page was cleared" (its text and the name plate emptied).
const char kPageCleared[] = "<page cleared>";

const Case kCases[] = {
    // --- a click (after the release) ---
    {PND_PROMPT, 1, 1, 0, 0, false, false, kClick, PND_NONE, 1, "StopVoiceOnAdvance", nullptr},
    {PND_PROMPT, 1, 1, 0, 0, true, true, kClick, PND_TYPING, 1, "StopVoiceOnAdvance", nullptr},  // after \p
    {PND_PROMPT, 1, 1, 0, 0, true, false, kClick, PND_NONE, 1, nullptr,
     nullptr},  // message ended, marker left
    {PND_PROMPT, 1, 1, 0, 0, false, true, kClick, PND_NONE, 1, nullptr, nullptr},
    {PND_PROMPT, 1, 0, 0, 1, false, false, kClick, PND_PROMPT, 1, "ToggleEventWindows 1 1",
     "StopVoiceOnAdvance"},
    {PND_PROMPT, 1, 1, 1, 0, false, false, kClick, PND_PROMPT, 1, "OnWindowButtonClick 1 0",
     "StopVoiceOnAdvance"},
    {PND_PROMPT, 4, 1, 0, 0, false, false, kClick, PND_PROMPT, 4, nullptr, "ToggleEventWindows 1 1"},
    {PND_PROMPT, 8, 1, 0, 0, false, false, kClick, PND_PROMPT, 8, nullptr, "ToggleEventWindows 1 1"},
    {PND_FPROMPT, 1, 1, 0, 0, false, false, kClick, PND_NONE, 1, kPageCleared, nullptr},
    {PND_FPROMPT, 0, 1, 0, 0, false, false, kClick, PND_NONE, 1, kPageCleared, nullptr},
    {PND_FPROMPT, 1, 1, 1, 0, false, false, kClick, PND_FPROMPT, 1, nullptr, kPageCleared},
    {PND_FPROMPT, 1, 2, 0, 0, false, false, kClick, PND_FPROMPT, 1, nullptr, kPageCleared},
    {PND_PAUSE, 1, 1, 0, 0, false, false, kClick, PND_NONE, 1, nullptr, nullptr},
    {PND_PAUSE, 4, 1, 0, 0, false, false, kClick, PND_PAUSE, 4, nullptr, nullptr},
    {PND_TYPING, 1, 1, 0, 0, true, true, kClick, PND_TYPING, 2, nullptr, nullptr},
    {PND_TYPING, 0, 1, 0, 0, true, true, kClick, PND_TYPING, 0, nullptr, nullptr},  // no speed-up
    {PND_SLCT, 8, 1, 0, 0, false, false, kClick, PND_SLCT, 8, "OnChoiceClick 0", nullptr},
    {PND_SLCT, 1, 1, 1, 0, false, false, kClick, PND_SLCT, 1, nullptr, "OnChoiceClick 0"},
    {PND_SLCT, 1, 0, 0, 0, false, false, kClick, PND_SLCT, 1, nullptr, "OnChoiceClick 0"},
    {PND_BUTTON, 4, 1, 0, 0, false, false, kClick, PND_BUTTON, 4, "OnSetButtonClick 1 0", nullptr},
    {PND_MOVIE, 1, 1, 0, 0, false, false, kClick, PND_NONE, 1, "CloseAviMovie", nullptr},
    {PND_BACKLOG, 1, 1, 0, 0, false, false, kClick, PND_BACKLOG, 1, "OnBacklogVoiceClick", nullptr},
    {PND_BACKLOG, 1, 1, 1, 0, false, false, kClick, PND_BACKLOG, 1, "OnBacklogButtonClick 0",
     "OnBacklogVoiceClick"},
    {PND_WAIT, 1, 1, 0, 0, false, false, kClick, PND_WAIT, 1, nullptr, nullptr},
    {PND_EFFECT, 1, 1, 0, 0, false, false, kClick, PND_EFFECT, 1, nullptr, nullptr},
    {PND_SOUNDFADE, 1, 1, 0, 0, false, false, kClick, PND_SOUNDFADE, 1, nullptr, nullptr},
    {0x4000, 1, 1, 0, 0, false, false, kClick, 0x4000, 1, nullptr, nullptr},  // unknown (restored) state
    // --- auto advance and the wheel ---
    {PND_PROMPT, 1, 1, 1, 0, false, false, kAuto, PND_PROMPT, 1, "OnWindowButtonClick 0 0", nullptr},
    {PND_PROMPT, 1, 0, 0, 0, false, false, kAuto, PND_PROMPT, 1, "ToggleEventWindows 1 0", nullptr},
    {PND_FPROMPT, 8, 1, 0, 0, false, false, kAuto, PND_NONE, 1, kPageCleared, nullptr},
    {PND_TYPING, 8, 1, 0, 0, true, true, kAuto, PND_TYPING, 2, nullptr, nullptr},
    {PND_SLCT, 1, 1, 0, 0, false, false, kAuto, PND_SLCT, 1, nullptr, "OnChoiceClick 0"},
    {PND_BUTTON, 1, 1, 0, 0, false, false, kAuto, PND_BUTTON, 1, "OnSetButtonClick 0 0", nullptr},
    // --- right click or Space ---
    {PND_PROMPT, 8, 1, 0, 0, false, false, kCancel, PND_PROMPT, 1, nullptr, "ToggleEventWindows 0 0"},
    {PND_PROMPT, 1, 1, 0, 0, false, false, kCancel, PND_PROMPT, 1, "ToggleEventWindows 0 0", nullptr},
    {PND_FPROMPT, 4, 1, 0, 0, false, false, kCancel, PND_FPROMPT, 4, "ToggleEventWindows 0 0", nullptr},
    {PND_SLCT, 1, 1, 0, 0, false, false, kCancel, PND_SLCT, 1, "ToggleEventWindows 0 0", nullptr},
    {PND_BUTTON, 1, 1, 0, 0, false, false, kCancel, PND_BUTTON, 1, "SelectCancelButton", nullptr},
    {PND_BACKLOG, 1, 1, 0, 0, false, false, kCancel, PND_BACKLOG, 1, "CloseBacklog", nullptr},
    {PND_WAIT, 1, 1, 0, 0, false, false, kCancel, PND_WAIT, 1, nullptr, "ToggleEventWindows 0 0"},
    // --- skipping starts ---
    {PND_PAUSE, 4, 1, 0, 0, false, false, kCancelWait, PND_NONE, 4, "StopSound 2", nullptr},
    {PND_PAUSE, 4, 0, 0, 0, false, false, kCancelWait, PND_PAUSE, 1, "StopSound 3", nullptr},
    {PND_PROMPT, 4, 1, 0, 0, false, false, kCancelWait, PND_NONE, 4, nullptr, nullptr},
    {PND_PROMPT, 4, 1, 0, 0, true, true, kCancelWait, PND_TYPING, 4, nullptr, nullptr},  // after \p
    {PND_PROMPT, 4, 1, 0, 0, true, false, kCancelWait, PND_NONE, 4, nullptr, nullptr},
    {PND_PROMPT, 8, 0, 0, 0, false, false, kCancelWait, PND_PROMPT, 1, nullptr, nullptr},
    {PND_FPROMPT, 8, 1, 0, 0, false, false, kCancelWait, PND_FPROMPT, 8, nullptr, nullptr},
    {PND_FPROMPT, 4, 0, 0, 0, false, false, kCancelWait, PND_FPROMPT, 1, nullptr, kPageCleared},
    {PND_SLCT, 8, 1, 0, 0, false, false, kCancelWait, PND_SLCT, 8, "StopSound 2", nullptr},
    {PND_TYPING, 4, 1, 0, 0, true, true, kCancelWait, PND_TYPING, 4, nullptr, nullptr},
    // --- the end of Ctrl ---
    {PND_PROMPT, 4, 1, 0, 0, false, false, kCtrlUp, PND_PROMPT, 1, nullptr, nullptr},
    {PND_PROMPT, 8, 1, 0, 0, false, false, kCtrlUp, PND_PROMPT, 8, nullptr, nullptr},
    {PND_TYPING, 2, 1, 0, 0, true, true, kCtrlUp, PND_TYPING, 2, nullptr, nullptr},
};

class Transitions : public EventTest {};

TEST_F(Transitions, TableOfPendingStates) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(std::string(ActionName(c.act)) + " at state " + std::to_string(c.ps) + ", skip mode " +
                 std::to_string(c.sm) + ", visibility " + std::to_string(c.vis));
    ResetEventModeRecorder();
    OneWindow(c.vis);
    EventModeRecorder().windowButtonClick = c.button;
    EventModeRecorder().setButtonClick = c.button;
    EventModeRecorder().backlogButtonClick = c.button;
    EventModeRecorder().toggleWindows = c.toggle;
    ClearGraphicCommands();
    if (c.marker) SetGraphicCommand(GC_TYPEWRITER, 0);
    SetTextLeft(c.text);
    PendingState = c.ps;
    SkipMode = c.sm;
    plat::CheckMenuItem(MainMenu, kSkipToChoiceMenuItem, c.sm == 8 ? MF_CHECKED : MF_UNCHECKED);
    ClearMessageText();
    AppendMessageTextZ("page");
    SetNamePlate("name");
    switch (c.act) {
      case kClick:
        AdvanceEvent(1);
        break;
      case kAuto:
        AdvanceEvent(0);
        break;
      case kCancel:
        OnEventCancel();
        break;
      case kCancelWait:
        CancelPendingWait();
        break;
      case kCtrlUp:
        OnEventKeyRelease(128);
        break;
    }
    EXPECT_EQ(PendingState, c.psAfter);
    EXPECT_EQ(SkipMode, c.smAfter);
    // The check mark of item 106 follows skip mode 8.
    EXPECT_EQ(SkipChecked(), c.smAfter == 8);
    auto happened = [](const char* what) {
      if (what == kPageCleared) return MessageTextLength() == 0 && NamePlateBuffer[0] == 0;
      return Called(what);
    };
    if (c.mustCall) {
      EXPECT_TRUE(happened(c.mustCall)) << c.mustCall;
    }
    if (c.mustNotCall) {
      EXPECT_FALSE(happened(c.mustNotCall)) << c.mustNotCall;
    }
    EXPECT_TRUE(plat::HeadlessBoxLog().empty());
  }
}

TEST_F(Transitions, PageWaitCancelledQueuesTheQuietWindowClear) {
  OneWindow(1);
  AppendMessageTextZ("page");
  SetNamePlate("name");
  PendingState = PND_FPROMPT;
  SkipMode = SKIP_CTRL;
  CancelPendingWait();
  EXPECT_STREQ(NamePlateBuffer, "");
  EXPECT_EQ(GraphicCommandQueue[0].nCode, GC_CLEAR_WINDOW_QUIET);
  EXPECT_EQ(GraphicCommandQueue[0].nWord[0], 0);
  // The tick runs the clear: the page goes, the wait ends.
  EventModeTick();
  EXPECT_EQ(GraphicCommandCode(), 0);
  EXPECT_EQ(PendingState, PND_NONE);
  EXPECT_EQ(MessageTextLength(), 0u);
  EXPECT_TRUE(Presents().empty());  // the quiet clear presents nothing
}

TEST_F(Transitions, PageClickClearsThePageAndTheTextPointers) {
  CMsgWindowRecord& w = OneWindow(1);
  w.sCursorX = 200;
  w.cLine = 2;
  SetTextLeft(true);
  AppendMessageTextZ("page");
  SetNamePlate("name");
  PendingState = PND_FPROMPT;
  FramePhase = 1;
  AdvanceEvent(1);
  EXPECT_EQ(PendingState, PND_NONE);
  EXPECT_EQ(FramePhase, 0);
  EXPECT_EQ(RootScriptFrame.m_pTextCursor, TextOutBuffer);
  EXPECT_EQ(RootScriptFrame.m_pTextStart, TextOutBuffer);
  EXPECT_EQ(MessageTextLength(), 0u);
  EXPECT_STREQ(NamePlateBuffer, "");
  EXPECT_EQ(w.sCursorX, w.sOriginX);
  EXPECT_EQ(w.cLine, 0);
  const std::vector<std::string> calls = {"ToggleEventWindows 1 1", "OnWindowButtonClick 1 0",
                                          "StopVoiceOnAdvance"};
  EXPECT_EQ(Calls(), calls);
}

// A click, page or choice with no current window shows the debug message and
// leaves the state as it was.
TEST_F(Transitions, NoCurrentWindowShowsTheDebugMessage) {
  struct Row {
    int32_t ps;
    bool press;  // OnEventClick(1) instead of AdvanceEvent(1)
    const char8_t* text;
  };
  const Row rows[] = {
      {PND_PROMPT, false, u8"PND_FPROMPT がアクティブなウィンドウのない状態で発行されました。"},
      {PND_FPROMPT, false, u8"PND_FPROMPT がアクティブなウィンドウのない状態で発行されました。"},
      {PND_SLCT, false, u8"PND_SLCT がアクティブなウィンドウのない状態で発行されました。"},
      {PND_PROMPT, true, u8"PND_FPROMPT がアクティブなウィンドウのない状態で発行されました。"},
      {PND_SLCT, true, u8"PND_SLCT がアクティブなウィンドウのない状態で発行されました。"},
  };
  for (const Row& r : rows) {
    plat::ClearHeadlessBoxLog();
    CurrentWindow = -1;
    PendingState = r.ps;
    if (r.press)
      OnEventClick(1);
    else
      AdvanceEvent(1);
    EXPECT_EQ(PendingState, r.ps);
    const auto boxes = plat::HeadlessBoxLog();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(plat::Cp932ToUtf8(boxes[0].caption), U8(u8"デバッグ"));
    EXPECT_EQ(plat::Cp932ToUtf8(boxes[0].text), U8(r.text));
    EXPECT_EQ(boxes[0].flags, UINT(MB_OK));
  }
  // The press at a choice with the left button's release only (press 0) says nothing.
  plat::ClearHeadlessBoxLog();
  PendingState = PND_SLCT;
  OnEventClick(0);
  EXPECT_TRUE(plat::HeadlessBoxLog().empty());
}

TEST_F(Transitions, PressDrawsWhatIsUnderTheCursorPressed) {
  struct Row {
    int32_t ps;
    int32_t sm;
    int press;
    const char* call;  // null: nothing
  };
  const Row rows[] = {
      {PND_PROMPT, 1, 1, "OnWindowButtonClick 1 1"},
      {PND_FPROMPT, 1, 1, "OnWindowButtonClick 1 1"},
      {PND_SLCT, 1, 1, "OnWindowButtonClick 1 1"},
      {PND_SLCT, 8, 1, "OnWindowButtonClick 1 1"},
      {PND_SLCT, 1, 0, nullptr},
      {PND_BUTTON, 4, 1, "OnSetButtonClick 1 1"},
      {PND_BACKLOG, 1, 1, "OnBacklogButtonClick 1"},
      {PND_PROMPT, 4, 1, nullptr},
      {PND_TYPING, 1, 1, nullptr},
  };
  for (const Row& r : rows) {
    ResetEventModeRecorder();
    OneWindow(1);
    PendingState = r.ps;
    SkipMode = r.sm;
    OnEventClick(r.press);
    if (r.call)
      EXPECT_EQ(Calls(), std::vector<std::string>{r.call}) << r.ps;
    else
      EXPECT_TRUE(Calls().empty()) << r.ps;
    EXPECT_EQ(PendingState, r.ps);
  }
}

}  // namespace
}  // namespace zel::test

namespace zel::test {
namespace {

// With the message screen's own handlers: hiding and showing the windows.
class WithMessageScreen : public EventTest {
 protected:
  void SetUp() override {
    EventTest::SetUp();
    InstallEventInputHooks();
  }
};

TEST_F(WithMessageScreen, ClickWhileHiddenOnlyShowsTheWindows) {
  OneWindow(1);
  PendingState = PND_PROMPT;
  OnEventCancel();  // the right click hides the windows
  EXPECT_EQ(GetWindowRecord(0)->cVisible, 0);
  EXPECT_EQ(PendingState, PND_PROMPT);
  AdvanceEvent(0);  // auto advance leaves them hidden and waits
  EXPECT_EQ(GetWindowRecord(0)->cVisible, 0);
  EXPECT_EQ(PendingState, PND_PROMPT);
  AdvanceEvent(1);  // the first click shows them
  EXPECT_EQ(GetWindowRecord(0)->cVisible, 1);
  EXPECT_EQ(PendingState, PND_PROMPT);
  AdvanceEvent(1);  // the second advances
  EXPECT_EQ(PendingState, PND_NONE);
}

// Skipping does not start while the player has hidden the windows.
TEST_F(WithMessageScreen, CtrlWhileHiddenDoesNotSkip) {
  OneWindow(1);
  PendingState = PND_PROMPT;
  OnEventCancel();
  OnEventKeyAction(128);
  EXPECT_EQ(SkipMode, SKIP_NORMAL);
  EXPECT_EQ(PendingState, PND_PROMPT);
  OnEventCancel();  // shown again
  OnEventKeyAction(128);
  EXPECT_EQ(SkipMode, SKIP_CTRL);
  EXPECT_EQ(PendingState, PND_NONE);
  OnEventKeyRelease(128);
  EXPECT_EQ(SkipMode, SKIP_NORMAL);
}

}  // namespace
}  // namespace zel::test
