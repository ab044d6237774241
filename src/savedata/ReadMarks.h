// Read marks: for every script position "file,section,local label" the highest
// line read there, kept in ReadMarkList and the file save\readal.dat.
//
// readal.dat: records of key (string field), type word '%' (37) and the line,
// then one zero word. A key always holds two commas, so no record starts with a
// zero word. An empty file is an empty list.
#pragma once

#include <vector>

#include "app/common.h"
#include "script/ScriptNode.h"

namespace zel {

// Longest key: file name, section and local label with their two commas.
constexpr size_t READ_MARK_KEY_MAX = 15 + 1 + 31 + 1 + 31;

// Records `line` as read under the key of the position: the cached mark when
// its name is the key, else the list's node of the key (which becomes the
// cached one), else a new node holding the line. A mark only grows.
void MarkLineRead(const char* fileName, const char* section, const char* localLabel, int32_t line,
                  CScriptNode** cache);
// The same for the root frame's position (file name, CurrentSection,
// CurrentLocalLabel, line number) and its last read-mark node.
void MarkCurrentLineRead();

// The file bytes of a read-mark list.
std::vector<BYTE> EncodeReadMarks(const CScriptNode* list);
// Builds a new list from file bytes into *list (which must be empty). False,
// with *list left empty, when a record runs past the end, a key is longer than
// a node name or the closing zero word is missing.
bool DecodeReadMarks(const BYTE* data, size_t size, CScriptNode** list);

// Marks the current line read, then writes ReadMarkList to
// "%s\save\readal.dat". 0 after showing "既読情報のセーブに失敗しました。".
int SaveReadMarks(const char* programDir);
// Rebuilds ReadMarkList from the file, or creates an empty file when there is
// none (the list is then left as it is). 0 after showing
// "既読情報のロードに失敗しました。" (the list is left as it is).
int LoadReadMarks(const char* programDir);

}  // namespace zel
