// An execution frame of the interpreter. The root frame runs the loaded file;
// a macro call hangs a child frame under the innermost frame.
#pragma once

#include "script/ScriptNode.h"

namespace zel {

constexpr int kScriptFileNameMax = 15;  // characters of a script file name
constexpr int kScriptLabelMax = 31;     // characters of a section or local label

struct CScriptFrame {
  CScriptNode* m_pCallStack;  // for the root frame: ScriptCallStack
  CScriptNode* m_pVarList;    // for the root frame: ScriptVarList
  char m_szFileName[kScriptFileNameMax + 1];
  int32_t m_nLine;           // number of the line that ran last
  char* m_pTextStart;        // into TextOutBuffer
  char* m_pTextCursor;       // into TextOutBuffer; raw commands read their arguments here
  CScriptNode* m_pLineNode;  // ScriptLineList node of the line that ran last
  CScriptNode* m_pReadMark;  // last read-mark node
  CScriptFrame* m_pChild;    // running macro call, or null
};

}  // namespace zel
