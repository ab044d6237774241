/*
 * Cuts script text into tokens, one reader for each kind of token, and looks words up in string
 * tables. The readers share one pattern: copy the caller's cursor into p, build the token in the
 * caller's buffer, terminate it, and only then write the cursor back. An identifier, string or
 * number too long for its buffer is shown through ScriptFault and cut, and the next read goes on
 * from the first unread character. No reader skips blanks or keeps state between calls.
 */
#include "script/ScriptLexer.h"

#include <cstring>

#include "script/ScriptFault.h"
#include "script/ScriptText.h"

namespace zel {

const char* const OperatorTable[28] = {
    "+=", "-=", "*=", "/=", "%=", "`=", "+",  "-",  "*",  "/",  "%", "`", "&=", "|=",
    "^=", "~=", "&",  "|",  "^",  "~",  "==", "!=", "<=", ">=", "<", ">", "=",  "",
};

char* ReadIdentifier(const char** cursor, char* buffer) {
  const char* p = *cursor;
  size_t n = 0;
  for (;;) {
    int len = SjisCharLen(p);
    if (len == 0 || (len == 1 && !IsIdentChar(*p))) break;
    if (n + size_t(len) > kTokenSize - 1) {
      buffer[n] = 0;
      ScriptFault(kCapToken, buffer);
      break;
    }
    std::memcpy(buffer + n, p, size_t(len));
    n += size_t(len);
    p += len;
  }
  buffer[n] = 0;
  *cursor = p;
  return buffer;
}

char* ReadQuotedString(const char** cursor, char* buffer) {
  const char* p = *cursor;
  size_t n = 0;
  for (;;) {
    if (*p == '"') {
      ++p;
      break;
    }
    const char* ch = p;
    if (*p == '\\') {
      if (!p[1]) {  // a '\' at the very end: nothing left to take
        ++p;
        break;
      }
      // ch is the character to store, while p stays on the backslash until it fits, so a cut
      // leaves the whole escape unread. The text a\"b" yields a"b.
      ch = p + 1;
    }
    int len = SjisCharLen(ch);
    if (len == 0) {
      p = ch;
      break;
    }
    if (n + size_t(len) > kTokenSize - 1) {
      buffer[n] = 0;
      ScriptFault(kCapString, buffer);
      break;
    }
    std::memcpy(buffer + n, ch, size_t(len));
    n += size_t(len);
    p = ch + len;
  }
  buffer[n] = 0;
  *cursor = p;
  return buffer;
}

namespace {
bool IsNumberChar(char c) {
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f') || c == '.';
}
}  // namespace

char* ReadNumberToken(const char** cursor, char* buffer) {
  const char* p = *cursor;
  size_t n = 0;
  const size_t max = kNumberTokenSize - 1;
  bool cut = false;
  auto take = [&](int count) {
    for (int i = 0; i < count; ++i) {
      if (n == max) {
        cut = true;
        return;
      }
      buffer[n++] = *p++;
    }
  };
  if (*p == '-' || *p == '~') take(1);
  // -0x1F is taken as the sign, the prefix and two digits. The token is only collected here, not
  // checked: 1.2.3 also passes whole.
  if (!cut && p[0] == '0' && (p[1] == 'x' || p[1] == 'X')) take(2);
  while (!cut && IsNumberChar(*p)) take(1);
  buffer[n] = 0;
  if (cut) ScriptFault(kCapNumber, buffer);
  *cursor = p;
  return buffer;
}

char* ReadOperator(const char** cursor, char* buffer) {
  const char* p = *cursor;
  size_t n = 0;
  // The test of *p comes first because strchr also finds the terminator of its string.
  if (*p && std::strchr("+-*/%`&|^~!><=", *p)) {
    buffer[n++] = *p++;
    if (*p == '=') buffer[n++] = *p++;
  }
  buffer[n] = 0;
  *cursor = p;
  return buffer;
}

int FindStringIndex(const char* string, const char* const* table) {
  for (int i = 0; table[i][0]; ++i)
    if (std::strcmp(table[i], string) == 0) return i;
  return -1;
}

int FindIndexInTable(const char* string, const char* const* table) {
  const char* const kEnd = reinterpret_cast<const char*>(intptr_t(-1));
  for (int i = 0; table[i] != kEnd; ++i) {
    if (!table[i]) {
      ScriptFault(kCapIndex, string);
      return -1;
    }
    if (std::strcmp(table[i], string) == 0) return i;
  }
  return -1;
}

}  // namespace zel
