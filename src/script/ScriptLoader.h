// Script files: finding one by name in the text folder, the packed folder or the
// script archive, reading or unpacking it into ScriptTextBuffer, and building
// the line, section-label, macro and local-label lists from it.
#pragma once

#include "script/ScriptNode.h"

namespace zel {

// Where a script of that name is found, in the order the loader tries them.
enum ScriptSource : int {
  SCRIPT_MISSING = 0,
  SCRIPT_TEXT = 1,     // txt\NAME.TXT, plain
  SCRIPT_PACKED = 2,   // SCR\NAME.scr, packed
  SCRIPT_ARCHIVE = 3,  // entry NAME.SCR of the script archive, packed
};

// The built-in script that stands in for a missing file or label.
inline constexpr const char kBuiltinScript[] = "::START\r\n^ret\r\n::END\r\n";

// Which source holds script name; SCRIPT_MISSING also for a name that is not a
// plain file name (a path separator, a drive colon, "." or "..").
int FindScriptFile(const char* name);

// Loads script name and positions the root frame on the line after section
// label (START when null), so that the interpreter's next step runs the second
// line after the label. A missing file or label is reported and the built-in
// script is loaded at START instead. Returns 1 when the requested file and label
// were loaded, 0 when the built-in script stands in.
int LoadScriptFile(const char* name, const char* label);
// LoadScriptFile, and the position's names follow: the root frame's file name
// becomes name, CurrentSection label, and the local label is cleared (names
// cut to their fields). Returns what LoadScriptFile returns.
int StartScriptFile(const char* name, const char* label);

// Stores the macro whose definition line was just read (name as taken from it)
// with the body lines at the cursor, up to and including "^endm". Returns 1
// when the body was consumed, 0 when it is left to the loader (a keyword name).
int DefineMacro(const char* name, const char** cursor);

// Rebuilds LocalLabelList from the line node first on, up to the next section
// label line (at most line 65,535).
void RebuildLocalLabelList(CScriptNode* first);

// The ScriptLineList node of line number (1 for the first line), or null.
CScriptNode* FindLineNode(int number);

}  // namespace zel
