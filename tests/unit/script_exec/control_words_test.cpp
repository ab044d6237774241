// Control words: conditions, switches, loops, jumps, calls and returns, run as
// small scripts whose path is logged in the string variable log.
#include "exec_fixture.h"
#include "script/ControlWords.h"

namespace zel::test {
namespace {

using Lines = std::vector<std::string>;

// Shared by the flows where ^ret finds no return point, be it that none was made or that a ^jp or
// ^go has dropped it.
const char8_t kRetWithoutCall[] =
    u8"デバッグ|^gsb / ^jsb のない ^ret が発行されました。\n        スクリプトの実行を終了します。";

// A second file for the cross-file words.
const Lines kOther = {
    "::START", "$log+=\"o\"", "::SUB", "$log+=\"O\"", "^ret", "::FIN", "$log+=\"F\"", "::END",
};

// The body may use just $log, %a, %i, %j and $s, which the test declares in front of it. The log
// spells out the path taken, one letter for each logging line reached.
struct FlowCase {
  const char* name;
  Lines body;
  const char* log;
  std::vector<const char8_t*> boxes;  // "caption|text"
  bool halted;                        // the script stopped at the end
};

// The inner chain uses the same words as the outer one, so a skip that does not count nesting
// would stop at the wrong ^else or ^endi. With %a=2 the outer ^elif logs "2", the inner ^elif logs
// "y" and the outer ^else is passed over, giving "2yE". With %a=5 the whole inner chain is skipped
// and "4E" results.
const Lines kIfChain(const char* start) {
  return {start,         "^if(%a==1)",   "$log+=\"1\"", "^elif(%a==2)", "$log+=\"2\"", "^if(%a==3)",
          "$log+=\"x\"", "^elif(%a==2)", "$log+=\"y\"", "^else",        "$log+=\"z\"", "^endi",
          "^else",       "$log+=\"4\"",  "^endi",       "$log+=\"E\""};
}

// A matching case ends at the next ^case, without falling through: "b" logs "bE", not "bcdE". A
// value that matches none, such as "q", reaches ^df and logs "dE".
const Lines kStringSwitch(const char* start) {
  return {start,          "^sw($s)",     "^case(\"a\")", "$log+=\"a\"", "^case(\"b\")", "$log+=\"b\"",
          "^case(\"c\")", "$log+=\"c\"", "^df",          "$log+=\"d\"", "^ends",        "$log+=\"E\""};
}

// Sections run on into the next one: ^go(OTHER) logs "o" in START, then "O" in SUB, where ^ret
// finds no call. In the ^brk flow each outer turn logs "j" twice, leaves the inner loop at %j==2
// and logs "o", so two turns and the end give "jjojjoE". Most faults only show a box and let the
// script go on, which the trailing "E" proves; a ^ret without a call stops it, so the "B" behind
// it is never logged.
const FlowCase kFlowCases[] = {
    // Conditions.
    {"if first branch", kIfChain("%a=1"), "1E", {}, true},
    {"elif with nested elif", kIfChain("%a=2"), "2yE", {}, true},
    {"else", kIfChain("%a=5"), "4E", {}, true},
    {"false if passes a nested block",
     {"%a=1", "^if(%a==2)", "^if(%a==1)", "$log+=\"n\"", "^else", "$log+=\"m\"", "^endi", "$log+=\"k\"",
      "^elif(%a==1)", "$log+=\"e\"", "^endi", "$log+=\"E\""},
     "eE",
     {},
     true},
    {"false if without else", {"%a=1", "^if(%a==2)", "$log+=\"x\"", "^endi", "$log+=\"E\""}, "E", {}, true},
    // Switches.
    {"string switch", kStringSwitch("$s=\"b\""), "bE", {}, true},
    {"string switch default", kStringSwitch("$s=\"q\""), "dE", {}, true},
    {"integer switch",
     {"%a=3", "^sw(%a)", "^case(1)", "$log+=\"1\"", "^case(3)", "$log+=\"3\"", "^case(-3)", "$log+=\"m\"",
      "^ends", "$log+=\"E\""},
     "3E",
     {},
     true},
    {"nested switch in a case that does not match",
     {"$s=\"b\"", "^sw($s)", "^case(\"a\")", "^sw($s)", "^case(\"b\")", "$log+=\"inner\"", "^ends",
      "^case(\"b\")", "$log+=\"outer\"", "^ends"},
     "outer",
     {},
     true},
    {"switch on a number does nothing",
     {"^sw(5)", "^case(5)", "$log+=\"x\"", "^ends", "$log+=\"E\""},
     "E",
     {},
     true},
    // Loops.
    {"loop of three",
     {"%i=0", "^wh(%i<3)", "%i+=1", "$log+=\"L\"", "^endw", "$log+=\"E\""},
     "LLLE",
     {},
     true},
    {"inner loops false at first",
     {"%i=0", "^wh(%i<2)", "%i+=1", "$log+=\"o\"", "^wh(%i>5)", "$log+=\"x\"", "^wh(%i>5)", "^endw", "^endw",
      "$log+=\"i\"", "^endw", "$log+=\"E\""},
     "oioiE",
     {},
     true},
    {"brk leaves the inner loop only",
     {"%i=0", "^wh(%i<2)", "%i+=1", "%j=0", "^wh(%j<5)", "%j+=1", "$log+=\"j\"", "^if(%j==2)", "^brk",
      "^endi", "^endw", "$log+=\"o\"", "^endw", "$log+=\"E\""},
     "jjojjoE",
     {},
     true},
    {"cont with a false condition leaves the loop",
     {"%i=0", "^wh(%i<2)", "%i+=1", "$log+=\"a\"", "^cont", "$log+=\"x\"", "^endw", "$log+=\"E\""},
     "aaE",
     {},
     true},
    // Jumps, calls and returns.
    {"jsb and ret",
     {"^jsb(SUB)", "$log+=\"B\"", "^jp(DONE)", ":SUB", "$log+=\"S\"", "^ret", ":DONE", "$log+=\"D\""},
     "SBD",
     {},
     true},
    {"jp inside a subroutine drops its return point",
     {"^jsb(SUB)", "$log+=\"never\"", ":SUB", "$log+=\"S\"", "^jp(AFTER)", ":AFTER", "^ret", "$log+=\"x\""},
     "S",
     {kRetWithoutCall},
     true},
    {"gsb into another file and back", {"^gsb(OTHER.SUB)", "$log+=\"B\""}, "OB", {}, true},
    {"gsb within the file",
     {"^gsb(.SUB)", "$log+=\"B\"", "^go(.FIN)", "::SUB", "$log+=\"S\"", "^ret", "::FIN"},
     "SB",
     {},
     true},
    {"gsb to a missing file returns at once",
     {"^gsb(NOFILE)", "$log+=\"B\""},
     "B",
     {u8"エラー|「 NOFILE 」スクリプトファイルは存在しません。"},
     true},
    {"go to a section of this file runs the line after the label",
     {"^go(.SEC)", "$log+=\"x\"", "::SEC", "$log+=\"S\""},
     "S",
     {},
     true},
    {"go to a file", {"^go(OTHER)"}, "oO", {kRetWithoutCall}, true},
    {"go to the file's START", {"^go(OTHER.START)"}, "oO", {kRetWithoutCall}, true},
    {"go to a file and section", {"^go(OTHER.FIN)"}, "F", {}, true},
    {"go through a variable", {"$s=\"OTHER.FIN\"", "^go($s)"}, "F", {}, true},
    {"go through a variable with a point",
     {"$s=\".SEC\"", "^go($s)", "$log+=\"x\"", "::SEC", "$log+=\"S\""},
     "S",
     {},
     true},
    // Faults: the message, then the script goes on (or stops, for ret).
    {"ret without a call", {"$log+=\"A\"", "^ret", "$log+=\"B\""}, "A", {kRetWithoutCall}, true},
    {"loop words without a loop",
     {"^brk", "^endw", "^cont", "$log+=\"E\""},
     "E",
     {u8"スクリプトエラー|^wh のない ^brk が発行されました。",
      u8"スクリプトエラー|^wh のない ^endw が発行されました。",
      u8"スクリプトエラー|^wh のない ^cont が発行されました。"},
     true},
    {"jp to a missing label",
     {"^jp(NOPE)", "$log+=\"E\""},
     "E",
     {u8"スクリプトエラー|^jp のジャンプ先 NOPE が見つかりません。"},
     true},
    {"jsb to a missing label",
     {"^jsb(NOPE)", "$log+=\"E\""},
     "E",
     {u8"スクリプトエラー|^jsb のジャンプ先 NOPE が見つかりません。"},
     true},
    {"malformed go targets",
     {"^go(OTHER,1)", "^go()", "^go(ABCDEFGHIJKLMNOPQ)", "^go(.NOSEC)", "^gsb(OTHER;)", "$log+=\"E\""},
     "E",
     {u8"スクリプトエラー|^go のジャンプ先指定が間違っています。",
      u8"スクリプトエラー|^go のジャンプ先指定が間違っています。",
      u8"スクリプトエラー|^go のジャンプ先指定が間違っています。",
      u8"スクリプトエラー|^go のジャンプ先 NOSEC が見つかりません。",
      u8"スクリプトエラー|^gsb のジャンプ先指定が間違っています。"},
     true},
    {"if without endi",
     {"%a=0", "^if(%a==1)", "$log+=\"x\""},
     "",
     {u8"スクリプトエラー|^if に対応する ^endi が見つかりません。"},
     true},
    {"wh without endw",
     {"%a=0", "^wh(%a==1)", "$log+=\"x\""},
     "",
     {u8"スクリプトエラー|^wh に対応する ^endw が見つかりません。"},
     true},
    {"sw without ends",
     {"%a=0", "^sw(%a)", "$log+=\"x\""},
     "",
     {u8"スクリプトエラー|^sw に対応する ^ends が見つかりません。"},
     true},
    {"unknown and inert words",
     {"^for", "^endf", "^do", "^untl", "^endm", "^nothing", "$log+=\"E\""},
     "E",
     {},
     true},
};

class ControlWords : public ExecTest {};

TEST_F(ControlWords, Flows) {
  for (const FlowCase& c : kFlowCases) {
    SCOPED_TRACE(c.name);
    // The fixture's set-up runs once for the whole table, so each case asks for a new state
    // itself.
    Fresh();
    WriteScript("OTHER", kOther);
    Lines body = {"var$log,%a,%i,%j,$s"};
    body.insert(body.end(), c.body.begin(), c.body.end());
    Load(body);
    Run();
    EXPECT_EQ(TextVar("log"), c.log);
    std::vector<std::string> boxes;
    for (const char8_t* b : c.boxes) boxes.push_back(Utf8(b));
    // The whole list is compared, so a case with no boxes also demands that none was shown.
    EXPECT_EQ(Boxes(), boxes);
    EXPECT_EQ(IsScriptHalted(), c.halted);
    // Loop entries and return points must be gone at the end of each flow, also after a fault or a
    // jump out of a block.
    EXPECT_EQ(CallStackNames(), std::vector<std::string>{"top"});
  }
}

TEST_F(ControlWords, BlockMarkersNameTheBlockLine) {
  struct {
    Lines body;
    const char* marker;
  } cases[] = {
      // the first body line is line 4
      {{"%a=1", "^if(%a==1)", "あ"}, "^if5"},
      {{"%a=1", "^if(%a==2)", "$log+=\"x\"", "^else", "あ"}, "^if7"},
      {{"%a=1", "^if(%a==2)", "^elif(%a==1)", "あ"}, "^if6"},
      {{"%a=1", "^sw(%a)", "^case(1)", "あ"}, "^sw6"},
      {{"%a=1", "^sw(%a)", "^case(2)", "^df", "あ"}, "^sw7"},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.marker);
    Fresh();
    Lines body = {"var$log,%a"};
    body.insert(body.end(), c.body.begin(), c.body.end());
    Load(body);
    Run();
    // The text line leaves typing pending and stops the run inside the block, where the marker can
    // still be read.
    EXPECT_EQ(ScenePresentRecorder().pendingState, PND_TYPING);
    EXPECT_STREQ(CurrentLocalLabel, c.marker);
  }
}

TEST_F(ControlWords, CallStackWhileNested) {
  // Stopped by a text line inside the outer loop after a brk of the inner one.
  Load({"var%i", "%i=0", "^wh(%i<2)", "%i+=1", "^wh(%i<9)", "^brk", "^endw", "あ", "^endw"});
  Run();
  // Two loops were entered but one "wh" is left: ^brk has to take the inner entry off the stack,
  // not just jump past its ^endw.
  EXPECT_EQ(CallStackNames(), (std::vector<std::string>{"top", "wh"}));
  // A jsb inside the loop adds a return point above the loop.
  Fresh();
  Load({"var%i", "^wh(%i<2)", "^jsb(SUB)", "^endw", ":SUB", "あ"});
  Run();
  // The innermost entry comes last. The loop's entry stays below the return point, ready for the
  // ^endw after the call.
  EXPECT_EQ(CallStackNames(), (std::vector<std::string>{"top", "wh", "jsb"}));
}

TEST_F(ControlWords, GsbKeepsAndRestoresThePosition) {
  WriteScript("OTHER", {"::START", "nop", "::SUB", ":INNER", "あ", "^ret", "::END"});
  Load({":HERE", "^gsb(OTHER.SUB)", "い"});
  Run();
  // Inside the subroutine: the other file's position words.
  EXPECT_STREQ(RootScriptFrame.m_szFileName, "OTHER");
  EXPECT_STREQ(CurrentSection, "SUB");
  EXPECT_STREQ(CurrentLocalLabel, "INNER");
  ASSERT_EQ(CallStackNames(), (std::vector<std::string>{"top", "gsb"}));
  // The value of a gsb entry is a nested list with the position to go back to: two names, a line
  // number and a local label, in that order. The first two both read "START" because file and
  // section share that name here.
  const CScriptNode* saved = static_cast<const CScriptNode*>(LastNode(&ScriptCallStack)->m_pValue);
  ASSERT_NE(saved, nullptr);
  EXPECT_STREQ(NodeText(saved), "START");
  EXPECT_STREQ(NodeText(saved->m_pNext), "START");
  EXPECT_EQ(NodeInt(saved->m_pNext->m_pNext), 4);  // the gsb line
  EXPECT_STREQ(NodeText(saved->m_pNext->m_pNext->m_pNext), "HERE");
  // Back in START after the call line.
  ScenePresentRecorder().pendingState = PND_NONE;
  // With the pending state cleared, the run goes on at ^ret, returns to START and stops again at
  // the text line after the call.
  Run();
  EXPECT_STREQ(RootScriptFrame.m_szFileName, "START");
  EXPECT_STREQ(CurrentSection, "START");
  EXPECT_STREQ(CurrentLocalLabel, "HERE");
  EXPECT_EQ(RootScriptFrame.m_nLine, 5);
  EXPECT_STREQ(TextOutBuffer, "い");
  EXPECT_EQ(CallStackNames(), std::vector<std::string>{"top"});
  // Restoring the position words is not enough: the list of local labels must hold those of the
  // calling section again.
  EXPECT_NE(FindNode("HERE", &LocalLabelList), nullptr);
}

TEST_F(ControlWords, GoToAFileAndToItsStartReachTheSameLine) {
  // Written once, ahead of both rounds, so the test relies on Fresh leaving script files in place.
  WriteScript("OTHER", {"::START", "あ", "::END"});
  int lines[2];
  const char* targets[2] = {"^go(OTHER)", "^go(OTHER.START)"};
  for (int i = 0; i < 2; ++i) {
    Fresh();
    Load({"var%a", "%a=1", targets[i]});
    Run();
    lines[i] = RootScriptFrame.m_nLine;
    EXPECT_STREQ(TextOutBuffer, "あ");
    EXPECT_STREQ(RootScriptFrame.m_szFileName, "OTHER");
    EXPECT_STREQ(CurrentSection, "START");
  }
  // The two lines are compared with each other, not with a fixed number, since the point is that
  // both forms enter at the same place.
  EXPECT_EQ(lines[0], lines[1]);
}

TEST_F(ControlWords, GoCutsTheCallStackBackToTop) {
  // By the time ^go runs, the stack holds "top", "jsb" and "wh". Both upper entries belong to the
  // code being left, and neither its ^endw nor a ^ret may find them later.
  Load({"var%i", "^jsb(SUB)", ":SUB", "^wh(%i<1)", "^go(.NEXT)", "::NEXT", "あ"});
  Run();
  EXPECT_EQ(CallStackNames(), std::vector<std::string>{"top"});
  EXPECT_STREQ(CurrentSection, "NEXT");
  // A label from the section left behind must not carry over into the new one.
  EXPECT_STREQ(CurrentLocalLabel, "");
}

TEST_F(ControlWords, RetWithoutCallStopsUntilTheScriptIsLoadedAgain) {
  Load({"^ret", "あ"});
  Run();
  EXPECT_TRUE(IsScriptHalted());
  // Further steps must do nothing: no second box, and the text line after ^ret is not reached, so
  // no typing becomes pending.
  for (int i = 0; i < 3; ++i) ExecuteScriptLine(FindInnermostFrame());
  EXPECT_EQ(Boxes().size(), 1u);
  EXPECT_EQ(ScenePresentRecorder().pendingState, PND_NONE);
  Load({"あ"});  // a return to the title loads a script again
  Run();
  EXPECT_STREQ(TextOutBuffer, "あ");
}

TEST_F(ControlWords, SkipBlockStopsAtItsClosingWord) {
  // Numbering starts at 2 here: ^if is at 2 and 3, ^else at 4, ^endi at 5, ^elif at 6, ^endi at 7
  // and 8, nop at 9.
  LoadLines({"^if(1==1)", "^if(1==2)", "^else", "^endi", "^elif(1==1)", "^endi", "^endi", "nop"});
  struct {
    int from;
    bool stopAtElse;
    int expected;
    // The starting line itself is examined. From 3 the inner ^if opens a nested block that closes
    // at 5, so the search ends at the ^endi in 7, or at the ^elif in 6 when it may stop at else
    // words. From 4 with that flag it stays on the ^else. From 9 no closing word follows, so the
    // result is false.
    bool found;
  } cases[] = {{3, false, 7, true}, {3, true, 6, true},  {4, false, 5, true},
               {4, true, 4, true},  {8, false, 8, true}, {9, false, 9, false}};
  for (auto& c : cases) {
    // Node and line number describe the same place and have to be set together.
    LineCursor cursor = {FindLineNode(c.from), c.from};
    bool found = SkipBlock(&cursor, BLOCK_IF, c.stopAtElse);
    EXPECT_EQ(found, c.found) << c.from;
    EXPECT_EQ(cursor.line, c.expected) << c.from << " " << c.stopAtElse;
    // SkipBlock must move both halves of the cursor in step, or line numbers would no longer match
    // the line being run.
    EXPECT_EQ(cursor.node, FindLineNode(c.expected));
  }
}

}  // namespace
}  // namespace zel::test
