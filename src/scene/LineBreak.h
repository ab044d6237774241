// The Japanese line-breaking rule of the message windows: after a character is
// drawn and the column counted, the next character (c1) and the one after it
// (c2) decide whether the line breaks now. Punctuation and closing brackets
// may hang one column beyond the last; a long or iteration mark or a small kana
// before such a character goes down with it; an opening bracket never stands
// in the last column.
#pragma once

#include "app/common.h"

namespace zel {

// Two-byte codes (first byte high).
bool IsNoStartChar(unsigned code);     // 0x8101-0x814F, even 0x8150-0x817B
bool IsSmallKana(unsigned code);       // ぁぃぅぇぉゃゅょゎっァィゥェォャュョヮヵヶッ
bool IsOpeningBracket(unsigned code);  // odd 0x8165-0x817B
// 々, ー, … or a small kana: it goes down together with a following no-start character.
bool IsBindingChar(unsigned code);

// The unit at p: its code (two bytes big-endian for a lead byte and a second
// byte, else the single byte; 0 at the end) and its length (0 at the end).
unsigned UnitCode(const char* p, int* length);
// True when p starts the new-line escape (\n, \N, @n or @N).
bool IsNewLineEscape(const char* p);

// True when a new line starts after the character just drawn: col is the new
// column, columns the window's characters per line, next the text after the
// character.
bool NeedsLineBreak(int col, int columns, const char* next);

}  // namespace zel
