// Message-line expansion: a script's message line becomes the text the
// typewriter types. Variables are inserted (\s), the speaker name in brackets
// is resolved into the name plate, and the escapes the typewriter needs stay.
//
// One expander serves both users: the interpreter, for every message line it
// runs (the bracketed name stays in the text, characters are counted, the name
// and new lines are announced through hooks so that the window can follow),
// and the restore after a load (the name is left out of the text, nothing is
// counted or shown).
//
// Units of a line: a full-width character (copied, counted); [name]; \c voice
// (copied with its name: single bytes up to a lead byte, 0, '[', '\' or '@');
// \f and \i (copied, the line ends); \n and \p (copied); \s identifier (the
// variable's text); \ digit (copied, counted); \ and any other byte (the line
// ends before it); any other single byte (copied). '@' may stand for '\'.
#pragma once

#include "app/common.h"

namespace zel {

struct CScriptNode;

enum MessageExpandMode : int {
  EXPAND_SCRIPT_LINE = 0,  // the interpreter's variant
  EXPAND_RESTORE = 1,      // ExpandMessageLine after a load
};

// What the interpreter's variant reports while it expands (each may be null).
struct MessageExpandHooks {
  void (*onNameStart)(void* context);  // a '[' was met
  void (*onNewLine)(void* context);    // a \n escape was copied
  void* context;
  // A name was read (after its ']'): the whole name, and whether it was cut
  // to fit the name plate (which already holds it).
  void (*onName)(void* context, const char* name, bool cut) = nullptr;
};

struct MessageExpandResult {
  size_t length;  // bytes written before the terminator
  int charCount;  // full-width characters and \ digit units (script-line variant)
  bool hasName;   // a [name] was read
  bool textCut;   // the text did not fit the output
  bool nameCut;   // the name did not fit the name plate
};

// Expands line into out (capacity bytes; the terminator always fits). The
// script-line variant keeps room for the two characters \f after the text,
// and appends them with pageBreak. The speaker name goes into namePlate (kNamePlateSize
// bytes; untouched without a name). A \s variable, or one named inside the
// name, is looked up in *frameVars (when given) and then in ScriptVarList;
// only a string variable inserts text.
void ExpandMessageText(const char* line, int mode, CScriptNode** frameVars, bool pageBreak, char* out,
                       size_t capacity, char* namePlate, MessageExpandResult* result,
                       const MessageExpandHooks* hooks = nullptr);

// After a load: expands the line at the root frame's text cursor (the name into
// NamePlateBuffer only), ends it with a zero byte and sets the root frame's text
// cursor back to the start of TextOutBuffer. A line that is not a message line
// (first byte not '\', '@', '[' or a lead byte) writes only the zero byte.
void ExpandMessageLine(const char* lineText);

}  // namespace zel
