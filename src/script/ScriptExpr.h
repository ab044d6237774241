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

}  // namespace zel
