// The statement executor: text lines, empty lines, statements, labels, window
// selection, choice blocks, commands and the end of a run of lines.
#include <climits>
#include <cstring>
#include <set>

#include "exec_fixture.h"
#include "script/CommandTable.h"
#include "script/ScriptText.h"

namespace zel::test {
namespace {

// Stores short scripts with LoadLines, steps them through ExecuteScriptLine by way of Run, and
// compares the effects with literal expectations. The effects are read from TextOutBuffer, the
// variable list, the recorders of presentation and service calls, and the log of message boxes.
// Run stops as soon as a line leaves something pending, so a text line or choice block ends it
// before the lines that follow. A test that runs several scripts in one body must therefore clear
// the pending state, and also the variables where it declares the same names again.
class Executor : public ExecTest {};

// --- text lines ---

struct TextCase {
  const char* line;
  const char* out;   // TextOutBuffer afterwards
  // A \s inside the brackets goes to the name alone: "[太\sspk]" gives the plate 太太郎, while the
  // buffer keeps just "[太]".
  const char* name;  // NamePlateBuffer
  // The rows fit half the CP932 bytes, rounded down: "あa" is 3 bytes and counts 1, and "あ\1い@2" is
  // 8 bytes and counts 4. The name, \n, \f, \c with its argument, @p and text inserted by \s add
  // nothing.
  int count;         // characters counted for auto advance
};

const TextCase kTextCases[] = {
    {"[名前]こんにちは", "[名前]こんにちは", "名前", 5},
    {"あい\\nう", "あい\\nう", "", 3},
    {"あ\\fい", "あ\\f", "", 1},
    {"あ\\Iい", "あ\\I", "", 1},
    {"あ\\xい", "あ", "", 1},
    {"あ\\1い@2", "あ\\1い@2", "", 4},
    {"\\cVO01あ", "\\cVO01あ", "", 1},
    {"あ@pい", "あ@pい", "", 2},
    {"あ\\svv", "あいう", "", 1},
    {"あ\\smissing", "あ", "", 1},
    {"あ\\snum", "あ", "", 1},  // a number variable inserts nothing
    {"[\\sspk]あ", "[]あ", "太郎", 1},
    {"[太\\sspk]あ", "[太]あ", "太太郎", 1},
    {"あa", "あa", "", 1},
};

TEST_F(Executor, TextLineExpansion) {
  for (const TextCase& c : kTextCases) {
    SCOPED_TRACE(c.line);
    // The previous row ended in PND_TYPING, and with that still set Run would return before the
    // first line. The reset also clears the window set-up, so it is made again below.
    Reset();
    InitScriptBuffers();
    AppendPredefinedScriptNames();
    ScenePresentRecorder().windowCount = 1;
    ScenePresentRecorder().currentWindow = 0;
    // The nop after the tested line matters: if an empty line followed instead, the executor would
    // add \f to the text in mode 0. It does not run here, because the text line leaves typing
    // pending.
    LoadLines({"var$vv,$spk,%num", "%num=12", "$vv=\"いう\"", "$spk=\"太郎\"", c.line, "nop"});
    Run();
    EXPECT_STREQ(TextOutBuffer, c.out);
    EXPECT_EQ(ScenePresentRecorder().namePlate, c.name);
    EXPECT_EQ(ScenePresentRecorder().autoCharCount, c.count);
    EXPECT_EQ(ScenePresentRecorder().pendingState, PND_TYPING);
    EXPECT_TRUE(Boxes().empty());
  }
}

TEST_F(Executor, TextLineHandsOverToPresentation) {
  LoadLines({"[名前]あい\\nう", "nop"});
  Run();
  const std::vector<std::string> expected = {
      "ShowCurrentWindow", "SetSpeakerName 名前", "NewTextLine", "AddBacklogText [名前]あい\\nう",
      "BeginTyping",       "SetAutoAdvance 3",
  };
  // The whole list is compared, so the order counts too: the window is shown and the name set
  // before the text line opens, and auto advance is set after typing has begun. The 3 is あ, い and
  // う without the \n.
  EXPECT_EQ(ScenePresentRecorder().calls, expected);
  EXPECT_EQ(ScenePresentRecorder().pendingState, PND_TYPING);
  // A zero here ends the run of lines for this frame, so the next line waits until the text is
  // typed.
  EXPECT_EQ(ScriptServiceRecorder().frameRepeat, 0);
  EXPECT_EQ(ScriptServiceRecorder().disableSaveCount, 1);
  EXPECT_EQ(ScriptServiceRecorder().disableLoadCount, 1);
  // The typewriter reads from the start of TextOutBuffer.
  EXPECT_EQ(RootScriptFrame.m_pTextCursor, TextOutBuffer);
  EXPECT_EQ(RootScriptFrame.m_pTextStart, TextOutBuffer);
}

TEST_F(Executor, TextLineBeforeAnEmptyLineEndsItsPage) {
  struct {
    int mode;
    const char* out;
  } cases[] = {{0, "あ\\f"}, {2, "あ"}};
  // In mode 0 the executor looks ahead, sees the empty line and appends \f. In mode 2 it leaves
  // the text alone, since there an empty line makes its own line break when it runs.
  for (auto& c : cases) {
    ScriptMode = c.mode;
    LoadLines({"あ", ""});
    // The first case leaves PND_TYPING behind, which would keep the second from running at all.
    ScenePresentRecorder().pendingState = PND_NONE;
    Run();
    EXPECT_STREQ(TextOutBuffer, c.out) << "mode " << c.mode;
  }
}

TEST_F(Executor, TextStartStaysWhileThePageHoldsText) {
  LoadLines({"nop", "あ"});
  ScenePresentRecorder().messageTextEmpty = 0;
  // An offset that the executor would not produce by itself shows whether the start is rewritten.
  // With text on the page the start is kept and just the cursor moves to the new line; on an empty
  // page both move.
  RootScriptFrame.m_pTextStart = TextOutBuffer + 10;
  Run();
  EXPECT_EQ(RootScriptFrame.m_pTextStart, TextOutBuffer + 10);
  EXPECT_EQ(RootScriptFrame.m_pTextCursor, TextOutBuffer);
}

TEST_F(Executor, TextLineWithoutWindowIsReportedAndSkipped) {
  ScenePresentRecorder().currentWindow = -1;
  LoadLines({"[名前]あ", "nop"});
  // Two steps cover the text line and the nop. Name and text are refused separately, hence two
  // boxes, and nothing is left pending that could hold the script up.
  Run(2);
  const std::vector<std::string> expected = {
      Utf8(u8"デバッグ|名前ラベルを表示するカレントウィンドウが設定されていません。"),
      Utf8(u8"デバッグ|テキストを表示するカレントウィンドウが設定されていません。"),
  };
  EXPECT_EQ(Boxes(), expected);
  EXPECT_EQ(ScenePresentRecorder().pendingState, PND_NONE);
  EXPECT_EQ(RootScriptFrame.m_nLine, 3) << "the script goes on";
}

TEST_F(Executor, OverlongSpeakerNameIsCutOnACharacterBoundary) {
  LoadLines({"[あいうえおかきくけこさしすせそた]あ"});  // 32 bytes of name
  Run();
  // Fifteen characters take 30 bytes. The sixteenth would need bytes 31 and 32, and half of it
  // would be a broken CP932 character, so it is dropped whole.
  EXPECT_EQ(ScenePresentRecorder().namePlate, "あいうえおかきくけこさしすせそ");
  ASSERT_EQ(Boxes().size(), 1u);
  EXPECT_EQ(Boxes()[0].substr(0, Utf8(u8"デバッグ|").size()), Utf8(u8"デバッグ|"));
}

// One line breaks both limits: a name of 16 characters, or 32 bytes, and a text of 80000 bytes.
// Cutting the name must not end the handling of the line, or the second box would be missing.
TEST_F(Executor, OverlongNameAndTextAreBothReported) {
  std::string fifteen, longLine;
  for (int i = 0; i < 15; ++i) fifteen += "あ";
  for (int i = 0; i < 40000; ++i) longLine += "あ";
  LoadLines({"[" + fifteen + "い]" + longLine});
  Run();
  EXPECT_EQ(ScenePresentRecorder().namePlate, fifteen);
  EXPECT_EQ(Boxes().size(), 2u);
}

TEST_F(Executor, InsertedTextNeverOverrunsTextOutBuffer) {
  LoadLines({"var$big", "あ\\sbig\\sbig"});
  // This step runs just the declaration, so that the node exists before the long value is put into
  // it.
  Run(1);
  std::string big(60000, 'x');
  SetNodeValue(Var("big"), NODE_STRING, big.c_str());
  Run();
  EXPECT_LE(std::strlen(TextOutBuffer), kTextOutSize - 3);
  // Two insertions ask for 120002 bytes with the leading あ. The text is cut to fit rather than
  // left out, and stops 3 bytes short of the size: room for a two-byte escape such as \f and the
  // terminating null.
  EXPECT_EQ(std::strlen(TextOutBuffer), kTextOutSize - 3);
  EXPECT_EQ(Boxes().size(), 1u);
}

// The deadline is now plus the larger of count * charMs + addSeconds * 1000 and minSeconds * 1000.
// In the first case 500 + 1000 is less than 3000, giving 1000 + 3000 = 4000. The last case adds
// 1000 to a clock 256 ticks before its wrap and must come out at 744, which is 0x2E8.
TEST(AutoDeadline, IsTheLongerOfCharacterTimeAndMinimum) {
  struct {
    DWORD now;
    int count, charMs, addSeconds, minSeconds;
    DWORD expected;
  } cases[] = {
      {1000, 5, 100, 1, 3, 4000},         // the minimum wins
      {1000, 30, 100, 1, 3, 5000},        // 3000 + 1000
      {0xFFFFFF00u, 0, 0, 0, 1, 0x2E8u},  // the clock wraps
  };
  for (auto& c : cases)
    EXPECT_EQ(ComputeAutoDeadline(c.now, c.count, c.charMs, c.addSeconds, c.minSeconds), c.expected);
}

TEST_F(Executor, EmptyLineInModeTwoBreaksThePageLine) {
  ScriptMode = 2;
  // The line break is made when the page already holds text. It goes to the backlog as well as to
  // the window, so that both show the same lines.
  ScenePresentRecorder().messageTextEmpty = 0;
  LoadLines({"", "nop"});
  Run(1);
  const std::vector<std::string> expected = {"AddBacklogText \\n", "AppendMessageLineBreak"};
  EXPECT_EQ(ScenePresentRecorder().calls, expected);
  // Otherwise an empty line does nothing.
  ResetScenePresentRecorder();
  ScenePresentRecorder().windowCount = 1;
  ScriptMode = 0;
  LoadLines({"", "nop"});
  Run(1);
  EXPECT_TRUE(ScenePresentRecorder().calls.empty());
}

// --- integer statements ---

struct IntCase {
  int32_t start;
  const char* statement;
  int32_t result;
  // A null means that the statement must raise no box at all.
  const char8_t* box;  // "caption|text", or null
};

// The right side is evaluated before the operator applies: 7 += 2*3 gives 13, and ~= stores the
// complement of the right side, so 0 gives -1 whatever %a held. Division truncates toward zero,
// sums wrap, and INT_MIN / -1 stays INT_MIN instead of trapping. 2 to the power 40 gives INT_MIN,
// not the 0 that wrapping would give. Division by zero still stores a result, 1 for /= and 0 for
// %=, while a comparison operator leaves %a unchanged.
const IntCase kIntCases[] = {
    {3, "%a`=2", 9, nullptr},
    {7, "%a~=0", -1, nullptr},
    {7, "%a=42", 42, nullptr},
    {7, "%a+=2*3", 13, nullptr},
    {7, "%a-=10", -3, nullptr},
    {7, "%a*=5", 35, nullptr},
    {7, "%a/=2", 3, nullptr},
    {-7, "%a%=2", -1, nullptr},
    {6, "%a&=3", 2, nullptr},
    {6, "%a|=9", 15, nullptr},
    {6, "%a^=5", 3, nullptr},
    {INT_MAX, "%a+=1", INT_MIN, nullptr},
    {INT_MIN, "%a/=-1", INT_MIN, nullptr},
    {INT_MIN, "%a%=-1", 0, nullptr},
    {2, "%a`=40", INT_MIN, nullptr},
    {5, "%a+5", 5, nullptr},
    {5, "%a/=0", 1, u8"ゼロ除算エラー|式の記述に誤りがあります。正しい値は返りません。"},
    {5, "%a%=0", 0, u8"ゼロ除算エラー|式の記述に誤りがあります。正しい値は返りません。"},
    {0, "%a`=-1", 0, u8"ゼロ除算エラー|式の記述に誤りがあります。正しい値は返りません。"},
    {2, "%a`=-1", 0, nullptr},
    {5, "%a==1", 5, u8"ZEL|不正なオペレータ【==】が指定されています。"},
    {5, "%a<=1", 5, u8"ZEL|不正なオペレータ【<=】が指定されています。"},
    {5, "%a!=1", 5, u8"ZEL|不正なオペレータ【!=】が指定されています。"},
};

TEST_F(Executor, IntegerStatementOperators) {
  for (const IntCase& c : kIntCases) {
    SCOPED_TRACE(c.statement);
    ClearBoxes();
    LoadLines({"var%a", c.statement});
    Run(1);
    // The start value is written straight into the node between the two steps, so INT_MIN and the
    // like do not depend on how the script parses numbers.
    SetNodeValue(Var("a"), NODE_INT, &c.start);
    Run(1);
    EXPECT_EQ(IntVar("a"), c.result);
    std::vector<std::string> boxes;
    if (c.box) boxes.push_back(Utf8(c.box));
    EXPECT_EQ(Boxes(), boxes);
    // Declaring %a again while it still exists would raise a redeclaration box in the next row.
    // Freeing the list also removes reg and the other predefined names, so these are put back.
    FreeNodeList(&ScriptVarList);
    AppendPredefinedScriptNames();
    PopNodesTo(&ScriptCallStack, "top");
  }
}

TEST_F(Executor, StatementsOnAnotherTypeChangeNothing) {
  // The declared type decides, not the sign in the statement: %s addresses the string s and is
  // refused. Each box quotes the name with the sign the statement used.
  LoadLines({"var$s,!f,%n", "%s=1", "%f+=1", "$n=\"abc\"", "%nope=1", "$nope=\"x\""});
  Run();
  EXPECT_EQ(Var("s")->m_cType, NODE_STRING);
  EXPECT_EQ(TextVar("s"), "");
  EXPECT_EQ(Var("f")->m_cType, NODE_FLOAT);
  EXPECT_EQ(NodeFloat(Var("f")), 0.0f);
  EXPECT_EQ(Var("n")->m_cType, NODE_INT);
  EXPECT_EQ(IntVar("n"), 0);
  const std::vector<std::string> expected = {
      Utf8(u8"デバッグ|変数%sの型が不正です。"),          Utf8(u8"デバッグ|変数%fの型が不正です。"),
      Utf8(u8"デバッグ|変数$nの型が不正です。"),          Utf8(u8"デバッグ|変数%nopeは宣言されていません。"),
      Utf8(u8"デバッグ|変数$nopeは宣言されていません。"),
  };
  EXPECT_EQ(Boxes(), expected);
}

// --- string statements ---

TEST_F(Executor, StringStatements) {
  // '+' joins texts, and in the last row it joins the values of two named constants as digits.
  // Operators other than = and += are passed over without a box, unlike == on an integer.
  struct {
    const char* statements[3];
    const char* result;
  } cases[] = {
      {{"$s=\"ab\"", "$s+=\"cd\"", "nop"}, "abcd"},
      {{"$s=\"ab\"+\"cd\"", "nop", "nop"}, "abcd"},
      {{"$t=\"名前\"", "$s=$t+\"x\"+$t", "nop"}, "名前x名前"},
      {{"$s=\"ab\"", "$s==\"zz\"", "$s-=\"zz\""}, "ab"},
      {{"$s=ALL+CENTER", "nop", "nop"}, "-165521"},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.result);
    LoadLines({"var$s,$t", c.statements[0], c.statements[1], c.statements[2]});
    Run();
    EXPECT_EQ(TextVar("s"), c.result);
    FreeNodeList(&ScriptVarList);
    AppendPredefinedScriptNames();
    PopNodesTo(&ScriptCallStack, "top");
  }
  EXPECT_TRUE(Boxes().empty());
}

TEST_F(Executor, StringStatementPartsThatDoNotExist) {
  // A part that cannot be read adds nothing and does not stop the statement, so "a" is still
  // stored. The integer $n is refused rather than converted to text.
  LoadLines({"var$s,%n", "$s=$gone+\"a\"+NOTHING+$n"});
  Run();
  EXPECT_EQ(TextVar("s"), "a");
  const std::vector<std::string> expected = {
      Utf8(u8"デバッグ|変数$goneは宣言されていません。"),
      Utf8(u8"デバッグ|名前付き定数 NOTHING は定義されていません。"),
      Utf8(u8"デバッグ|変数$nの型が不正です。"),
  };
  EXPECT_EQ(Boxes(), expected);
}

// --- labels, '!' lines and window selection ---

TEST_F(Executor, LabelLines) {
  LoadLines({":LOCAL1", "::SECTION", "!f=1.5", ":ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789"});
  Run(1);
  EXPECT_STREQ(CurrentLocalLabel, "LOCAL1");
  // These two steps run "::SECTION" and "!f=1.5". A section label leaves the local label as it
  // was, and the '!' line is passed over silently although f is not declared.
  Run(2);
  EXPECT_STREQ(CurrentLocalLabel, "LOCAL1");
  EXPECT_TRUE(Boxes().empty());
  Run(1);
  // The label has 36 characters, of which 31 are kept; the cut is reported.
  EXPECT_STREQ(CurrentLocalLabel, "ABCDEFGHIJKLMNOPQRSTUVWXYZ01234");
  EXPECT_EQ(Boxes().size(), 1u);
}

TEST_F(Executor, WindowSelection) {
  ScenePresentRecorder().windowCount = 3;
  struct {
    const char* line;
    int window;  // CurrentWindow afterwards
    bool box;
  } cases[] = {
      {">2", 2, false}, {">%w", 1, false},   {">SIZE", 1, false}, {">ALL", 0, true},
      {">3", 0, true},  {">%nope", 0, true}, {">NOPE", 0, true},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.line);
    ClearBoxes();
    // The refused rows expect window 0 because that is the selection they start from: a bad
    // number, variable or constant must leave it unchanged. With three windows the valid numbers
    // are 0 to 2.
    ScenePresentRecorder().currentWindow = 0;
    LoadLines({"var%w", "%w=1", c.line});
    Run();
    EXPECT_EQ(ScenePresentRecorder().currentWindow, c.window);
    EXPECT_EQ(Boxes().size(), c.box ? 1u : 0u);
    FreeNodeList(&ScriptVarList);
    AppendPredefinedScriptNames();
    PopNodesTo(&ScriptCallStack, "top");
  }
}

