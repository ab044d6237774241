// The line reader: cuts Shift-JIS script text (CR LF line ends) into the
// logical lines the interpreter runs. Comment lines are dropped, blanks are
// removed, text lines may join following lines and choice blocks may span lines.
#pragma once

#include "app/common.h"

namespace zel {

// Reads one logical line at the cursor into line (kScriptLineSize bytes: at
// most 65,535 are stored) and advances the cursor past it. Returns line, or
// null when the text ended before another line began. Reads ScriptMode (2: no
// joining of text lines).
char* ReadScriptLine(char* line, const char** cursor);

}  // namespace zel
