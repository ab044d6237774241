// The script engine's process-wide state, all in one place: the named lists,
// the root frame and its position words, the text buffers, the script mode, the
// argument slots of the running command, and the link to the game around it.
#pragma once

#include "script/ScriptFrame.h"
#include "script/ScriptNode.h"

namespace zel {

class CArc;

constexpr size_t kScriptTextSize = 4194304;  // bytes of a script file that are read
constexpr size_t kTextOutSize = 65536;
constexpr size_t kScriptLineSize = 65536;  // a logical line holds kScriptLineSize - 1 bytes
constexpr int kCommandArgCount = 10;
constexpr size_t kCommandArgSize = 256;

// Argument types (the sign characters).
constexpr int ARG_NONE = 0;
constexpr int ARG_INT = '%';     // 37
constexpr int ARG_FLOAT = '!';   // 33
constexpr int ARG_STRING = '$';  // 36

// The named lists. ScriptCallStack and ScriptVarList are the root frame's own.
extern CScriptFrame RootScriptFrame;
extern CScriptNode*& ScriptCallStack;
extern CScriptNode*& ScriptVarList;
extern CScriptNode* ScriptLineList;
extern CScriptNode* SectionLabelList;
extern CScriptNode* LocalLabelList;
extern CScriptNode* MacroList;
extern CScriptNode* ConstList;
extern CScriptNode* GlobalVarList;
extern CScriptNode* BacklogList;
extern CScriptNode* ReadMarkList;

// Position words of the root frame (read marks and save slots record them).
extern char CurrentSection[kScriptLabelMax + 1];
extern char CurrentLocalLabel[kScriptLabelMax + 1];

// The loaded script's text (kScriptTextSize bytes and a terminator) and the
// composed text of the current line; both null until InitScriptBuffers.
extern char* ScriptTextBuffer;
extern char* TextOutBuffer;
// The value of the script command mode; 2 changes how text lines are read.
extern int ScriptMode;

// The ten parsed arguments A0..A9 of the running command and their types.
extern char* CommandArgValues[kCommandArgCount];
extern int CommandArgTypes[kCommandArgCount];
// Number of the command being run; -1 when the last keyword was not a command.
extern int CurrentCommand;

// What the script engine needs from the game object, set at start-up.
struct ScriptHostLink {
  const char* pszProgramDir = "";  // the game folder, no trailing separator
  CArc* pScrArchive = nullptr;     // script archive; null: no archive
  HWND hMainWindow = nullptr;      // owner of the script's message boxes
  void (*pfnSetScenePending)(int) = nullptr;
  void (*pfnSetScreenFade)(int) = nullptr;
  uint32_t (*pfnTimeSeconds)() = nullptr;  // calendar seconds; null: derived from the clock
};
extern ScriptHostLink ScriptHost;

// Nodes and value blocks allocated by the list code and not yet freed.
extern int ScriptBlockCount;

// Allocates ScriptTextBuffer and TextOutBuffer (once) and points the root
// frame's text start and cursor at TextOutBuffer. 0 when memory runs out.
int InitScriptBuffers();
void FreeScriptBuffers();
// Appends the predefined variables reg, dbg, bgm, the call-stack node top and
// the 48 named constants, in their fixed order.
void AppendPredefinedScriptNames();
// Frees every list of the script engine (macros included) and clears the root
// frame and the position words. Child frames belong to the frame code, which
// ends them first.
void FreeScriptTables();

}  // namespace zel