// --- choice blocks ---

TEST_F(Executor, ChoiceBlockOfThreeChoices) {
  LoadLines({"/はい/いいえ/たぶん//", "nop"});
  Run();
  const ScenePresentRecord& rec = ScenePresentRecorder();
  EXPECT_EQ(rec.pendingState, PND_SLCT);
  EXPECT_EQ(rec.choiceCount, 3);
  ASSERT_EQ(rec.choices.size(), size_t(kChoiceSlots));
  EXPECT_STREQ(rec.choices[0].label, "はい");
  EXPECT_STREQ(rec.choices[1].label, "いいえ");
  EXPECT_STREQ(rec.choices[2].label, "たぶん");
  EXPECT_STREQ(rec.choices[3].label, "");
  // Width (pitch + cell) x columns, one line high, stacked from the text cursor.
  const ScriptWindowGeometry& g = rec.geometry;
  // The loop covers the slots without a label too: they are laid out as if each held one line.
  for (int i = 0; i < kChoiceSlots; ++i) {
    EXPECT_EQ(rec.choices[size_t(i)].x, g.cursorX);
    EXPECT_EQ(rec.choices[size_t(i)].y, g.cursorY + g.lineHeight * i);
    EXPECT_EQ(rec.choices[size_t(i)].width, (g.pitchX + g.textFontSize) * g.columns);
    EXPECT_EQ(rec.choices[size_t(i)].height, g.lineHeight);
  }
  EXPECT_EQ(ScriptServiceRecorder().frameRepeat, 0);
  EXPECT_TRUE(ScriptServiceRecorder().posted.empty());
  const std::vector<std::string> calls = {"ShowCurrentWindow", "ShowChoices 3"};
  EXPECT_EQ(rec.calls, calls);
}

