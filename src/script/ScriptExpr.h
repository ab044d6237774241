// Integer expressions of integer statements and the one-comparison conditions
// of the control words. Both read through a cursor that they advance.
#pragma once

#include "app/common.h"

namespace zel {

// term (('+' | '-' | '&' | '|' | '^') term)*, all five left to right.
int32_t EvalExpression(const char** cursor);
// factor (('*' | '/' | '%' | '`') factor)*, left to right.
int32_t EvalTerm(const char** cursor);
// '(' expression ')', '%' or '!' and a variable, or a number token.
int32_t EvalFactor(const char** cursor);
// One comparison, of two texts or two numbers: 1 when it holds, else 0.
int EvalCondition(const char** cursor);

// The arithmetic of expressions, shared with the integer statements. A zero
// divisor shows the zero-division fault; the quotient is then 1 and the
// remainder 0. -2147483648 / -1 gives -2147483648 and its remainder 0. The
// power truncates toward zero (-2147483648 when out of range); 0 to a negative
// power is a zero division and gives 0.
int32_t ScriptDivide(int32_t left, int32_t right);
int32_t ScriptRemainder(int32_t left, int32_t right);
int32_t ScriptPower(int32_t base, int32_t exponent);

}  // namespace zel
