// Control words: the statement lines that begin with '^'. Jumps, calls and
// returns move the root frame and keep their return points on ScriptCallStack;
// conditions, switches and loops move the frame that runs them (loops keep their
// heads on that frame's call stack).
//
// Inside a macro body the jumps and returns (jp, go, jsb, gsb, ret) act on the
// root frame and end the macro calls; if, sw and wh act on the body itself. The
// block markers "^if%d" and "^sw%d" and the local labels are position words of
// the root frame and are set only by lines the root frame runs.
#pragma once

#include "script/ScriptFrame.h"

namespace zel {

// The 23 control words and the empty end entry, in table order.
extern const char* const ControlWordTable[24];
enum ControlWordIndex : int {
  CW_JP = 0,
  CW_GO,
  CW_JSB,
  CW_GSB,
  CW_RET,
  CW_IF,
  CW_ELIF,
  CW_ELSE,
  CW_ENDI,
  CW_SW,
  CW_CASE,
  CW_DF,
  CW_ENDS,
  CW_WH,
  CW_CONT,
  CW_BRK,
  CW_ENDW,
  CW_FOR,
  CW_ENDF,
  CW_DO,
  CW_UNTL,
  CW_MACRO,
  CW_ENDM,
};

// Block kinds of SkipBlock, each with its opening and closing word.
enum BlockKind : int { BLOCK_IF, BLOCK_SW, BLOCK_WH, BLOCK_FOR, BLOCK_DO, BLOCK_MACRO };

// A position in a frame's line list while a block is scanned.
struct LineCursor {
  CScriptNode* node;
  int line;
};

// From the cursor's line on, moves to the line that closes a block of the kind:
// lines not beginning with '^' are passed, a nested block of the same kind is
// passed whole, and for BLOCK_IF with stopAtElse, else and elif stop it too.
// false when the list ends first; the cursor then stands on the last line.
bool SkipBlock(LineCursor* cursor, int kind, bool stopAtElse);

// The word of a control-word line (its index in ControlWordTable, or -1); args
// receives the text after the word and its opening parenthesis.
int ReadControlWord(const char* text, const char** args);

// Runs a control-word line on frame (called by ExecuteScriptLine). When the word
// ends macro calls, frame may be gone afterwards.
void RunControlWord(CScriptFrame* frame, const char* text);

}  // namespace zel
