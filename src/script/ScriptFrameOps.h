// Operations on script frames: the lines a frame runs, moving it to a line,
// the stopped script, and the child frames of macro calls.
//
// The root frame runs ScriptLineList. A macro call hangs a child frame under the
// frame that called it; the child runs the macro's body lines and ends at its
// "^endm" line (or when the body has no further line), after which the calling
// frame goes on after the call line. Every frame shares the root frame's text
// start and text cursor, so text lines and raw commands inside a macro body read
// TextOutBuffer from the same place as the typewriter does.
#pragma once

#include "script/ScriptFrame.h"

namespace zel {

// Nested macro calls deeper than this are refused (a macro that calls itself).
constexpr int kMaxMacroDepth = 64;

// A child frame: the frame itself first, then the macro whose body it runs.
struct CMacroFrame {
  CScriptFrame frame;
  CScriptNode* macro;  // the macro's node in MacroList; its nested list is the body
};

bool IsRootFrame(const CScriptFrame* frame);
// The list of lines the frame runs: ScriptLineList, or a macro's body.
CScriptNode** FrameLineList(CScriptFrame* frame);
// The node of line n in the frame's list (lines are numbered from 1), or null.
CScriptNode* FindFrameLine(CScriptFrame* frame, int n);
// Moves the frame onto line n (line number, current node); the text cursor goes
// back to the start of TextOutBuffer. The next step runs the line after n.
// false, with the frame unchanged, when there is no such line.
bool MoveFrameToLine(CScriptFrame* frame, int n);
// Sets the text cursor (and the text start when asked) of every frame to the
// start of TextOutBuffer.
void ResetFrameTextCursor(bool alsoTextStart);

// The innermost frame: the root frame's child link followed to its end.
CScriptFrame* FindInnermostFrame();
// How many child frames hang under the root frame.
int MacroDepth();

// Starts a macro call on frame: a zero-filled child frame before the body's first
// line. false (with a message) when the macros nest too deep or memory runs out.
bool StartMacroFrame(CScriptFrame* frame, CScriptNode* macro);
// Ends a child frame and everything below it; its caller goes on after the call.
void EndMacroFrame(CScriptFrame* child);
// Ends every child frame of the root frame.
void EndAllMacroFrames();

// Asks the frame procedure for another line in this pass (1) or not (0), through
// CZelBase::SetFrameRepeat; the last request is remembered.
void RequestFrameRepeat(int flag);
int LastFrameRepeatRequest();

// The script stops: no further line runs until the root frame is positioned
// again (a load of a script file or a save slot).
void HaltScript();
bool IsScriptHalted();

}  // namespace zel
