#include <clocale>
#include <cstring>
#include <string>

#include "script/ScriptText.h"
#include "script/SjisWidth.h"
#include "script_fixture.h"

namespace zel::test {
namespace {

TEST(ScriptText, ParseIntText) {
  struct Case {
    const char* text;
    int32_t value;
  } const cases[] = {
      {"~0", -1},
      {"-0x10", -16},
      {"12ab", 12},
      {"", 0},
      {"0x1F", 31},
      {"0X1f", 31},
      {"-5", -5},
      {"007", 7},
      {"  42", 42},  // the runtime's leading white space
      {"+9", 9},
      {"--5", 5},  // the runtime reads its own sign after ours
      {"2147483647", 2147483647},
      {"2147483648", 2147483647},  // clamped as with a 32-bit long
      {"99999999999999999999", 2147483647},
      {"-2147483648", -2147483647},  // clamped before the sign is applied
      {"0xFFFFFFFF", 2147483647},
      {"0x80000000", 2147483647},
      {"~0x7FFFFFFF", INT32_MIN},
      {"-~1", 0},  // '-' then "~1", which the runtime reads as 0
      {"0x", 0},
      {"0xG", 0},
      {"1.5", 1},
  };
  for (const Case& c : cases) {
    int32_t out = 12345;
    EXPECT_EQ(ParseIntText(c.text, &out), c.value) << c.text;
    EXPECT_EQ(out, c.value) << c.text;
  }
}

TEST(ScriptText, ParseFloatTextIgnoresTheProcessLocale) {
  struct Case {
    const char* text;
    float value;
  } const cases[] = {
      {"1.5", 1.5f},     {"-0.25", -0.25f}, {".5", 0.5f},     {"3", 3.0f},
      {"1.5e2", 150.0f}, {"abc", 0.0f},     {"  2.5x", 2.5f},
  };
  // A locale with a decimal comma, when the system has one; the C locale otherwise.
  const char* saved = std::setlocale(LC_NUMERIC, nullptr);
  std::string restore = saved ? saved : "C";
  bool comma = std::setlocale(LC_NUMERIC, "de_DE.UTF-8") || std::setlocale(LC_NUMERIC, "fr_FR.UTF-8");
  for (const Case& c : cases) {
    float out = -1;
    EXPECT_EQ(ParseFloatText(c.text, &out), c.value) << c.text << (comma ? " (comma locale)" : "");
    EXPECT_EQ(out, c.value);
  }
  char buffer[64];
  EXPECT_STREQ(FloatToText(buffer, 1.25f), "1．250000");
  std::setlocale(LC_NUMERIC, restore.c_str());
}

TEST(ScriptText, IntAndFloatToText) {
  char b[64];
  EXPECT_STREQ(IntToText(b, 0), "0");
  EXPECT_STREQ(IntToText(b, -12), "-12");
  EXPECT_STREQ(IntToText(b, 2147483647), "2147483647");
  EXPECT_STREQ(IntToText(b, INT32_MIN), "-2147483648");
  EXPECT_STREQ(FloatToText(b, 0.0f), "0．000000");
  EXPECT_STREQ(FloatToText(b, -2.5f), "-2．500000");
  EXPECT_STREQ(FloatToText(b, 3.0000005f), "3．000000");
  EXPECT_STREQ(FloatToText(b, 0.9999999f), "1．000000");  // rounding carries into the whole part
}

TEST(ScriptText, WidthConversions) {
  char b[64];
  struct Case {
    const char* full;
    const char* half;
  } const cases[] = {
      {"１２３", "123"},          {"－４５", "-45"},    {"ＡＢｚ", "ABz"},
      {"　！＋．：＿", " !+.:_"}, {"アイ", "\xB1\xB2"},  // full-width katakana to half-width
  };
  for (const Case& c : cases) {
    EXPECT_STREQ(ToHalfWidth(b, c.full), c.half) << c.half;
    EXPECT_STREQ(ToFullWidth(b, c.half), c.full) << c.half;
  }
  // Every single-byte character with a full-width form comes back.
  for (int c = 0x20; c <= 0xDF; ++c) {
    if (c > 0x7E && c < 0xA1) continue;
    unsigned full = MbbToMbc(static_cast<unsigned char>(c));
    EXPECT_GT(full, 0xFFu) << c;
    EXPECT_EQ(MbcToMbb(full), unsigned(c)) << c;
  }
  // Double-byte characters pass through the widening; other bytes stay.
  EXPECT_STREQ(ToFullWidth(b, "-1．5"), "－１．５");
  EXPECT_STREQ(ToFullWidth(b, "\x01\xF0"), "\x01\xF0");
  // An odd last byte ends the narrowing without reading past the terminator.
  EXPECT_STREQ(ToHalfWidth(b, "１2"), "12");
  EXPECT_STREQ(ToHalfWidth(b, ""), "");
  // Codes without a single-byte form leave their low byte (as the runtime did).
  EXPECT_STREQ(ToHalfWidth(b, "\x88\x9F"), "\x9F");
}

TEST(ScriptText, PowerOf) {
  struct Case {
    double x;
    int32_t n;
    double result;
  } const cases[] = {
      {2, 10, 1024}, {2, 0, 1}, {0, 0, 1},         {2, -1, 0.5},
      {-2, 3, -8},   {3, 2, 9}, {1, INT32_MIN, 1}, {-1, 7, -1},
  };
  for (const Case& c : cases) EXPECT_EQ(PowerOf(c.x, c.n), c.result) << c.x << "^" << c.n;
  EXPECT_EQ(TruncateToInt(2147483648.0), INT32_MIN);
  EXPECT_EQ(TruncateToInt(-2147483648.0), INT32_MIN);
  EXPECT_EQ(TruncateToInt(-7.9), -7);
  EXPECT_EQ(TruncateToInt(0.0 / 0.0), INT32_MIN);
}

TEST(ScriptText, CursorsAndSearches) {
  const char* t = " \t x";
  SkipBlanks(&t);
  EXPECT_STREQ(t, "x");
  const char* u = "abc\rdef";
  SkipToLineEnd(&u);
  EXPECT_STREQ(u, "");  // a lone CR is no line end: stops at the terminator
  const char* v = "ab\r\ncd";
  SkipToLineEnd(&v);
  EXPECT_STREQ(v, "\r\ncd");
  EXPECT_EQ(FindCharIndex("abc", 'c'), 2);
  EXPECT_EQ(FindCharIndex("abc", 'z'), -1);
  EXPECT_EQ(FindCharIndex("ソ\\", '\\'), 2);  // the second byte of ソ is 0x5C
  char b[8];
  EXPECT_STREQ(CopySubstring(b, "abcdef", 2, 3), "cde");
  struct Balance {
    const char* text;
    int balanced;
  } const balances[] = {{"(a)[b]\"c\"", 1}, {"(a", 0}, {"a)", 0}, {"\"", 0}, {"「（」", 1}, {"", 1}};
  for (const Balance& c : balances) EXPECT_EQ(CheckBracketBalance(c.text), c.balanced) << c.text;
}

TEST(ScriptText, FindPageBreak) {
  struct Case {
    const char* text;
    int at;  // -1 for none
  } const cases[] = {
      {"\\f", 0},   {"あ\\F", 2}, {"f", -1},
      {"", -1},     {"\\fa", -1}, {"ソf", -1},  // 0x5C of ソ is no backslash
      {"ソ\\f", 2},
  };
  for (const Case& c : cases) {
    const char* p = FindPageBreak(c.text);
    EXPECT_EQ(p ? int(p - c.text) : -1, c.at) << c.text;
  }
}

TEST(ScriptText, BoundedCopyCutsOnCharacterBoundaries) {
  char b[6];
  EXPECT_EQ(CopyTextBounded(b, sizeof b, "abcde"), 1);
  EXPECT_STREQ(b, "abcde");
  EXPECT_EQ(CopyTextBounded(b, sizeof b, "abcあい"), 0);
  EXPECT_STREQ(b, "abcあ");  // "あ" ends at byte 5 of 5: it fits, "い" does not
  EXPECT_EQ(CopyTextBounded(b, sizeof b, "abcdあ"), 0);
  EXPECT_STREQ(b, "abcd");
  EXPECT_EQ(SjisPrefixLength("\x82", 5), 1u);  // a lead byte before the end is one byte
}

class BgmNameTest : public ScriptTest {};

TEST_F(BgmNameTest, TextOrIntegerAboveOne) {
  AppendPredefinedScriptNames();
  CScriptNode* bgm = FindNode("bgm", &ScriptVarList);
  char b[32];
  GetBgmName(b, sizeof b);
  EXPECT_STREQ(b, "");
  SetNodeValue(bgm, NODE_STRING, "bgm05");
  GetBgmName(b, sizeof b);
  EXPECT_STREQ(b, "bgm05");
  int32_t one = 1, seven = 7;
  SetNodeValue(bgm, NODE_INT, &one);
  GetBgmName(b, sizeof b);
  EXPECT_STREQ(b, "");
  SetNodeValue(bgm, NODE_INT, &seven);
  GetBgmName(b, sizeof b);
  EXPECT_STREQ(b, "7");
}

}  // namespace
}  // namespace zel::test
