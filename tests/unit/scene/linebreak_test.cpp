// The Japanese line-breaking rule as a table of (column, columns, the text
// that follows) -> break now or not, and the character classes it uses.
#include "scene/LineBreak.h"

#include <gtest/gtest.h>

namespace {

// Each row asks whether the line must end before the next unit is placed. The answer depends on
// that unit and often on the one after it, because two characters that may not start a line can
// need more room than the single hanging column offers.
TEST(LineBreakTest, BreakOrNot) {
  // Narrow literals are CP932: each of these characters is two bytes.
  struct Case {
    // col counts the columns already filled. With 10 columns, 9 leaves the last one free, 10 means
    // a full line where one character may still hang, and 11 means that one already does. For "ー。"
    // at 10 the mark could hang, but 。 would then start the next line, so both move down; in "ーあ"
    // the あ may start it.
    int col, columns;
    const char* next;
    bool breaks;
    const char* what;
  } cases[] = {
      {5, 10, "あい", false, "room left"},
      {9, 10, "「あ", true, "an opening bracket never stands in the last column"},
      {8, 10, "「あ", false, "an opening bracket with two columns left"},
      {9, 10, "」", false, "a closing bracket in the last column"},
      {10, 10, "、あ", false, "punctuation hangs one column beyond the last"},
      {10, 10, "」", false, "a closing bracket hangs"},
      {10, 10, "あ", true, "any other character starts a new line"},
      {10, 10, "ー。", true, "a long mark before punctuation: both go down"},
      {10, 10, "ーあ", false, "a long mark hangs on its own"},
      {10, 10, "っ、", true, "a small kana before punctuation: both go down"},
      {10, 10, "…」", true, "an ellipsis before a closing bracket: both go down"},
      {10, 10, "ぁ\\n", false, "a small kana before the new-line escape"},
      {10, 10, "々あ", false, "the iteration mark is a no-start character: it hangs"},
      {10, 10, "\\nあ", false, "the new-line escape breaks the line itself"},
      {10, 10, "\\N", false, "in either case"},
      {10, 10, "", false, "the end of the text"},
      {10, 10, "@1", false, "an @ unit in the column after the last"},
      {10, 10, "\\pあ", true, "another escape is any other unit"},
      {11, 10, "あ", true, "a character already hangs"},
      {11, 10, "、", true, "a character already hangs, even before punctuation"},
      {11, 10, "\\n", false, "a character hangs before the new-line escape"},
      {11, 10, "@n", false, "the new-line escape written with @"},
      {11, 10, "", false, "a character hangs at the end"},
      {11, 10, "ー\\n", false, "a long mark and the new-line escape after a hanging character"},
      {11, 10, "ーあ", true, "a long mark after a hanging character"},
      {11, 10, "@1", true, "an @ unit after a hanging character"},
  };
  // The column values go into the failure text because several rows share the same characters.
  for (const Case& c : cases)
    EXPECT_EQ(zel::NeedsLineBreak(c.col, c.columns, c.next), c.breaks)
        << c.what << " (col " << c.col << " of " << c.columns << ")";
}

TEST(LineBreakTest, CharacterClasses) {
  // Codes are CP932 with the lead byte on top: 0x829F is ぁ and 0x8340 is ァ.
  const unsigned small[] = {0x829F, 0x82A1, 0x82A3, 0x82A5, 0x82A7, 0x82E1, 0x82E3, 0x82E5,
                            0x82EC, 0x82C1, 0x8340, 0x8342, 0x8344, 0x8346, 0x8348, 0x8383,
                            0x8385, 0x8387, 0x838E, 0x8395, 0x8396, 0x8362};
  for (unsigned c : small) EXPECT_TRUE(zel::IsSmallKana(c)) << std::hex << c;
  // Full-size kana right beside the small ones, such as 0x82A0 (あ) between ぁ and ぃ, so a plain
  // range test would fail here.
  const unsigned notSmall[] = {0x82A0, 0x82A2, 0x8341, 0x8384, 0x82E2, 0x82C0};
  for (unsigned c : notSmall) EXPECT_FALSE(zel::IsSmallKana(c)) << std::hex << c;

  // The values sit at the edges of the class: 0x8150 belongs to it and 0x8151 does not, 0x817A
  // does and 0x817C does not.
  EXPECT_TRUE(zel::IsNoStartChar(0x8101));
  EXPECT_TRUE(zel::IsNoStartChar(0x814F));
  EXPECT_TRUE(zel::IsNoStartChar(0x8150));
  EXPECT_FALSE(zel::IsNoStartChar(0x8151));
  EXPECT_TRUE(zel::IsNoStartChar(0x817A));
  EXPECT_FALSE(zel::IsNoStartChar(0x817C));
  // Opening and closing forms are neighbours in the code table, 0x8165 and 0x8166, and only the
  // first counts.
  EXPECT_TRUE(zel::IsOpeningBracket(0x8165));
  EXPECT_TRUE(zel::IsOpeningBracket(0x817B));
  EXPECT_FALSE(zel::IsOpeningBracket(0x8166));
  // The long mark, the ellipsis and the iteration mark bind; an ordinary kana such as あ does not.
  EXPECT_TRUE(zel::IsBindingChar(0x815B));
  EXPECT_TRUE(zel::IsBindingChar(0x8163));
  EXPECT_TRUE(zel::IsBindingChar(0x8158));
  EXPECT_FALSE(zel::IsBindingChar(0x82A0));
}

}  // namespace
