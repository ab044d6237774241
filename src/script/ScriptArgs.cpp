/*
 * Turns a parenthesised argument list into fixed-size byte slots with a type for each, and reads
 * those slots back. ParseArgList picks a reader by the first character of an item, and the reader
 * moves the shared cursor past what it consumed. The accessors read the global CommandArgValues
 * and CommandArgTypes, so they see a parse only when it was given those arrays.
 */
#include "script/ScriptArgs.h"

#include <cstring>

#include "script/ScriptFault.h"
#include "script/ScriptLexer.h"
#include "script/ScriptText.h"

namespace zel {
namespace {

void SkipRestOfLine(const char** cursor) { SkipToLineEnd(cursor); }

// A variable argument: the value of the variable in ScriptVarList, typed by the
// sign written before its name.
void ReadVariableArg(const char** cursor, char* slot, int* type) {
  // The sign itself becomes the slot's type, even when the lookup fails; an undeclared variable
  // therefore leaves a zeroed slot and parsing goes on with the next item.
  char sign = *(*cursor)++;
  char name[kTokenSize];
  ReadIdentifier(cursor, name);
  *type = sign;
  CScriptNode* var = FindNode(name, &ScriptVarList);
  if (!var) {
    ScriptFaultF(kCapDebug, "引数リスト中の変数%c%sは宣言されていません。", sign, name);
    return;
  }
  if (var->m_cType == NODE_INT || var->m_cType == NODE_FLOAT) {
    uint32_t word = NodeWord(var);
    std::memcpy(slot, &word, 4);
  } else if (var->m_cType == NODE_STRING) {
    if (!CopyTextBounded(slot, kCommandArgSize, NodeText(var)))
      ScriptFaultF(kCapDebug, "引数リスト中の変数%c%sの値が長すぎます。先頭の%dバイトだけが使われます。",
                   sign, name, int(kCommandArgSize - 1));
  } else {
    ScriptFaultF(kCapDebug, "引数リスト中の変数%c%sの型が不正です。", sign, name);
  }
}

// A bare word: a named constant. Returns 0 when the list must end here.
int ReadConstantArg(const char** cursor, char* slot, int* type) {
  char name[kTokenSize];
  ReadIdentifier(cursor, name);
  CScriptNode* c = FindNode(name, &ConstList);
  // Returning 0 makes ParseArgList drop the rest of the line; this slot stays cleared with type
  // ARG_NONE.
  if (!c) {
    ScriptFaultF(kCapDebug, "名前付き定数 %s は定義されていません。", name);
    return 0;
  }
  if (c->m_cType == NODE_INT || c->m_cType == NODE_FLOAT) {
    uint32_t word = NodeWord(c);
    std::memcpy(slot, &word, 4);
    *type = c->m_cType;
  } else if (c->m_cType == NODE_STRING) {
    CopyTextBounded(slot, kCommandArgSize, NodeText(c));
    *type = ARG_STRING;
  } else {
    ScriptFaultF(kCapDebug, "名前付き定数 %s の値が不正です。", name);
    return 0;
  }
  return 1;
}

void ReadNumberArg(const char** cursor, char* slot, int* type) {
  bool negate = false;
  // The minus is consumed here and applied after parsing: "-1.5" is read as "1.5", stored as a
  // float and negated. Without a point, "-12" becomes the integer -12.
  if (**cursor == '-') {
    negate = true;
    ++*cursor;
  }
  char token[kNumberTokenSize];
  ReadNumberToken(cursor, token);
  if (std::strchr(token, '.')) {
    float v = ParseFloatText(token, nullptr);
    if (negate) v = -v;
    std::memcpy(slot, &v, 4);
    *type = ARG_FLOAT;
  } else {
    int32_t v = ParseIntText(token, nullptr);
    // Negating as unsigned avoids signed overflow for the lowest 32-bit value.
    if (negate) v = int32_t(0u - uint32_t(v));
    std::memcpy(slot, &v, 4);
    *type = ARG_INT;
  }
}

}  // namespace

void ParseArgList(const char** cursor, char* const* values, int* types) {
  for (int k = 0; k < kCommandArgCount; ++k) {
    std::memset(values[k], 0, kCommandArgSize);
    types[k] = ARG_NONE;
  }
  if (**cursor != '(') return;
  ++*cursor;
  int count = 0;
  for (;;) {
    SkipBlanks(cursor);
    // The comma is optional and a leading one takes no slot: "(,5)" puts 5 into slot 0.
    if (**cursor == ',') {
      ++*cursor;
      SkipBlanks(cursor);
    }
    char c = **cursor;
    if (c == ')') {
      ++*cursor;
      return;
    }
    if (c == 0) return;  // no closing parenthesis: the line ends the list
    // Tested after the closing parenthesis, so exactly ten arguments pass and only an eleventh is
    // reported.
    if (count == kCommandArgCount) {
      ScriptFault(kCapDebug, "パラメータが多すぎます。以降のパラメータは捨てられます。");
      SkipRestOfLine(cursor);
      return;
    }
    char* slot = values[count];
    int* type = &types[count];
    ++count;
    if (c == '$' || c == '%' || c == '!') {
      ReadVariableArg(cursor, slot, type);
    } else if (c == '\'' || c == '"') {
      ++*cursor;
      ReadQuotedString(cursor, slot);
      *type = ARG_STRING;
    } else if ((c >= '0' && c <= '9') || c == '-' || c == '~') {
      ReadNumberArg(cursor, slot, type);
    } else if (!ReadConstantArg(cursor, slot, type)) {
      SkipRestOfLine(cursor);
      return;
    }
  }
}

int32_t ArgInt(int k) {
  // The unsigned cast turns a negative k into a huge value, so one comparison covers both ends.
  if ((unsigned)k >= (unsigned)kCommandArgCount) return 0;
  int32_t v;
  std::memcpy(&v, CommandArgValues[k], 4);
  return v;
}

// Reinterprets the bits without converting: a slot holding integer 1 reads as about 1.4e-45, not
// 1.0.
float ArgFloat(int k) {
  if ((unsigned)k >= (unsigned)kCommandArgCount) return 0;
  float v;
  std::memcpy(&v, CommandArgValues[k], 4);
  return v;
}

const char* ArgText(int k) {
  if ((unsigned)k >= (unsigned)kCommandArgCount) return "";
  // Writes the terminator into the slot on every call; the returned pointer is the slot itself, so
  // a later parse into it changes the text.
  CommandArgValues[k][kCommandArgSize - 1] = 0;
  return CommandArgValues[k];
}

int ArgType(int k) { return (unsigned)k < (unsigned)kCommandArgCount ? CommandArgTypes[k] : ARG_NONE; }

}  // namespace zel
