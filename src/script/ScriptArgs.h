// The argument parser of the commands numbered 128 and above (and of the
// variable commands that read argument lists), and typed access to the slots.
#pragma once

#include "script/ScriptState.h"

namespace zel {

// Reads "(item,item,...)" at the cursor into the ten slots: integers and floats
// as 4 bytes, texts of at most 255 bytes, each with its type (ARG_*). Every slot
// is cleared first; without '(' nothing more is read.
void ParseArgList(const char** cursor, char* const* values, int* types);

// A0..A9 of the running command: the 4 bytes of a slot as an integer or a float
// whatever its type, and its text (a slot of another type reads as its bytes,
// which are always terminated within the slot).
int32_t ArgInt(int k);
float ArgFloat(int k);
const char* ArgText(int k);
int ArgType(int k);

}  // namespace zel