TEST_F(Executor, LongChoiceGrowsAndPushesTheLaterOnesDown) {
  ScenePresentRecorder().geometry.columns = 2;  // 4 bytes a row
  // The first label is 12 bytes, which fills the 4-byte row three times. Each filled row adds a
  // line height to the first one, so even an exact fit ends with an extra row: 1 + 3 = 4.
  LoadLines({"/ああああああ/い//"});
  Run();
  const ScenePresentRecord& rec = ScenePresentRecorder();
  int lh = rec.geometry.lineHeight;
  EXPECT_EQ(rec.choices[0].height, 4 * lh);  // rows reached 3 times
  EXPECT_EQ(rec.choices[1].y, rec.geometry.cursorY + lh + 3 * lh);
  EXPECT_EQ(rec.choices[1].height, lh);
}

TEST_F(Executor, ChoiceWhileSkippingToTheNextChoiceEndsTheSkip) {
  for (int mode : {1, 4, 8}) {
    ResetScriptServiceRecorder();
    // The choice of the previous pass is still pending and would stop Run before the new block.
    ScenePresentRecorder().pendingState = PND_NONE;
    ScenePresentRecorder().skipMode = mode;
    LoadLines({"/あ/い//"});
    Run();
    const auto& posted = ScriptServiceRecorder().posted;
    // Of the three skip modes tried, 8 alone makes a choice block post a message.
    if (mode == 8) {
      ASSERT_EQ(posted.size(), 1u);
      EXPECT_EQ(posted[0].message, WM_COMMAND);
      EXPECT_EQ(posted[0].wparam, 106u);
      EXPECT_EQ(posted[0].lparam, 0);
    } else {
      EXPECT_TRUE(posted.empty()) << mode;
    }
  }
}

