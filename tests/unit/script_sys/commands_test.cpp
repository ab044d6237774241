// The window caption, script mode, quitting, pauses, waits, skip and save
// permissions, the screens of float and the message font.
#include "app/AppBase.h"
#include "platform/clock.h"
#include "script/CommandTable.h"
#include "sys_fixture.h"

namespace zel::test {
namespace {

using CommandsTest = SysTest;

// The caption is the bare title, without a separator, once the memo is empty. The second,
// identical title counts as another set, unlike a repeated memo.
TEST_F(CommandsTest, TitleSetsTheCaptionAndClearsTheMemo) {
  std::strcpy(MemoText, "old");
  RunLine("title(\"Game\")");
  EXPECT_STREQ(TitleText, "Game");
  EXPECT_STREQ(MemoText, "");
  EXPECT_EQ(SystemCommandRecorder().caption, "Game");
  RunLine("title(\"Game\")");
  EXPECT_EQ(SystemCommandRecorder().captionSets, 2) << "title sets the caption every time";
}

// The caption is the title, a separator and the memo. Repeating the memo leaves the count of sets
// unchanged, and an empty memo drops the separator as well, which changes the caption and adds one
// set.
TEST_F(CommandsTest, MemoComposesTheCaptionAndSetsItOnlyWhenItDiffers) {
  RunLine(std::string("title(\"") + Cp932(u8"物語") + "\")");
  RunLine(std::string("memo(\"") + Cp932(u8"第一章") + "\")");
  EXPECT_EQ(Utf8(SystemCommandRecorder().caption), Utf8(u8"物語 － 第一章"));
  // Compares raw bytes, which ties the separator to 81 7C between two spaces without going through
  // the conversion.
  EXPECT_EQ(SystemCommandRecorder().caption, Cp932(u8"物語") + " \x81\x7C " + Cp932(u8"第一章"));
  EXPECT_EQ(Utf8(MemoText), Utf8(u8"第一章"));
  int sets = SystemCommandRecorder().captionSets;
  RunLine(std::string("memo(\"") + Cp932(u8"第一章") + "\")");
  EXPECT_EQ(SystemCommandRecorder().captionSets, sets);
  RunLine("memo(\"\")");
  EXPECT_EQ(Utf8(SystemCommandRecorder().caption), Utf8(u8"物語"));
  EXPECT_EQ(SystemCommandRecorder().captionSets, sets + 1);
}

// The limit is 63 bytes. A two-byte character would be cut in half there, so 31 whole characters,
// 62 bytes, remain of the title, while the one-byte memo fills all 63. The caption is built from
// the shortened texts: 62 + 4 + 63 = 129 bytes.
TEST_F(CommandsTest, TitleAndMemoKeepSixtyThreeBytesOnACharacterBoundary) {
  std::string wide;
  for (int i = 0; i < 40; ++i) wide += Cp932(u8"あ");  // 80 bytes
  RunLine("title(\"" + wide + "\")");
  EXPECT_EQ(std::strlen(TitleText), 62u);
  EXPECT_EQ(std::string(TitleText), wide.substr(0, 62));
  std::string narrow(100, 'm');
  RunLine("memo(\"" + narrow + "\")");
  EXPECT_EQ(std::string(MemoText), narrow.substr(0, 63));
  EXPECT_EQ(SystemCommandRecorder().caption, wide.substr(0, 62) + " \x81\x7C " + narrow.substr(0, 63));
}

// A number is not turned into text: the caption text becomes empty instead of "5", and the old
// title does not stay.
TEST_F(CommandsTest, TitleOfANumberIsEmpty) {
  std::strcpy(TitleText, "Game");
  RunLine("title(5)");
  EXPECT_STREQ(TitleText, "");
}

TEST_F(CommandsTest, ModeExitAndTheCommandsWithoutEffect) {
  RunLine("mode(2)");
  EXPECT_EQ(ScriptMode, 2);
  RunLine("mode(0)");
  EXPECT_EQ(ScriptMode, 0);
  RunLine("exit");
  EXPECT_EQ(Calls(), std::vector<std::string>{"PostMainWindowMessage 16"});
  Calls().clear();
  // These lines must be accepted quietly, with no call to the game object, no wait and no error
  // box, whether or not they carry arguments.
  for (const char* line :
       {"menu", "snap(1)", "set(1,2)", "layer", "msg(\"x\")", "call(\"A\")", "ret", "save(1)", "load(1)"}) {
    SCOPED_TRACE(line);
    RunLine(line);
    EXPECT_TRUE(Calls().empty());
    EXPECT_EQ(PendingState, 0);
    EXPECT_TRUE(plat::HeadlessBoxLog().empty());
  }
}

struct PauseCase {
  int32_t skipMode;
  int32_t pending;  // PendingState after pause
};

// Modes 0 and 1 wait for the player; 2, 4 and 8 run straight through. The mode itself stays as it
// was in each case.
const PauseCase kPause[] = {{0, PND_PAUSE}, {1, PND_PAUSE}, {2, 0}, {4, 0}, {8, 0}};

TEST_F(CommandsTest, PauseWaitsOnlyWhileNotSkipping) {
  for (const PauseCase& c : kPause) {
    SCOPED_TRACE(c.skipMode);
    SkipMode = c.skipMode;
    // Without the reset, the wait left by mode 1 would still be there when mode 2 is checked for
    // 0.
    PendingState = 0;
    RunLine("pause");
    EXPECT_EQ(PendingState, c.pending);
    EXPECT_EQ(SkipMode, c.skipMode);
  }
}

struct WaitCase {
  const char* line;
  uint32_t duration;
};

// A negative or absent length becomes 0, yet the wait state is still entered.
const WaitCase kWait[] = {{"wait(500)", 500}, {"wait(0)", 0}, {"wait(-5)", 0}, {"wait", 0}};

TEST_F(CommandsTest, WaitSetsItsStartLengthAndState) {
  for (const WaitCase& c : kWait) {
    SCOPED_TRACE(c.line);
    PendingState = 0;
    // A value that no case expects, so a command that forgot to write the length would show up.
    WaitDuration = 12345;
    // The start time is read from a running clock, so it is bracketed by readings before and after
    // the command instead of being compared with one value.
    DWORD before = GetApp()->GetTime();
    RunLine(c.line);
    DWORD after = GetApp()->GetTime();
    EXPECT_EQ(PendingState, PND_WAIT);
    EXPECT_EQ(WaitDuration, c.duration);
    EXPECT_GE(WaitStartTime, before);
    EXPECT_LE(WaitStartTime, after);
  }
}

struct SkipCase {
  const char* line;
  int32_t from, to;
  bool unchecks;  // the check mark of item 106 goes
};

// The result does not depend on the starting mode: 1 after skipenable, 0 after skipdisable.
// Leaving mode 8 also removes the check mark, in both directions.
const SkipCase kSkip[] = {
    {"skipenable", 0, 1, false},  {"skipenable", 4, 1, false},  {"skipenable", 8, 1, true},
    {"skipdisable", 1, 0, false}, {"skipdisable", 2, 0, false}, {"skipdisable", 8, 0, true},
};

TEST_F(CommandsTest, SkipEnableAndDisable) {
  for (const SkipCase& c : kSkip) {
    SCOPED_TRACE(std::string(c.line) + " from " + std::to_string(c.from));
    Calls().clear();
    SkipMode = c.from;
    RunLine(c.line);
    EXPECT_EQ(SkipMode, c.to);
    EXPECT_EQ(Calls(),
              c.unchecks ? std::vector<std::string>{"CheckMainMenuItem 106 0"} : std::vector<std::string>{});
  }
}

struct CallCase {
  const char* line;
  const char* call;  // what the game object receives; null: nothing
};

// Numbers without a screen, and float without an argument, do nothing and show no box. Number 11
// is absent because it opens a target and reports a refusal in a box.
const CallCase kCalls[] = {
    {"saveenable", "EnableSaveMenu"},
    {"savedisable", "DisableSaveMenu"},
    {"loadenable", "EnableLoadMenu"},
    {"loaddisable", "DisableLoadMenu"},
    {"float(1)", "OpenSaveScreen"},
    {"float(2)", "OpenLoadScreen"},
    {"float(3)", "RunCGMode"},
    {"float(4)", "RunHMode"},
    {"float(5)", "RunBGMMode"},
    {"float(6)", "RunEndMode"},
    {"float(7)", "QuickSave"},
    {"float(8)", "QuickLoad"},
    {"float(0)", nullptr},
    {"float(9)", nullptr},
    {"float(10)", nullptr},
    {"float(12)", nullptr},
    {"float(-1)", nullptr},
    {"float", nullptr},
};

TEST_F(CommandsTest, PermissionsAndScreensReachTheGameObject) {
  for (const CallCase& c : kCalls) {
    SCOPED_TRACE(c.line);
    Calls().clear();
    RunLine(c.line);
    EXPECT_EQ(Calls(), c.call ? std::vector<std::string>{c.call} : std::vector<std::string>{});
    EXPECT_TRUE(plat::HeadlessBoxLog().empty());
  }
}

// The shadow word holds the offset in its top byte and the colour in the lower 24 bits, so offset
// 2 with 0x404040 gives 0x02404040. Bits above the colour are dropped: 0x7F000080 with offset 3
// gives 0x03000080. Offset 0 keeps the previous word, whatever colour comes with it.
struct FntCase {
  const char* line;
  bool rebuilds;
  int32_t size;
  COLORREF colour;
  uint32_t shadow;
};

// From size 20, colour 0x00FFFFFF and shadow 0x01000000 (offset 1, black).
const FntCase kFnt[] = {
    {"fnt(20, 0xFFFFFF, 0, 0x123456)", false, 20, 0xFFFFFF, 0x01000000},
    {"fnt(20, 0xFFFFFF, 1, 0)", false, 20, 0xFFFFFF, 0x01000000},
    {"fnt(24, 0xFFFFFF, 0, 0)", true, 24, 0xFFFFFF, 0x01000000},
    {"fnt(20, 0x00FF00, 0, 0)", true, 20, 0x00FF00, 0x01000000},
    {"fnt(20, 0xFFFFFF, 2, 0x404040)", true, 20, 0xFFFFFF, 0x02404040},
    {"fnt(20, 0xFFFFFF, 3, 0x7F000080)", true, 20, 0xFFFFFF, 0x03000080},
    {"fnt(20, 0xFFFFFF, 1, 0x000001)", true, 20, 0xFFFFFF, 0x01000001},
};

TEST_F(CommandsTest, FntRebuildsTheFontOnlyWhenSomethingChanges) {
  for (const FntCase& c : kFnt) {
    SCOPED_TRACE(c.line);
    // Set again for each case, since a rebuild changes these values and the next row counts from
    // the same start.
    SystemSettings.FontSize = 20;
    SystemSettings.TextFontSize = 10;
    TextColor = 0xFFFFFF;
    ShadowWord = 0x01000000;
    Calls().clear();
    // Differs from the TextFontSize of 10 set above, so a rebuild can be seen to take the new cell
    // width.
    SystemCommandRecorder().cellWidth = 12;
    RunLine(c.line);
    EXPECT_EQ(SystemSettings.FontSize, c.size);
    EXPECT_EQ(TextColor, c.colour);
    EXPECT_EQ(ShadowWord, c.shadow);
    if (c.rebuilds) {
      // The old font is deleted before the new one is created, and both calls must appear in that
      // order.
      EXPECT_EQ(Calls(), (std::vector<std::string>{"DeleteDisplayFont",
                                                   "CreateDisplayFont FACE " + std::to_string(c.size)}));
      EXPECT_EQ(SystemSettings.TextFontSize, 12);
    } else {
      EXPECT_TRUE(Calls().empty());
      EXPECT_EQ(SystemSettings.TextFontSize, 10);
    }
  }
}

// The rows 7 and 129 lie just outside the accepted heights. A refused line changes nothing, not
// even the colour's share of the work: no font is rebuilt, and one box reports it.
TEST_F(CommandsTest, FntRefusesHeightsOutsideTheSettingsRange) {
  for (const char* line :
       {"fnt(0, 0xFFFFFF, 0, 0)", "fnt(7, 0, 0, 0)", "fnt(129, 0, 0, 0)", "fnt(-20, 0, 0, 0)"}) {
    SCOPED_TRACE(line);
    plat::ClearHeadlessBoxLog();
    RunLine(line);
    EXPECT_EQ(SystemSettings.FontSize, 20);
    EXPECT_TRUE(Calls().empty());
    ASSERT_EQ(plat::HeadlessBoxLog().size(), 1u);
    EXPECT_EQ(Utf8(plat::HeadlessBoxLog()[0].caption), Utf8(u8"デバッグ"));
  }
  RunLine("fnt(8, 0, 0, 0)");
  RunLine("fnt(128, 0, 0, 0)");
  EXPECT_EQ(SystemSettings.FontSize, 128);
}

// A repeat request of 0 hands control back after the line, so that the wait can take hold; an
// ordinary command such as title asks for the next line at once.
TEST_F(CommandsTest, PauseAndWaitEndTheRunOfLines) {
  for (const char* line : {"pause", "wait(10)"}) {
    SCOPED_TRACE(line);
    RunLine(line);
    EXPECT_EQ(LastFrameRepeatRequest(), 0);
  }
  RunLine("title(\"x\")");
  EXPECT_EQ(LastFrameRepeatRequest(), 1);
}

}  // namespace
}  // namespace zel::test
