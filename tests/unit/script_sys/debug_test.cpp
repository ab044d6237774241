// debug: what it shows for each kind of argument and variable, and that it
// shows nothing unless the number dbg is non-zero.
#include "sys_fixture.h"

namespace zel::test {
namespace {

// Declares one variable of each kind that debug tells apart: string, integer, float and list. The
// switch dbg is left to the tests, which set it themselves.
class DebugTest : public SysTest {
 protected:
  void SetUp() override {
    SysTest::SetUp();
    const int32_t n = 42;
    const float f = 1.5f;
    AppendNode(&ScriptVarList, "name", NODE_STRING, Cp932(u8"太郎").c_str(), nullptr);
    AppendNode(&ScriptVarList, "n", NODE_INT, &n, nullptr);
    AppendNode(&ScriptVarList, "f", NODE_FLOAT, &f, nullptr);
    CScriptNode* q = AppendNode(&ScriptVarList, "q", NODE_LIST, nullptr, nullptr);
    // Gives q a child through its value field, so the list that debug declines to show is not an
    // empty one.
    AppendNode(reinterpret_cast<CScriptNode**>(&q->m_pValue), "que", NODE_INT, &n, nullptr);
  }
};

struct DebugCase {
  const char* line;
  const char8_t* shown;  // the box text; null: no box
};

// The type stored in the variable picks the wording, not the sign in front of the name. Floats get
// six decimals, and 0x10 is shown as 16. Empty parentheses show 0, whereas debug without
// parentheses shows nothing, even with a variable after it.
const DebugCase kShown[] = {
    {"debug($name)", u8"文字列変数 name の値は 太郎 です。"},
    {"debug(%n)", u8"整数変数 n の値は 42 です。"},
    {"debug(!f)", u8"整数変数 f の値は 1.500000 です。"},
    {"debug(%q)", u8"q は表示できません。"},
    {"debug(%nope)", u8"変数 nope は宣言されていません。"},
    {"debug(%name)", u8"文字列変数 name の値は 太郎 です。"},  // the variable's own type counts
    {"debug($n)", u8"整数変数 n の値は 42 です。"},
    {"debug(  %n)", u8"整数変数 n の値は 42 です。"},
    {"debug(\"hello world\")", u8"hello world"},
    {"debug(12)", u8"12"},
    {"debug(-7)", u8"-7"},
    {"debug(0x10)", u8"16"},
    {"debug(2.5)", u8"2.500000"},
    {"debug()", u8"0"},
    {"debug", nullptr},
    {"debug %n", nullptr},
};

TEST_F(DebugTest, ShowsEachKindWithItsText) {
  SetIntVar("dbg", 1);
  for (const DebugCase& c : kShown) {
    SCOPED_TRACE(c.line);
    plat::ClearHeadlessBoxLog();
    RunLine(c.line);
    std::vector<plat::BoxRecord> boxes = plat::HeadlessBoxLog();
    if (!c.shown) {
      EXPECT_TRUE(boxes.empty());
      continue;
    }
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(Utf8(boxes[0].caption), Utf8(u8"debugコマンド実行"));
    EXPECT_EQ(Utf8(boxes[0].text), Utf8(c.shown));
    EXPECT_EQ(boxes[0].flags, UINT(MB_OK));
  }
}

// The word holds the raw 32 bits of the value, passed by address for integers and floats alike.
// The float 0.5 must count as non-zero, so cutting it to an integer first would give the wrong
// answer.
struct DbgCase {
  const char* what;
  char type;  // type of dbg; 0: no dbg at all
  int32_t word;
  bool shows;
};

const DbgCase kDbg[] = {
    {"integer 0", NODE_INT, 0, false},  {"integer 1", NODE_INT, 1, true},
    {"integer -1", NODE_INT, -1, true}, {"float 0.5", NODE_FLOAT, 0x3F000000, true},
    {"float 0", NODE_FLOAT, 0, false},  {"string", NODE_STRING, 0, false},
    {"missing", 0, 0, false},
};

TEST_F(DebugTest, OnlyANonZeroNumberDbgTurnsItOn) {
  for (const DbgCase& c : kDbg) {
    SCOPED_TRACE(c.what);
    plat::ClearHeadlessBoxLog();
    // Removes the dbg of the previous case, which the "missing" row depends on.
    RemoveNode(&ScriptVarList, "dbg");
    // The text is "1" and the word is ignored: a string does not switch debug on even when it
    // reads as a number.
    if (c.type == NODE_STRING)
      AppendNode(&ScriptVarList, "dbg", NODE_STRING, "1", nullptr);
    else if (c.type)
      AppendNode(&ScriptVarList, "dbg", c.type, &c.word, nullptr);
    RunLine("debug(%n)");
    EXPECT_EQ(plat::HeadlessBoxLog().size(), c.shows ? 1u : 0u);
  }
}

// The rest of the line is consumed whether debug is on or off, so trailing words are not left for
// the interpreter to run.
TEST_F(DebugTest, CursorEndsAtTheLineEnd) {
  SetIntVar("dbg", 1);
  RunLine("debug(%n) trailing words");
  EXPECT_EQ(*RootScriptFrame.m_pTextCursor, 0);
  SetIntVar("dbg", 0);
  RunLine("debug(%n) trailing words");
  EXPECT_EQ(*RootScriptFrame.m_pTextCursor, 0);
}

// The box puts its own sentence around the value, so the test searches for the thousand characters
// inside it instead of comparing the whole text.
TEST_F(DebugTest, LongStringValueIsShownWhole) {
  SetIntVar("dbg", 1);
  std::string longText(1000, 'a');
  AppendNode(&ScriptVarList, "big", NODE_STRING, longText.c_str(), nullptr);
  RunLine("debug($big)");
  ASSERT_EQ(Boxes().size(), 1u);
  EXPECT_NE(Boxes()[0].find(longText), std::string::npos);
}

}  // namespace
}  // namespace zel::test