TEST_F(Executor, SixteenChoicesShowFifteenAndStillWait) {
  std::string block = "/";
  // Gives "/あ/あ/…/あ//": each choice is closed by a slash, and the second slash at the end closes
  // the block.
  for (int i = 0; i < 16; ++i) block += "あ/";
  block += "/";
  LoadLines({block});
  Run();
  EXPECT_EQ(ScenePresentRecorder().choiceCount, 15);
  EXPECT_EQ(ScenePresentRecorder().pendingState, PND_SLCT);
  EXPECT_EQ(Boxes().size(), 1u);
}

TEST_F(Executor, ChoiceWithoutWindowIsReportedAndSkipped) {
  ScenePresentRecorder().currentWindow = -1;
  LoadLines({"/あ/い//", "nop"});
  Run(1);
  EXPECT_EQ(ScenePresentRecorder().pendingState, PND_NONE);
  EXPECT_EQ(Boxes(), std::vector<std::string>{
                         Utf8(u8"デバッグ|名前ラベルを表示するカレントウィンドウが設定されていません。")});
  EXPECT_EQ(ScenePresentRecorder().choiceCount, 0);
}

// --- commands ---

TEST_F(Executor, OnlyTheWaitingCommandsEndTheRunOfLines) {
  const std::set<std::string> ending = {"ef",  "ud",    "bout", "bin",   "wout",
                                        "win", "pause", "wait", "wndon", "wndoff"};
  auto saved = CommandHandlerTable;
  ExecuteScriptLine(&RootScriptFrame);  // the interpreter's own handlers are in place
  // With each handler replaced by one that does nothing, a zero frameRepeat must come from the
  // executor's own treatment of the keyword. Empty entries stay empty.
  for (auto& h : CommandHandlerTable)
    if (h) h = DummyCommand;
  int seen = 0;
  for (int n = 0; n < kCommandCount; ++n) {
    const char* keyword = CommandNameTable[n];
    LoadLines({keyword});
    Run(1);
    bool ends = ScriptServiceRecorder().frameRepeat == 0;
    EXPECT_EQ(ends, ending.count(keyword) == 1) << keyword;
    seen += ends;
  }
  // The loop visits just the names in the table, so a name in the expected set that the table
  // lacks would go unnoticed without this count.
  EXPECT_EQ(seen, 10);
  CommandHandlerTable = saved;
}

