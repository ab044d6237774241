// The button wait: clicks, the right-click button, hover and the keys over the
// set buttons of ButtonTable.
#include "choice/choice_fixture.h"

namespace choicetest {
namespace {

class SetButtonTest : public ChoiceTest {
 protected:
  void SetUp() override {
    ChoiceTest::SetUp();
    Window();
    SetButtons(4);  // at x 50, 110, 170, 230; y 100; 40 x 20
    PendingState = PND_BUTTON;
  }
  static int MidX(int i) { return 50 + 60 * i + 20; }
  // The frame a button shows on the display: 0, 1, 2 or -1 for something else.
  static int Shown(int i) {
    const uint32_t p = Rgb(Px(DisplayScreen, MidX(i), 110));
    return p == 0x101010 ? 0 : p == 0x202020 ? 1 : p == 0x303030 ? 2 : -1;
  }
  static int State(int i) { return GetButtonRecord(i)->image.bState; }
};

TEST_F(SetButtonTest, AClickOnAButtonStoresItsIndexAndEndsTheWait) {
  Mouse(MidX(2), 110);
  EXPECT_EQ(OnSetButtonClick(1, 1), 1) << "the press";
  EXPECT_EQ(State(2), 2);
  EXPECT_EQ(Shown(2), 2);
  EXPECT_EQ(PendingState, PND_BUTTON);
  EXPECT_EQ(RegType(), NODE_STRING) << "the press stores nothing";
  EXPECT_EQ(OnSetButtonClick(1, 0), 0) << "the release";
  EXPECT_EQ(RegType(), NODE_INT);
  EXPECT_EQ(RegValue(), 2);
  EXPECT_EQ(PendingState, PND_NONE);
  const auto front = scenetest::Front();
  EXPECT_EQ(Rgb(front[110 * scenetest::kW + MidX(2)]), 0x303030u) << "presented";
}

TEST_F(SetButtonTest, AutoAdvanceNeverEndsAButtonWait) {
  Mouse(MidX(1), 110);
  EXPECT_EQ(OnSetButtonClick(0, 0), 1);
  EXPECT_EQ(PendingState, PND_BUTTON);
  EXPECT_EQ(State(1), 0);
  EXPECT_EQ(Shown(1), -1) << "nothing drawn";
}

TEST_F(SetButtonTest, HitTestsCoverTheFrameRectangleOnly) {
  struct Case {
    int x, y;
    int result;  // reg, or -1 for none
  } cases[] = {
      {50, 100, 0},  {89, 119, 0},  {90, 110, -1}, {70, 120, -1},  // edges of button 0 (frame height 20)
      {49, 110, -1}, {110, 99, -1}, {230, 119, 3},
  };
  for (const Case& c : cases) {
    PendingState = PND_BUTTON;
    SetSelectResult(-1);
    Mouse(c.x, c.y);
    OnSetButtonClick(1, 0);
    EXPECT_EQ(RegValue(), c.result) << c.x << "," << c.y;
    EXPECT_EQ(PendingState, c.result == -1 ? PND_BUTTON : PND_NONE) << c.x << "," << c.y;
  }
}

TEST_F(SetButtonTest, OfOverlappingButtonsTheLastWinsAndResetButtonsAreIgnored) {
  PlaceSetButton(3, 60, 105);  // over button 0
  Mouse(70, 110);
  OnSetButtonClick(1, 0);
  EXPECT_EQ(RegValue(), 3);
  EXPECT_EQ(State(0), 2);
  EXPECT_EQ(State(3), 2);
  PendingState = PND_BUTTON;
  PlaceSetButton(0, 50, 100, 0);
  PlaceSetButton(3, 60, 105, 3);
  OnSetButtonClick(1, 0);
  EXPECT_EQ(RegValue(), 0);
  EXPECT_EQ(State(3), 3);
}

TEST_F(SetButtonTest, APressedButtonTheCursorLeftIsDrawnNormalAgain) {
  Mouse(MidX(0), 110);
  OnSetButtonClick(1, 1);
  ASSERT_EQ(Shown(0), 2);
  Mouse(MidX(1), 110);
  OnSetButtonClick(1, 1);
  EXPECT_EQ(State(0), 0);
  EXPECT_EQ(Shown(0), 0);
  EXPECT_EQ(Shown(1), 2);
}

TEST_F(SetButtonTest, TheRightClickTakesTheRightClickButtonUnlessThereIsNone) {
  Links().cancelButton = -1;
  EXPECT_EQ(SelectCancelButton(), 0);
  EXPECT_EQ(PendingState, PND_BUTTON);
  EXPECT_EQ(RegType(), NODE_STRING);
  Links().cancelButton = 5;
  EXPECT_EQ(SelectCancelButton(), 1);
  EXPECT_EQ(PendingState, PND_NONE);
  EXPECT_EQ(RegValue(), 5);
}

TEST_F(SetButtonTest, HoverShowsTheHoverFrameUntilTheCursorLeaves) {
  Mouse(MidX(1), 110);
  OnEventMouseMove(window);
  EXPECT_EQ(State(1), 1);
  EXPECT_EQ(Shown(1), 1);
  Mouse(MidX(3), 110);
  OnEventMouseMove(window);
  EXPECT_EQ(State(1), 0);
  EXPECT_EQ(Shown(1), 0);
  EXPECT_EQ(State(3), 1);
  // A pressed button under the cursor ends the walk: the buttons after it keep their state.
  GetButtonRecord(3)->image.bState = 1;
  PlaceSetButton(2, MidX(3) - 20, 100, 2);
  OnEventMouseMove(window);
  EXPECT_EQ(State(2), 2);
  EXPECT_EQ(State(3), 1);
  // Reset buttons are left alone.
  PlaceSetButton(0, 50, 100, 3);
  Mouse(MidX(0), 110);
  OnEventMouseMove(window);
  EXPECT_EQ(State(0), 3);
}

TEST_F(SetButtonTest, UpAndDownWrapOverTheEligibleButtons) {
  // Button 1 reset, button 3 of zero width: only 0 and 2 (and 4) take part.
  ASSERT_TRUE(CreateButtonTable(5));
  for (int i = 0; i < 5; ++i) {
    SolidPicture(&GetButtonRecord(i)->image, 40, 20, {0x101010, 0x202020, 0x303030});
    PlaceSetButton(i, 50 + 60 * i, 100);
  }
  GetButtonRecord(1)->image.bState = 3;
  GetButtonRecord(3)->image.sWidth = 0;
  struct Case {
    int overButton;  // -1 none
    DWORD key;
    int to;
  } cases[] = {
      {-1, 8, 0}, {0, 8, 2}, {2, 8, 4}, {4, 8, 0},  // Down; the last wraps to the first
      {-1, 4, 0}, {4, 4, 2}, {2, 4, 0}, {0, 4, 4},  // Up; the first wraps to the last
      {1, 8, 0},                                    // over a reset button: as over none
  };
  for (const Case& c : cases) {
    Mouse(c.overButton == -1 ? 5 : MidX(c.overButton), c.overButton == -1 ? 5 : 110);
    Links().calls.clear();
    OnEventKeyAction(c.key);
    // The cursor jumps to the button's centre.
    EXPECT_EQ(Links().calls, (std::vector<std::string>{"Warp " + std::to_string(MidX(c.to)) + " 110"}))
        << c.overButton << " " << c.key;
  }
  for (int i : {0, 2, 4}) GetButtonRecord(i)->image.bState = 3;
  Links().calls.clear();
  OnEventKeyAction(8);
  EXPECT_TRUE(Links().calls.empty()) << "no eligible button";
}

TEST_F(SetButtonTest, ButtonLabelsAreDrawnOverThePressedButton) {
  CButtonRecord* b = ButtonTable[1];
  const char label[] = "あ";
  std::memcpy(b->szLabel, label, sizeof label);
  b->sLabelX = 8;
  b->sLabelY = 0;
  Mouse(MidX(1), 110);
  OnSetButtonClick(1, 1);
  EXPECT_NE(Rgb(Px(DisplayScreen, 110 + 8 + 4, 104)), 0x303030u) << "the label covers the picture";
  EXPECT_EQ(Rgb(Px(DisplayScreen, 110 + 2, 104)), 0x303030u) << "left of the label";
}

TEST_F(SetButtonTest, ATableWithoutButtonsOrWithoutATableDoesNothing) {
  FreeButtonTable();
  Mouse(MidX(0), 110);
  EXPECT_EQ(OnSetButtonClick(1, 0), 0);
  OnEventMouseMove(window);
  OnEventKeyAction(8);
  EXPECT_EQ(PendingState, PND_BUTTON);
  EXPECT_TRUE(Links().calls.empty());
}

}  // namespace
}  // namespace choicetest
