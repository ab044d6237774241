// The statement executor: runs one stored line of a script frame.
#pragma once

#include "script/ScriptFrame.h"

namespace zel {

// Lines run in one pass without any line that waits; after this many the pass
// ends and the script goes on in the next one, so that a loop without a waiting
// line cannot keep the window from answering.
constexpr int kMaxLinesPerRun = 10000;

// Advances the frame to its next line and runs it: a text line, an empty line, a
// string or integer statement, a '!' line, a label, a window selection, a choice
// block, a control word, or a command or macro call. Event mode calls it for the
// innermost frame while nothing is pending.
void ExecuteScriptLine(CScriptFrame* frame);

// The clock time from which auto advance may go on after a text line of count
// characters: now + max(count x charMs + addSeconds x 1000, minSeconds x 1000).
DWORD ComputeAutoDeadline(DWORD now, int count, int charMs, int addSeconds, int minSeconds);

}  // namespace zel
