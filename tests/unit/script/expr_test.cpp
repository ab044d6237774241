/*
 * Checks how EvalExpression and EvalCondition turn script text into a number or a truth value.
 * Each test walks a table of texts, passes the address of a cursor and compares three results: the
 * value returned, the place where the cursor stopped and the message boxes raised on the way. The
 * variables named in the texts come from the fixture, which fills the shared ScriptVarList before
 * each test. The record of boxes is shared too, so each row clears it first.
 */
#include <string>
#include <vector>

#include "script/ScriptExpr.h"
#include "script/ScriptFault.h"
#include "script_fixture.h"

namespace zel::test {
namespace {

class ExprTest : public ScriptTest {
 protected:
  void SetUp() override {
    ScriptTest::SetUp();
    AppendPredefinedScriptNames();
    int32_t a = 2, b = 7;
    // Values that tell truncation from other rounding: -3.75 truncates to -3 but would floor to
    // -4.
    float f = 2.5f, g = -3.75f;
    AppendNode(&ScriptVarList, "a", NODE_INT, &a, nullptr);
    AppendNode(&ScriptVarList, "b", NODE_INT, &b, nullptr);
    AppendNode(&ScriptVarList, "f", NODE_FLOAT, &f, nullptr);
    AppendNode(&ScriptVarList, "g", NODE_FLOAT, &g, nullptr);
    AppendNode(&ScriptVarList, "s", NODE_STRING, "abc", nullptr);
    AppendNode(&ScriptVarList, "t", NODE_STRING, "abd", nullptr);
    AppendNode(&ScriptVarList, "名前", NODE_STRING, "ソ", nullptr);
  }
};

// Caption and text joined by '|', the form in which BoxTexts lists a box, so a row can compare
// whole boxes as strings.
const std::string kZeroDiv = std::string(kCapZeroDiv) + "|式の記述に誤りがあります。正しい値は返りません。";
const std::string kNoParen = std::string(kCapSyntax) + "|閉じカッコが見つかりません。";

TEST_F(ExprTest, Expressions) {
  struct Case {
    std::string text;
    int32_t value;
    std::string rest;
    std::vector<std::string> boxes;
  };
  // The rows pin down precedence as well as values. "6|1^3" runs left to right: 6|1 is 7, then 7^3
  // is 4, whereas C would bind '^' tighter and give 6. Division by zero raises the same box for
  // both operators but yields 1 for '/' and 0 for '%'.
  const Case cases[] = {
      {"2+3*4", 14, "", {}},
      {"8-2-1", 5, "", {}},
      {"1+2&3", 3, "", {}},  // one additive level, left to right
      {"6|1^3", 4, "", {}},
      {"(2+3)*4", 20, "", {}},
      {"2`10", 1024, "", {}},
      {"2`-1", 0, "", {}},
      {"1`-5", 1, "", {}},
      {"-1`-3", -1, "", {}},
      {"2`31", INT32_MIN, "", {}},  // out of range: the processor's integer indefinite
      {"0`-1", 0, "", {kZeroDiv}},
      {"7%0", 0, "", {kZeroDiv}},
      {"7/0", 1, "", {kZeroDiv}},
      {"7/2", 3, "", {}},
      {"-7/2", -3, "", {}},
      {"-7%2", -1, "", {}},
      {"~0x7FFFFFFF/-1", INT32_MIN, "", {}},  // no trap
      {"~0x7FFFFFFF%-1", 0, "", {}},
      {"2147483647+1", INT32_MIN, "", {}},
      {"65536*65536", 0, "", {}},
      {"(1+2", 3, "", {kNoParen}},
      {"(1+2;4", 3, "4", {kNoParen}},  // one character is taken for the ')'
      {"~0", -1, "", {}},
      {"0x10", 16, "", {}},
      {"-5", -5, "", {}},
      {"5-3", 2, "", {}},
      {"5--3", 8, "", {}},
      {" 1 + 2 ", 3, "", {}},
      {"((((1))))", 1, "", {}},
      {"%a*%b", 14, "", {}},
      {"%b%%a", 1, "", {}},  // after an operand '%' is the remainder
      {"%b%3", 1, "", {}},
      {"!f*2", 4, "", {}},  // floats truncated toward zero
      {"!g", -3, "", {}},
      {"-%b", 0, "b", {kZeroDiv}},  // not a negation: "-" is 0, then 0 % (nothing)
      {"%zz+1", 1, "", {std::string(kCapDebug) + "|式中の変数%zzは宣言されていません。"}},
      {"%s+1", 1, "", {std::string(kCapDebug) + "|式中の変数%sの型が不正です。"}},
      {"x", 0, "x", {}},
      {"3)", 3, ")", {}},
      {"", 0, "", {}},
  };
  for (const Case& c : cases) {
    ClearBoxes();
    const char* cursor = c.text.c_str();
    EXPECT_EQ(EvalExpression(&cursor), c.value) << c.text;
    // Compared by content, so rest is the unread tail of the text.
    EXPECT_EQ(cursor, c.rest) << c.text;
    EXPECT_EQ(BoxTexts(), c.boxes) << c.text;
  }
}

TEST_F(ExprTest, DeepNestingEndsSafely) {
  // Far more levels than a real script needs. The value and the boxes are left unchecked; only the
  // cursor has to stay within the text.
  std::string deep(60000, '(');
  deep += "1";
  const char* cursor = deep.c_str();
  EvalExpression(&cursor);  // must neither crash nor read past the end
  EXPECT_GE(cursor, deep.c_str());
  EXPECT_LE(cursor, deep.c_str() + deep.size());
}

TEST_F(ExprTest, Conditions) {
  struct Case {
    std::string text;
    int result;
    std::vector<std::string> boxes;
  };
  const std::string badNumOp = std::string(kCapDebug) + "|数値の関係演算に使えない演算子が使用されています。";
  const std::string badStrOp =
      std::string(kCapDebug) + "|文字列の関係演算に使えない演算子が使用されています。";
  // A float on either side makes the comparison a float one: "!f>2" holds because 2.5 is above 2,
  // while truncated values would compare 2 with 2 and fail. An unusable operator gives 0 and a
  // box.
  const Case cases[] = {
      {"%a==2", 1, {}},
      {"%a!=2", 0, {}},
      {"%a<3", 1, {}},
      {"%a>3", 0, {}},
      {"%a<=2", 1, {}},
      {"%a>=3", 0, {}},
      {"%b>%a", 1, {}},
      {"-1<0", 1, {}},
      {"0x10==16", 1, {}},
      {"2==2.0", 1, {}},  // a token with a point is a float
      {"!f>2", 1, {}},
      {"!f<2.5", 0, {}},
      {"!f==2.5", 1, {}},
      {"%a==2.5", 0, {}},
      {"1.5<=%a", 1, {}},
      {"!g<-3.5", 1, {}},
      {"%a=2", 0, {badNumOp}},
      {"%a+2", 0, {badNumOp}},
      {"%a", 0, {badNumOp}},
      {"$s==\"abc\"", 1, {}},
      {"$s!=\"abc\"", 0, {}},
      {"$s<$t", 1, {}},
      {"$s>$t", 0, {}},
      {"\"b\">$s", 1, {}},
      {"\"\x82\xa0\">\"z\"", 1, {}},  // bytes compare unsigned
      {"$名前==\"ソ\"", 1, {}},       // the 0x5C of ソ ends nothing
      {"$s<=\"abc\"", 0, {badStrOp}},
      {"$s>=\"abc\"", 0, {badStrOp}},
      {"$zz==\"\"", 1, {std::string(kCapDebug) + "|式中の変数$zzは宣言されていません。"}},
  };
  for (const Case& c : cases) {
    ClearBoxes();
    // The parenthesis stands for the one that closes a condition in a script. Evaluation has to
    // stop in front of it without consuming it, in the faulty rows too.
    std::string text = c.text + ")";
    const char* cursor = text.c_str();
    EXPECT_EQ(EvalCondition(&cursor), c.result) << c.text;
    EXPECT_EQ(BoxTexts(), c.boxes) << c.text;
    EXPECT_STREQ(cursor, ")") << c.text;
  }
  // An unterminated right side ends at the end of the text.
  const char* open = "$s==\"abc";
  EXPECT_EQ(EvalCondition(&open), 1);
  EXPECT_STREQ(open, "");
}

}  // namespace
}  // namespace zel::test
