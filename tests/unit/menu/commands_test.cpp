// The menu commands: each id's effect on its setting and its marks, the
// entry points of the parts still to come, posted messages, dropped re-entry,
// font faces, skipping to the next choice, the brightness filter, and the
// greying around program modes, yes/no screens and the backlog.
#include <cstring>

#include "graphics/AntiFont.h"
#include "graphics/VirtualScreen.h"
#include "menu/menu_fixture.h"
#include "platform/headless/control.h"

namespace {

using namespace ::plat;
using menutest::MenuTest;
using menutest::TheSpy;

using Calls = std::vector<std::string>;

class CommandsTest : public MenuTest {
 protected:
  void SetUp() override {
    MenuTest::SetUp();
    ASSERT_EQ(Start(), 1);
  }
};

// Each row: the command, the setting it changes (before -> after), the items
// that must be checked and unchecked afterwards.
TEST_F(CommandsTest, SwitchesAndChoicesFollowTheirSettings) {
  zel::SystemSettingsWords& s = zel::SystemSettings;
  struct Row {
    UINT id;
    int32_t* setting;
    int32_t before, after;
    std::vector<UINT> checked, unchecked;
  };
  const Row rows[] = {
      {107, &s.NoEffects, 0, 1, {107}, {}},
      {107, &s.NoEffects, 1, 0, {}, {107}},
      {107, &s.NoEffects, 2, 1, {107}, {}},
      {32990, &s.AutoAdvance, 0, 1, {32990}, {}},
      {32990, &s.AutoAdvance, 1, 0, {}, {32990}},
      {32992, &s.AntiAlias, 0, 1, {32992}, {}},
      {32992, &s.AntiAlias, 1, 0, {}, {32992}},
      {115, &s.CursorMove, 1, 0, {}, {115}},
      {115, &s.CursorMove, 0, 1, {115}, {}},
      {32981, &s.TextSpeed, 1, 0, {32981}, {32982, 32983, 32984, 32985}},
      {32983, &s.TextSpeed, 0, 2, {32983}, {32981, 32982, 32984, 32985}},
      {32983, &s.TextSpeed, 2, 2, {32983}, {32981, 32982, 32984, 32985}},  // chosen again: stays
      {32984, &s.TextSpeed, 2, 3, {32984}, {32981, 32982, 32983, 32985}},
      {32985, &s.TextSpeed, 3, 4, {32985}, {32981, 32982, 32983, 32984}},
      {32987, &s.SkipReadOnly, 1, 0, {32987}, {32986}},
      {32987, &s.SkipReadOnly, 0, 0, {32987}, {32986}},
      {32986, &s.SkipReadOnly, 0, 1, {32986}, {32987}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(testing::Message() << "id " << r.id << " from " << r.before);
    *r.setting = r.before;
    Command(r.id);
    EXPECT_EQ(*r.setting, r.after);
    for (UINT id : r.checked) EXPECT_TRUE(Checked(id)) << id;
    for (UINT id : r.unchecked) EXPECT_FALSE(Checked(id)) << id;
    // The cursor glide takes the option at once.
    if (r.id == 115) {
      EXPECT_EQ(app_test_->keys->GetCursorThread()->GetMoveOption(), r.after);
    }
  }
  EXPECT_TRUE(TheSpy().calls.empty());
}

TEST_F(CommandsTest, DialogsAndPostedMessages) {
  Command(108);
  Command(32991);
  Command(112);
  EXPECT_EQ(TheSpy().calls, (Calls{"ShowSoundDialog", "ShowAutoAdvanceDialog", "ShowAboutDialog"}));

  // The backlog: the wheel message with +1 in the high word, for the next frame.
  Take(WM_MOUSEWHEEL);
  Command(32988);
  std::vector<MSG> wheel = Take(WM_MOUSEWHEEL);
  ASSERT_EQ(wheel.size(), 1u);
  EXPECT_EQ(wheel[0].wParam, WPARAM(0x10000));
  EXPECT_EQ(wheel[0].lParam, 0);
  EXPECT_EQ(wheel[0].hwnd, Window());

  // Quit: the same WM_CLOSE as the close box, posted.
  Command(114);
  std::vector<MSG> close = Take(WM_CLOSE);
  ASSERT_EQ(close.size(), 1u);
  EXPECT_EQ(close[0].hwnd, Window());
  EXPECT_TRUE(IsWindow(Window()));

  // Ids that are no command do nothing.
  TheSpy().calls.clear();
  const int32_t speed = zel::SystemSettings.TextSpeed;
  for (UINT id : {0u, 999u, 32989u, zel::kItemFirstFontFace + UINT(zel::FontFaceCount), 65535u}) Command(id);
  EXPECT_TRUE(TheSpy().calls.empty());
  EXPECT_EQ(zel::SystemSettings.TextSpeed, speed);
  EXPECT_TRUE(Boxes().empty());
}

TEST_F(CommandsTest, ACommandWhileAnotherRunsIsDropped) {
  zel::SystemSettings.NoEffects = 0;
  TheSpy().nestedIn = "ShowSoundDialog";
  TheSpy().nestedMessage = WM_COMMAND;
  TheSpy().nestedWParam = 107;
  Command(108);
  EXPECT_EQ(zel::SystemSettings.NoEffects, 0);
  // Once it is over, commands run again.
  Command(107);
  EXPECT_EQ(zel::SystemSettings.NoEffects, 1);
}

TEST_F(CommandsTest, FontFaceBecomesTheDisplayFont) {
  ASSERT_GE(zel::FontFaceCount, 2);
  const std::string before = zel::SystemSettings.FontFace;
  int old = -1;
  for (int i = 0; i < zel::FontFaceCount; ++i)
    if (before == zel::GetFontFace(i)) old = i;
  ASSERT_GE(old, 0);
  const int next = old == 0 ? 1 : 0;
  Command(zel::kItemFirstFontFace + UINT(next));
  EXPECT_STREQ(zel::SystemSettings.FontFace, zel::GetFontFace(next));
  EXPECT_TRUE(Checked(zel::kItemFirstFontFace + UINT(next)));
  EXPECT_FALSE(Checked(zel::kItemFirstFontFace + UINT(old)));
  ASSERT_NE(zel::DisplayScreen, nullptr);
  EXPECT_STREQ(zel::DisplayScreen->logFont.lfFaceName, zel::GetFontFace(next));
  EXPECT_EQ(zel::DisplayScreen->logFont.lfHeight, zel::SystemSettings.FontSize);
  EXPECT_EQ(zel::SystemSettings.TextFontSize, zel::vsGetFontCellWidth());
  EXPECT_EQ(TheSpy().calls, (Calls{"RelayoutWindowText"}));

  // With the backlog open its page is drawn again instead.
  TheSpy().calls.clear();
  zel::PendingState = zel::PND_BACKLOG;
  Command(zel::kItemFirstFontFace + UINT(old));
  EXPECT_EQ(zel::SystemSettings.FontFace, before);
  EXPECT_EQ(TheSpy().calls, (Calls{"DrawBacklogPage 1"}));
}

TEST_F(CommandsTest, SkipToTheNextChoice) {
  struct Row {
    int32_t skip, pending;
    int hidden;
    int32_t skipAfter;
    bool checked;
    Calls calls;
  };
  const Row rows[] = {
      {0, zel::PND_NONE, 0, 0, false, {}},                      // forbidden by the script
      {8, zel::PND_NONE, 0, 1, false, {}},                      // already skipping: stops
      {1, zel::PND_SLCT, 0, 1, false, {}},                      // at a choice
      {1, zel::PND_BACKLOG, 0, 1, false, {}},                   // in the backlog
      {1, zel::PND_PROMPT, 1, 1, false, {}},                    // windows hidden by the right click
      {1, zel::PND_FPROMPT, 1, 1, false, {}},                   //
      {1, zel::PND_PROMPT, 0, 8, true, {"CancelPendingWait"}},  // a click wait ends at once
      {1, zel::PND_NONE, 1, 8, true, {"CancelPendingWait"}},    //
      {4, zel::PND_TYPING, 0, 8, true, {"CancelPendingWait"}},  // from a Ctrl skip
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(testing::Message() << "skip " << r.skip << " pending " << r.pending);
    zel::SkipMode = r.skip;
    zel::PendingState = r.pending;
    TheSpy().windowHidden = r.hidden;
    TheSpy().calls.clear();
    CheckMenuItem(zel::MainMenu, 106, r.skip == 8 ? MF_CHECKED : MF_UNCHECKED);
    Command(106);
    EXPECT_EQ(zel::SkipMode, r.skipAfter);
    EXPECT_EQ(Checked(106), r.checked);
    EXPECT_EQ(TheSpy().calls, r.calls);
  }
}

TEST_F(CommandsTest, BrightnessFilter) {
  struct Row {
    int dialog;  // the level the dialog returns; -1 no dialog
    int32_t pending;
    int shown;
    Calls calls;
  };
  const Row rows[] = {
      {-1, zel::PND_NONE, 1, {"RunFilterDialog 40"}},
      {40, zel::PND_NONE, 1, {"RunFilterDialog 40"}},   // unchanged
      {101, zel::PND_NONE, 1, {"RunFilterDialog 40"}},  // out of range
      {70, zel::PND_NONE, 0, {"RunFilterDialog 40", "SetWindowsFilterLevel 70 0"}},
      {70,
       zel::PND_PROMPT,
       1,
       {"RunFilterDialog 40", "SetWindowsFilterLevel 70 1", "RedrawSceneWindows 0", "RedrawWindowText 1 0"}},
      {70, zel::PND_SLCT, 0, {"RunFilterDialog 40", "SetWindowsFilterLevel 70 1"}},
      {70,
       zel::PND_TYPING,
       1,
       {"RunFilterDialog 40", "SetWindowsFilterLevel 70 0", "RunMessageTypewriter", "RedrawSceneWindows 0",
        "RedrawWindowText 1 0"}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(testing::Message() << "dialog " << r.dialog << " pending " << r.pending);
    zel::SystemSettings.FilterLevel = 40;
    zel::SystemSettings.TextSpeed = 1;
    zel::PendingState = r.pending;
    TheSpy().filterLevel = r.dialog;
    TheSpy().windowShown = r.shown;
    TheSpy().calls.clear();
    Command(zel::kItemFilter);
    EXPECT_EQ(TheSpy().calls, r.calls);
    const bool changed = r.calls.size() > 1;
    EXPECT_EQ(zel::SystemSettings.FilterLevel, changed ? r.dialog : 40);
    EXPECT_EQ(zel::SystemSettings.TextSpeed, 1);
  }
  // The message being typed was typed out at the instant speed.
  EXPECT_EQ(TheSpy().typedAtSpeed, 3);
}

// ---- Greying -----------------------------------------------------------------------

class GreyingTest : public CommandsTest {
 protected:
  // The state of the items the greying touches: "106 113 32988 114 font" with
  // 1 for greyed.
  static std::string Marks() {
    std::string out;
    for (UINT id : {106u, 113u, 32988u, 114u, zel::kItemFirstFontFace}) out += Greyed(id) ? '1' : '0';
    return out;
  }
};

TEST_F(GreyingTest, ModesYesNoScreensAndTheBacklog) {
  zel::CZelBase* game = Game();
  ASSERT_GT(zel::FontFaceCount, 0);
  EXPECT_EQ(Marks(), "00000");
  // A program mode runs.
  game->EnableMenus(0);
  EXPECT_EQ(Marks(), "11101");
  EXPECT_EQ(game->AreMenusGreyed(), 1);
  game->EnableMenus(1);
  EXPECT_EQ(Marks(), "00000");
  EXPECT_EQ(game->AreMenusGreyed(), 0);

  struct Step {
    void (*run)(zel::CZelBase* g);
    const char* marks;
  };
  // Each sequence from a fresh state: the marks after each step.
  const std::vector<std::vector<Step>> sequences = {
      // A yes/no screen from event mode: everything comes back.
      {{[](zel::CZelBase* g) { g->EnableMenusForDialog(0); }, "11111"},
       {[](zel::CZelBase* g) { g->EnableMenusForDialog(1); }, "00000"}},
      // From inside a mode: the mode's greying stays.
      {{[](zel::CZelBase* g) { g->EnableMenus(0); }, "11101"},
       {[](zel::CZelBase* g) { g->EnableMenusForDialog(0); }, "11111"},
       {[](zel::CZelBase* g) { g->EnableMenusForDialog(1); }, "11101"},
       {[](zel::CZelBase* g) { g->EnableMenus(1); }, "00000"}},
      // From the backlog: the title item stays greyed.
      {{[](zel::CZelBase* g) { g->EnableTitleMenus(0); }, "01000"},
       {[](zel::CZelBase* g) { g->EnableMenusForDialog(0); }, "11111"},
       {[](zel::CZelBase* g) { g->EnableMenusForDialog(1); }, "01000"},
       {[](zel::CZelBase* g) { g->EnableTitleMenus(1); }, "00000"}},
  };
  for (size_t k = 0; k < sequences.size(); ++k) {
    for (size_t i = 0; i < sequences[k].size(); ++i) {
      sequences[k][i].run(game);
      EXPECT_EQ(Marks(), sequences[k][i].marks) << "sequence " << k << " step " << i;
    }
  }
  // Item 114 is greyed only while a yes/no screen is open.
  EXPECT_FALSE(Greyed(114));
}

TEST_F(GreyingTest, GreyedItemsCannotBeChosen) {
  Game()->EnableMenus(0);
  EXPECT_FALSE(headless::ChooseMenuItem(113));
  EXPECT_FALSE(headless::ChooseMenuItem(106));
  // Settings stay open while a mode runs.
  zel::SystemSettings.NoEffects = 0;
  EXPECT_TRUE(headless::ChooseMenuItem(107));
  Drain();
  EXPECT_EQ(zel::SystemSettings.NoEffects, 1);
  Game()->EnableMenus(1);
}

}  // namespace
