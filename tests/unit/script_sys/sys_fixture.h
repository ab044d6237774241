// Set-up shared by the system-command tests: empty script tables with the
// predefined names, the recorders in place of the game object and scene
// presentation, default event-mode and font words, and a temporary game folder
// (with txt\ and save\) that is also the file layer's game folder.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/file.h"
#include "platform/msgbox.h"
#include "platform/shell.h"
#include "platform/text.h"
#include "savedata/SystemSettings.h"
#include "scene/SceneWords.h"
#include "script/ScenePresentHooks.h"
#include "script/ScriptExecutor.h"
#include "script/ScriptFrameOps.h"
#include "script/ScriptServiceHooks.h"
#include "script/ScriptState.h"
#include "script/SystemCommandHooks.h"
#include "script/SystemCommands.h"
#include "support/script_lines.h"

namespace zel::test {

inline std::string Utf8(const std::string& cp932) { return plat::Cp932ToUtf8(cp932); }
inline std::string Utf8(const char8_t* s) { return reinterpret_cast<const char*>(s); }
inline std::string Cp932(const char8_t* s) { return plat::Utf8ToCp932(Utf8(s)); }

class SysTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/zel-sys-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    m_dir = pattern;
    std::filesystem::create_directory(m_dir + "/txt");
    std::filesystem::create_directory(m_dir + "/save");
    ASSERT_TRUE(plat::SetGameFolder(m_dir));
    Reset();
    ScriptHost.pszProgramDir = m_dir.c_str();
    ASSERT_TRUE(InitScriptBuffers());
    AppendPredefinedScriptNames();
    std::memcpy(RootScriptFrame.m_szFileName, "START", 6);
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
    FreeNodeList(&BacklogList);
    FreeNodeList(&ReadMarkList);
    ScriptHost = ScriptHostLink{};
    plat::ClearHeadlessBoxLog();
    plat::ClearHeadlessShellLog();
    ResetScenePresentRecorder();
    ResetScriptServiceRecorder();
    ResetSystemCommandRecorder();
    PendingState = 0;
    SkipMode = 1;
    WaitStartTime = 0;
    WaitDuration = 0;
    TextColor = 0;
    ShadowWord = 0;
    TitleText[0] = 0;
    MemoText[0] = 0;
    SystemSettings = SystemSettingsWords{};
    SystemSettings.FontSize = 20;
    SystemSettings.TextFontSize = 10;
    std::strcpy(SystemSettings.FontFace, "FACE");
  }

  // Runs one script line through the executor, as the only line after ::START.
  static void RunLine(const std::string& line) { RunOneScriptLine(line); }

  // Writes txt\NAME.TXT from lines joined with CR LF.
  void WriteScript(const std::string& name, const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& l : lines) text += l + "\r\n";
    std::ofstream(m_dir + "/txt/" + name + ".TXT", std::ios::binary) << text;
  }

  static CScriptNode* Var(const char* name) { return FindNode(name, &ScriptVarList); }
  static CScriptNode* Reg() { return ScriptVarList; }
  static void SetIntVar(const char* name, int32_t v) {
    if (CScriptNode* n = Var(name))
      SetNodeValue(n, NODE_INT, &v);
    else
      AppendNode(&ScriptVarList, name, NODE_INT, &v, nullptr);
  }

  // "caption|text" of every box, in UTF-8.
  static std::vector<std::string> Boxes() {
    std::vector<std::string> out;
    for (const auto& b : plat::HeadlessBoxLog()) out.push_back(Utf8(b.caption) + "|" + Utf8(b.text));
    return out;
  }
  static std::vector<std::string>& Calls() { return SystemCommandRecorder().calls; }

  std::string m_dir;
};

}  // namespace zel::test