TEST_F(Executor, RawCommandsReadTheRestOfTheirLineThroughTheRootCursor) {
  // Static, so that the handler below can use it without a capture; a capturing lambda does not
  // convert to a plain function pointer.
  static std::string seen;
  auto saved = CommandHandlerTable;
  ExecuteScriptLine(&RootScriptFrame);
  CommandHandlerTable[17] = [] { seen = RootScriptFrame.m_pTextCursor; };
  LoadLines({"dummy(1,\"a\")", "nop"});
  Run(1);
  EXPECT_EQ(seen, "(1,\"a\")");
  EXPECT_EQ(CurrentCommand, 17);
  CommandHandlerTable = saved;
}

TEST_F(Executor, UnknownKeywordDoesNothing) {
  LoadLines({"nosuchcommand(1)", "%reg=1"});
  Run(1);
  EXPECT_EQ(CurrentCommand, -1);
  EXPECT_TRUE(Boxes().empty());
  EXPECT_EQ(ScriptServiceRecorder().frameRepeat, 1);
}

TEST_F(Executor, EveryLineIsMarkedRead) {
  LoadLines({"nop", "nop", "nop"});
  Run();
  // Run takes a fourth step, the one that finds no more lines. That step marks nothing.
  EXPECT_EQ(ScriptServiceRecorder().markReadCount, 3);
}

