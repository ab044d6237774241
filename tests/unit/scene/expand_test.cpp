// Message-line expansion: one table of lines through both variants (the
// interpreter's and the restore after a load), the page break before an empty
// line, the name plate's bound and the output's bound.
#include <gtest/gtest.h>

#include "scene/TextExpand.h"
#include "scene_fixture.h"
#include "script/ScriptNode.h"

namespace scenetest {
namespace {

// Puts three variables into the script list for the \s escape: a two-byte string, a single-byte
// string and an integer, the last of which must insert nothing.
class ExpandTest : public SceneTest {
 protected:
  void SetUp() override {
    SceneTest::SetUp();
    AppendNode(&ScriptVarList, "name1", NODE_STRING, Cp(u8"太郎").c_str(), nullptr);
    AppendNode(&ScriptVarList, "abc", NODE_STRING, "abc", nullptr);
    int32_t five = 5;
    AppendNode(&ScriptVarList, "num", NODE_INT, &five, nullptr);
  }
  struct Out {
    std::string text;
    std::string name;
    MessageExpandResult r;
  };
  // Runs one expansion without frame variables or hooks and collects all its results. The X fill
  // would show a missing terminator as extra text, and the preset plate shows whether a name was
  // read at all.
  Out Expand(const std::string& line, int mode, bool pageBreak = false) {
    std::vector<char> out(kTextOutSize, 'X');
    char plate[kNamePlateSize] = "(none)";
    Out o;
    ExpandMessageText(line.c_str(), mode, nullptr, pageBreak, out.data(), out.size(), plate, &o.r);
    // Copies up to the first zero, so o.text can be compared with r.length, which does not count
    // the terminator.
    o.text = out.data();
    o.name = plate;
    return o;
  }
};

// Runs each line through both modes. They differ in the bracketed name, which the script text
// keeps and the restored text drops, and in the count, which the restore leaves at 0; the name
// read is the same in both.
TEST_F(ExpandTest, EscapesInBothVariants) {
  struct Case {
    const char* what;
    std::string line;
    std::string script;   // the interpreter's text
    std::string restore;  // the text after a load
    std::string name;     // "(none)": no name was read
    // Counts two-byte characters of the line itself and digit escapes. Names, single bytes and
    // text inserted by \s do not count: あ\sname1 い gives 2 although 太郎 is inserted, and \1あ@0
    // gives 3.
    int count;
  } cases[] = {
      {"name kept or dropped", Cp(u8"[太郎]こんにちは"), Cp(u8"[太郎]こんにちは"), Cp(u8"こんにちは"),
       Cp(u8"太郎"), 5},
      {"\\s found", Cp(u8"あ\\sname1 い"), Cp(u8"あ太郎 い"), Cp(u8"あ太郎 い"), "(none)", 2},
      {"\\s missing", Cp(u8"あ\\smissing い"), Cp(u8"あ い"), Cp(u8"あ い"), "(none)", 2},
      {"\\s of an integer inserts nothing", Cp(u8"あ\\snum"), Cp(u8"あ"), Cp(u8"あ"), "(none)", 1},
      {"\\s single bytes", "\\sabc", "abc", "abc", "(none)", 0},
      {"a variable inside the name", Cp(u8"[さん\\sname1]はい"), Cp(u8"[さん]はい"), Cp(u8"はい"),
       Cp(u8"さん太郎"), 2},
      {"\\c with its voice name", Cp(u8"\\cv001あ"), Cp(u8"\\cv001あ"), Cp(u8"\\cv001あ"), "(none)", 1},
      {"\\c stops at [", Cp(u8"@cv2[太郎]あ"), Cp(u8"@cv2[太郎]あ"), Cp(u8"@cv2あ"), Cp(u8"太郎"), 1},
      {"\\f ends the line", Cp(u8"あ\\fい"), Cp(u8"あ\\f"), Cp(u8"あ\\f"), "(none)", 1},
      {"\\i ends the line", Cp(u8"あ@iい"), Cp(u8"あ@i"), Cp(u8"あ@i"), "(none)", 1},
      {"\\I too", Cp(u8"あ\\Iい"), Cp(u8"あ\\I"), Cp(u8"あ\\I"), "(none)", 1},
      {"\\n and \\p stay", Cp(u8"あ\\nい\\pう"), Cp(u8"あ\\nい\\pう"), Cp(u8"あ\\nい\\pう"), "(none)", 3},
      {"an unknown escape ends before it", Cp(u8"あ\\xい"), Cp(u8"あ"), Cp(u8"あ"), "(none)", 1},
      {"a lone escape at the end", Cp(u8"あ\\"), Cp(u8"あ"), Cp(u8"あ"), "(none)", 1},
      {"\\ digit counts one", Cp(u8"\\1あ@0"), Cp(u8"\\1あ@0"), Cp(u8"\\1あ@0"), "(none)", 3},
      {"single bytes copied, not counted", "abc", "abc", "abc", "(none)", 0},
      {"a name without its ]", Cp(u8"[太郎"), Cp(u8"[太郎"), "", Cp(u8"太郎"), 0},
      {"a lead byte at the end", Cp(u8"あ") + "\x82", Cp(u8"あ") + "\x82", Cp(u8"あ") + "\x82", "(none)", 1},
      {"an escape at the end of a name", Cp(u8"[太\\]あ"), Cp(u8"[太]あ"), Cp(u8"あ"), Cp(u8"太"), 1},
  };
  for (const Case& c : cases) {
    Out s = Expand(c.line, EXPAND_SCRIPT_LINE);
    EXPECT_EQ(s.text, c.script) << c.what;
    EXPECT_EQ(s.name, c.name) << c.what;
    EXPECT_EQ(s.r.charCount, c.count) << c.what;
    EXPECT_EQ(s.r.length, c.script.size()) << c.what;
    Out r = Expand(c.line, EXPAND_RESTORE);
    EXPECT_EQ(r.text, c.restore) << c.what;
    EXPECT_EQ(r.name, c.name) << c.what;
    EXPECT_EQ(r.r.charCount, 0) << c.what;
  }
}

// The flag appends \f to the script text; the restore ignores it.
TEST_F(ExpandTest, PageBreakOnlyForTheInterpreter) {
  EXPECT_EQ(Expand(Cp(u8"あ"), EXPAND_SCRIPT_LINE, true).text, Cp(u8"あ\\f"));
  EXPECT_EQ(Expand(Cp(u8"あ"), EXPAND_RESTORE, true).text, Cp(u8"あ"));
}

// Both \n and \N reach the line hook, so the first line reports one name and two new lines. The
// counters are not reset before the restore, and their unchanged values prove that it calls
// neither hook.
TEST_F(ExpandTest, InterpreterHooksSeeTheNameAndNewLines) {
  struct Seen {
    int names = 0, lines = 0;
  } seen;
  // The lambdas capture nothing and reach the counters through the context pointer, the third
  // member.
  MessageExpandHooks hooks{[](void* c) { ++static_cast<Seen*>(c)->names; },
                           [](void* c) { ++static_cast<Seen*>(c)->lines; }, &seen};
  char out[256], plate[kNamePlateSize];
  MessageExpandResult r;
  ExpandMessageText(Cp(u8"[太郎]あ\\nい\\Nう").c_str(), EXPAND_SCRIPT_LINE, nullptr, false, out, sizeof out,
                    plate, &r, &hooks);
  EXPECT_EQ(seen.names, 1);
  EXPECT_EQ(seen.lines, 2);
  ExpandMessageText(Cp(u8"[太郎]あ\\nい").c_str(), EXPAND_RESTORE, nullptr, false, out, sizeof out, plate, &r,
                    &hooks);
  EXPECT_EQ(seen.names, 1);
  EXPECT_EQ(seen.lines, 2);
}

// The name hook gets the full text even when the plate cannot hold it. The second name has 16
// characters: the hook sees all of them with cut set, while the plate keeps 15.
TEST_F(ExpandTest, TheNameHookSeesTheWholeNameAndTheCut) {
  std::string fifteen;
  for (int i = 0; i < 15; ++i) fifteen += Cp(u8"あ");
  struct Seen {
    std::vector<std::string> names;
    std::vector<bool> cuts;
  } seen;
  MessageExpandHooks hooks{nullptr, nullptr, &seen, [](void* c, const char* name, bool cut) {
                             static_cast<Seen*>(c)->names.push_back(name);
                             static_cast<Seen*>(c)->cuts.push_back(cut);
                           }};
  char out[256], plate[kNamePlateSize];
  MessageExpandResult r;
  ExpandMessageText(("[" + Cp(u8"太郎") + "]" + Cp(u8"あ[") + fifteen + Cp(u8"い]")).c_str(),
                    EXPAND_SCRIPT_LINE, nullptr, false, out, sizeof out, plate, &r, &hooks);
  EXPECT_EQ(seen.names, (std::vector<std::string>{Cp(u8"太郎"), fifteen + Cp(u8"い")}));
  EXPECT_EQ(seen.cuts, (std::vector<bool>{false, true}));
  // The plate holds the last name of the line, not the first.
  EXPECT_STREQ(plate, fifteen.c_str());
  // The restore reports nothing.
  ExpandMessageText(("[" + Cp(u8"太郎") + "]").c_str(), EXPAND_RESTORE, nullptr, false, out, sizeof out,
                    plate, &r, &hooks);
  // Still the two names from the first call.
  EXPECT_EQ(seen.names.size(), 2u);
}

// The script mode stops three bytes before the end of the buffer, two for \f and one for the
// terminator, whether or not a page break was asked for. The restore never adds one and reserves
// only the terminator.
TEST_F(ExpandTest, TheInterpreterAlwaysKeepsRoomForAPageBreak) {
  std::string longLine(70000, 'x');
  EXPECT_EQ(Expand(longLine, EXPAND_SCRIPT_LINE).text.size(), kTextOutSize - 3);
  EXPECT_EQ(Expand(longLine, EXPAND_RESTORE).text.size(), kTextOutSize - 1);
}

// name1 is in both lists, as L in the frame's and as 太郎 in the script's; the frame's must win.
TEST_F(ExpandTest, FrameVariablesComeFirst) {
  CScriptNode* local = nullptr;
  AppendNode(&local, "name1", NODE_STRING, "L", nullptr);
  char out[64], plate[kNamePlateSize];
  MessageExpandResult r;
  ExpandMessageText("\\sname1", EXPAND_SCRIPT_LINE, &local, false, out, sizeof out, plate, &r);
  EXPECT_STREQ(out, "L");
  // The test built this list itself, so it also has to free it.
  FreeNodeList(&local);
}

// Fifteen two-byte characters, 30 bytes, still fit the plate with their terminator; a sixteenth
// does not and is dropped whole.
TEST_F(ExpandTest, TheNameAndTheTextAreBounded) {
  std::string fifteen, sixteen;
  for (int i = 0; i < 15; ++i) fifteen += Cp(u8"あ");
  sixteen = fifteen + Cp(u8"い");
  Out a = Expand("[" + fifteen + "]", EXPAND_SCRIPT_LINE);
  EXPECT_EQ(a.name, fifteen);
  EXPECT_FALSE(a.r.nameCut);
  Out b = Expand("[" + sixteen + "]", EXPAND_SCRIPT_LINE);
  EXPECT_EQ(b.name, fifteen);  // cut at a character boundary
  EXPECT_TRUE(b.r.nameCut);

  // A text longer than TextOutBuffer is cut on a character boundary, and the
  // page break still fits after it.
  std::string longLine;
  // 80000 bytes, well beyond the output buffer.
  for (int i = 0; i < 40000; ++i) longLine += Cp(u8"あ");
  Out c = Expand(longLine, EXPAND_SCRIPT_LINE, true);
  EXPECT_TRUE(c.r.textCut);
  EXPECT_LE(c.text.size(), kTextOutSize - 1);
  EXPECT_EQ(c.text.substr(c.text.size() - 2), "\\f");
  // The text is made of two-byte characters only, so an odd length before the \f would mean that
  // one was cut in half.
  EXPECT_EQ((c.text.size() - 2) % 2, 0u);
}

// The line is written where the root frame's cursor points, and the cursor then returns to the
// start of TextOutBuffer. The name goes to the plate and not into the text, as in the restore
// mode.
TEST_F(ExpandTest, ExpandMessageLineWritesAtTheRootCursor) {
  RootScriptFrame.m_pTextCursor = TextOutBuffer + 10;
  ExpandMessageLine(Cp(u8"[花子]また明日").c_str());
  EXPECT_EQ(std::string(TextOutBuffer + 10), Cp(u8"また明日"));
  EXPECT_EQ(RootScriptFrame.m_pTextCursor, TextOutBuffer);
  EXPECT_STREQ(NamePlateBuffer, Cp(u8"花子").c_str());
  // Not a message line: only the terminator.
  std::memset(TextOutBuffer, 'X', 8);
  ExpandMessageLine("$a=1");
  EXPECT_EQ(TextOutBuffer[0], 0);
  EXPECT_EQ(TextOutBuffer[1], 'X');
  EXPECT_TRUE(Boxes().empty());
}

}  // namespace
}  // namespace scenetest
