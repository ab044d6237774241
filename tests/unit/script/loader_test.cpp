/*
 * Tests how a script is found, unpacked and turned into the tables the interpreter runs from. The
 * loader looks for a plain text, then a packed file, then an archive entry, and fills the shared
 * line list, label lists, macro list and root frame. When a load fails, a small built-in script
 * takes its place, so the tables stay usable. The tests write real files into a scratch game
 * folder, load them and read the shared lists back through the helpers of the fixture.
 */
#include <cstring>
#include <string>
#include <vector>

#include "app/ArcPack.h"
#include "app/CArc.h"
#include "app/HuffEncode.h"
#include "platform/text.h"
#include "script/ScriptFault.h"
#include "script/ScriptLoader.h"
#include "script_fixture.h"

namespace zel::test {
namespace {

// Script text from lines, each ended by CR LF (the literals are already CP932).
std::string Script(const std::vector<std::string>& lines) {
  std::string s;
  for (const std::string& l : lines) s += l + "\r\n";
  return s;
}

// Packs script text into the form of a packed script file, so that tests can store it on disk or
// in an archive.
std::string Packed(const std::string& text) {
  std::vector<uint8_t> p = HuffEncode(reinterpret_cast<const uint8_t*>(text.data()), text.size());
  return std::string(p.begin(), p.end());
}

const std::string kMissingFile = std::string(kCapError) + "|「 %s 」スクリプトファイルは存在しません。";
const std::string kMissingLabel =
    std::string(kCapError) + "|「 %s 」ラベルは存在しません。\n「 %s 」ファイルを無効化します。";

std::string Format(const std::string& f, const std::string& a, const std::string& b = "") {
  std::string out = f;
  size_t at = out.find("%s");
  out.replace(at, 2, a);
  at = out.find("%s");
  // The first replacement has already removed one "%s", so this search finds the second. Messages
  // with a single placeholder skip it.
  if (at != std::string::npos) out.replace(at, 2, b);
  return out;
}

class LoaderTest : public GameFolderScriptTest {
 protected:
  void TearDown() override {
    // The pointer refers to a CArc that is local to a test body and already destroyed when this
    // runs, so it must not stay behind for the next test.
    ScriptHost.pScrArchive = nullptr;
    GameFolderScriptTest::TearDown();
  }
  static std::vector<std::string> Lines() {
    std::vector<std::string> out;
    int n = 1;
    for (CScriptNode* node = ScriptLineList; node; node = node->m_pNext, ++n) {
      // Lines are named by their number in decimal, starting at 1, so the name has to match the
      // position in the list.
      EXPECT_EQ(std::string(node->m_szName), std::to_string(n));
      out.push_back(NodeText(node));
    }
    return out;
  }
  // "name=line" of every node of a label list.
  static std::vector<std::string> Labels(CScriptNode* list) {
    std::vector<std::string> out;
    for (CScriptNode* n = list; n; n = n->m_pNext)
      out.push_back(std::string(n->m_szName) + "=" + std::to_string(NodeInt(n)));
    return out;
  }
  static std::vector<std::string> Body(const char* macro) {
    std::vector<std::string> out;
    CScriptNode* m = FindNode(macro, &MacroList);
    // An unknown macro gives the same empty result as one without lines. A test that needs to tell
    // them apart has to call FindNode itself.
    if (!m) return out;
    int n = 1;
    // The value of a macro node is the head of a second list, which holds the body lines with
    // numbers of their own.
    for (CScriptNode* b = static_cast<CScriptNode*>(m->m_pValue); b; b = b->m_pNext, ++n) {
      EXPECT_EQ(std::string(b->m_szName), std::to_string(n));
      out.push_back(NodeText(b));
    }
    return out;
  }
  // Builds the archive from the entries, stores it in the game folder and makes it the one the
  // loader searches. The caller owns arc and has to keep it alive during the loads. A failed
  // ASSERT leaves only this method, not the test that called it.
  void OpenArchive(CArc* arc, const std::vector<ArcPackEntry>& entries) {
    std::vector<uint8_t> bytes;
    std::string error;
    ASSERT_TRUE(PackArchive(entries, &bytes, &error)) << error;
    Put("SCR.PKA", std::string(bytes.begin(), bytes.end()));
    ASSERT_EQ(arc->Open("SCR.PKA", 0), 1);
    ScriptHost.pScrArchive = arc;
  }
  static ArcPackEntry Entry(const std::string& name, const std::string& data) {
    return ArcPackEntry{name, std::vector<uint8_t>(data.begin(), data.end())};
  }
};

// The built-in script as it appears in the line table after a failed load.
const std::vector<std::string> kBuiltinLines = {"::START", "^ret", "::END"};

TEST_F(LoaderTest, EachSourceAndItsPrecedence) {
  const std::string text = Script({"::START", "nop", "wait(1)", "::END"});
  struct Case {
    const char* what;
    bool plain, packed, archived;
    int source;
    const char* second;  // the second line, telling the sources apart
  } const cases[] = {
      {"plain text", true, false, false, SCRIPT_TEXT, "plain"},
      {"packed file", false, true, false, SCRIPT_PACKED, "packed"},
      {"archive entry", false, false, true, SCRIPT_ARCHIVE, "archived"},
      {"plain first", true, true, true, SCRIPT_TEXT, "plain"},
      {"packed before the archive", false, true, true, SCRIPT_PACKED, "packed"},
  };
  Mkdir("TXT");  // folders and names are found whatever their letter case
  Mkdir("scr");
  CArc arc;
  // The archive stays open for the whole loop. A row switches it on or off through the ScriptHost
  // pointer alone.
  OpenArchive(&arc, {Entry("main.scr", Packed(Script({"::START", "archived", "::END"})))});
  for (const Case& c : cases) {
    FreeScriptTables();
    ClearBoxes();
    // Clears away what earlier rows wrote, since a leftover plain text would win over the packed
    // file being tested. The result is ignored because the file may not exist.
    remove((dir_ + "/TXT/Main.txt").c_str());
    remove((dir_ + "/scr/MAIN.SCR").c_str());
    if (c.plain) Put("TXT/Main.txt", Script({"::START", "plain", "::END"}));
    if (c.packed) Put("scr/MAIN.SCR", Packed(Script({"::START", "packed", "::END"})));
    ScriptHost.pScrArchive = c.archived ? &arc : nullptr;
    EXPECT_EQ(FindScriptFile("MAIN"), c.source) << c.what;
    EXPECT_EQ(LoadScriptFile("MAIN", "START"), 1) << c.what;
    EXPECT_EQ(Lines(), (std::vector<std::string>{"::START", c.second, "::END"})) << c.what;
    EXPECT_TRUE(Boxes().empty()) << c.what;
  }
  (void)text;
}

TEST_F(LoaderTest, LinesLabelsAndPosition) {
  Mkdir("txt");
  Put("txt/START.TXT", Script({"# a comment line gets no number", "::START", "nop", ":loop", "", "あいう",
                               "えお", "::NEXT", ":inner", "^go(.START)", "::END", "after the end"}));
  // Mode 0 joins neighbouring text lines, and the numbers below depend on it: the two lines of
  // text share number 5, which puts "::NEXT" at 6.
  ScriptMode = 0;
  ASSERT_EQ(LoadScriptFile("START", nullptr), 1);
  // Loading stops at "::END", so the text behind it never reaches the table.
  EXPECT_EQ(Lines(), (std::vector<std::string>{"::START", "nop", ":loop", "", "あいう\\nえお", "::NEXT",
                                               ":inner", "^go(.START)", "::END"}));
  EXPECT_EQ(Labels(SectionLabelList), (std::vector<std::string>{"START=1", "NEXT=6", "END=9"}));
  // The frame stands on the line after the label; local labels of that section only.
  EXPECT_EQ(RootScriptFrame.m_nLine, 2);
  EXPECT_EQ(RootScriptFrame.m_pLineNode, FindLineNode(2));
  EXPECT_STREQ(NodeText(RootScriptFrame.m_pLineNode), "nop");
  EXPECT_EQ(Labels(LocalLabelList), (std::vector<std::string>{"loop=3"}));
  ASSERT_EQ(LoadScriptFile("START", "NEXT"), 1);
  EXPECT_EQ(RootScriptFrame.m_nLine, 7);
  EXPECT_EQ(Labels(LocalLabelList), (std::vector<std::string>{"inner=7"}));
  // A label on the last line leaves the frame without a current line node.
  ASSERT_EQ(LoadScriptFile("START", "END"), 1);
  EXPECT_EQ(RootScriptFrame.m_nLine, 10);
  EXPECT_EQ(RootScriptFrame.m_pLineNode, nullptr);
  EXPECT_TRUE(Boxes().empty());
  // Numbers start at 1, so 0 lies outside the list just as 100 does.
  EXPECT_EQ(FindLineNode(0), nullptr);
  EXPECT_EQ(FindLineNode(100), nullptr);
}

TEST_F(LoaderTest, StartingAFileRecordsThePositionNames) {
  Mkdir("txt");
  Put("txt/TITLE.TXT", Script({"::START", "nop", "::MENU", "nop", "::END"}));
  // A leftover label from an earlier position, copied with its terminator. Starting a file has to
  // empty it.
  std::memcpy(CurrentLocalLabel, "old", 4);
  EXPECT_EQ(StartScriptFile("TITLE", "MENU"), 1);
  EXPECT_STREQ(RootScriptFrame.m_szFileName, "TITLE");
  EXPECT_STREQ(CurrentSection, "MENU");
  EXPECT_STREQ(CurrentLocalLabel, "");
  EXPECT_EQ(RootScriptFrame.m_nLine, 4);
  // A missing file: the built-in script stands in, and the names are the ones asked for.
  EXPECT_EQ(StartScriptFile("GONE", "START"), 0);
  EXPECT_STREQ(RootScriptFrame.m_szFileName, "GONE");
  EXPECT_STREQ(CurrentSection, "START");
  EXPECT_EQ(Boxes().size(), 1u);
}

TEST_F(LoaderTest, ProgramFolderAndJapaneseNames) {
  Mkdir("txt");
  // On disk the name is UTF-8, while scripts ask for it in CP932, so the loader has to convert
  // between them.
  Put("txt/" + plat::Cp932ToUtf8("第一話") + ".TXT", Script({"::START", "nop", "::END"}));
  std::string folder = plat::Utf8ToCp932(dir_);
  // Gives the folder the backslashes of a Windows path. Replacing byte by byte leaves double-byte
  // characters whole, because '/' is never the second byte of one.
  for (char& c : folder)
    if (c == '/') c = '\\';
  ScriptHost.pszProgramDir = folder.c_str();
  EXPECT_EQ(FindScriptFile("第一話"), SCRIPT_TEXT);
  EXPECT_EQ(LoadScriptFile("第一話", "START"), 1);
  EXPECT_EQ(Lines(), (std::vector<std::string>{"::START", "nop", "::END"}));
  // The pointer refers to a string local to this test, so it is reset before that string goes
  // away. The checks above are EXPECT ones, which go on after a failure and still reach this line.
  ScriptHost.pszProgramDir = "";
}

TEST_F(LoaderTest, FallbackScript) {
  Mkdir("txt");
  Put("txt/HERE.TXT", Script({"::START", "nop", "::END"}));
  struct Case {
    const char* name;
    const char* label;
    std::vector<std::string> boxes;
  } const cases[] = {
      {"GONE", "START", {Format(kMissingFile, "GONE")}},
      {"GONE", nullptr, {Format(kMissingFile, "GONE")}},
      {"GONE", "L2", {Format(kMissingFile, "GONE"), Format(kMissingLabel, "L2", "GONE")}},
      {"HERE", "L2", {Format(kMissingLabel, "L2", "HERE")}},
      {"..\\txt\\HERE", "START", {Format(kMissingFile, "..\\txt\\HERE")}},  // never leaves the folders
      {"txt/../HERE", "START", {Format(kMissingFile, "txt/../HERE")}},
      {"C:HERE", "START", {Format(kMissingFile, "C:HERE")}},
      {"..", "START", {Format(kMissingFile, "..")}},
      {"", "START", {Format(kMissingFile, "")}},
  };
  for (const Case& c : cases) {
    FreeScriptTables();
    ClearBoxes();
    EXPECT_EQ(LoadScriptFile(c.name, c.label), 0) << c.name;
    EXPECT_EQ(Lines(), kBuiltinLines) << c.name;
    EXPECT_EQ(Labels(SectionLabelList), (std::vector<std::string>{"START=1", "END=3"})) << c.name;
    EXPECT_EQ(RootScriptFrame.m_nLine, 2) << c.name;
    EXPECT_STREQ(NodeText(RootScriptFrame.m_pLineNode), "^ret") << c.name;
    // The built-in script has no local labels, and none may remain from an earlier load.
    EXPECT_EQ(LocalLabelList, nullptr);
    EXPECT_EQ(BoxTexts(), c.boxes) << c.name;
  }
  EXPECT_EQ(std::memcmp(ScriptTextBuffer, kBuiltinScript, sizeof kBuiltinScript), 0);
  // The three lines have 7, 4 and 5 bytes, and a CR LF after each brings the total to 22.
  EXPECT_EQ(std::strlen(kBuiltinScript), 22u);
}

TEST_F(LoaderTest, DamagedPackedScripts) {
  Mkdir("SCR");
  const std::string good = Packed(Script({"::START", "nop", "::END"}));
  // Only the first four bytes change. They hold the text length with the lowest byte first, and
  // the packed data behind them stays as it was.
  std::string huge = good;
  huge[0] = huge[1] = huge[2] = 0;
  huge[3] = 0x01;  // declares 16 MB of text
  CArc arc;
  OpenArchive(&arc,
              {Entry("CUT.SCR", good.substr(0, good.size() / 2)), Entry("ZERO.SCR", std::string(1, '\0'))});
  struct Case {
    const char* name;
    std::string file;  // the packed file, or empty for an archive entry
  } const cases[] = {
      {"SHORT", good.substr(0, 5)}, {"HUGE", huge}, {"TINY", std::string(3, 'x')}, {"CUT", ""}, {"ZERO", ""},
  };
  for (const Case& c : cases) {
    FreeScriptTables();
    ClearBoxes();
    // Rows without file data rely on the archive entry of the same name.
    if (!c.file.empty()) Put(std::string("SCR/") + c.name + ".scr", c.file);
    EXPECT_EQ(LoadScriptFile(c.name, "START"), 0) << c.name;
    EXPECT_EQ(Lines(), kBuiltinLines) << c.name;
    // These sources exist, so the box says that the file could not be read, not that it is
    // missing. Each row gets exactly one box.
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{std::string(kCapError) + "|「 " + c.name +
                                                   " 」スクリプトファイルを読み込めませんでした。"})
        << c.name;
  }
}

TEST_F(LoaderTest, TextEndsWhereTheFileEnds) {
  Mkdir("txt");
  // A long file, then a shorter one without "::END": nothing of the first remains.
  Put("txt/LONG.TXT", Script({"::START", "nop", "nop", "nop", "nop", "nop", "::END"}));
  Put("txt/SHORT.TXT", Script({"::START", "wait(1)"}));
  ASSERT_EQ(LoadScriptFile("LONG", "START"), 1);
  ASSERT_EQ(LoadScriptFile("SHORT", "START"), 1);
  EXPECT_EQ(Lines(), (std::vector<std::string>{"::START", "wait(1)"}));
  // A file of exactly the buffer's size, and a larger one, are cut there.
  std::string big = Script({"::START", "nop"});
  // Five bytes are added at a time while at least three more would stay free, so the last line
  // ends up as 3 to 7 letters 'x' without a line end. If the loader read past the limit, the
  // trailing text would appear in that line.
  std::string filler = "nop\r\n";
  while (big.size() + filler.size() + 3 <= kScriptTextSize) big += filler;
  big.append(kScriptTextSize - big.size(), 'x');
  ASSERT_EQ(big.size(), kScriptTextSize);
  Put("txt/BIG.TXT", big + "trailing text past the limit");
  ASSERT_EQ(LoadScriptFile("BIG", "START"), 1);
  CScriptNode* last = LastNode(&ScriptLineList);
  ASSERT_NE(last, nullptr);
  // The last CR LF plus its two bytes marks where the final line starts; all that follows up to
  // the limit is 'x'.
  EXPECT_EQ(std::string(NodeText(last)), std::string(kScriptTextSize - big.rfind("\r\n") - 2, 'x'));
  // The terminator sits behind the last text byte, so the buffer needs one byte more than
  // kScriptTextSize.
  EXPECT_EQ(ScriptTextBuffer[kScriptTextSize], 0);
  EXPECT_TRUE(Boxes().empty());
}

TEST_F(LoaderTest, Macros) {
  Mkdir("txt");
  Put("txt/M1.TXT", Script({"::START", "^macro(\"SHOW\")", "nop", "# not stored", "wait(10)", "^endm", "SHOW",
                            "^macro(\"title\")", "nop", "^endm", "::END"}));
  ASSERT_EQ(LoadScriptFile("M1", "START"), 1);
  // The definition takes no line numbers: "SHOW" has the number "^macro" would have had.
  const std::vector<std::string> lines = {"::START", "SHOW", "nop", "^endm", "::END"};
  // The two definitions leave different traces. "SHOW" is taken out whole, but a keyword is
  // refused as a name and only its "^macro" line goes, so the "nop" and "^endm" behind it stay as
  // ordinary lines.
  EXPECT_EQ(Lines(), lines);
  EXPECT_EQ(Body("SHOW"), (std::vector<std::string>{"nop", "wait(10)", "^endm"}));
  EXPECT_EQ(Body("title"), std::vector<std::string>{});
  const std::string keyword = std::string(kCapMacro) + "|マクロ名にキーワード title は使用できません。";
  EXPECT_EQ(BoxTexts(), std::vector<std::string>{keyword});
  // Loaded again: the same numbers, and the same macro again is no fault.
  ClearBoxes();
  // Macros survive from one load to the next while the line table is built anew. An identical
  // definition is accepted silently, so only the box about the keyword comes back.
  ASSERT_EQ(LoadScriptFile("M1", "START"), 1);
  EXPECT_EQ(Lines(), lines);
  EXPECT_EQ(BoxTexts(), std::vector<std::string>{keyword});
  // Another file defining SHOW differently: reported, consumed, the first body kept.
  ClearBoxes();
  Put("txt/M2.TXT", Script({"::START", "^macro(\"SHOW\")", "pause", "^endm", "nop", "::END"}));
  ASSERT_EQ(LoadScriptFile("M2", "START"), 1);
  EXPECT_EQ(Lines(), (std::vector<std::string>{"::START", "nop", "::END"}));
  EXPECT_EQ(Body("SHOW"), (std::vector<std::string>{"nop", "wait(10)", "^endm"}));
  EXPECT_EQ(BoxTexts(),
            std::vector<std::string>{std::string(kCapMacro) + "|マクロ名 SHOW は既に使用されています。"});
}

TEST_F(LoaderTest, MacroNames) {
  AppendPredefinedScriptNames();
  AppendNode(&ScriptVarList, "mname", NODE_STRING, "FROMVAR", nullptr);
  Mkdir("txt");
  // Each definition tries another way of giving the name: through a string variable, without
  // quotes, through an undeclared variable and with no name at all. The last one has no "^endm".
  Put("txt/M.TXT",
      Script({"::START", "^macro(\"$mname\")", "a", "^endm", "^macro(NAME)", "b", "^endm",
              "^macro(\"$none\")", "c", "^endm", "^macro", "d", "^endm", "^macro(\"OPEN\")", "e", "::END"}));
  ASSERT_EQ(LoadScriptFile("M", "START"), 1);
  EXPECT_EQ(Lines(), std::vector<std::string>{"::START"});  // the open macro at the end swallows "::END"
  EXPECT_EQ(BoxTexts(), std::vector<std::string>{std::string(kCapMacro) +
                                                 "|マクロ名を与える文字列変数 none がありません。"});
  EXPECT_EQ(Body("FROMVAR"), (std::vector<std::string>{"a", "^endm"}));
  // The eight characters of ^macro(" are skipped without checking for the quote, so an unquoted
  // NAME loses its first letter.
  EXPECT_EQ(Body("AME"), (std::vector<std::string>{"b", "^endm"}));  // the name starts at the ninth character
  EXPECT_EQ(Body(""), (std::vector<std::string>{"d", "^endm"}));
  // The definition with the undeclared variable is consumed but not stored, under that name or
  // through its lines in the table.
  EXPECT_EQ(FindNode("none", &MacroList), nullptr);
  EXPECT_EQ(Body("OPEN"), (std::vector<std::string>{"e", "::END"}));  // a body without ^endm runs to the end
}

}  // namespace
}  // namespace zel::test
