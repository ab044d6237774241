// Set-up shared by the executor tests: empty script tables, the recorders in
// place of scene presentation and the game object, one message window, and
// script files written into a temporary game folder.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/msgbox.h"
#include "platform/text.h"
#include "script/ScenePresentHooks.h"
#include "script/ScriptExecutor.h"
#include "script/ScriptFrameOps.h"
#include "script/ScriptLoader.h"
#include "script/ScriptServiceHooks.h"
#include "script/ScriptState.h"
#include "support/script_lines.h"

namespace zel::test {

inline std::string Utf8(const std::string& cp932) { return plat::Cp932ToUtf8(cp932); }
inline std::string Utf8(const char8_t* s) { return reinterpret_cast<const char*>(s); }

class ExecTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Reset();
    char pattern[] = "/tmp/zel-exec-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    m_dir = pattern;
    std::filesystem::create_directory(m_dir + "/txt");
    Fresh();
  }

  // Empty tables with the predefined names, one message window, no boxes.
  void Fresh() {
    Reset();
    ScriptHost.pszProgramDir = m_dir.c_str();
    ASSERT_TRUE(InitScriptBuffers());
    AppendPredefinedScriptNames();
    std::memcpy(RootScriptFrame.m_szFileName, "START", 6);
    ScenePresentRecorder().windowCount = 1;
    ScenePresentRecorder().currentWindow = 0;
  }
  void TearDown() override {
    Reset();
    EXPECT_EQ(LiveScriptBlocks(), 0) << "nodes or value blocks left allocated";
    std::filesystem::remove_all(m_dir);
  }

  static void Reset() {
    EndAllMacroFrames();
    FreeScriptTables();
    FreeNodeList(&GlobalVarList);
    ScriptHost = ScriptHostLink{};
    plat::ClearHeadlessBoxLog();
    ResetScenePresentRecorder();
    ResetScriptServiceRecorder();
  }

  // Writes txt\NAME.TXT: the lines joined with CR LF, after "::NAME"-less text as given.
  void WriteScript(const std::string& name, const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& l : lines) text += l + "\r\n";
    std::ofstream(m_dir + "/txt/" + name + ".TXT", std::ios::binary) << text;
  }

  // Writes file START with a START section around the body and loads it. The
  // first line run is the second after the label, so a "nop" line goes first.
  // Lines of `before` (macro definitions, say) come ahead of the label.
  void Load(const std::vector<std::string>& body, const std::vector<std::string>& after = {},
            const std::vector<std::string>& before = {}) {
    std::vector<std::string> lines = before;
    lines.push_back("::START");
    lines.push_back("nop");
    lines.insert(lines.end(), body.begin(), body.end());
    lines.push_back("::END");
    lines.insert(lines.end(), after.begin(), after.end());
    WriteScript("START", lines);
    LoadScriptFile("START", "START");
    std::memcpy(RootScriptFrame.m_szFileName, "START", 6);
    std::memcpy(CurrentSection, "START", 6);
    CurrentLocalLabel[0] = 0;
  }

  // Stores the lines as they are (no line reader), "::START" first, and stands the
  // root frame on it, so that the first given line runs first.
  static void LoadLines(const std::vector<std::string>& stored) { StoreScriptLines(stored); }

  // The text of the line the innermost frame runs next, or null.
  static const char* PeekNextLine() {
    CScriptFrame* f = FindInnermostFrame();
    if (IsScriptHalted()) return nullptr;
    CScriptNode* next =
        f->m_pLineNode ? f->m_pLineNode->m_pNext : (IsRootFrame(f) ? nullptr : *FrameLineList(f));
    return next ? NodeText(next) : nullptr;
  }

  // Runs lines as event mode does, until something is pending, the script stops
  // or maxLines ran. Returns the texts of the lines run.
  static std::vector<std::string> Run(int maxLines = 2000) {
    std::vector<std::string> trace;
    for (int i = 0; i < maxLines; ++i) {
      if (ScenePresentRecorder().pendingState != PND_NONE || IsScriptHalted()) break;
      const char* next = PeekNextLine();
      trace.push_back(next ? next : "<end>");
      ExecuteScriptLine(FindInnermostFrame());
    }
    return trace;
  }

  // The integer, float and text of a variable of ScriptVarList.
  static CScriptNode* Var(const char* name) { return FindNode(name, &ScriptVarList); }
  static int32_t IntVar(const char* name) { return NodeInt(Var(name)); }
  static std::string TextVar(const char* name) { return NodeText(Var(name)); }

  // Names of the call stack from bottom to top.
  static std::vector<std::string> CallStackNames() {
    std::vector<std::string> out;
    for (CScriptNode* n = ScriptCallStack; n; n = n->m_pNext) out.push_back(n->m_szName);
    return out;
  }

  // "caption|text" of every box in UTF-8.
  static std::vector<std::string> Boxes() {
    std::vector<std::string> out;
    for (const auto& b : plat::HeadlessBoxLog()) out.push_back(Utf8(b.caption) + "|" + Utf8(b.text));
    return out;
  }
  static void ClearBoxes() { plat::ClearHeadlessBoxLog(); }

  std::string m_dir;
};

}  // namespace zel::test
