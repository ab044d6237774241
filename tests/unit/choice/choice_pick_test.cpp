// Choosing: hover and keys move the highlight, a click on the highlighted
// choice takes it, and skipping reacts to the choice taken.
#include "choice/choice_fixture.h"
#include "scene/GraphicCommandQueue.h"

namespace choicetest {
namespace {

// Every test starts at a waiting selection of three choices in a shown window. The glide made by
// ShowChoices is dropped from the log, so later comparisons see just the test's own calls.
class ChoicePickTest : public ChoiceTest {
 protected:
  void SetUp() override {
    ChoiceTest::SetUp();
    w = Window();
    ShowN(3);
    Links().calls.clear();
  }
  void Hover(int x, int y) {
    Mouse(x, y);
    OnEventMouseMove(window);
  }
  // Each choice lit (TextColor) or grey on the display.
  std::string Colours() {
    // A '?' stands for a pixel in neither colour, which separates a choice that was not drawn, or
    // was drawn wrongly, from a grey one.
    std::string s;
    for (int i = 0; i < 3; ++i) s += ChoicePixel(i) == Lit() ? 'L' : ChoicePixel(i) == Grey() ? 'g' : '?';
    return s;
  }
  CMsgWindowRecord* w = nullptr;
};

// The rectangles include their left and top edges and exclude the far ones. Choice 0 covers x 120
// to 599 and y 410 to 433, so x 599 at y 433 still hits it while x 600 is outside all three.
TEST_F(ChoicePickTest, HoverHighlightsTheChoiceUnderThePointerAndLeavingAllRemovesIt) {
  struct Step {
    int x, y;
    int highlight;
    const char* colours;
  } steps[] = {
      {ChoiceMidX(), ChoiceMidY(1), 1, "gLg"},
      {ChoiceMidX(), ChoiceMidY(2), 2, "ggL"},
      {kWinX + kOriginX, kWinY + ChoiceY(0), 0, "Lgg"},                             // top-left corner
      {kWinX + kOriginX + kLine * kColumns - 1, kWinY + ChoiceY(1) - 1, 0, "Lgg"},  // bottom-right of 0
      {kWinX + kOriginX + kLine * kColumns, ChoiceMidY(0), -1, "ggg"},              // right of all
      {ChoiceMidX(), ChoiceMidY(0), 0, "Lgg"},
      {10, 10, -1, "ggg"},
  };
  for (const Step& s : steps) {
    Hover(s.x, s.y);
    EXPECT_EQ(ChoiceHighlight, s.highlight) << s.x << "," << s.y;
    EXPECT_EQ(Colours(), s.colours) << s.x << "," << s.y;
  }
  // The highlight is what the window shows.
  Hover(ChoiceMidX(), ChoiceMidY(2));
  // Colours() reads DisplayScreen, whereas Front() is the presented picture stored row by row.
  // This catches a highlight that was drawn but not presented.
  const auto front = scenetest::Front();
  EXPECT_EQ(Rgb(front[size_t(kWinY + ChoiceY(2) + 5) * scenetest::kW + kWinX + kOriginX + 5]), Lit());
}

// One condition is broken at a time and put back before the next, so a highlight staying at -1 has
// a single cause in each step.
TEST_F(ChoicePickTest, HoverDoesNothingWhileInactiveHiddenOrNotAtASelection) {
  plat::headless::SetActive(false);
  Hover(ChoiceMidX(), ChoiceMidY(1));
  EXPECT_EQ(ChoiceHighlight, -1) << "the game window is not active";
  plat::headless::SetActive(true);
  w->cVisible = 0;
  Hover(ChoiceMidX(), ChoiceMidY(1));
  EXPECT_EQ(ChoiceHighlight, -1) << "hidden by the player";
  w->cVisible = 1;
  PendingState = PND_PROMPT;
  Hover(ChoiceMidX(), ChoiceMidY(1));
  EXPECT_EQ(ChoiceHighlight, -1) << "not a selection";
}

TEST_F(ChoicePickTest, AClickInsideTheHighlightedChoiceTakesIt) {
  // The register starts as a string, so finding NODE_INT after the click proves that the click
  // wrote it.
  ASSERT_EQ(RegType(), NODE_STRING);
  // These leftovers of a page are set to values the reset must change; otherwise the checks after
  // the click would pass without any reset.
  std::strcpy(MessageTextBuffer, "page text");
  std::strcpy(NamePlateBuffer, "name");
  ContinueFlag = 1;
  w->sCursorX = 77;
  w->cLine = 3;
  Hover(ChoiceMidX(), ChoiceMidY(1));
  EXPECT_EQ(OnChoiceClick(0), 0);
  EXPECT_EQ(PendingState, PND_NONE);
  EXPECT_EQ(RegType(), NODE_INT);
  EXPECT_EQ(RegValue(), 1) << "the second of three";
  EXPECT_EQ(ChoiceCount, 0);
  // Taking a choice leaves 0 here, not the -1 that ShowChoices sets for a new selection.
  EXPECT_EQ(ChoiceHighlight, 0);
  EXPECT_EQ(ScenePresentRecorder().backlog, (std::vector<std::string>{"かき"}));
  EXPECT_STREQ(MessageTextBuffer, "");
  EXPECT_STREQ(NamePlateBuffer, "");
  EXPECT_EQ(ContinueFlag, 0);
  EXPECT_EQ(w->sCursorX, kOriginX);
  EXPECT_EQ(w->cLine, 0);
  EXPECT_EQ(ChoicePixel(1), 0u) << "the window is drawn empty";
  EXPECT_EQ(GraphicCommandQueue[0].nCode, GC_CLEAR_WINDOW_QUIET);
  EXPECT_EQ(GraphicCommandQueue[0].nWord[0], 0);
}

// The label gains a page end in this mode, while mode 1 from SetUp stores it bare. The expected
// text ends in a backslash and the letter f, two characters, not a form feed.
TEST_F(ChoicePickTest, InScriptModeTwoTheChoiceTakenClosesABacklogPage) {
  ScriptMode = 2;
  Hover(ChoiceMidX(), ChoiceMidY(0));
  OnChoiceClick(0);
  EXPECT_EQ(ScenePresentRecorder().backlog, (std::vector<std::string>{"あい\\f"}));
}

TEST_F(ChoicePickTest, AClickAwayFromTheHighlightedChoiceChangesNothing) {
  // The result tells two kinds of miss apart: 1 when no valid choice is highlighted, 0 when one is
  // but the pointer lies elsewhere. A choice that is taken also gives 0, so callers cannot read
  // success from it.
  struct Case {
    int highlight;
    int x, y;
    int result;
  } cases[] = {
      {-1, ChoiceMidX(), ChoiceMidY(1), 1},  // nothing highlighted
      {1, ChoiceMidX(), ChoiceMidY(2), 0},   // another choice
      {1, 5, 5, 0},                          // outside every choice
      {7, ChoiceMidX(), ChoiceMidY(1), 1},   // a highlight past the selection counts as none
  };
  for (const Case& c : cases) {
    ChoiceHighlight = c.highlight;
    Mouse(c.x, c.y);
    EXPECT_EQ(OnChoiceClick(0), c.result) << c.highlight;
    EXPECT_EQ(PendingState, PND_SLCT) << c.highlight;
    EXPECT_EQ(ChoiceCount, 3) << c.highlight;
    EXPECT_EQ(RegType(), NODE_STRING) << c.highlight;
    EXPECT_TRUE(ScenePresentRecorder().backlog.empty()) << c.highlight;
  }
  // Highlight and pointer agree here, so the window index is the one thing left that can stop the
  // choice from being taken.
  ChoiceHighlight = 1;
  Mouse(ChoiceMidX(), ChoiceMidY(1));
  EXPECT_EQ(OnChoiceClick(5), 0) << "a window index past the table";
  EXPECT_EQ(PendingState, PND_SLCT);
}

// Message skipping and skip-to-choice fall back to SKIP_NORMAL, while Ctrl skipping survives. The
// voice stops when StopVoiceOnClick is set, except in SKIP_FORBIDDEN, where it plays on.
TEST_F(ChoicePickTest, SkippingGoesOnPastAChoiceOnlyWhileCtrlHoldsIt) {
  struct Case {
    int32_t mode;
    int stopVoice;
    int32_t after;
    bool voiceStopped;
  } cases[] = {
      {SKIP_FORBIDDEN, 1, SKIP_FORBIDDEN, false},
      {SKIP_NORMAL, 1, SKIP_NORMAL, true},
      {SKIP_NORMAL, 0, SKIP_NORMAL, false},
      {SKIP_MESSAGE, 1, SKIP_NORMAL, true},
      {SKIP_CTRL, 1, SKIP_CTRL, true},
      {SKIP_TO_CHOICE, 1, SKIP_NORMAL, true},
  };
  for (const Case& c : cases) {
    // The case before took its choice and emptied the selection, so state, count and highlight are
    // set again. The rectangles in ChoiceTable survive from ShowN, which is why a count of 3 is
    // enough to make the click hit.
    PendingState = PND_SLCT;
    ChoiceCount = 3;
    ChoiceHighlight = 2;
    SkipMode = c.mode;
    SystemSettings.StopVoiceOnClick = c.stopVoice;
    plat::CheckMenuItem(MainMenu, kSkipToChoiceMenuItem,
                        c.mode == SKIP_TO_CHOICE ? MF_CHECKED : MF_UNCHECKED);
    // A StopSound logged by an earlier case would otherwise satisfy the check for this one.
    ResetEventModeRecorder();
    Mouse(ChoiceMidX(), ChoiceMidY(2));
    OnChoiceClick(0);
    EXPECT_EQ(SkipMode, c.after) << c.mode;
    EXPECT_FALSE(SkipChecked()) << c.mode;
    EXPECT_EQ(Called(EventModeRecorder().calls, "StopSound 2"), c.voiceStopped) << c.mode;
    EXPECT_EQ(RegValue(), 2) << c.mode;
  }
}

TEST_F(ChoicePickTest, UpAndDownMoveTheHighlightWithoutWrappingAndTheCursorFollows) {
  struct Case {
    int from;
    DWORD key;
    int to;
    bool moves;
  } cases[] = {
      {-1, 8, 0, true}, {0, 8, 1, true}, {1, 8, 2, true}, {2, 8, 2, false},  // Down on the last: nothing
      {-1, 4, 0, true}, {2, 4, 1, true}, {1, 4, 0, true}, {0, 4, 0, false},  // Up on the first: nothing
      {9, 8, 0, true},  // a highlight past the selection counts as none
  };
  // The order of the cases matters. Those where the key does nothing expect their choice to be lit
  // already, which the case just before them has done; writing ChoiceHighlight by hand redraws
  // nothing.
  for (const Case& c : cases) {
    ChoiceHighlight = c.from;
    Links().calls.clear();
    OnEventKeyAction(c.key);
    EXPECT_EQ(ChoiceHighlight, c.to) << c.from << " " << c.key;
    // The pointer jumps to (left + 4, bottom - 4) of the choice.
    const std::string warp = "Warp " + std::to_string(kWinX + kOriginX + 4) + " " +
                             std::to_string(kWinY + ChoiceY(c.to) + kLine - 1 - 4);
    // For choice 1 the warp is 124, 453: 100 + 20 + 4 across and 400 + 34 + 24 - 1 - 4 down. A key
    // that moves nothing must not move the pointer either.
    EXPECT_EQ(Links().calls, c.moves ? std::vector<std::string>{warp} : std::vector<std::string>{})
        << c.from << " " << c.key;
    EXPECT_EQ(ChoicePixel(c.to), Lit()) << c.from << " " << c.key;
  }
  EXPECT_EQ(ChoicePixel(1), Grey());
}

TEST_F(ChoicePickTest, EnterTakesTheChoiceTheKeysMovedTo) {
  // The key dispatch: Down twice, then Enter's press and, after its release, the advance.
  OnEventKeyAction(8);
  OnEventKeyAction(8);
  OnEventClick(1);
  EXPECT_EQ(PendingState, PND_SLCT);
  AdvanceEvent(1);
  EXPECT_EQ(PendingState, PND_NONE);
  EXPECT_EQ(RegValue(), 1);
  EXPECT_EQ(ScenePresentRecorder().backlog, (std::vector<std::string>{"かき"}));
}

TEST_F(ChoicePickTest, UpAndDownNeedAWindowTheyCanAct) {
  w->cVisible = 0;
  OnEventKeyAction(8);
  EXPECT_EQ(ChoiceHighlight, -1) << "hidden by the player";
  w->cVisible = 1;
  plat::ClearHeadlessBoxLog();
  // The table holds one window, so both indexes name none. The keys then report a selection
  // without an active window in a message box and leave the highlight alone.
  for (int current : {-1, 3}) {
    CurrentWindow = current;
    for (DWORD key : {4u, 8u}) {
      OnEventKeyAction(key);
      EXPECT_EQ(scenetest::Boxes(),
                (std::vector<std::string>{
                    "デバッグ|PND_SLCT がアクティブなウィンドウのない状態で発行されました。"}))
          << current << " " << key;
    }
  }
  EXPECT_EQ(ChoiceHighlight, -1);
}

TEST_F(ChoicePickTest, AHighlightMovedOverAFramePictureRepairsTheFrameUnderIt) {
  SolidPicture(&w->frame, 600, 150, {0x405060}, "frame");
  // A choice wider than the frame picture: the repair is cut to the picture.
  ChoiceTable[2].width = 700;
  Hover(ChoiceMidX(), ChoiceMidY(2));
  // Moving off choice 2 is what triggers the repair being tested.
  Hover(ChoiceMidX(), ChoiceMidY(0));
  // The frame ends at x 699, but choice 2 now reaches from 120 to 819. Pixel 690 must come back
  // from the frame picture, and pixel 750 must keep the scene, because the picture has no column
  // to copy there.
  const int y = kWinY + ChoiceY(2) + 5;
  EXPECT_EQ(Rgb(Px(DisplayScreen, kWinX + 590, y)), 0x405060u) << "frame repaired";
  EXPECT_EQ(Rgb(Px(DisplayScreen, kWinX + 650, y)), 0u) << "past the frame: the scene";
}

}  // namespace
}  // namespace choicetest
