// backtitle and clrbacklog: the return to the title script and the emptied backlog.
#include "script/ScriptLoader.h"
#include "sys_fixture.h"

namespace zel::test {
namespace {

// Fills the state that backtitle has to replace or clear: three backlog entries, two call stack
// entries, a section and a local label. TitleText is set as well, because the expected caption
// call carries it.
class BacktitleTest : public SysTest {
 protected:
  void SetUp() override {
    SysTest::SetUp();
    // The label stands on the third line, so a start at the label can be told from a start at the
    // top of the file.
    WriteScript("TITLE", {"::OTHER", "nop", "::START", "first", "second", "third", "::END"});
    for (int i = 0; i < 3; ++i) {
      char record[kBacklogHeaderSize] = {};
      AppendNode(&BacklogList, std::to_string(i).c_str(), NODE_BACKLOG, "text", record);
    }
    const int32_t line = 7;
    AppendNode(&ScriptCallStack, "START,START,", NODE_INT, &line, nullptr);
    AppendNode(&ScriptCallStack, "START,A,", NODE_INT, &line, nullptr);
    std::strcpy(TitleText, "Game");
    std::strcpy(CurrentSection, "A");
    std::strcpy(CurrentLocalLabel, "L1");
  }

  // Gives the line after the frame's current node, which is the one to run next, or null when
  // there is no current node or it is the last.
  static const char* NextLine() {
    return RootScriptFrame.m_pLineNode && RootScriptFrame.m_pLineNode->m_pNext
               ? NodeText(RootScriptFrame.m_pLineNode->m_pNext)
               : nullptr;
  }
};

TEST_F(BacktitleTest, ReturnsToTheTitleScriptInOrder) {
  // Skip mode 8 is what makes the menu item lose its check mark; the run then ends in mode 1.
  SkipMode = 8;
  PendingState = PND_PROMPT;
  // With musicNamed at 1 the command also stops sound 0; the next test shows that 0 leaves it
  // alone.
  SystemCommandRecorder().musicNamed = 1;
  RunLine("backtitle");

  // The whole list is compared, so an extra call or a changed order fails too.
  EXPECT_EQ(Calls(), (std::vector<std::string>{
                         "CheckMainMenuItem 106 0",
                         "StopSound 0",
                         "StopSound 1",
                         "StopSound 2",
                         "StopSound 3",
                         "CloseAviMovie",
                         "ResetBacklogCounters",
                         "ResetMessageText",
                         "SetMainWindowText Game",
                         "RestartEventMode",
                         "SetMode01Var",
                     }));
  EXPECT_EQ(SkipMode, 1);
  EXPECT_EQ(PendingState, PND_MOVIE) << "the movie wait stays until the AVI is closed";
  EXPECT_EQ(BacklogList, nullptr);
  EXPECT_STREQ(RootScriptFrame.m_szFileName, "TITLE");
  EXPECT_STREQ(CurrentSection, "START");
  EXPECT_STREQ(CurrentLocalLabel, "");
  ASSERT_NE(NextLine(), nullptr);
  EXPECT_STREQ(NextLine(), "second") << "the second line after the label runs first";
  ASSERT_NE(ScriptCallStack, nullptr);
  // One entry named "top" replaces both entries from SetUp.
  EXPECT_STREQ(ScriptCallStack->m_szName, "top");
  EXPECT_EQ(ScriptCallStack->m_pNext, nullptr);
  EXPECT_TRUE(std::filesystem::exists(m_dir + "/save/readal.dat"));
  EXPECT_NE(FindNode("TITLE,START,", &ReadMarkList), nullptr);
  EXPECT_TRUE(Boxes().empty());
}

TEST_F(BacktitleTest, MusicStartedByNumberIsLeftPlaying) {
  SystemCommandRecorder().musicNamed = 0;
  RunLine("backtitle");
  std::vector<std::string>& calls = Calls();
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "StopSound 0"), 0);
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "StopSound 1"), 1);
}

TEST_F(BacktitleTest, FromInsideAMacroEndsTheMacroCalls) {
  const char* lines[] = {"::START", "mac", "after"};
  FreeNodeList(&ScriptLineList);
  FreeNodeList(&SectionLabelList);
  for (int i = 0; i < 3; ++i)
    AppendNode(&ScriptLineList, std::to_string(i + 1).c_str(), NODE_STRING, lines[i], nullptr);
  CScriptNode* macro = AppendNode(&MacroList, "mac", NODE_LIST, nullptr, nullptr);
  // A list node keeps the head of its child list in m_pValue, so the address of that field serves
  // as the list to append to.
  CScriptNode** body = reinterpret_cast<CScriptNode**>(&macro->m_pValue);
  AppendNode(body, "1", NODE_STRING, "backtitle", nullptr);
  // Would overwrite TitleText if the body ran on after backtitle.
  AppendNode(body, "2", NODE_STRING, "title(\"never\")", nullptr);
  // The frame stands on "::START", so the first step runs "mac".
  RootScriptFrame.m_nLine = 1;
  RootScriptFrame.m_pLineNode = ScriptLineList;

  ExecuteScriptLine(&RootScriptFrame);  // the call: a child frame for the macro
  ASSERT_NE(RootScriptFrame.m_pChild, nullptr);
  ExecuteScriptLine(FindInnermostFrame());  // backtitle inside the body
  EXPECT_EQ(RootScriptFrame.m_pChild, nullptr);
  EXPECT_STREQ(RootScriptFrame.m_szFileName, "TITLE");
  EXPECT_STREQ(NextLine(), "second");
  EXPECT_STREQ(TitleText, "Game");
}

TEST_F(BacktitleTest, MissingTitleScriptFallsBackToTheBuiltInScript) {
  std::filesystem::remove(m_dir + "/txt/TITLE.TXT");
  RunLine("backtitle");
  EXPECT_STREQ(RootScriptFrame.m_szFileName, "TITLE");
  // The frame still takes the name TITLE, and the one box does not halt the script.
  EXPECT_EQ(Boxes().size(), 1u) << "the loader reports the missing file";
  EXPECT_FALSE(IsScriptHalted());
}

TEST_F(BacktitleTest, ClrBacklogEmptiesTheBacklogAndThePage) {
  RunLine("clrbacklog");
  EXPECT_EQ(BacklogList, nullptr);
  // Compared before the second run, because the recorded calls are not cleared in between.
  EXPECT_EQ(Calls(), (std::vector<std::string>{"ResetBacklogCounters", "ResetMessageText"}));
  RunLine("clrbacklog");  // already empty
  EXPECT_EQ(BacklogList, nullptr);
  EXPECT_STREQ(RootScriptFrame.m_szFileName, "START") << "the script stays where it is";
}

}  // namespace
}  // namespace zel::test
