// Shift-JIS tests, cursor movers, number <-> text conversions, full-width and
// half-width conversion, the power routine, the page-break test and the music
// name query shared by the script engine and the message code.
#pragma once

#include "app/common.h"

namespace zel {

// 1 for the lead bytes 0x81-0x9F and 0xE0-0xEF; 0xF0-0xFC count as single bytes.
constexpr int IsSjisLeadByte(unsigned char c) { return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xEF); }
// 1 when a script line is a message line: its first byte is a backslash, '@', '[' or a lead byte.
constexpr int IsMessageLine(const char* text) {
  unsigned char c = static_cast<unsigned char>(text[0]);
  return c == '\\' || c == '@' || c == '[' || IsSjisLeadByte(c);
}
// Bytes of the character at p: 0 at the terminator, 2 for a lead byte followed by
// a valid second byte (0x40-0x7E, 0x80-0xFC), else 1. A lead byte before a line
// end, a blank, a quote or the terminator is a single byte, so those are never
// swallowed as the second half of a character.
constexpr int SjisCharLen(const char* p) {
  unsigned char c = static_cast<unsigned char>(p[0]);
  if (c == 0) return 0;
  if (!IsSjisLeadByte(c)) return 1;
  unsigned char t = static_cast<unsigned char>(p[1]);
  return (t >= 0x40 && t <= 0xFC && t != 0x7F) ? 2 : 1;
}
// Length of the longest prefix of text that has at most max bytes and does not
// end inside a double-byte character.
size_t SjisPrefixLength(const char* text, size_t max);
// Copies at most capacity - 1 bytes of src, cut on a character boundary, and
// terminates. Returns 1 when the whole text fitted, 0 when it was cut.
int CopyTextBounded(char* dst, size_t capacity, const char* src);

void SkipBlanks(const char** cursor);
// Advances to the CR of the next CR LF pair, or to the terminator.
void SkipToLineEnd(const char** cursor);

// Decimal text; the buffer holds at least 12 bytes.
char* IntToText(char* buffer, int32_t value);
// Integer part, the full-width point, six fraction digits (rounded); a '-' before
// negative values. The buffer holds at least 64 bytes.
char* FloatToText(char* buffer, float value);
// '-' negates, '~' complements the number after it; "0x"/"0X" reads hexadecimal,
// else decimal, with the runtime's rules (leading white space, its own sign,
// stops at the first foreign character) and results beyond 32 bits clamped to
// 2147483647 / -2147483648 before the sign is applied.
int32_t ParseIntText(const char* text, int32_t* out);
// The runtime's decimal or hexadecimal floating-point rules, whatever the
// process locale; stored as a 32-bit float.
float ParseFloatText(const char* text, float* out);
int FindCharIndex(const char* text, char c);
char* CopySubstring(char* dst, const char* src, int start, int length);

// Full-width letters, digits and signs (and full-width katakana) to their
// single-byte forms, reading the source as two-byte codes; the destination
// holds the source length + 1 bytes.
char* ToHalfWidth(char* dst, const char* src);
// Single-byte characters to their full-width forms; double-byte characters are
// copied through. The destination holds twice the source length + 1 bytes.
char* ToFullWidth(char* dst, const char* src);

double PowerOf(double x, int32_t n);
// Seconds since 1970-01-01 UTC, for seeding the runtime's random numbers.
uint32_t GetTimeSeconds();

// The position of a closing page mark "\f" or "\F", or null.
const char* FindPageBreak(const char* text);
// The music name remembered in the script variable bgm (a text, or an integer
// above 1 as its decimal text); empty otherwise.
void GetBgmName(char* buffer, size_t capacity);
// 1 when no parenthesis, bracket or double quote is left open.
int CheckBracketBalance(const char* text);

// Float <-> int the way the x86 conversion does it: toward zero, and
// -2147483648 for values out of range (or not a number).
int32_t TruncateToInt(double value);

}  // namespace zel