TEST_F(Executor, RunningPastTheLastLineStopsTheScript) {
  LoadLines({"nop"});
  std::vector<std::string> trace = Run();
  // The script is not halted by its last line but by one more step, which finds no line after it.
  EXPECT_EQ(trace, (std::vector<std::string>{"nop", "<end>"}));
  EXPECT_TRUE(IsScriptHalted());
  ExecuteScriptLine(&RootScriptFrame);  // nothing more runs
  EXPECT_EQ(ScriptServiceRecorder().frameRepeat, 0);
  EXPECT_TRUE(Boxes().empty());
}

TEST_F(Executor, LoopWithoutWaitingLineYieldsAfterTheCap) {
  LoadLines({":L", "^jp(L)"});
  auto runUntilYield = [] {
    int lines = 0;
    // The bound keeps the test finite if the executor should fail to yield.
    while (lines < 3 * kMaxLinesPerRun) {
      ExecuteScriptLine(&RootScriptFrame);
      ++lines;
      if (ScriptServiceRecorder().frameRepeat == 0) break;
    }
    return lines;
  };
  // Lines run earlier may already have used up part of the cap, so the first stretch has just an
  // upper limit. The second begins right after a yield and must take the full cap.
  EXPECT_LE(runUntilYield(), kMaxLinesPerRun);
  EXPECT_EQ(runUntilYield(), kMaxLinesPerRun);
  EXPECT_FALSE(IsScriptHalted());
}

}  // namespace
}  // namespace zel::test
