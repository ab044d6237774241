// The choice table: its bounds against counts and indexes from files and
// scripts, the result register, and a choice block shown in the window.
#include <climits>
#include <cstring>

#include "choice/choice_fixture.h"

namespace choicetest {
namespace {

using ChoiceTableTest = ChoiceTest;

TEST_F(ChoiceTableTest, CountsFromFilesAndScriptsAreBoundedByTheFifteenSlots) {
  struct Case {
    int32_t given;
    int stored;
  } cases[] = {{0, 0}, {2, 2}, {15, 15}, {16, 15}, {1000, 15}, {-1, 0}, {INT_MIN, 0}, {INT_MAX, 15}};
  for (const Case& c : cases) {
    EXPECT_EQ(SetChoiceCount(c.given), c.stored) << c.given;
    EXPECT_EQ(ChoiceCount, c.stored) << c.given;
    EXPECT_EQ(UsedChoiceCount(), c.stored) << c.given;
  }
  // A word written past the reader (an older slot, say) still never walks past the table.
  for (int32_t raw : {16, 99999, -7}) {
    // Writing the variable directly skips the clamp in SetChoiceCount, so UsedChoiceCount and
    // GetChoiceItem have to apply the limits again when they read it.
    ChoiceCount = raw;
    EXPECT_EQ(UsedChoiceCount(), raw < 0 ? 0 : 15) << raw;
    EXPECT_EQ(GetChoiceItem(15), nullptr) << raw;
    EXPECT_EQ(GetChoiceItem(-1), nullptr) << raw;
  }
  ChoiceCount = 3;
  EXPECT_EQ(GetChoiceItem(2), &ChoiceTable[2]);
  // Slot 3 exists in the table but lies past the count in use, so it is refused just like an index
  // outside the table.
  EXPECT_EQ(GetChoiceItem(3), nullptr);
}

TEST_F(ChoiceTableTest, RestoredSlotsAreRefusedOutsideTheTableAndLabelsCutToFit) {
  // The index is checked against the fifteen slots, not against ChoiceCount: no selection has been
  // shown here, yet slot 14 is accepted below.
  EXPECT_EQ(SetChoiceItem(-1, 1, 2, 3, 4, "x"), 0);
  EXPECT_EQ(SetChoiceItem(15, 1, 2, 3, 4, "x"), 0);
  ASSERT_EQ(SetChoiceItem(14, 10, 20, 300, 24, "abc"), 1);
  EXPECT_EQ(ChoiceTable[14].x, 10);
  EXPECT_EQ(ChoiceTable[14].height, 24);
  EXPECT_STREQ(ChoiceTable[14].label, "abc");
  // 200 two-byte characters: cut to 127 (254 bytes), never inside a character.
  std::string longText;
  for (int i = 0; i < 200; ++i) longText += "あ";
  ASSERT_EQ(SetChoiceItem(0, 0, 0, 1, 1, longText.c_str()), 1);
  EXPECT_EQ(std::strlen(ChoiceTable[0].label), 254u);
  // A missing label is stored as an empty one and still counts as success.
  EXPECT_EQ(SetChoiceItem(1, 0, 0, 1, 1, nullptr), 1);
  EXPECT_STREQ(ChoiceTable[1].label, "");
}

TEST_F(ChoiceTableTest, ResultRegisterBecomesAnIntegerWhateverItHeld) {
  ASSERT_NE(ScriptVarList, nullptr);
  ASSERT_STREQ(ScriptVarList->m_szName, "reg");
  EXPECT_EQ(RegType(), NODE_STRING);
  SetSelectResult(7);
  EXPECT_EQ(RegType(), NODE_INT);
  EXPECT_EQ(RegValue(), 7);
  const float f = 2.5f;
  // Turns the register into a float, so the second call has to replace a type that is neither the
  // string it began with nor the integer just stored.
  SetNodeValue(ScriptVarList, NODE_FLOAT, &f);
  SetSelectResult(-1);
  EXPECT_EQ(RegType(), NODE_INT);
  EXPECT_EQ(RegValue(), -1);
}

TEST_F(ChoiceTableTest, ChoicesAreShownGreyPresentedAndTheCursorGlidesToTheFirst) {
  Window();
  ShowN(3);
  EXPECT_EQ(ChoiceCount, 3);
  EXPECT_EQ(ChoiceHighlight, -1);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(ChoicePixel(i), Grey()) << i;
  EXPECT_EQ(ChoicePixel(3), 0u) << "slots past the count stay empty";
  // Drawing in grey goes through the shared TextColor. If it were not put back, later text would
  // come out grey as well.
  EXPECT_EQ(TextColor, kWhite) << "the text colour comes back";
  // The window is on the screen the player sees.
  const auto front = scenetest::Front();
  EXPECT_EQ(Rgb(front[size_t(kWinY + ChoiceY(1) + 5) * scenetest::kW + kWinX + kOriginX + 5]), Grey());
  // (window x + first x + 4, window y + first y + height - 5)
  EXPECT_EQ(Links().calls, (std::vector<std::string>{"Glide 124 429"}));
}

TEST_F(ChoiceTableTest, ABlockOfFifteenIsShownWholeAndALongerCountIsCut) {
  Window();
  ShowN(15);
  // Five choices are sampled because no more fit: choice 4 ends at 10 + 24 * 5 = 130 of the
  // window's 150 rows, and choice 5 would end at 154.
  for (int i = 0; i < 5; ++i) EXPECT_EQ(ChoicePixel(i), Grey()) << i;
  ScriptChoice slots[kChoiceSlots] = {};
  // The array has fifteen entries, so the count must be cut before the slots are copied; reading
  // forty would run past its end.
  ShowChoices(slots, 40);
  EXPECT_EQ(ChoiceCount, 15);
}

TEST_F(ChoiceTableTest, AWindowThePlayerHidIsShownBeforeItsChoicesAreDrawn) {
  // Starts at 0, hidden by the player, so the 1 found afterwards was set by ShowChoices itself.
  CMsgWindowRecord* w = Window(0);
  ShowN(2);
  EXPECT_EQ(w->cVisible, 1);
  EXPECT_EQ(ChoicePixel(1), Grey());
}

TEST_F(ChoiceTableTest, WithoutACurrentWindowNothingIsDrawnOrMoved) {
  Window();
  // With a single window in the table, these indexes fall below it, just past it and far past it.
  // The count is still stored, but drawing and cursor moves need a window record and are left out.
  for (int current : {-1, 1, 4096}) {
    CurrentWindow = current;
    Links().calls.clear();
    ShowN(2);
    EXPECT_EQ(ChoiceCount, 2) << current;
    EXPECT_EQ(ChoicePixel(0), 0u) << current;
    EXPECT_TRUE(Links().calls.empty()) << current;
    RestoreChoiceCursor();
    EXPECT_TRUE(Links().calls.empty()) << current;
  }
}

TEST_F(ChoiceTableTest, TheCursorReturnsToTheFirstChoiceOnlyWhileASelectionWaits) {
  Window();
  ShowN(2);
  for (int state : {PND_SLCT, PND_PROMPT, PND_NONE, PND_BACKLOG}) {
    PendingState = state;
    // Drops the glide made by ShowN or by the state before, so the size counts just this call.
    Links().calls.clear();
    RestoreChoiceCursor();
    EXPECT_EQ(Links().calls.size(), state == PND_SLCT ? 1u : 0u) << state;
  }
}

TEST_F(ChoiceTableTest, TheSlotsAreHandedOverToTheInterpretersAndTheWindowsTables) {
  ScenePresentHooks present{};
  FillChoicePresentHooks(&present);
  EXPECT_EQ(present.ShowChoices, &ShowChoices);
  SceneLinks links = DefaultSceneLinks();
  FillChoiceSceneLinks(&links);
  EXPECT_EQ(links.DrawChoiceList, &DrawChoiceList);
  EventModeHooks h{};
  FillEventInputHooks(&h);
  EXPECT_EQ(h.OnChoiceClick, &OnChoiceClick);
  EXPECT_EQ(h.ToggleEventWindows, &ToggleEventWindows);

  // Installing keeps the other entries of the tables in use.
  SetEventModeHooks(nullptr);
  SetSceneLinks(nullptr);
  const auto backlog = ScenePresent().AddBacklogText;
  const auto stopSound = EventModeServices().StopSound;
  const auto fill = Scene().GetFillColor;
  InstallChoiceHooks();
  InstallEventInputHooks();
  EXPECT_EQ(ScenePresent().ShowChoices, &ShowChoices);
  EXPECT_EQ(ScenePresent().AddBacklogText, backlog);
  EXPECT_EQ(Scene().DrawChoiceList, &DrawChoiceList);
  EXPECT_EQ(Scene().GetFillColor, fill);
  EXPECT_EQ(EventModeServices().OnSetButtonClick, &OnSetButtonClick);
  EXPECT_EQ(EventModeServices().StopVoiceOnAdvance, &StopVoiceOnAdvance);
  EXPECT_EQ(EventModeServices().StopSound, stopSound);
  // ChoiceTest::TearDown clears the event mode and scene tables but not this one, so it is put
  // back here.
  SetScenePresentHooks(nullptr);
}

}  // namespace
}  // namespace choicetest
