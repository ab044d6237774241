// Variable commands: var, def, the queue, stack and pool family, and global,
// each with its outcome read back from the variable lists.
#include "exec_fixture.h"
#include "script/VariableCommands.h"

namespace zel::test {
namespace {

// Runs scripts of variable commands and reads the outcome back from the node lists. The helpers
// that begin with Reg rely on reg being the head of ScriptVarList; deque, pop and global leave
// their result there and change its type to suit. Loading another script keeps the variables, so a
// test can run a container or a global through several scripts, while Fresh starts again with
// empty tables.
class VariableCommands : public ExecTest {
 protected:
  static char RegType() { return ScriptVarList->m_cType; }
  static int32_t RegInt() { return NodeInt(ScriptVarList); }
  static std::string RegText() { return NodeText(ScriptVarList); }
  // FindNode returns a single node, so duplicates of a name show up just by counting.
  static int CountNamed(CScriptNode* list, const char* name) {
    int n = 0;
    for (; list; list = list->m_pNext) n += std::strcmp(list->m_szName, name) == 0;
    return n;
  }
  static std::vector<std::string> ElementNames(const char* container) {
    std::vector<std::string> out;
    // A container's value is the head of a node list of its own, null when it is empty.
    for (auto* n = static_cast<CScriptNode*>(Var(container)->m_pValue); n; n = n->m_pNext)
      out.push_back(n->m_szName);
    return out;
  }
};

TEST_F(VariableCommands, VarDeclaresZeroValues) {
  Load({"var%a,!b,$c", "var%a", "var&x"});
  Run();
  ASSERT_NE(Var("a"), nullptr);
  EXPECT_EQ(Var("a")->m_cType, NODE_INT);
  EXPECT_EQ(IntVar("a"), 0);
  EXPECT_EQ(Var("b")->m_cType, NODE_FLOAT);
  EXPECT_EQ(NodeFloat(Var("b")), 0.0f);
  EXPECT_EQ(Var("c")->m_cType, NODE_STRING);
  EXPECT_EQ(TextVar("c"), "");
  EXPECT_EQ(CountNamed(ScriptVarList, "a"), 2) << "a redeclared variable is appended again";
  EXPECT_EQ(Var("x"), nullptr);
  const std::vector<std::string> expected = {
      Utf8(u8"デバッグ|変数 a が再宣言されました。"),
      Utf8(u8"デバッグ|変数xの宣言に不正な識別子が使用されています。"),
  };
  EXPECT_EQ(Boxes(), expected);
  EXPECT_STREQ(ScriptVarList->m_szName, "reg") << "reg stays the first node";
}

TEST_F(VariableCommands, DefReadsItsNameRightAfterTheKeyword) {
  // The value's spelling decides the type: quotes give a string, a decimal point a float, other
  // numbers an integer. The last line repeats a name, which is reported and leaves "abc" in place.
  Load({"def名前\"abc\"", "def値-1.5", "def数-7", "defabc\"x\"", "def名前\"again\""});
  Run();
  EXPECT_EQ(Var("名前")->m_cType, NODE_STRING);
  EXPECT_EQ(TextVar("名前"), "abc");
  EXPECT_EQ(Var("値")->m_cType, NODE_FLOAT);
  EXPECT_EQ(NodeFloat(Var("値")), -1.5f);
  EXPECT_EQ(Var("数")->m_cType, NODE_INT);
  EXPECT_EQ(IntVar("数"), -7);
  // A name beginning with a letter joins the keyword: "defabc" is no command.
  EXPECT_EQ(Var("abc"), nullptr);
  EXPECT_EQ(Var("defabc"), nullptr);
  EXPECT_EQ(FindNode("名前", &ConstList), nullptr) << "definitions are variables";
  EXPECT_EQ(Boxes(), std::vector<std::string>{
                         Utf8(u8"デバッグ|定数 名前 が再宣言されているか、同じ名前の変数が存在します。")});
}

TEST_F(VariableCommands, QueueGivesItsElementsInOrder) {
  // Each element is copied out of %reg at once, because the next deque overwrites it.
  Load({"var%r1,%r2,%r3", "que(\"q\",1)", "enque(\"q\",2,3)", "deque(\"q\")", "%r1=%reg", "deque(\"q\")",
        "%r2=%reg", "deque(\"q\")", "%r3=%reg"});
  Run();
  EXPECT_EQ(IntVar("r1"), 1);
  EXPECT_EQ(IntVar("r2"), 2);
  EXPECT_EQ(IntVar("r3"), 3);
  ASSERT_NE(Var("q"), nullptr);
  EXPECT_EQ(Var("q")->m_cType, NODE_LIST);
  EXPECT_EQ(Var("q")->m_pValue, nullptr) << "the emptied queue stays, with no elements";
  EXPECT_TRUE(Boxes().empty());
}

TEST_F(VariableCommands, StackGivesItsElementsInReverse) {
  // push adds its arguments from left to right, so 3 ends on top and the order out is 3, 2, 1.
  Load({"var%r1,%r2,%r3", "stack(\"s\",1)", "push(\"s\",2,3)", "pop(\"s\")", "%r1=%reg", "pop(\"s\")",
        "%r2=%reg", "pop(\"s\")", "%r3=%reg"});
  Run();
  EXPECT_EQ(IntVar("r1"), 3);
  EXPECT_EQ(IntVar("r2"), 2);
  EXPECT_EQ(IntVar("r3"), 1);
  EXPECT_EQ(Var("s")->m_pValue, nullptr);
}

TEST_F(VariableCommands, ElementsKeepTheirTypes) {
  Load({"que(\"q\",\"abc\")", "enque(\"q\",1.5,-4)", "deque(\"q\")"});
  Run();
  // One of the three elements is already out. The others carry the name of the declaring command,
  // even though enque added them.
  EXPECT_EQ(ElementNames("q"), (std::vector<std::string>{"que", "que"}));
  EXPECT_EQ(RegType(), NODE_STRING);
  EXPECT_EQ(RegText(), "abc");
  Load({"deque(\"q\")"});
  Run();
  EXPECT_EQ(RegType(), NODE_FLOAT);
  EXPECT_EQ(NodeFloat(ScriptVarList), 1.5f);
  Load({"deque(\"q\")"});
  Run();
  EXPECT_EQ(RegType(), NODE_INT);
  EXPECT_EQ(RegInt(), -4);
}

TEST_F(VariableCommands, AnEmptiedQueueFillsAgain) {
  // An emptied container is still declared: enque accepts it, whereas an unknown name would be
  // reported.
  Load({"que(\"q\",1)", "deque(\"q\")", "enque(\"q\",5)", "deque(\"q\")"});
  Run();
  EXPECT_EQ(RegInt(), 5);
  EXPECT_TRUE(Boxes().empty());
}

TEST_F(VariableCommands, ContainerFaults) {
  struct {
    const char* line;
    const char8_t* box;
  } cases[] = {
      {"deque(\"q\")", u8"デバッグ|キュー変数 q は空です。"},
      {"pop(\"s\")", u8"デバッグ|スタック変数 s は空です。"},
      {"enque(\"nq\",1)", u8"デバッグ|キュー変数 nq が宣言されていません。"},
      {"deque(\"nq\")", u8"デバッグ|キュー変数 nq が宣言されていません。"},
      {"push(\"ns\",1)", u8"デバッグ|スタック変数 ns が宣言されていません。"},
      {"pop(\"ns\")", u8"デバッグ|スタック変数 ns が宣言されていません。"},
      {"enque(\"n\",1)", u8"デバッグ|キュー変数 n が宣言されていません。"},
      {"pop(\"n\")", u8"デバッグ|スタック変数 n が宣言されていません。"},
      {"que(\"q\",2)", u8"デバッグ|キュー変数 q が再宣言されました。"},
      {"stack(\"s\",2)", u8"デバッグ|スタック変数 s が再宣言されました。"},
      {"pool(\"p\",2)", u8"デバッグ|プール変数 p が再宣言されました。"},
      {"que(\"n\",2)", u8"デバッグ|キュー変数 n が再宣言されました。"},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.line);
    // The rows declare the same names, so each needs empty tables; otherwise the set-up lines
    // would raise boxes themselves.
    Fresh();
    // Empty containers q and s, a pool p and an integer n.
    Load({"var%n", "%n=7", "que(\"q\",1)", "deque(\"q\")", "stack(\"s\",1)", "pop(\"s\")", "pool(\"p\",1)",
          "%reg=0", c.line});
    ClearBoxes();
    FreeNodeList(&ScriptVarList);  // reg becomes an integer 0 for the %reg line
    // Nothing has run yet at this point. The literal is three zero bytes and its terminator, which
    // together make the four bytes of an integer 0.
    AppendNode(&ScriptVarList, "reg", NODE_INT, "\0\0\0", nullptr);
    Run();
    EXPECT_EQ(Boxes(), std::vector<std::string>{Utf8(c.box)});
    EXPECT_EQ(RegType(), NODE_INT);
    // The set-up leaves 1 in reg and then sets it to 0, so a refused deque or pop that still wrote
    // an element would show.
    EXPECT_EQ(RegInt(), 0) << "reg keeps its value";
    EXPECT_EQ(Var("n")->m_cType, NODE_INT);
    // Declaring a container under the name of an integer counts as a redeclaration and must not
    // touch the integer.
    EXPECT_EQ(IntVar("n"), 7);
  }
}

TEST_F(VariableCommands, DeclarationsWithoutAFirstElementCreateNothing) {
  // The name alone is not enough; a first element is needed. p2 has one and is created.
  Load({"que(\"q\")", "stack(\"s\")", "pool(\"p\")", "pool(\"p2\",\"x\")"});
  Run();
  EXPECT_EQ(Var("q"), nullptr);
  EXPECT_EQ(Var("s"), nullptr);
  EXPECT_EQ(Var("p"), nullptr);
  ASSERT_NE(Var("p2"), nullptr);
  EXPECT_EQ(ElementNames("p2"), std::vector<std::string>{"pool"});
}

TEST_F(VariableCommands, CommandsThatOnlyParseOrDoNothing) {
  Load({"array(%undeclared)", "pick(%undeclared)", "insp(1)", "delp(1)", "swap(1,2)", "nop(%undeclared)"});
  Run();
  // Three of the lines name %undeclared but there is a single box, so at least two of them do not
  // look their argument up.
  EXPECT_EQ(Boxes(),
            std::vector<std::string>{Utf8(u8"デバッグ|引数リスト中の変数%undeclaredは宣言されていません。")});
  EXPECT_EQ(Var("undeclared"), nullptr);
}

// --- global ---

struct GlobalStep {
  const char* line;
  char regType;
  // Compared when regText is null and regType is '%'; with '!' regFloat is compared instead.
  int32_t regInt;
  const char* regText;
  float regFloat;
  // A running total, since the recorder is not reset between steps. It stays the same for a read
  // with -1.
  int saves;  // SaveGlobalVars calls so far
};

TEST_F(VariableCommands, GlobalReadsCreatesAndSets) {
  // The order matters, because each step finds the value the one before it stored. global leaves
  // the old value in reg, or -1 if there was none: %g is created with 5, set to 7 while reg
  // receives 5, and finally takes 9 from %v while reg receives 0.
  const GlobalStep steps[] = {
      {"global(%g,-1)", '%', -1, nullptr, 0, 0},  // unknown: -1, nothing written
      {"global(%g,5)", '%', -1, nullptr, 0, 1},   // created: -1
      {"global(%g,7)", '%', 5, nullptr, 0, 2},    // set: the old value
      {"global(%g,-1)", '%', 7, nullptr, 0, 2},   // read
      {"global(%g)", '%', 7, nullptr, 0, 3},      // a name alone sets 0
      {"global(%g,%v)", '%', 0, nullptr, 0, 4},   // from an integer variable (9)
      {"global($s,\"abc\")", '%', -1, nullptr, 0, 5},
      {"global($s,$t)", '$', 0, "abc", 0, 6},  // from a string variable ("de")
      {"global(!f,1.5)", '%', -1, nullptr, 0, 7},
      {"global(!f,%v)", '!', 0, nullptr, 1.5f, 8},  // an integer variable into a float: 9.0
      {"global(%s,3)", '$', 0, "de", 0, 9},         // a number into a text global: it becomes a number
  };
  Load({"var%v,$t", "%v=9", "$t=\"de\""});
  Run();
  for (const GlobalStep& s : steps) {
    SCOPED_TRACE(s.line);
    // Replaces the script but not the variables, so %v, $t and the globals made so far are still
    // there.
    LoadLines({s.line});
    Run();
    EXPECT_EQ(RegType(), s.regType);
    if (s.regText)
      EXPECT_EQ(RegText(), s.regText);
    else if (s.regType == '%')
      EXPECT_EQ(RegInt(), s.regInt);
    else
      EXPECT_EQ(NodeFloat(ScriptVarList), s.regFloat);
    EXPECT_EQ(ScriptServiceRecorder().saveGlobalsCount, s.saves);
  }
  CScriptNode* g = FindNode("g", &GlobalVarList);
  ASSERT_NE(g, nullptr);
  EXPECT_EQ(g->m_cType, NODE_INT);
  EXPECT_EQ(NodeInt(g), 9);
  CScriptNode* f = FindNode("f", &GlobalVarList);
  // The float global keeps its type and converts the integer 9, unlike the text global s, which
  // turns into an integer.
  EXPECT_EQ(f->m_cType, NODE_FLOAT);
  EXPECT_EQ(NodeFloat(f), 9.0f);
  CScriptNode* s = FindNode("s", &GlobalVarList);
  EXPECT_EQ(s->m_cType, NODE_INT);
  EXPECT_EQ(NodeInt(s), 3);
  EXPECT_TRUE(Boxes().empty());
}

TEST_F(VariableCommands, GlobalFaults) {
  struct {
    const char* line;
    const char8_t* box;  // or null
    int saves;
  } cases[] = {
      {"global(%g,%none)", u8"デバッグ|globalコマンドの引数変数が存在しません。", 1},
      {"global($g,$none)", u8"デバッグ|globalコマンドの引数変数が存在しません。", 1},
      {"global(g,1)", u8"デバッグ|グローバル変数gの宣言に型識別子がありません。", 0},
      {"global(%g;1)", nullptr, 0},
      {"global", u8"デバッグ|グローバル変数の宣言に型識別子がありません。", 0},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.line);
    Fresh();
    Load({c.line});
    Run();
    std::vector<std::string> boxes;
    if (c.box) boxes.push_back(Utf8(c.box));
    EXPECT_EQ(Boxes(), boxes);
    EXPECT_EQ(ScriptServiceRecorder().saveGlobalsCount, c.saves);
    // A missing source variable is reported, yet the global is still created and saved. The rows
    // without a usable name or separator create nothing and save nothing.
    EXPECT_EQ(GlobalVarList != nullptr, c.saves == 1);
  }
}

TEST_F(VariableCommands, GameObjectKeepsMode01ThroughTheGlobalBody) {
  // The argument is the text after "global(", closing bracket included. The call works without a
  // loaded script, and the space after the comma is accepted.
  GlobalCommand("%Mode01, 1)");
  CScriptNode* mode = FindNode("Mode01", &GlobalVarList);
  ASSERT_NE(mode, nullptr);
  EXPECT_EQ(mode->m_cType, NODE_INT);
  EXPECT_EQ(NodeInt(mode), 1);
  EXPECT_EQ(ScriptServiceRecorder().saveGlobalsCount, 1);
}

}  // namespace
}  // namespace zel::test
