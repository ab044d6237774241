// Global script variables and their file save\global.dat.
//
// global.dat: records of name field, type word and value, then the word "RF".
//   name field  the name's bytes through ScrambleVarName, the end mark, and
//               zeros to a whole word after one more zero: (L + 5) / 4 words
//   type word   the type character: '%' 37, '!' 33, '$' 36
//   value       '%' the integer, '!' the float's bits, '$' a string field;
//               nodes of other types carry none
// Every name field ends with the end mark, so no record reads as "RF".
#pragma once

#include <vector>

#include "app/common.h"
#include "script/ScriptNode.h"

namespace zel {

// The name scrambler: every byte XOR 0x7F, then the end mark 0x7F (the image
// of the zero byte, so no scrambled name byte equals it).
constexpr BYTE VAR_NAME_MASK = 0x7F;
constexpr BYTE VAR_NAME_MARK = 0x7F;
constexpr size_t VAR_NAME_BUFFER = 256;

// Writes the scrambled name and the end mark to `out` (zero-filled, at least
// VAR_NAME_BUFFER bytes; the name is cut to kNodeNameMax bytes). Returns the
// name's length L.
size_t ScrambleVarName(const char* name, BYTE* out);
// Unscrambles bytes up to the end mark into `out` (VAR_NAME_BUFFER bytes) and
// terminates it. Returns the name's length, or -1 when no end mark follows
// within `available` bytes or within a node name's length.
int UnscrambleVarName(const BYTE* in, size_t available, char* out);

// The file bytes of a global-variable list.
std::vector<BYTE> EncodeGlobalVars(const CScriptNode* list);
// Builds a new list from file bytes into *list (which must be empty). False,
// with *list left empty, when a record runs past the end, a name has no end
// mark or the end word is missing.
bool DecodeGlobalVars(const BYTE* data, size_t size, CScriptNode** list);

// Writes GlobalVarList to "%s\save\global.dat". 0 after showing
// "グローバル変数のセーブに失敗しました。" (the previous file is kept).
int SaveGlobalVars(const char* programDir);
// Rebuilds GlobalVarList from the file, or creates the file holding only "RF"
// when there is none (the list is then left as it is). 0 after showing
// "グローバル変数のロードに失敗しました。" (the list is left as it is).
int LoadGlobalVars(const char* programDir);

}  // namespace zel
