// Token readers of the script engine. Each takes the address of a text
// pointer, advances it past what it read and fills a buffer with the token.
#pragma once

#include "app/common.h"

namespace zel {

constexpr size_t kTokenSize = 256;       // identifiers and quoted strings keep 255 bytes
constexpr size_t kNumberTokenSize = 32;  // number tokens keep 31 characters

// Operators in table order; indices 20-25 are the relational operators.
extern const char* const OperatorTable[28];
enum OperatorIndex : int {
  OP_ADD_ASSIGN = 0,
  OP_SUB_ASSIGN,
  OP_MUL_ASSIGN,
  OP_DIV_ASSIGN,
  OP_MOD_ASSIGN,
  OP_POW_ASSIGN,
  OP_ADD,
  OP_SUB,
  OP_MUL,
  OP_DIV,
  OP_MOD,
  OP_POW,
  OP_AND_ASSIGN,
  OP_OR_ASSIGN,
  OP_XOR_ASSIGN,
  OP_NOT_ASSIGN,
  OP_AND,
  OP_OR,
  OP_XOR,
  OP_NOT,
  OP_EQ,
  OP_NE,
  OP_LE,
  OP_GE,
  OP_LT,
  OP_GT,
  OP_ASSIGN,
};

// Double-byte characters, letters, digits and '_'; at most 255 bytes (a longer
// identifier is cut on a character boundary and shown, the rest stays unread).
// buffer holds kTokenSize bytes.
char* ReadIdentifier(const char** cursor, char* buffer);
// Called after the opening quote: up to the next double quote (consumed, not
// stored); '\' takes the next byte literally; at most 255 bytes as above.
// Stops at the end of the text. buffer holds kTokenSize bytes.
char* ReadQuotedString(const char** cursor, char* buffer);
// An optional '-' or '~', an optional "0x"/"0X", then 0-9, A-F, a-f and '.';
// at most 31 characters. buffer holds kNumberTokenSize bytes.
char* ReadNumberToken(const char** cursor, char* buffer);
// One of + - * / % ` & | ^ ~ ! > < =, with a following '='; else empty and
// nothing consumed. buffer holds at least 3 bytes.
char* ReadOperator(const char** cursor, char* buffer);

// Index of string in a table ended by an empty string, or -1.
int FindStringIndex(const char* string, const char* const* table);
// Index in a table ended by a (const char*)-1 entry; a null entry ends the
// search with a message and -1.
int FindIndexInTable(const char* string, const char* const* table);

// The character classes of the lexer.
constexpr bool IsAsciiAlnum(char c) {
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}
constexpr bool IsIdentChar(char c) { return IsAsciiAlnum(c) || c == '_'; }

}  // namespace zel
