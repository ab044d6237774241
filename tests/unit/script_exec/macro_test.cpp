// Macro calls: child frames that run a macro's body and end at its "^endm".
#include "exec_fixture.h"

namespace zel::test {
namespace {

using Lines = std::vector<std::string>;

// One script with macros. Each macro and each statement of the body adds a letter to $log, so the
// finished string records which lines ran and in what order.
struct MacroCase {
  const char* name;
  Lines macros;  // definitions, ahead of the START label
  Lines body;
  // Null stands for the depth limit case, whose text is built from kMaxMacroDepth in the test.
  const char* log;
  std::vector<const char8_t*> boxes;
};

// A call runs the body in a child frame and then goes on after the call line. ^jp and ^ret in a
// body act on the root frame instead and drop the child, so the letters after them are missing. In
// the recursive case 64 calls each add an "r", the 65th is refused with a single box, and the
// bodies then end one by one until the caller adds "E".
const MacroCase kMacroCases[] = {
    {"call and return",
     {"^macro(\"M\")", "$log+=\"m\"", "^endm"},
     {"$log+=\"a\"", "M", "$log+=\"b\""},
     "amb",
     {}},
    {"arguments are ignored",
     {"^macro(\"M\")", "$log+=\"m\"", "^endm"},
     {"M(1,\"x\")", "M", "$log+=\"b\""},
     "mmb",
     {}},
    {"nested calls",
     {"^macro(\"INNER\")", "$log+=\"i\"", "^endm", "^macro(\"OUTER\")", "$log+=\"(\"", "INNER", "INNER",
      "$log+=\")\"", "^endm"},
     {"OUTER", "$log+=\"E\""},
     "(ii)E",
     {}},
    {"conditions run on the body",
     {"^macro(\"M\")", "^if(%a==1)", "$log+=\"1\"", "^else", "$log+=\"2\"", "^endi", "^endm"},
     {"%a=1", "M", "%a=2", "M", "$log+=\"E\""},
     "12E",
     {}},
    {"loops run on the body",
     {"^macro(\"M\")", "%i=0", "^wh(%i<3)", "%i+=1", "$log+=\"L\"", "^endw", "^endm"},
     {"M", "$log+=\"E\""},
     "LLLE",
     {}},
    {"switches run on the body",
     {"^macro(\"M\")", "^sw(%a)", "^case(1)", "$log+=\"1\"", "^case(2)", "$log+=\"2\"", "^ends", "^endm"},
     {"%a=2", "M", "$log+=\"E\""},
     "2E",
     {}},
    {"raw commands in a body",
     {"^macro(\"M\")", "var%made", "%made=4", "^endm"},
     {"M", "%a=%made", "$log+=\"E\""},
     "E",
     {}},
    {"jp in a body jumps the root frame and ends the call",
     {"^macro(\"M\")", "^jp(L)", "$log+=\"x\"", "^endm"},
     {"M", "$log+=\"no\"", ":L", "$log+=\"L\""},
     "L",
     {}},
    {"ret in a body returns from the root frame's subroutine",
     {"^macro(\"M\")", "$log+=\"m\"", "^ret", "$log+=\"x\"", "^endm"},
     {"^jsb(SUB)", "$log+=\"B\"", "^jp(F)", ":SUB", "M", "$log+=\"x\"", ":F"},
     "mB",
     {}},
    {"a macro calling itself stops at the depth limit",
     {"^macro(\"R\")", "$log+=\"r\"", "R", "^endm"},
     {"R", "$log+=\"E\""},
     nullptr,
     {u8"スクリプトエラー|マクロ R の呼び出しが深すぎます（64 段まで）。"}},
    {"a body without endm ends with its last line",
     {},
     {"Z", "$log+=\"E\"", "^macro(\"Z\")", "$log+=\"z\""},
     "zE",
     {}},
};

class Macros : public ExecTest {};

TEST_F(Macros, Calls) {
  for (const MacroCase& c : kMacroCases) {
    SCOPED_TRACE(c.name);
    // Macros, variables and boxes of the previous row must go: the names M and log are used again
    // and would collide.
    Fresh();
    Lines body = {"var$log,%a,%i"};
    body.insert(body.end(), c.body.begin(), c.body.end());
    Load(body, {}, c.macros);
    Run(5000);
    std::string log = c.log ? c.log : std::string(kMaxMacroDepth, 'r') + "E";
    EXPECT_EQ(TextVar("log"), log);
    std::vector<std::string> boxes;
    for (const char8_t* b : c.boxes) boxes.push_back(Utf8(b));
    EXPECT_EQ(Boxes(), boxes);
    // However the body was left, by ^endm, a jump, a return or its last line, no child frame may
    // remain, and the root call stack must be back to its single entry.
    EXPECT_EQ(MacroDepth(), 0);
    EXPECT_TRUE(IsScriptHalted());
    EXPECT_EQ(CallStackNames(), std::vector<std::string>{"top"});
  }
}

TEST_F(Macros, ChildFrameRunsTheBodyFromItsFirstLine) {
  Load({"M", "nop"}, {}, {"^macro(\"M\")", "あ", "^endm"});
  // Stops at the text line in the body, since typing is then pending. That keeps the child frame
  // alive for the checks below.
  Run();
  ASSERT_EQ(MacroDepth(), 1);
  CScriptFrame* child = FindInnermostFrame();
  EXPECT_FALSE(IsRootFrame(child));
  EXPECT_EQ(child->m_nLine, 1);
  EXPECT_EQ(RootScriptFrame.m_nLine, 3) << "the caller stays on the call line";
  // The child has no variable list of its own, which is why a variable declared in a body can
  // still be read after the call.
  EXPECT_EQ(child->m_pVarList, nullptr);
}

TEST_F(Macros, TextInABodyIsTypedFromTheSharedCursor) {
  Load({"M", "い"}, {}, {"^macro(\"M\")", "nop", "あ", "^endm"});
  Run();
  // The message of the body is in TextOutBuffer, where the root frame's cursor
  // (which the typewriter reads) points.
  EXPECT_EQ(ScenePresentRecorder().pendingState, PND_TYPING);
  EXPECT_STREQ(RootScriptFrame.m_pTextCursor, "あ");
  EXPECT_EQ(FindInnermostFrame()->m_pTextCursor, RootScriptFrame.m_pTextCursor);
  // Stands for the end of typing. The next Run leaves the body through ^endm and stops at the
  // caller's own text line.
  ScenePresentRecorder().pendingState = PND_NONE;
  Run();
  EXPECT_EQ(MacroDepth(), 0);
  EXPECT_STREQ(RootScriptFrame.m_pTextCursor, "い");
}

TEST_F(Macros, LoopsOfABodyStayOffTheRootCallStack) {
  // The loop condition is always true, so the text line inside catches the child with its loop
  // still open.
  Load({"M"}, {}, {"^macro(\"M\")", "^wh(1==1)", "あ", "^endw", "^endm"});
  Run();
  EXPECT_EQ(CallStackNames(), std::vector<std::string>{"top"});
  ASSERT_EQ(MacroDepth(), 1);
  // The open loop is recorded on the child's own stack. On the root stack it could be taken for a
  // loop of the caller.
  CScriptNode* stack = FindInnermostFrame()->m_pCallStack;
  ASSERT_NE(stack, nullptr);
  EXPECT_STREQ(stack->m_szName, "wh");
}

TEST_F(Macros, BlockMarkersAndLabelsAreLeftToTheRootFrame) {
  Load({":OUT", "M"}, {}, {"^macro(\"M\")", ":IN", "^if(1==1)", "あ", "^endi", "^endm"});
  Run();
  // The body has passed ":IN" by now, yet the current label is still the one set by the root
  // frame.
  EXPECT_STREQ(CurrentLocalLabel, "OUT");
}

}  // namespace
}  // namespace zel::test
