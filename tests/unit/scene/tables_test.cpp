// The display tables and their set-up commands: table making and bounds, the
// -1 fan-out, sub-commands, truncation to the field widths, the frame picture
// and the wait icons, system buttons, the size sub-commands and the messages.
#include <gtest/gtest.h>

#include "scene/DisplayCommands.h"
#include "scene_fixture.h"

namespace scenetest {
namespace {

// The expected message boxes, with the title before the bar and the text after it. They are
// compared whole, so a change of wording must be made here as well.
const std::string kWndCount = Cp(u8"デバッグ|wnd 数指定に 0 以下は渡せません。");
const std::string kBtnNumber = Cp(u8"デバッグ|btn コマンドのボタン番号指定が間違っています。");
const std::string kChNumber = Cp(u8"デバッグ|ch コマンドのスプライト指定が間違っています。");
const std::string kGgNumber = Cp(u8"デバッグ|gg コマンドのゲージ番号指定が間違っています。");

// A picture of w x h of format 32 (opaque grey).
picenc::Bytes Rgba(int w, int h) {
  // The three colour channels are equal, so the order in which Set takes them does not matter.
  picenc::RgbaImage img(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) img.Set(x, y, 90, 90, 90, 255);
  return picenc::EncodeAbm32(img);
}

class TablesTest : public SceneTest {};

// The second argument decides between the two uses: a value that is no sub-command, such as 3 or
// 10, leaves the first argument as a window count. A count of 0 or less still makes one window, so
// the table is not left empty.
TEST_F(TablesTest, WndMakesTheTableOrAppliesASubCommand) {
  struct Case {
    const char* what;
    std::initializer_list<Arg> args;
    int count;     // windows afterwards
    bool message;  // the count message
  } cases[] = {
      {"no sub-command", {3}, 3, false},
      {"sub-command 0", {2, 0}, 2, false},
      {"sub-command 3 is not one", {4, 3}, 4, false},
      {"sub-command 10 is not one", {5, 10}, 5, false},
      {"a count of 0", {0}, 1, true},
      {"a negative count", {-7}, 1, true},
      {"a huge count is cut", {100000}, kMaxTableCount, false},
  };
  for (const Case& c : cases) {
    // An invalid value, so that the reset to window 0 can be seen.
    CurrentWindow = -1;
    SetArgs(c.args);
    CmdWnd();
    EXPECT_EQ(TableCount(WindowTable), c.count) << c.what;
    EXPECT_EQ(CurrentWindow, 0) << c.what;
    std::vector<std::string> boxes = Boxes();
    if (c.message) {
      ASSERT_EQ(boxes.size(), 1u) << c.what;
      EXPECT_EQ(boxes[0], kWndCount) << c.what;
    } else if (c.count == kMaxTableCount) {
      // Cutting the count is reported too; just the number of boxes is checked, not the text.
      EXPECT_EQ(boxes.size(), 1u) << c.what;
    } else {
      EXPECT_TRUE(boxes.empty()) << c.what;
    }
    for (int i = 0; i < c.count; ++i) EXPECT_EQ(GetWindowRecord(i)->cVisible, 2) << c.what;
  }
}

// Values go into narrow fields by plain truncation and not by limiting, which the cases pin down.
TEST_F(TablesTest, WndSubCommandsStoreTruncatedFields) {
  SetArgs({2});
  CmdWnd();
  // Sub-command 4 takes the vertical pitch before the horizontal one, and it also moves the cursor
  // to the new origin.
  SetArgs({0, 4, 20, 16, 4, 2, 3, 24});
  CmdWnd();
  CMsgWindowRecord* w = GetWindowRecord(0);
  EXPECT_EQ(w->sOriginX, 20);
  EXPECT_EQ(w->sOriginY, 16);
  EXPECT_EQ(w->cPitchY, 4);
  EXPECT_EQ(w->cPitchX, 2);
  EXPECT_EQ(w->cLines, 3);
  EXPECT_EQ(w->cColumns, 24);
  EXPECT_EQ(w->sCursorX, 20);
  EXPECT_EQ(w->sCursorY, 16);
  // Values are cut to the field's width: 200 columns are int8 -56.
  SetArgs({0, 4, 0, 0, 0, 0, 3, 200});
  CmdWnd();
  // 200 - 256 = -56.
  EXPECT_EQ(w->cColumns, -56);

  SetArgs({-1, 2, 70000, -5});  // every window; x cut to int16
  CmdWnd();
  for (int i = 0; i < 2; ++i) {
    // 70000 - 65536 = 4464 is what remains in 16 bits.
    EXPECT_EQ(GetWindowRecord(i)->sX, SHORT(70000));
    EXPECT_EQ(GetWindowRecord(i)->sY, -5);
  }
  SetArgs({1, 1, 640, 200});
  CmdWnd();
  EXPECT_EQ(GetWindowRecord(1)->sWidth, 640);
  EXPECT_EQ(GetWindowRecord(0)->sWidth, 0);

  // Sub-command 5 has no argument for the percentage; it takes the level from the settings, which
  // must therefore be set before the command runs.
  SystemSettings.FilterLevel = 55;
  SetArgs({0, 5, 1, 2, 3, 4, 0x123456});
  CmdWnd();
  EXPECT_EQ(w->sMargin[0], 1);
  EXPECT_EQ(w->sMargin[3], 4);
  EXPECT_EQ(w->bRed, 0x12);
  EXPECT_EQ(w->bGreen, 0x34);
  EXPECT_EQ(w->bBlue, 0x56);
  EXPECT_EQ(w->cPercent, 55);

  // A window that is not in the table: nothing changes.
  SetArgs({5, 2, 1, 1});
  // The window command ignores a number outside the table silently, while the button, sprite and
  // gauge commands below answer with a message.
  CmdWnd();
  EXPECT_TRUE(Boxes().empty());
}

// Width and height grow separately: a 300 x 120 picture in a 200 x 150 window gives 300 x 150.
// Pictures are named without their extension in the commands.
TEST_F(TablesTest, FramePictureGrowsTheWindowAndAnEmptyNameRemovesIt) {
  MakeGameFolder();
  Picture("big.abm", Rgba(300, 120));
  Picture("small.abm", Rgba(20, 10));
  SetArgs({2});
  CmdWnd();
  SetArgs({0, 1, 200, 150});
  CmdWnd();
  SetArgs({0, 6, "big", 5, 7});
  CmdWnd();
  CMsgWindowRecord* w = GetWindowRecord(0);
  EXPECT_STREQ(w->frame.szName, "big");
  EXPECT_EQ(w->frame.sX, 5);
  EXPECT_EQ(w->frame.sY, 7);
  EXPECT_EQ(w->sWidth, 300);   // grown to the picture
  EXPECT_EQ(w->sHeight, 150);  // not shrunk
  SetArgs({0, 6, "small", 0, 0});
  CmdWnd();
  EXPECT_EQ(w->sWidth, 300);
  SetArgs({0, 6, ""});
  CmdWnd();
  EXPECT_EQ(w->frame.pPixels, nullptr);
  EXPECT_EQ(w->frame.szName[0], 0);
  // -1 loads the picture into every window.
  SetArgs({-1, 6, "small", 1, 1});
  CmdWnd();
  EXPECT_STREQ(GetWindowRecord(0)->frame.szName, "small");
  EXPECT_STREQ(GetWindowRecord(1)->frame.szName, "small");
  EXPECT_TRUE(Boxes().empty());
}

// The frame count is height divided by width, stored less one: 64 / 16 = 4 is kept as 3. For the
// wide picture 10 / 40 would be 0, so it counts as one frame and is kept as 0, which leaves a
// divisor of at least 1 for the frame height.
TEST_F(TablesTest, WaitIconsCountTheirFramesAndNeverDivideByZero) {
  MakeGameFolder();
  Picture("icon4.abm", Rgba(16, 64));  // four square frames
  Picture("wide.abm", Rgba(40, 10));   // wider than tall: one frame
  SetArgs({1});
  CmdWnd();
  CMsgWindowRecord* w = GetWindowRecord(0);
  struct Case {
    const char* name;
    int x, y;
    int follows;
    bool loaded;
    int framesLess1;
  } cases[] = {
      {"icon4", 100, 20, 0, true, 3}, {"icon4", -1, 20, -1, true, 3}, {"icon4", 100, -1, -1, true, 3},
      {"wide", 3, 4, 0, true, 0},     {"missing", 3, 4, 0, false, 0},  // did not load: not loaded at all
  };
  for (const Case& c : cases) {
    SetArgs({0, 7, c.name, c.x, c.y});
    CmdWnd();
    // Takes away any message about the missing picture, so that it does not carry over to a later
    // check.
    Boxes();
    EXPECT_EQ(IsIconLoaded(w->pageIcon), c.loaded) << c.name;
    EXPECT_EQ(w->pageIcon.cStripFrames, c.framesLess1) << c.name;
    // A -1 in either coordinate makes the icon follow the text, although the coordinates are
    // stored as given.
    EXPECT_EQ(w->nPageIconFollows, c.follows) << c.name << " " << c.x << " " << c.y;
    EXPECT_EQ(w->pageIcon.sX, c.x);
    EXPECT_GE(ImageFrameHeight(w->pageIcon), 0);
    SetArgs({0, 8, c.name});
    CmdWnd();
    Boxes();
    EXPECT_EQ(IsIconLoaded(w->clickIcon), c.loaded) << c.name;
    EXPECT_EQ(w->clickIcon.cStripFrames, c.framesLess1) << c.name;
  }
}

// Each call adds a button to the end of the window's list. The arguments are picture, command, x
// and y, then optionally a hover picture with its own place.
TEST_F(TablesTest, SystemButtonsAppendAndFree) {
  MakeGameFolder();
  Picture("b1.abm", Rgba(30, 90));
  Picture("hover.abm", Rgba(50, 20));
  SetArgs({1});
  CmdWnd();
  SetArgs({0, 9, "b1", "savemenu", 10, 20, "hover", 30, 40});
  CmdWnd();
  SetArgs({0, 9, "b1", "a-command-name-longer-than-the-thirty-one-bytes", 11, 21});
  CmdWnd();
  CMsgWindowRecord* w = GetWindowRecord(0);
  ASSERT_NE(w->pButtons, nullptr);
  CButtonRecord* b = w->pButtons;
  EXPECT_STREQ(b->szCommand, "savemenu");
  EXPECT_EQ(b->image.sX, 10);
  EXPECT_EQ(b->image.sY, 20);
  // A picture 90 rows high holds three button frames of 30, stored as 2, while the hover picture
  // counts as a single frame.
  EXPECT_EQ(b->image.cStripFrames, 2);
  EXPECT_EQ(ImageFrameHeight(b->image), 30);
  ASSERT_NE(b->pHover, nullptr);
  EXPECT_EQ(b->pHover->cKind, 1);
  EXPECT_EQ(b->pHover->sX, 30);
  EXPECT_EQ(b->pHover->cStripFrames, 0);
  ASSERT_NE(b->pNext, nullptr);
  EXPECT_EQ(std::strlen(b->pNext->szCommand), size_t(kCommandNameSize - 1));
  EXPECT_EQ(b->pNext->pHover, nullptr);
  SetArgs({-1, 9, ""});  // -1 does nothing
  CmdWnd();
  EXPECT_NE(w->pButtons, nullptr);
  // An empty picture name for one window drops its whole list, so b must not be read after this.
  SetArgs({0, 9, ""});
  CmdWnd();
  EXPECT_EQ(w->pButtons, nullptr);
}

// The record keeps 15 bytes and a terminator. The message quotes the name in full, so the script's
// own spelling can be found.
TEST_F(TablesTest, PictureNamesAreBoundedToTheRecordName) {
  MakeGameFolder();
  Picture("abcdefghijklmno.abm", Rgba(8, 8));  // the first 15 bytes of the long name
  SetArgs({1});
  CmdWnd();
  SetArgs({0, 6, "abcdefghijklmnopqrstuvwxyz", 0, 0});
  CmdWnd();
  EXPECT_STREQ(GetWindowRecord(0)->frame.szName, "abcdefghijklmno");
  std::vector<std::string> boxes = Boxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_NE(boxes[0].find("abcdefghijklmnopqrstuvwxyz"), std::string::npos);
}

// The three tables share one pattern: a lone number makes the table, and a number with a
// sub-command changes one entry or, with -1, several. They differ in what counts as a wrong
// number.
TEST_F(TablesTest, ButtonsSpritesAndGaugesFindTheirObjects) {
  SetArgs({3});
  CmdBtn();
  ASSERT_EQ(TableCount(ButtonTable), 3);
  CButtonRecord* b = GetButtonRecord(2);
  EXPECT_EQ(b->image.szName[0], 0);
  // A button without a picture still owns small blocks, including a palette.
  EXPECT_EQ(b->image.dwPixelBytes, 1u);
  EXPECT_NE(b->image.pPalette, nullptr);
  SetArgs({2, 2, 40, 50});
  CmdBtn();
  EXPECT_EQ(b->image.sX, 40);
  SetArgs({-1, 2, 7, 8});
  CmdBtn();
  EXPECT_EQ(GetButtonRecord(0)->image.sY, 8);
  SetArgs({5, 2, 0, 0});  // not in the table
  CmdBtn();
  EXPECT_EQ(Boxes(), std::vector<std::string>{kBtnNumber});
  SetArgs({-4});  // a negative count
  CmdBtn();
  EXPECT_EQ(Boxes(), std::vector<std::string>{kBtnNumber});
  // Unlike the window command, a bad count leaves the existing table as it was.
  EXPECT_EQ(TableCount(ButtonTable), 3);

  SetArgs({0});
  CmdSpr();
  EXPECT_EQ(SpriteTable, nullptr);
  SetArgs({1});
  CmdSpr();
  // Sprite 0 exists here, yet the command refuses because the table holds nothing besides the
  // background. With four sprites the same number is accepted further down.
  SetArgs({0, 2, 10, 10});
  CmdCh();  // only the background: the message
  EXPECT_EQ(Boxes(), std::vector<std::string>{kChNumber});
  SetArgs({4});
  CmdSpr();
  ASSERT_EQ(TableCount(SpriteTable), 4);
  // The cases run in order and build on each other: the first makes sprites 1 to 3 system sprites,
  // the second turns sprite 2 back, and the last two still find kind 1 in sprite 1. Values out of
  // range fall back to 0.
  struct ChCase {
    std::initializer_list<Arg> args;
    int sprite;
    int kind, mode, anchor;
  } ch[] = {
      {{-1, 4, 1}, 3, 1, 0, 0},  // every sprite from 1
      {{2, 4, 9}, 2, 0, 0, 0},   // out of range: 0
      {{2, 5, 3}, 2, 0, 3, 0},  {{2, 5, 4}, 2, 0, 0, 0}, {{1, 6, 2}, 1, 1, 0, 2}, {{1, 6, 3}, 1, 1, 0, 0},
  };
  for (const ChCase& c : ch) {
    SetArgs(c.args);
    CmdCh();
    const CImageRecord* r = GetSpriteRecord(c.sprite);
    EXPECT_EQ(r->cKind, c.kind);
    EXPECT_EQ(r->cDrawMode, c.mode);
    EXPECT_EQ(r->bAnchor, c.anchor);
  }
  EXPECT_EQ(GetSpriteRecord(0)->cKind, 0);  // -1 leaves the background alone
  SetArgs({0, 2, 10, 12});
  CmdCh();
  EXPECT_EQ(GetSpriteRecord(0)->sX, 10);
  SetArgs({9, 2, 1, 1});
  CmdCh();
  EXPECT_EQ(Boxes(), std::vector<std::string>{kChNumber});

  SetArgs({3});
  CmdGg();
  SetArgs({-1, 2, 10, 20});
  CmdGg();
  for (int i = 0; i < 3; ++i) EXPECT_EQ(GetGaugeRecord(i)->sY, 20);
  SetArgs({0, 4, 300});
  CmdGg();
  SetArgs({0, 8, 50});
  CmdGg();
  // Sub-command 8 sets a share of the 300 given by sub-command 4: 300 * 50 / 100 = 150.
  EXPECT_EQ(GetGaugeRecord(0)->sValue, 150);
  SetArgs({1, 6, 0xAABBCC});
  CmdGg();
  EXPECT_EQ(GetGaugeRecord(1)->bRed, 0xAA);
  EXPECT_EQ(GetGaugeRecord(1)->bGreen, 0xBB);
  EXPECT_EQ(GetGaugeRecord(1)->bBlue, 0xCC);
  SetArgs({1, 7, "12"});  // not an integer: 0
  CmdGg();
  EXPECT_EQ(GetGaugeRecord(1)->sValue, 0);
  // With three gauges the last is 2, so 3 is the first number outside.
  SetArgs({3, 2, 1, 1});
  CmdGg();
  EXPECT_EQ(Boxes(), std::vector<std::string>{kGgNumber});
}

// The block sizes must follow the new size: 10 x 10 needs 400 bytes of pixels at four each and 100
// of alpha. A refused size changes neither the fields nor the blocks' recorded sizes.
TEST_F(TablesTest, SizeSubCommandsRecordTheNewSize) {
  SetArgs({2});
  CmdSpr();
  CImageRecord* r = GetSpriteRecord(1);
  r->cFormat = IMG_ANIM_FRAMES;  // as if an animation had been loaded
  r->sWidth = 300;
  r->sHeight = 400;
  SetArgs({1, 1, 10, 10});
  CmdCh();
  EXPECT_EQ(r->sWidth, 10);
  EXPECT_EQ(r->sHeight, 10);
  EXPECT_EQ(r->dwPixelBytes, 400u);
  EXPECT_EQ(r->dwAlphaBytes, 100u);
  EXPECT_EQ(r->cFormat, 0);  // the animation no longer matches its blocks
  SetArgs({1, 1, -1, 10});   // refused
  CmdCh();
  EXPECT_EQ(r->sWidth, 10);
  EXPECT_EQ(Boxes().size(), 1u);
  // 30000 * 30000 * 4 is 3.6 billion bytes, more than a signed 32-bit number can hold.
  SetArgs({1, 1, 30000, 30000});  // beyond a picture block
  CmdCh();
  EXPECT_EQ(r->dwPixelBytes, 400u);
  EXPECT_EQ(Boxes().size(), 1u);
  SetArgs({0, 1, 4, 5});
  CmdBg();
  // The background command works on sprite 0: 4 * 5 * 4 = 80 bytes.
  EXPECT_EQ(GetSpriteRecord(0)->dwPixelBytes, 80u);
  EXPECT_EQ(GetSpriteRecord(0)->sHeight, 5);
}

}  // namespace
}  // namespace scenetest
