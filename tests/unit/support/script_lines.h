// Script lines stored straight into the interpreter's tables (no file, no line
// reader), for tests of what runs them.
#pragma once

#include <string>
#include <vector>

#include "script/ScriptExecutor.h"
#include "script/ScriptLoader.h"
#include "script/ScriptNode.h"
#include "script/ScriptState.h"

namespace zel::test {

// Replaces the line and section-label lists with "::START" and the lines as
// they are, and stands the root frame on "::START", so that the first given
// line runs first.
inline void StoreScriptLines(const std::vector<std::string>& stored) {
  FreeNodeList(&ScriptLineList);
  FreeNodeList(&SectionLabelList);
  std::vector<std::string> lines = {"::START"};
  lines.insert(lines.end(), stored.begin(), stored.end());
  for (size_t i = 0; i < lines.size(); ++i) {
    int32_t n = int32_t(i + 1);
    AppendNode(&ScriptLineList, std::to_string(n).c_str(), NODE_STRING, lines[i].c_str(), nullptr);
    if (lines[i].rfind("::", 0) == 0)
      AppendNode(&SectionLabelList, lines[i].c_str() + 2, NODE_INT, &n, nullptr);
  }
  RootScriptFrame.m_nLine = 1;
  RootScriptFrame.m_pLineNode = ScriptLineList;
  RebuildLocalLabelList(ScriptLineList->m_pNext);
}

// Runs one script line through the executor, as the only line after ::START,
// so that the keyword lookup and the argument parser run as in a game. The
// local labels stay as they were.
inline void RunOneScriptLine(const std::string& line) {
  FreeNodeList(&ScriptLineList);
  FreeNodeList(&SectionLabelList);
  const int32_t one = 1;
  AppendNode(&ScriptLineList, "1", NODE_STRING, "::START", nullptr);
  AppendNode(&ScriptLineList, "2", NODE_STRING, line.c_str(), nullptr);
  AppendNode(&SectionLabelList, "START", NODE_INT, &one, nullptr);
  RootScriptFrame.m_nLine = 1;
  RootScriptFrame.m_pLineNode = ScriptLineList;
  ExecuteScriptLine(&RootScriptFrame);
}

}  // namespace zel::test
