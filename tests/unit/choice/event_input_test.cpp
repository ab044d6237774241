// The message screen's reaction to each input bit, the window's system buttons
// and hiding and showing the windows.
#include "choice/choice_fixture.h"
#include "graphics/SpriteLayer.h"

namespace choicetest {
namespace {

using EventInputTest = ChoiceTest;

// --- Input bits ------------------------------------------------------------

TEST_F(EventInputTest, EachInputBitActsAsTheMessageScreenSays) {
  // A case gives the input bit, the situation it arrives in and everything it may change. Wheel
  // messages carry the turn in the high word of wParam: 65536 is 1 shifted up by 16, one up, and
  // 4294901760 is 0xFFFF0000, the same for -1.
  struct Case {
    DWORD bit;
    int32_t state;
    int32_t skip;
    int visibility;
    int32_t stateAfter;
    int32_t skipAfter;
    const char* posted;  // "message wParam", or null
    const char* link;    // call of the links, or null
    int visibilityAfter;
  } cases[] = {
      // Ctrl starts skipping and ends the wait (unless skipping is forbidden).
      {128, PND_PROMPT, SKIP_NORMAL, 1, PND_NONE, SKIP_CTRL, nullptr, nullptr, 1},
      {128, PND_PAUSE, SKIP_TO_CHOICE, 1, PND_NONE, SKIP_CTRL, nullptr, nullptr, 1},
      {128, PND_PROMPT, SKIP_FORBIDDEN, 1, PND_PROMPT, SKIP_FORBIDDEN, nullptr, nullptr, 1},
      {128, PND_PROMPT, SKIP_NORMAL, 0, PND_PROMPT, SKIP_NORMAL, nullptr, nullptr, 0},  // windows hidden
      // Page Up and Page Down turn the wheel.
      {256, PND_PROMPT, SKIP_NORMAL, 1, PND_PROMPT, SKIP_NORMAL, "522 65536", nullptr, 1},
      {512, PND_PROMPT, SKIP_NORMAL, 1, PND_PROMPT, SKIP_NORMAL, "522 4294901760", nullptr, 1},
      // Home and End open the backlog at a prompt, a selection or in the backlog.
      {1024, PND_PROMPT, SKIP_NORMAL, 1, PND_PROMPT, SKIP_NORMAL, nullptr, "ShowBacklogPage 0", 1},
      {2048, PND_FPROMPT, SKIP_NORMAL, 1, PND_FPROMPT, SKIP_NORMAL, nullptr, "ShowBacklogPage 1", 1},
      {2048, PND_SLCT, SKIP_NORMAL, 1, PND_SLCT, SKIP_NORMAL, nullptr, "ShowBacklogPage 1", 1},
      {1024, PND_BACKLOG, SKIP_NORMAL, 1, PND_BACKLOG, SKIP_NORMAL, nullptr, "ShowBacklogPage 0", 1},
      {1024, PND_NONE, SKIP_NORMAL, 1, PND_NONE, SKIP_NORMAL, nullptr, nullptr, 1},
      {1024, PND_BUTTON, SKIP_NORMAL, 1, PND_BUTTON, SKIP_NORMAL, nullptr, nullptr, 1},
      {2048, PND_PROMPT, SKIP_NORMAL, 0, PND_PROMPT, SKIP_NORMAL, nullptr, nullptr, 0},  // windows hidden
      // Space is the right click: it hides the windows at a prompt.
      {2, PND_PROMPT, SKIP_NORMAL, 1, PND_PROMPT, SKIP_NORMAL, nullptr, nullptr, 0},
      {2, PND_PROMPT, SKIP_NORMAL, 0, PND_PROMPT, SKIP_NORMAL, nullptr, nullptr, 1},
      // Up and Down away from a selection or a button wait, and the other bits: nothing.
      {4, PND_PROMPT, SKIP_NORMAL, 1, PND_PROMPT, SKIP_NORMAL, nullptr, nullptr, 1},
      {1, PND_PROMPT, SKIP_NORMAL, 1, PND_PROMPT, SKIP_NORMAL, nullptr, nullptr, 1},
      {16, PND_PROMPT, SKIP_NORMAL, 1, PND_PROMPT, SKIP_NORMAL, nullptr, nullptr, 1},
      {0x10000, PND_PROMPT, SKIP_NORMAL, 1, PND_PROMPT, SKIP_NORMAL, nullptr, nullptr, 1},
  };
  // One window serves all cases, so the loop must set state, skip mode, visibility, menu check,
  // log and queue anew before each key.
  CMsgWindowRecord* w = Window();
  for (const Case& c : cases) {
    PendingState = c.state;
    SkipMode = c.skip;
    w->cVisible = static_cast<signed char>(c.visibility);
    plat::CheckMenuItem(MainMenu, kSkipToChoiceMenuItem,
                        c.skip == SKIP_TO_CHOICE ? MF_CHECKED : MF_UNCHECKED);
    Links().calls.clear();
    Posted();
    OnEventKeyAction(c.bit);
    EXPECT_EQ(PendingState, c.stateAfter) << c.bit << " at " << c.state;
    EXPECT_EQ(SkipMode, c.skipAfter) << c.bit << " at " << c.state;
    EXPECT_EQ(Posted(), c.posted ? std::vector<std::string>{c.posted} : std::vector<std::string>{})
        << c.bit << " at " << c.state;
    EXPECT_EQ(Links().calls, c.link ? std::vector<std::string>{c.link} : std::vector<std::string>{})
        << c.bit << " at " << c.state;
    EXPECT_EQ(w->cVisible, c.visibilityAfter) << c.bit << " at " << c.state;
    // The case that begins in SKIP_TO_CHOICE is the one that starts with the item checked; Ctrl
    // must remove the check along with the mode.
    if (c.bit == 128 && c.skip != SKIP_FORBIDDEN) {
      EXPECT_FALSE(SkipChecked()) << "skip check removed";
    }
  }
}

// --- System buttons ------------------------------------------------------------

class WindowButtonTest : public ChoiceTest {
 protected:
  void SetUp() override {
    ChoiceTest::SetUp();
    w = Window();
    // The system buttons react to hovering at a prompt or selection, so the tests begin at a
    // prompt.
    PendingState = PND_PROMPT;
  }
  // The frame a system button at (x, y) in the window shows, or -1.
  static int Shown(int x, int y) {
    // Samples the middle of a 40 x 20 button. Its three frames differ in colour, so one pixel
    // tells which is shown; -1 means that none of them was drawn there.
    const uint32_t p = Rgb(Px(DisplayScreen, kWinX + x + 20, kWinY + y + 10));
    return p == 0x111111 ? 0 : p == 0x222222 ? 1 : p == 0x333333 ? 2 : -1;
  }
  // Places the cursor on the button's middle without calling a handler, so the test chooses
  // between hover, press and release.
  void OnButton(int x, int y) { Mouse(kWinX + x + 20, kWinY + y + 10); }
  CMsgWindowRecord* w = nullptr;
};

TEST_F(WindowButtonTest, EachActionRunsOnTheReleaseAndALoadEndsTheClick) {
  struct Case {
    const char* action;
    int loaded;  // the load's and the quick load's answer
    const char* link;
    const char* posted;
    int pressedAfter;
  } cases[] = {
      {"savemenu", 0, "RunSaveMode", nullptr, 0},
      {"loadmenu", 0, "RunLoadMode", nullptr, 0},
      {"loadmenu", 1, "RunLoadMode", nullptr, 2},  // the records may be gone: not touched
      {"calllog", 0, nullptr, "522 65536", 0},
      {"startskip", 0, nullptr, "273 106", 0},
      {"quicksave", 0, "QuickSave", nullptr, 0},
      {"quickload", 0, "QuickLoad", nullptr, 0},
      {"quickload", 101, "QuickLoad", nullptr, 2},
      {"QuickLoad", 101, nullptr, nullptr, 0},  // names are compared exactly
      {"", 0, nullptr, nullptr, 0},
  };
  for (const Case& c : cases) {
    // Leaves the new button as the only one in the window, so an earlier case's button at the same
    // place cannot take the click.
    FreeSystemButtons(w);
    CButtonRecord* b = AddSystemButton(w, c.action, 30, 100);
    Links().loadResult = c.loaded;
    Links().quickLoadResult = c.loaded;
    Links().calls.clear();
    Posted();
    OnButton(30, 100);
    // The first argument asks for action, where 0 is auto advance merely asking; the second is 1
    // for the press and 0 for the release. The result is 1 whenever a button was hit, even if its
    // name matches no action.
    EXPECT_EQ(OnWindowButtonClick(1, 0), 1) << c.action;
    EXPECT_EQ(Links().calls, c.link ? std::vector<std::string>{c.link} : std::vector<std::string>{})
        << c.action;
    EXPECT_EQ(Posted(), c.posted ? std::vector<std::string>{c.posted} : std::vector<std::string>{})
        << c.action;
    // Normally the release sets this back to 0. After a load that succeeded it stays at 2, because
    // the handler returns without touching the button again.
    EXPECT_EQ(b->cPressed, c.pressedAfter) << c.action;
    // No press came before, so the release itself drew the pressed frame. Setting cPressed back
    // does not redraw, which leaves that frame on the display.
    EXPECT_EQ(Shown(30, 100), 2) << c.action;
  }
}

TEST_F(WindowButtonTest, ThePressDrawsTheButtonPressedAndAutoAdvanceOnlyAsks) {
  CButtonRecord* b = AddSystemButton(w, "savemenu", 30, 100);
  OnButton(30, 100);
  EXPECT_EQ(OnWindowButtonClick(0, 0), 1) << "auto advance waits over a button";
  // The question was answered with 1 but nothing was drawn: the pixel still matches none of the
  // three frames.
  EXPECT_EQ(Shown(30, 100), -1);
  EXPECT_TRUE(Links().calls.empty());
  EXPECT_EQ(OnWindowButtonClick(1, 1), 1);
  EXPECT_EQ(b->cPressed, 2);
  EXPECT_EQ(Shown(30, 100), 2);
  EXPECT_TRUE(Links().calls.empty()) << "the press does not act";
  const auto front = scenetest::Front();
  // The point (150, 510) is the button's middle on the presented screen, so the press is visible
  // at once and does not wait for the next redraw.
  EXPECT_EQ(Rgb(front[size_t(kWinY + 110) * scenetest::kW + kWinX + 50]), 0x333333u);
}

TEST_F(WindowButtonTest, OnlyButtonsNotResetAndUnderTheCursorTakeAClick) {
  CButtonRecord* b = AddSystemButton(w, "savemenu", 30, 100);
  // The button covers x 30 to 69 and y 100 to 119 of the window, both ends included; 70 and 120
  // are already outside. State 3 refuses the click even in the middle, while the hover state 1
  // accepts it.
  struct Case {
    int mx, my;
    int state;
    int result;
  } cases[] = {
      {kWinX + 30, kWinY + 100, 0, 1}, {kWinX + 69, kWinY + 119, 0, 1}, {kWinX + 70, kWinY + 110, 0, 0},
      {kWinX + 50, kWinY + 120, 0, 0}, {kWinX + 50, kWinY + 110, 3, 0}, {kWinX + 50, kWinY + 110, 1, 1},
  };
  for (const Case& c : cases) {
    b->image.bState = BYTE(c.state);
    Mouse(c.mx, c.my);
    EXPECT_EQ(OnWindowButtonClick(0, 0), c.result) << c.mx << "," << c.my << " state " << c.state;
  }
  // The table has one window, so index 2 names none, and the click is refused although the cursor
  // is over the button.
  CurrentWindow = 2;
  Mouse(kWinX + 50, kWinY + 110);
  EXPECT_EQ(OnWindowButtonClick(1, 0), 0) << "no current window";
}

TEST_F(WindowButtonTest, TheSaveAndLoadScreensPutTheCursorBackOnAPendingChoice) {
  // Also sets PendingState to PND_SLCT, replacing the prompt from SetUp. Without a waiting
  // selection the glide checked below would not happen.
  ShowN(2);
  Links().calls.clear();
  OpenSaveScreen();
  EXPECT_EQ(Links().calls, (std::vector<std::string>{"RunSaveMode", "Glide 124 429"}));
  Links().calls.clear();
  // A save screen that did not run has not moved the player away, so the cursor is left alone.
  Links().saveRuns = 0;
  OpenSaveScreen();
  EXPECT_EQ(Links().calls, (std::vector<std::string>{"RunSaveMode"})) << "saving not allowed";
  Links().calls.clear();
  Links().loadResult = 1;
  EXPECT_EQ(OpenLoadScreen(), 1);
  EXPECT_EQ(Links().calls, (std::vector<std::string>{"RunLoadMode", "Glide 124 429"}));
  Links().quickLoadResult = 0;
  EXPECT_EQ(QuickLoadFromEvent(), 0);
}

TEST_F(WindowButtonTest, HoverShowsTheHoverFrameAndTheSecondPictureAndLeavingRepairsTheFrame) {
  SolidPicture(&w->frame, 600, 150, {0x405060}, "frame");
  // Gives the scene a colour of its own, so a spot repaired from the frame picture cannot be
  // confused with one where the scene shows through.
  vsClear(ComposeScreen, RGB(0, 0, 0x70));  // the scene under the window
  CButtonRecord* a = AddSystemButton(w, "savemenu", 30, 100);
  AddSystemButton(w, "loadmenu", 90, 100);
  // A second picture with its own place in the window, shown while its button is hovered. Button b
  // has none, so hovering that one must not bring any up.
  a->pHover = static_cast<CImageRecord*>(AllocRecordBlock(sizeof(CImageRecord)));
  SolidPicture(a->pHover, 50, 20, {0x777777}, "tip");
  a->pHover->sX = 300;
  a->pHover->sY = 10;
  // Samples the second picture away from both buttons: it covers x 300 to 349 and y 10 to 29 of
  // the window, and the point is (320, 20).
  auto tip = [] { return Rgb(Px(DisplayScreen, kWinX + 320, kWinY + 20)); };
  struct Step {
    int mx, my;
    int pressed;
    int first, second;  // frames shown
    uint32_t tipPixel;
  } steps[] = {
      {kWinX + 50, kWinY + 110, 0, 1, 0, 0x777777},
      {kWinX + 50, kWinY + 110, 2, 2, 0, 0x777777},   // held down: the pressed frame
      {kWinX + 110, kWinY + 110, 0, 0, 1, 0x405060},  // the second picture goes, the frame comes back
      {10, 10, 0, 0, 0, 0x405060},
  };
  // The steps build on each other: the third needs the second picture still on the display to
  // prove its removal, and the last leaves both buttons at their normal frame for the checks that
  // follow.
  for (const Step& s : steps) {
    a->cPressed = static_cast<signed char>(s.pressed);
    Mouse(s.mx, s.my);
    OnEventMouseMove(window);
    EXPECT_EQ(Shown(30, 100), s.first) << s.mx;
    EXPECT_EQ(Shown(90, 100), s.second) << s.mx;
    EXPECT_EQ(tip(), s.tipPixel) << s.mx;
  }
  // Only at the prompts and selections, and only while the window is shown.
  Mouse(kWinX + 50, kWinY + 110);
  // In these states the move is ignored, so the button keeps the normal frame from the last step
  // although the cursor is now over it.
  for (int state : {PND_NONE, PND_BUTTON, PND_TYPING}) {
    PendingState = state;
    OnEventMouseMove(window);
    EXPECT_EQ(Shown(30, 100), 0) << state;
  }
  PendingState = PND_PROMPT;
  w->cVisible = 0;
  OnEventMouseMove(window);
  EXPECT_EQ(Shown(30, 100), 0);
}

TEST_F(WindowButtonTest, BacklogButtonsTakeTheHoverStateWhenTheCursorIsStrictlyInside) {
  ASSERT_TRUE(CreateButtonTable(3));  // a table of the same shape as the backlog's
  CButtonRecord** table = ButtonTable;
  for (int i = 0; i < 3; ++i) {
    SolidPicture(&table[i]->image, 40, 20, {0x101010, 0x202020, 0x303030});
    table[i]->image.sX = SHORT(50 + 60 * i);
    table[i]->image.sY = 100;
  }
  // An empty picture name excludes the button from the walk. Its state is set to 1 beforehand, so
  // a walk that reset it anyway would show up in the check after the loop.
  table[2]->image.szName[0] = 0;  // no picture: not part of the walk
  table[2]->image.bState = 1;
  Links().backlogButtons = table;
  PendingState = PND_BACKLOG;
  struct Step {
    int mx, my;
    // These positions are on the screen, not relative to a window. Button 0 starts at x 50 and y
    // 100: x 60 is inside, while x 50 is on the edge and does not count. The same holds for y 120
    // under button 1.
    int s0, s1;
  } steps[] = {{60, 110, 1, 0}, {50, 110, 0, 0}, {130, 105, 0, 1}, {130, 120, 0, 0}};
  for (const Step& s : steps) {
    Links().calls.clear();
    Mouse(s.mx, s.my);
    OnEventMouseMove(window);
    EXPECT_EQ(table[0]->image.bState, s.s0) << s.mx;
    EXPECT_EQ(table[1]->image.bState, s.s1) << s.mx;
    // The position is passed on to the backlog as well, after the button states, whether or not a
    // button was hit.
    EXPECT_EQ(Links().calls.back(),
              "OnBacklogMouseMove " + std::to_string(s.mx) + " " + std::to_string(s.my));
  }
  EXPECT_EQ(table[2]->image.bState, 1);
  // State 2 must survive a hover that would turn a normal button to 1.
  table[0]->image.bState = 2;
  Mouse(60, 110);
  OnEventMouseMove(window);
  EXPECT_EQ(table[0]->image.bState, 2) << "pressed stays pressed";
  Links().backlogButtons = nullptr;
}

// --- Hiding and showing the windows -----------------------------------------

class ToggleTest : public ChoiceTest {
 protected:
  void SetUp() override {
    ChoiceTest::SetUp();
    w = Window();
    ASSERT_TRUE(CreateSpriteTable(3));
    // Sprite 0 is the background and covers the screen, so wherever another sprite is taken away
    // its colour shows.
    SolidPicture(GetSpriteRecord(0), 800, 600, {0x000080}, "bg");
    CImageRecord* normal = GetSpriteRecord(1);
    SolidPicture(normal, 50, 50, {0x008000}, "chara");
    normal->sX = 10;
    normal->sY = 10;
    CImageRecord* system = GetSpriteRecord(2);
    SolidPicture(system, 50, 50, {0x800000}, "face");
    system->sX = 100;
    system->sY = 10;
    // Kind 1 marks a system sprite, which is hidden and shown together with the windows; sprite 1
    // keeps the normal kind 0.
    system->cKind = 1;
    PendingState = PND_PROMPT;
  }
  static uint32_t At(VirtualScreen* s, int x, int y) { return Rgb(Px(s, x, y)); }
  CMsgWindowRecord* w = nullptr;
};

// The result is 1 exactly in the cases where the visibility changes. With showOnly set, shown
// windows are not hidden, and hidden ones come back just for a click.
TEST_F(ToggleTest, VisibilityChangesByWhoAsks) {
  struct Case {
    int visibility;
    int showOnly, byClick;
    int result;
    int after;
  } cases[] = {
      {1, 0, 0, 1, 0},  // the right click hides
      {0, 0, 0, 1, 1},  // and shows again
      {1, 1, 1, 0, 1},  // a click with the windows shown: nothing to show
      {0, 1, 1, 1, 1},  // a click shows the hidden windows
      {0, 1, 0, 0, 0},  // auto advance leaves them hidden
      {2, 0, 0, 0, 2},  // closed windows are not the player's
      {2, 1, 1, 0, 2},
  };
  for (const Case& c : cases) {
    w->cVisible = static_cast<signed char>(c.visibility);
    EXPECT_EQ(ToggleEventWindows(c.showOnly, c.byClick), c.result) << c.visibility << c.showOnly << c.byClick;
    EXPECT_EQ(w->cVisible, c.after) << c.visibility << c.showOnly << c.byClick;
  }
}

TEST_F(ToggleTest, HidingTakesTheSystemSpritesAlongAndShowingRedrawsThePage) {
  // Draws the sprites onto the screens first; otherwise there would be nothing there for the
  // hiding to remove.
  RedrawSprites(1);
  std::strcpy(MessageTextBuffer, "あい");
  ToggleEventWindows(0, 0);
  EXPECT_EQ(w->cVisible, 0);
  // Hiding adds the bit 0x80 to the kind, so 1 becomes 0x81, and showing takes it off again. The
  // kind itself survives, and the cast keeps the comparison unsigned.
  EXPECT_EQ(BYTE(GetSpriteRecord(2)->cKind), 0x81) << "marked hidden with the windows";
  EXPECT_EQ(GetSpriteRecord(1)->cKind, 0);
  // All three screens must agree: a sprite left behind on one of them could return with a later
  // copy or repair.
  for (VirtualScreen* s : {ComposeScreen, SettledScreen, DisplayScreen}) {
    EXPECT_EQ(At(s, 20, 20), 0x008000u) << "the normal sprite stays";
    EXPECT_EQ(At(s, 120, 20), 0x000080u) << "the system sprite goes";
  }
  EXPECT_EQ(At(DisplayScreen, kWinX + kOriginX + 5, kWinY + kOriginY + 5), 0x000080u) << "no text";
  const auto hidden = scenetest::Front();
  EXPECT_EQ(Rgb(hidden[20 * scenetest::kW + 120]), 0x000080u) << "the whole screen presented";

  ToggleEventWindows(0, 0);
  EXPECT_EQ(w->cVisible, 1);
  EXPECT_EQ(GetSpriteRecord(2)->cKind, 1);
  for (VirtualScreen* s : {ComposeScreen, SettledScreen, DisplayScreen})
    EXPECT_EQ(At(s, 120, 20), 0x800000u) << "the system sprite is back";
  // The text buffer was filled but not drawn before the toggle, so any colour other than the
  // background here comes from showing the page.
  EXPECT_NE(At(DisplayScreen, kWinX + kOriginX + 5, kWinY + kOriginY + 5), 0x000080u) << "the page is drawn";
  const auto shown = scenetest::Front();
  EXPECT_EQ(Rgb(shown[20 * scenetest::kW + 120]), 0x800000u);
}

TEST_F(ToggleTest, WithoutABackgroundTheFillColourShows) {
  // A sprite without a name counts as having no picture, which takes the background away while the
  // table stays as it is.
  SetImageRecordName(GetSpriteRecord(0), "");
  SceneLinkDefaultWords().fillColor = 0x123456;  // as scripts write it, 0xRRGGBB
  RedrawSprites(1);
  ToggleEventWindows(0, 0);
  // The point lies clear of the sprites and of the window, whose last column is x 699, so it shows
  // the bare background.
  EXPECT_EQ(At(DisplayScreen, 700, 500), 0x123456u);
  EXPECT_EQ(At(DisplayScreen, 20, 20), 0x008000u);
  ToggleEventWindows(0, 0);
  EXPECT_EQ(At(DisplayScreen, 700, 500), 0x123456u);
  EXPECT_EQ(At(SettledScreen, 700, 500), 0x123456u);
}

TEST_F(ToggleTest, ChoicesComeBackWithTheWindowAtASelection) {
  ShowN(2);
  // Set directly, without a redraw, so choice 1 is still grey on the display. The lit pixel at the
  // end must come from the redraw when the window returns.
  ChoiceHighlight = 1;
  ToggleEventWindows(0, 0);
  EXPECT_NE(ChoicePixel(1), Lit());
  ToggleEventWindows(0, 0);
  EXPECT_EQ(ChoicePixel(0), Grey());
  EXPECT_EQ(ChoicePixel(1), Lit());
}

TEST_F(ToggleTest, AClickOrSpaceFromEventModeReachesTheToggle) {
  // Event mode's advance shows hidden windows first and does nothing else.
  w->cVisible = 0;
  AdvanceEvent(1);
  EXPECT_EQ(w->cVisible, 1);
  // The click was used up by showing the windows; the same advance must not also end the prompt
  // the player could not see.
  EXPECT_EQ(PendingState, PND_PROMPT);
  // Reaches the same toggle as the right click, which may hide, whereas the advance above can only
  // show.
  OnEventCancel();
  EXPECT_EQ(w->cVisible, 0);
}

TEST_F(ToggleTest, NoWindowTableNoChange) {
  // Without a table there is no record whose visibility could be read, so the toggle has to report
  // no change before it looks at one.
  FreeWindowTable();
  EXPECT_EQ(ToggleEventWindows(0, 0), 0);
}

}  // namespace
}  // namespace choicetest
