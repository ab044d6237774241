#include "script/ScriptExpr.h"

#include <cstring>
#include <string>

#include "script/ScriptFault.h"
#include "script/ScriptLexer.h"
#include "script/ScriptState.h"
#include "script/ScriptText.h"

namespace zel {
namespace {

// Parentheses nest at most this deep; a deeper one reads as a factor of 0, so
// that a line of brackets cannot exhaust the stack.
constexpr int kMaxNesting = 200;

const char kZeroDivText[] = "式の記述に誤りがあります。正しい値は返りません。";

int32_t Expression(const char** c, int depth);

// The variable named after a sign, from ScriptVarList; reports a missing one.
CScriptNode* OperandVariable(const char** c, char sign) {
  char name[kTokenSize];
  ReadIdentifier(c, name);
  CScriptNode* var = FindNode(name, &ScriptVarList);
  if (!var) ScriptFaultF(kCapDebug, "式中の変数%c%sは宣言されていません。", sign, name);
  return var;
}

// A variable's value as a number, by its own type; texts and containers give 0.
bool VariableNumber(CScriptNode* var, char sign, int32_t* i, float* f) {
  *i = 0;
  *f = 0;
  if (!var) return false;
  if (var->m_cType == NODE_INT) {
    *i = NodeInt(var);
    return false;
  }
  if (var->m_cType == NODE_FLOAT) {
    *f = NodeFloat(var);
    return true;
  }
  ScriptFaultF(kCapDebug, "式中の変数%c%sの型が不正です。", sign, var->m_szName);
  return false;
}

int32_t Factor(const char** c, int depth) {
  SkipBlanks(c);
  int32_t value = 0;
  char ch = **c;
  if (ch == '(') {
    if (depth >= kMaxNesting) return 0;
    ++*c;
    value = Expression(c, depth + 1);
    SkipBlanks(c);
    if (**c == ')') {
      ++*c;
    } else {
      ScriptFault(kCapSyntax, "閉じカッコが見つかりません。");
      if (**c) ++*c;  // stepped over as if it were the ')', but never past the end
    }
  } else if (ch == '%' || ch == '!') {
    ++*c;
    int32_t i;
    float f;
    bool isFloat = VariableNumber(OperandVariable(c, ch), ch, &i, &f);
    value = isFloat ? TruncateToInt(f) : i;
  } else if (ch == '-' || ch == '~' || (ch >= '0' && ch <= '9')) {
    char token[kNumberTokenSize];
    ReadNumberToken(c, token);
    value = ParseIntText(token, nullptr);
  }
  SkipBlanks(c);
  return value;
}

int32_t Term(const char** c, int depth) {
  int32_t left = Factor(c, depth);
  for (;;) {
    char op = **c;
    if (op != '*' && op != '/' && op != '%' && op != '`') return left;
    ++*c;
    int32_t right = Factor(c, depth);
    switch (op) {
      case '*':
        left = int32_t(uint32_t(left) * uint32_t(right));
        break;
      case '/':
        left = ScriptDivide(left, right);
        break;
      case '%':
        left = ScriptRemainder(left, right);
        break;
      case '`':
        left = ScriptPower(left, right);
        break;
    }
  }
}

int32_t Expression(const char** c, int depth) {
  int32_t left = Term(c, depth);
  for (;;) {
    char op = **c;
    if (op != '+' && op != '-' && op != '&' && op != '|' && op != '^') return left;
    ++*c;
    uint32_t a = uint32_t(left);
    uint32_t b = uint32_t(Term(c, depth));
    switch (op) {
      case '+':
        a += b;
        break;
      case '-':
        a -= b;
        break;
      case '&':
        a &= b;
        break;
      case '|':
        a |= b;
        break;
      case '^':
        a ^= b;
        break;
    }
    left = int32_t(a);
  }
}

// One numeric operand of a condition: an integer or a float.
struct Number {
  bool isFloat;
  int32_t i;
  float f;
};

Number NumericOperand(const char** c) {
  SkipBlanks(c);
  Number n{false, 0, 0};
  char ch = **c;
  if (ch == '%' || ch == '!') {
    ++*c;
    n.isFloat = VariableNumber(OperandVariable(c, ch), ch, &n.i, &n.f);
  } else {
    char token[kNumberTokenSize];
    ReadNumberToken(c, token);
    if (std::strchr(token, '.')) {
      n.isFloat = true;
      n.f = ParseFloatText(token, nullptr);
    } else {
      n.i = ParseIntText(token, nullptr);
    }
  }
  SkipBlanks(c);
  return n;
}

int Compare(int op, int order) {
  switch (op) {
    case OP_EQ:
      return order == 0;
    case OP_NE:
      return order != 0;
    case OP_LE:
      return order <= 0;
    case OP_GE:
      return order >= 0;
    case OP_LT:
      return order < 0;
    case OP_GT:
      return order > 0;
  }
  return 0;
}

int NumericCondition(const char** c) {
  Number left = NumericOperand(c);
  char opText[3];
  ReadOperator(c, opText);
  int op = FindStringIndex(opText, OperatorTable);
  Number right = NumericOperand(c);
  if (op < OP_EQ || op > OP_GT) {
    ScriptFault(kCapDebug, "数値の関係演算に使えない演算子が使用されています。");
    return 0;
  }
  if (!left.isFloat && !right.isFloat) return Compare(op, left.i < right.i ? -1 : left.i > right.i ? 1 : 0);
  float a = left.isFloat ? left.f : float(left.i);
  float b = right.isFloat ? right.f : float(right.i);
  // NaN compares as the runtime does: every relation but "!=" is false.
  if (a != a || b != b) return op == OP_NE;
  return Compare(op, a < b ? -1 : a > b ? 1 : 0);
}

// A string operand: a '$' variable's text, compared in place, or a quoted text
// read into store.
const char* StringVariable(const char** c) {
  ++*c;
  char name[kTokenSize];
  ReadIdentifier(c, name);
  CScriptNode* var = FindNode(name, &ScriptVarList);
  if (!var) {
    ScriptFaultF(kCapDebug, "式中の変数$%sは宣言されていません。", name);
    return "";
  }
  if (var->m_cType != NODE_STRING) {
    ScriptFaultF(kCapDebug, "式中の変数$%sの型が不正です。", name);
    return "";
  }
  return NodeText(var);
}

int StringCondition(const char** c) {
  char leftText[kTokenSize];
  const char* left = "";
  if (**c == '$') {
    left = StringVariable(c);
  } else {
    ++*c;
    left = ReadQuotedString(c, leftText);
  }
  SkipBlanks(c);
  char opText[3];
  ReadOperator(c, opText);
  int op = FindStringIndex(opText, OperatorTable);
  SkipBlanks(c);
  std::string rightText;
  const char* right = "";
  if (**c == '$') {
    right = StringVariable(c);
  } else {
    // One character (the quote) is skipped; the text runs to the next quote.
    if (**c) ++*c;
    const char* p = *c;
    while (*p && *p != '"') p += SjisCharLen(p);
    rightText.assign(*c, size_t(p - *c));
    if (rightText.size() > kScriptLineSize - 1)
      rightText.resize(SjisPrefixLength(rightText.c_str(), kScriptLineSize - 1));
    right = rightText.c_str();
    *c = *p ? p + 1 : p;
  }
  if (op != OP_EQ && op != OP_NE && op != OP_LT && op != OP_GT) {
    ScriptFault(kCapDebug, "文字列の関係演算に使えない演算子が使用されています。");
    return 0;
  }
  return Compare(op, std::strcmp(left, right));
}

}  // namespace

int32_t ScriptDivide(int32_t left, int32_t right) {
  if (right == 0) {
    ScriptFault(kCapZeroDiv, kZeroDivText);
    return 1;
  }
  if (right == -1) return int32_t(0u - uint32_t(left));  // the most negative value stays itself
  return left / right;
}

int32_t ScriptRemainder(int32_t left, int32_t right) {
  if (right == 0) {
    ScriptFault(kCapZeroDiv, kZeroDivText);
    return 0;
  }
  return right == -1 ? 0 : left % right;
}

int32_t ScriptPower(int32_t base, int32_t exponent) {
  if (base == 0 && exponent < 0) {
    ScriptFault(kCapZeroDiv, kZeroDivText);
    return 0;
  }
  return TruncateToInt(PowerOf(base, exponent));
}

int32_t EvalExpression(const char** cursor) { return Expression(cursor, 0); }
int32_t EvalTerm(const char** cursor) { return Term(cursor, 0); }
int32_t EvalFactor(const char** cursor) { return Factor(cursor, 0); }

int EvalCondition(const char** cursor) {
  SkipBlanks(cursor);
  if (**cursor == '$' || **cursor == '"') return StringCondition(cursor);
  return NumericCondition(cursor);
}

}  // namespace zel
