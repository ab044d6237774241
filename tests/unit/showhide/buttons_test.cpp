// btnset, btnreset, btnon, btnoff, btnenable, btndisable and rbtn: the button
// records they leave, the messages, the button wait and the skip it ends.
#include "game/MenuBar.h"
#include "platform/menu.h"
#include "showhide_fixture.h"

namespace showhide_test {
namespace {

// Expected message texts in UTF-8; Debug() adds the box caption so that they compare with Boxes().
// kArg3 serves both coordinates: a bad x and a bad y give it once each, so btnset(1) lists it
// twice.
const char8_t kArg1[] = u8"btnsetコマンドの第1引数に不正な値が渡されました。";
const char8_t kArg2[] = u8"btnsetコマンドの第2引数に不正な値が渡されました。";
const char8_t kArg3[] = u8"btnsetコマンドの第3引数に不正な値が渡されました。";
const char8_t kArg4[] = u8"btnsetコマンドの第4引数に不正な値が渡されました。";
const char8_t kArg5[] = u8"btnsetコマンドの第5引数に不正な値が渡されました。";
const char8_t kArg6[] = u8"btnsetコマンドの第6引数に不正な値が渡されました。";
const char8_t kReset[] = u8"btnresetコマンドに不正な値が渡されました。";

// Each test starts with three buttons numbered 0 to 2, all in state 3. The base SetUp has to run
// first, since it makes the grp folder that WriteBmp writes into and resets the script tables
// RunLine uses.
class ButtonsTest : public ShowHideTest {
 protected:
  void SetUp() override {
    ShowHideTest::SetUp();
    ASSERT_TRUE(CreateButtonTable(3));
    // State 3 is neither of the values the commands leave on a shown button, so a record that was
    // not touched can be told from one that was set to 0.
    for (int i = 0; i < 3; ++i) Button(i)->image.bState = 3;
    WriteBmp("btn", Solid(20, 30, 7, 8, 9));  // three frames of 10 rows
  }
};

// A bad argument is reported and replaced by its empty or zero value while the others still count:
// with "L","a",6 the label is stored, its x becomes 0 and its y is still 6.
TEST_F(ButtonsTest, BtnsetTakesEachArgumentOrGoesOnWithEmptyAndZero) {
  const struct {
    const char* line;
    // One entry per bad argument, in the order the boxes appear.
    std::vector<const char8_t*> messages;
    const char* name;  // the button's picture afterwards
    int x, y;
    const char* label;
    int labelX, labelY;
  } cases[] = {
      {"btnset(1,\"btn\",10,20)", {}, "btn", 10, 20, "", 0, 0},
      {"btnset(1,\"btn\",10,20,\"OK\",5,-6)", {}, "btn", 10, 20, "OK", 5, -6},
      {"btnset(1,\"btn\",10,20,0,5,6)", {}, "btn", 10, 20, "", 0, 0},     // no label
      {"btnset(1,\"btn\",10,20,\"\",5,6)", {}, "btn", 10, 20, "", 0, 0},  // the empty text's first word is 0
      {"btnset(1,5,10,20)", {kArg2}, "", 10, 20, "", 0, 0},               // no name: no load
      {"btnset(1,\"btn\",\"x\",20)", {kArg3}, "btn", 0, 20, "", 0, 0},
      {"btnset(1,\"btn\",10,\"y\")", {kArg3}, "btn", 10, 0, "", 0, 0},
      {"btnset(1,\"btn\",1.5,2.5)", {kArg3, kArg3}, "btn", 0, 0, "", 0, 0},
      {"btnset(1)", {kArg2, kArg3, kArg3}, "", 0, 0, "", 0, 0},
      {"btnset(1,\"btn\",1,2,7,5,6)", {kArg4}, "btn", 1, 2, "", 0, 0},  // an empty label is not copied
      {"btnset(1,\"btn\",1,2,\"L\",\"a\",6)", {kArg5}, "btn", 1, 2, "L", 0, 6},
      {"btnset(1,\"btn\",1,2,\"L\",5)", {kArg6}, "btn", 1, 2, "L", 5, 0},
  };
  for (const auto& c : cases) {
    // A new table for every case, because a bad name leaves the old picture in place and the row
    // before would show through.
    FreeButtonTable();
    ASSERT_TRUE(CreateButtonTable(3));
    RunLine(c.line);
    std::vector<std::string> expected;
    for (const char8_t* m : c.messages) expected.push_back(Debug(m));
    EXPECT_EQ(Boxes(), expected) << c.line;
    const CButtonRecord* b = Button(1);
    EXPECT_STREQ(b->image.szName, c.name) << c.line;
    EXPECT_EQ(b->image.sX, c.x) << c.line;
    EXPECT_EQ(b->image.sY, c.y) << c.line;
    // Expected in every case, also where no picture was loaded, so the value does not depend on
    // the bitmap.
    EXPECT_EQ(b->image.cStripFrames, 2) << c.line;
    EXPECT_EQ(b->image.bState, 0) << c.line;
    EXPECT_STREQ(b->szLabel, c.label) << c.line;
    EXPECT_EQ(b->sLabelX, c.labelX) << c.line;
    EXPECT_EQ(b->sLabelY, c.labelY) << c.line;
    if (c.name[0]) {
      // The height is that of the whole strip, 30 rows, not of one 10-row frame.
      EXPECT_EQ(b->image.sHeight, 30) << c.line;
      EXPECT_EQ(b->image.cFormat, IMG_RGB) << c.line;  // buttons keep 24 bits; no filter
    }
    // The neighbours on both sides must stay empty, which catches a write to the wrong index.
    EXPECT_STREQ(Button(0)->image.szName, "") << c.line;
    EXPECT_STREQ(Button(2)->image.szName, "") << c.line;
  }
}

// A number of the wrong type, one past the end (3 in a table of 3), a negative one and a missing
// one all give the first message alone. The other arguments are not looked at, or btnset without
// any would add more boxes.
TEST_F(ButtonsTest, BtnsetWithoutAButtonNumberDoesNothing) {
  for (const char* line :
       {"btnset(\"a\",\"btn\",1,2)", "btnset(3,\"btn\",1,2)", "btnset(-1,\"btn\",1,2)", "btnset"}) {
    RunLine(line);
    EXPECT_EQ(Boxes(), std::vector<std::string>{Debug(kArg1)}) << line;
    for (int i = 0; i < 3; ++i) {
      EXPECT_STREQ(Button(i)->image.szName, "") << line;
      EXPECT_EQ(Button(i)->image.bState, 3) << line;
    }
  }
}

// The second call has a good number but an integer for a name: the position moves from 1 to 5,
// while the picture stays loaded. The label stays too, since leaving out the label arguments does
// not clear it.
TEST_F(ButtonsTest, ABadNameKeepsThePictureTheButtonHad) {
  RunLine("btnset(0,\"btn\",1,2,\"Go\",3,4)");
  RunLine("btnset(0,9,5,6)");
  EXPECT_EQ(Boxes(), std::vector<std::string>{Debug(kArg2)});
  EXPECT_STREQ(Button(0)->image.szName, "btn");
  EXPECT_EQ(Button(0)->image.sX, 5);
  EXPECT_STREQ(Button(0)->szLabel, "Go");
}

// btnreset and btnoff clear a button in the same way but differ at the edges: btnreset(-1) also
// sets the right-click button to -1, and btnreset(3) shows a message where btnoff(7) is silent.
TEST_F(ButtonsTest, BtnresetClearsButtonsAndAllOfThemTheRightClickButton) {
  // Run before every case, since the case before may have emptied buttons or reset the right-click
  // button.
  auto setAll = [this] {
    for (int i = 0; i < 3; ++i) RunLine("btnset(" + std::to_string(i) + ",\"btn\",0,0,\"L\",0,0)");
    RunLine("rbtn(2)");
  };
  // Picture name, label and state must all be reset; a button cleared only in part counts as not
  // cleared.
  auto cleared = [this](int i) {
    return Button(i)->image.szName[0] == 0 && Button(i)->szLabel[0] == 0 && Button(i)->image.bState == 3;
  };
  const struct {
    const char* line;
    std::vector<bool> cleared;
    int cancel;
    bool message;
  } cases[] = {
      {"btnreset(1)", {false, true, false}, 2, false},    {"btnreset(-1)", {true, true, true}, -1, false},
      {"btnreset(\"x\")", {true, false, false}, 2, true},  // button 0 is taken
      {"btnreset(3)", {false, false, false}, 2, true},    {"btnoff(2)", {false, false, true}, 2, false},
      {"btnoff(-1)", {true, true, true}, 2, false},  // the right-click button stays
      {"btnoff(7)", {false, false, false}, 2, false},
  };
  for (const auto& c : cases) {
    setAll();
    ASSERT_EQ(Words().cancelButton, 2);
    RunLine(c.line);
    EXPECT_EQ(Boxes(), c.message ? std::vector<std::string>{Debug(kReset)} : std::vector<std::string>{})
        << c.line;
    for (int i = 0; i < 3; ++i) EXPECT_EQ(cleared(i), c.cleared[size_t(i)]) << c.line << " button " << i;
    EXPECT_EQ(Words().cancelButton, c.cancel) << c.line;
  }
}

// With -1 the command goes through the whole table but skips records without a picture name; a
// number outside the table is ignored without a message.
TEST_F(ButtonsTest, BtnonShowsButtonsThatHaveAPicture) {
  RunLine("btnset(0,\"btn\",0,0)");
  RunLine("btnset(2,\"btn\",0,0)");
  // btnset has already put the buttons in state 0, so they are hidden by hand to make the effect
  // of btnon visible.
  for (int i = 0; i < 3; ++i) Button(i)->image.bState = 3;
  RunLine("btnon(2)");
  EXPECT_EQ(Button(0)->image.bState, 3);
  EXPECT_EQ(Button(2)->image.bState, 0);
  // State 1 shows that btnon(-1) writes 0 to a button that was not hidden as well.
  Button(2)->image.bState = 1;
  RunLine("btnon(-1)");
  EXPECT_EQ(Button(0)->image.bState, 0);
  EXPECT_EQ(Button(1)->image.bState, 3);  // no picture
  EXPECT_EQ(Button(2)->image.bState, 0);
  RunLine("btnon(5)");
  EXPECT_TRUE(Boxes().empty());
}

// Sprite 1 has no name and is left out, while the kind 1 sprite is drawn. The background goes out
// with frame 0 of 0 although its record was given 1 and 2; "ch" passes on its own 2 and 3.
TEST_F(ButtonsTest, BtnoffDrawsTheSpritesAgainIntoTheComposition) {
  ASSERT_TRUE(CreateSpriteTable(4));
  SetImageRecordName(Sprite(0), "bg");
  SetImageRecordPos(Sprite(0), 3, 4, 2);
  Sprite(0)->cStripFrame = 1;
  SetImageRecordName(Sprite(2), "ch");
  SetImageRecordPos(Sprite(2), -5, 6, 3);
  Sprite(2)->cStripFrame = 2;
  SetImageRecordName(Sprite(3), "sys");
  Sprite(3)->cKind = 1;
  RunLine("btnoff(0)");
  EXPECT_EQ(Host().draws, (std::vector<std::string>{"bg 3 4 1 0 0 255 1 1", "ch -5 6 1 2 3 255 1 1",
                                                    "sys 0 0 1 0 0 255 1 1"}));
  // The fake host only appends, so the first list has to go before the second command.
  Host().draws.clear();
  Sprite(0)->szName[0] = 0;
  RunLine("btnoff(-1)");
  EXPECT_EQ(Host().draws, (std::vector<std::string>{"ch -5 6 1 2 3 255 1 1", "sys 0 0 1 0 0 255 1 1"}));
}

// No argument counts as 0 and starts the wait; 1 and -1 leave both the wait and the skip mode
// alone. Modes 2, 4 and 8 fall back to 1, 0 stays 0, and only from 8 does the menu item lose its
// check mark.
TEST_F(ButtonsTest, BtnenableStartsTheButtonWaitAndEndsASkip) {
  HMENU menu = plat::CreateMenu();
  ASSERT_TRUE(plat::AppendMenuA(menu, MF_STRING | MF_CHECKED, 106, "skip"));
  MainMenu = menu;
  const struct {
    const char* line;
    int skipBefore, skipAfter, pending;
    bool unchecked;
  } cases[] = {
      {"btnenable(0)", 1, 1, PND_BUTTON, false}, {"btnenable(0)", 0, 0, PND_BUTTON, false},
      {"btnenable(0)", 2, 1, PND_BUTTON, false}, {"btnenable(0)", 4, 1, PND_BUTTON, false},
      {"btnenable(0)", 8, 1, PND_BUTTON, true},  {"btnenable", 8, 1, PND_BUTTON, true},
      {"btnenable(1)", 8, 8, PND_NONE, false},   {"btnenable(-1)", 4, 4, PND_NONE, false},
  };
  for (const auto& c : cases) {
    // Checked again for each case, because a case starting from mode 8 removes the mark.
    plat::CheckMenuItem(menu, 106, MF_CHECKED);
    PendingState = PND_NONE;
    SkipMode = c.skipBefore;
    RunLine(c.line);
    EXPECT_EQ(SkipMode, c.skipAfter) << c.line << " from " << c.skipBefore;
    EXPECT_EQ(PendingState, c.pending) << c.line << " from " << c.skipBefore;
    EXPECT_EQ((plat::GetMenuState(menu, 106, MF_BYCOMMAND) & MF_CHECKED) == 0, c.unchecked)
        << c.line << " from " << c.skipBefore;
  }
  // MainMenu is a global, so it is cleared before the menu it points to is destroyed.
  MainMenu = nullptr;
  plat::DestroyMenu(menu);

  PendingState = PND_BUTTON;
  RunLine("btndisable");
  EXPECT_EQ(PendingState, PND_NONE);
  RunLine("rbtn(1)");
  EXPECT_EQ(Words().cancelButton, 1);
  RunLine("rbtn(-1)");
  EXPECT_EQ(Words().cancelButton, -1);
  EXPECT_TRUE(Boxes().empty());
}

// Without a table no number is valid: btnset reports its first argument, while the others return
// silently, even for -1.
TEST_F(ButtonsTest, CommandsWithoutATableDoNothing) {
  FreeButtonTable();
  for (const char* line : {"btnon(-1)", "btnon(0)", "btnoff(-1)", "btnreset(-1)"}) {
    RunLine(line);
    EXPECT_TRUE(Boxes().empty()) << line;
  }
  RunLine("btnset(0,\"btn\",1,2)");
  EXPECT_EQ(Boxes(), std::vector<std::string>{Debug(kArg1)});
}

}  // namespace
}  // namespace showhide_test
