// The game object's window messages: the quit confirmation on every way of
// closing, the return to title, the end of a sound, the activating click and
// the paint from DisplayScreen.
#include <unistd.h>

#include "app/AppBase.h"
#include "game/EventModeLink.h"
#include "graphics/VirtualScreen.h"
#include "menu/menu_fixture.h"
#include "platform/gdi.h"
#include "platform/headless/control.h"
#include "platform/msgbox.h"
#include "platform/present.h"
#include "platform/window.h"
#include "scene/DisplayTables.h"
#include "scene/EventMode.h"
#include "scene/MessageText.h"
#include "script/ScriptNode.h"
#include "script/ScriptState.h"

namespace {

using namespace ::plat;
using menutest::MenuTest;
using menutest::TheSpy;
using menutest::U8;

using Calls = std::vector<std::string>;

// Boxes are compared as "caption|text", so these strings pin both the caption and the question.
const std::string kQuitBox = U8(u8"確認|終了してもよろしいですか？");
const std::string kTitleBox = U8(u8"確認|タイトルに戻ります。よろしいですか？");

class WindowMessagesTest : public MenuTest {
 protected:
  void SetUp() override {
    MenuTest::SetUp();
    ASSERT_EQ(Start(), 1);
  }
};

// Each row: the yes/no screen's answer, the box's answer when it falls back,
// whether the game ends.
TEST_F(WindowMessagesTest, QuitConfirmation) {
  // The rows share one running program, so the row that ends the game has to come last: its window
  // is gone afterwards.
  struct Row {
    int dialog, box;
    bool ends;
    std::vector<std::string> boxes;
  };
  // Answer 2 refuses without a box, -1 means the screen gave no answer and a system box asks
  // instead, and 1 accepts without a box.
  const Row rows[] = {
      {2, 0, false, {}},
      {-1, IDCANCEL, false, {kQuitBox}},
      {1, 0, true, {}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(testing::Message() << "dialog " << r.dialog);
    ClearHeadlessBoxLog();
    TheSpy().msgDialog = r.dialog;
    TheSpy().calls.clear();
    // Queued only for the row that falls back. An answer nobody takes would stay in the queue and
    // be given to a later box.
    if (r.box) QueueHeadlessBoxAnswer(r.box);
    LRESULT answer = SendMessageA(Window(), WM_CLOSE, 0, 0);
    EXPECT_EQ(TheSpy().calls, (Calls{"RunMsgDialog 1"}));
    EXPECT_EQ(Boxes(), r.boxes);
    // The window must survive a refusal and be destroyed by the time SendMessage returns after a
    // yes.
    EXPECT_EQ(IsWindow(Window()) != 0, !r.ends);
    if (r.ends) {
      EXPECT_EQ(answer, 0);
      EXPECT_EQ(zel::GetApp()->GetState(), zel::APP_QUITTING);
      EXPECT_TRUE(Game()->IsQuitting());
      EXPECT_TRUE(headless::EngineWindowGone());
    } else {
      // A refused close is answered 1, an accepted one 0.
      EXPECT_EQ(answer, 1);
      EXPECT_FALSE(Game()->IsQuitting());
    }
  }
}

TEST_F(WindowMessagesTest, FallbackBoxOkEnds) {
  // The Spy's default msgDialog of -1 already leads to the fallback box, so only the box's answer
  // needs setting.
  QueueHeadlessBoxAnswer(IDOK);
  SendMessageA(Window(), WM_CLOSE, 0, 0);
  EXPECT_EQ(Boxes(), (std::vector<std::string>{kQuitBox}));
  EXPECT_FALSE(IsWindow(Window()));
  EXPECT_TRUE(Game()->IsQuitting());
}

TEST_F(WindowMessagesTest, CloseBoxAndItem114AskTheSameAndASecondCloseIsSwallowed) {
  TheSpy().msgDialog = 2;
  // The close button goes through the message queue, so the question is asked during Drain, not
  // here.
  headless::CloseButton();
  Drain();
  Command(114);
  Drain();
  EXPECT_EQ(TheSpy().calls, (Calls{"RunMsgDialog 1", "RunMsgDialog 1"}));
  // A close while the confirmation is open: answered 1 at once, no second question.
  TheSpy().calls.clear();
  TheSpy().msgDialog = 1;
  // The first question sends a second WM_CLOSE from inside itself. nestedAnswer starts at -1, so
  // reading 1 later proves that the inner message was answered, and the single logged call proves
  // that it asked nothing.
  TheSpy().nestedIn = "RunMsgDialog";
  TheSpy().nestedMessage = WM_CLOSE;
  SendMessageA(Window(), WM_CLOSE, 0, 0);
  EXPECT_EQ(TheSpy().nestedAnswer, 1);
  EXPECT_EQ(TheSpy().calls, (Calls{"RunMsgDialog 1"}));
  EXPECT_FALSE(IsWindow(Window()));
  // Posting to the window that is gone is harmless.
  PostMessageA(Window(), WM_CLOSE, 0, 0);
  Drain();
}

// Puts the program into a state that a return to the title has to undo: skipping with its menu
// mark, a pending prompt, a backlog entry, a nested script call and a changed window title.
class TitleTest : public WindowMessagesTest {
 protected:
  void SetUp() override {
    WindowMessagesTest::SetUp();
    zel::SkipMode = 8;
    CheckMenuItem(zel::MainMenu, 106, MF_CHECKED);
    zel::PendingState = zel::PND_PROMPT;
    zel::AppendNode(&zel::BacklogList, "log", zel::NODE_INT, nullptr, 0);
    zel::AppendNode(&zel::ScriptCallStack, "top", zel::NODE_INT, nullptr, 0);
    // A second level on the call stack. After the return only "top" may be left, so this node
    // shows whether the stack was unwound.
    zel::AppendNode(&zel::ScriptCallStack, "gsb", zel::NODE_INT, nullptr, 0);
    SetWindowTextA(Window(), "a scene");
    // Cleared, like the file removed below, so that finding either one set later can only be the
    // work of the command under test.
    zel::FrameProc = nullptr;
    unlink(Path("save/readal.dat").c_str());
  }
  // True while the marks planted by SetUp still stand. A refused return must not have begun part
  // of the reset, such as writing readal.dat or choosing a new frame procedure.
  bool Untouched() {
    return zel::SkipMode == 8 && Checked(106) && zel::BacklogList && zel::FrameProc == nullptr &&
           !gametest::Exists(Path("save/readal.dat"));
  }
};

TEST_F(TitleTest, NoOrCancelKeepsTheGame) {
  TheSpy().msgDialog = 2;
  Command(113);
  EXPECT_EQ(TheSpy().calls, (Calls{"RunMsgDialog 2"}));
  EXPECT_TRUE(Untouched());
  // The same refusal through the fallback box. The state was left alone the first time, so no new
  // start is needed.
  TheSpy().msgDialog = -1;
  QueueHeadlessBoxAnswer(IDCANCEL);
  Command(113);
  EXPECT_EQ(Boxes(), (std::vector<std::string>{kTitleBox}));
  EXPECT_TRUE(Untouched());
}

TEST_F(TitleTest, YesResetsTheStoryAndLoadsTheTitle) {
  // The sound column is the part of the call order that depends on music. With a named track its
  // play mode is cleared and channel 0 is stopped first; without one, only channels 1 to 3 are
  // stopped.
  struct Row {
    int dialog, box, musicNamed;
    Calls sound;
  };
  const Row rows[] = {
      {1, 0, 0, {"StopSound 1", "StopSound 2", "StopSound 3"}},
      {-1, IDOK, 1, {"ClearMusicPlayMode", "StopSound 0", "StopSound 1", "StopSound 2", "StopSound 3"}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(testing::Message() << "dialog " << r.dialog);
    // An accepted return changes nearly everything SetUp planted, so each row restarts the program
    // by hand. The Spy is reset on the way, which is why its answers are set after this.
    TearDown();
    SetUp();
    TheSpy().msgDialog = r.dialog;
    TheSpy().musicNamed = r.musicNamed;
    if (r.box) QueueHeadlessBoxAnswer(r.box);
    Command(113);
    // The expected list is built in call order: question, page reset, the row's sound calls, then
    // the common resets. Comparing whole vectors checks the order as well as the calls.
    Calls want{"RunMsgDialog 2", "ResetHModePage"};
    want.insert(want.end(), r.sound.begin(), r.sound.end());
    for (const char* c : {"CloseAviMovie", "ResetBacklogCounters", "ResetMessageText", "ResetSpriteKinds",
                          "StopEffects", "ResetMonochromeMode"})
      want.push_back(c);
    EXPECT_EQ(TheSpy().calls, want);
    EXPECT_EQ(zel::SkipMode, 1);
    EXPECT_FALSE(Checked(106));
    // The frame in progress is abandoned, so the old scene's script does not run on after its
    // state has been reset.
    EXPECT_EQ(Game()->IsFrameAborted(), 1);
    EXPECT_EQ(zel::PendingState, zel::PND_NONE);
    EXPECT_EQ(zel::BacklogList, nullptr);
    EXPECT_STREQ(zel::RootScriptFrame.m_szFileName, "TITLE");
    EXPECT_STREQ(zel::CurrentSection, "START");
    EXPECT_STREQ(zel::CurrentLocalLabel, "");
    ASSERT_NE(zel::ScriptCallStack, nullptr);
    // The last node is "top", so the "gsb" level above it was dropped while the base level stayed.
    EXPECT_STREQ(zel::LastNode(&zel::ScriptCallStack)->m_szName, "top");
    EXPECT_TRUE(gametest::Exists(Path("save/readal.dat")));
    char title[64] = {};
    GetWindowTextA(Window(), title, sizeof title);
    EXPECT_STREQ(title, zel::GameTitle);
    // The next frame starts by initialising event mode, which is where the newly loaded TITLE
    // script is taken up.
    EXPECT_EQ(zel::FrameProc, zel::EventModeEntries().InitEventMode);
  }
}

TEST_F(TitleTest, WithoutACurrentWindowOrScreens) {
  // The defaults stand for the parts still to come: nothing is indexed.
  zel::SetMenuCommandLinks(nullptr);
  TheSpy().msgDialog = 0;
  // With the default links no yes/no screen answers, so the question goes to the box.
  QueueHeadlessBoxAnswer(IDOK);
  // Called directly instead of through item 113, to check its return value of 1 as well.
  EXPECT_EQ(Game()->ReturnToTitle(Window()), 1);
  EXPECT_EQ(zel::PendingState, zel::PND_NONE);
  EXPECT_STREQ(zel::RootScriptFrame.m_szFileName, "TITLE");
}

TEST_F(WindowMessagesTest, SoundEndAndTheActivatingClick) {
  // The message carries the channel number in wParam, and the number must reach the entry
  // unchanged.
  SendMessageA(Window(), WM_USER + 1, 5, 0);
  EXPECT_EQ(TheSpy().calls, (Calls{"OnSoundChannelEnd 5"}));

  gametest::ScriptedKeys* keys = app_test_->keys;
  keys->queries.clear();
  // Enter reads as held for the next three queries. A click that activates the window waits for
  // the key to be let go, so the count must be 0 when SendMessage returns.
  keys->downFor[zel::KEY_ENTER] = 3;
  const uint64_t t0 = headless::Now();
  SendMessageA(Window(), WM_ACTIVATE, WA_CLICKACTIVE, 0);
  EXPECT_EQ(keys->downFor[zel::KEY_ENTER], 0);
  EXPECT_GT(headless::Now(), t0);  // passes of the pump ran meanwhile
  keys->queries.clear();
  keys->downFor[zel::KEY_ENTER] = 3;
  // Losing activation must not wait: the three held queries are still unused afterwards.
  SendMessageA(Window(), WM_ACTIVATE, WA_INACTIVE, 0);
  EXPECT_EQ(keys->downFor[zel::KEY_ENTER], 3);
  keys->downFor.clear();
}

TEST_F(WindowMessagesTest, PaintPresentsTheDisplayScreenUnlessAModeRuns) {
  zel::VirtualScreen* screen = zel::DisplayScreen;
  ASSERT_NE(screen, nullptr);
  // A precondition for the check: the screen cleared below has to be the one that painting
  // presents.
  ASSERT_EQ(zel::vsGetCurrentScreen(), screen);
  std::vector<uint32_t> front(800 * 600);

  zel::vsClear(screen, RGB(0x12, 0x34, 0x56));
  SendMessageA(Window(), WM_PAINT, 0, 0);
  ReadFrontBuffer(front.data());
  // RGB stores red in the low byte, giving 0x563412, while the front buffer holds red in the high
  // byte, so the same colour reads 0x123456. First and last pixel together show that the whole 800
  // x 600 area was copied.
  EXPECT_EQ(front[0], 0x123456u);
  EXPECT_EQ(front[800 * 600 - 1], 0x123456u);

  // A program mode paints itself.
  Game()->EnableMenus(0);
  zel::vsClear(screen, RGB(0xAB, 0, 0));
  SendMessageA(Window(), WM_PAINT, 0, 0);
  ReadFrontBuffer(front.data());
  // The screen now holds the new red, yet the front buffer still shows the earlier colour, so this
  // paint presented nothing.
  EXPECT_EQ(front[400 * 800 + 400], 0x123456u);
  Game()->EnableMenus(1);
}

// ---- The scene's own entries ---------------------------------------------------------

class SceneEntriesTest : public WindowMessagesTest {
 protected:
  // Null links bring back the default entries, so these tests see real window and sprite records
  // change instead of a call log. The records get values that differ from their reset state,
  // because a reset could not be noticed otherwise.
  void SetUp() override {
    WindowMessagesTest::SetUp();
    zel::SetMenuCommandLinks(nullptr);
    ASSERT_TRUE(zel::CreateWindowTable(2));
    ASSERT_TRUE(zel::CreateSpriteTable(3));
    for (int i = 0; i < 2; ++i) {
      zel::CMsgWindowRecord* w = zel::GetWindowRecord(i);
      // The origin differs from the cursor set below, so a reset to the origin can be told from a
      // reset to zero.
      w->sOriginX = 8;
      w->sOriginY = 6;
      w->sCursorX = 100;
      w->sCursorY = 50;
      w->cColumn = 4;
      w->cLine = 2;
      w->cPercent = 40;
    }
    for (int i = 0; i < 3; ++i) {
      zel::CImageRecord* r = zel::GetSpriteRecord(i);
      r->cKind = 2;
      r->cDrawMode = 1;
      r->bAnchor = 2;
    }
    ASSERT_TRUE(zel::InitMessageTextBuffer());
    zel::AppendMessageTextZ("page");
  }
  void TearDown() override {
    // No window may be current once the table is freed, and both tables go before the program
    // itself is stopped.
    zel::CurrentWindow = -1;
    zel::FreeWindowTable();
    zel::FreeSpriteTable();
    WindowMessagesTest::TearDown();
  }
};

TEST_F(SceneEntriesTest, ReturnToTitleResetsThePageAndTheSprites) {
  zel::CurrentWindow = 1;
  QueueHeadlessBoxAnswer(IDOK);
  ASSERT_EQ(Game()->ReturnToTitle(Window()), 1);
  zel::CMsgWindowRecord* current = zel::GetWindowRecord(1);
  // The cursor returns to the window's own origin (8, 6), while column and line go to 0.
  EXPECT_EQ(current->sCursorX, 8);
  EXPECT_EQ(current->sCursorY, 6);
  EXPECT_EQ(current->cColumn, 0);
  EXPECT_EQ(current->cLine, 0);
  EXPECT_EQ(zel::GetWindowRecord(0)->cColumn, 4);  // only the current window
  EXPECT_EQ(zel::MessageTextLength(), 0u);
  EXPECT_EQ(zel::GetSpriteRecord(0)->cKind, 2);  // sprite 0 keeps its kind
  for (int i = 1; i < 3; ++i) {
    EXPECT_EQ(zel::GetSpriteRecord(i)->cKind, 0);
    EXPECT_EQ(zel::GetSpriteRecord(i)->cDrawMode, 0);
    EXPECT_EQ(zel::GetSpriteRecord(i)->bAnchor, 0);
  }
}

TEST_F(SceneEntriesTest, ReturnToTitleWithoutACurrentWindow) {
  zel::CurrentWindow = -1;
  QueueHeadlessBoxAnswer(IDOK);
  ASSERT_EQ(Game()->ReturnToTitle(Window()), 1);
  // With no current window neither record is reset, but the message text is still emptied.
  EXPECT_EQ(zel::GetWindowRecord(0)->cColumn, 4);
  EXPECT_EQ(zel::GetWindowRecord(1)->cColumn, 4);
  EXPECT_EQ(zel::MessageTextLength(), 0u);
  // Nor without any table.
  zel::FreeWindowTable();
  zel::FreeSpriteTable();
  // Index 0 now points into a table that no longer exists, so the return has to check the table as
  // well as the index.
  zel::CurrentWindow = 0;
  QueueHeadlessBoxAnswer(IDOK);
  EXPECT_EQ(Game()->ReturnToTitle(Window()), 1);
}

TEST_F(SceneEntriesTest, SkippingWaitsForWindowsHiddenByTheRightClick) {
  // A prompt with a hidden window: item 106 must leave SkipMode at 1. Once the window shows again,
  // the same command starts skipping and marks the item.
  zel::GetWindowRecord(0)->cVisible = 0;
  zel::PendingState = zel::PND_PROMPT;
  Command(106);
  EXPECT_EQ(zel::SkipMode, 1);
  zel::GetWindowRecord(0)->cVisible = 1;
  Command(106);
  EXPECT_EQ(zel::SkipMode, 8);
  EXPECT_TRUE(Checked(106));
  zel::SkipMode = 1;
}

// Stands in for the filter dialog and answers 55 whatever level it is given.
int FilterTo55(int) { return 55; }

TEST_F(SceneEntriesTest, FilterDarkensEveryWindowAndShowsHiddenOnesAtAPrompt) {
  // A copy of the defaults with one entry replaced, so the rest of the command still runs the real
  // scene code.
  zel::MenuCommandLinks links = zel::DefaultMenuCommandLinks();
  links.RunFilterDialog = FilterTo55;
  zel::SetMenuCommandLinks(&links);
  zel::GetWindowRecord(0)->cVisible = 0;
  // A value other than 0 and 1: the command turns 0 into 1 but must leave this 2 as it is.
  zel::GetWindowRecord(1)->cVisible = 2;
  zel::PendingState = zel::PND_PROMPT;
  Command(zel::kItemFilter);
  EXPECT_EQ(zel::SystemSettings.FilterLevel, 55);
  EXPECT_EQ(zel::GetWindowRecord(0)->cPercent, 55);
  EXPECT_EQ(zel::GetWindowRecord(1)->cPercent, 55);
  EXPECT_EQ(zel::GetWindowRecord(0)->cVisible, 1);
  EXPECT_EQ(zel::GetWindowRecord(1)->cVisible, 2);
  // links is a local variable, so its address is withdrawn before the variable goes out of scope;
  // TearDown runs only after that.
  zel::SetMenuCommandLinks(nullptr);
}

}  // namespace
