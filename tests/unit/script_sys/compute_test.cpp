// max, min, num, str and rand: the values they leave in reg.
#include "sys_fixture.h"

namespace zel::test {
namespace {

using ComputeTest = SysTest;

struct IntCase {
  const char* line;
  int32_t reg;
};

// Indexes count from 0 and ties go to the earlier argument: max(3, 9, 9, 1) gives 1. No arguments
// give 0. The rows with both ends of the 32-bit range would fail if values were compared by
// subtraction, because the difference overflows.
const IntCase kIndexCases[] = {
    {"max(3, 9, 9, 1)", 1},
    {"min(3, 9, 9, 1)", 3},
    {"max", 0},
    {"min()", 0},
    {"max(5)", 0},
    {"max(-1, -5, -5)", 0},
    {"min(-1, -5, -5)", 1},
    {"max(2147483647, -2147483648)", 0},
    {"min(2147483647, -2147483648)", 1},
    {"max(1, 2, 3, 4, 5, 6, 7, 8, 9, 10)", 9},
    {"min(%four, 2, %four)", 1},
};

TEST_F(ComputeTest, MaxAndMinGiveTheIndexOfTheFirstExtreme) {
  SetIntVar("four", 4);
  for (const IntCase& c : kIndexCases) {
    SCOPED_TRACE(c.line);
    RunLine(c.line);
    ASSERT_EQ(Reg()->m_cType, NODE_INT);
    EXPECT_EQ(NodeInt(Reg()), c.reg);
  }
}

TEST_F(ComputeTest, NumReadsHalfAndFullWidthText) {
  // Reading stops at the first character that is no digit, so "12ab" gives 12. A numeric argument
  // gives 0, not its own value. The plain literals go to RunLine unconverted, so they have to be
  // CP932 in the compiled test.
  const IntCase cases[] = {
      {"num(\"１２３\")", 123}, {"num(\"-45\")", -45}, {"num(\"－４５\")", -45},
      {"num(\"0x1F\")", 31},    {"num(\"12ab\")", 12}, {"num(\"\")", 0},
      {"num(\"１2\")", 12},  // an odd byte after a full-width digit
      {"num(\"あ\")", 0},       {"num(77)", 0},        {"num", 0},
  };
  for (const IntCase& c : cases) {
    SCOPED_TRACE(Utf8(c.line));
    RunLine(c.line);
    ASSERT_EQ(Reg()->m_cType, NODE_INT);
    EXPECT_EQ(NodeInt(Reg()), c.reg);
  }
}

struct TextCase {
  const char* line;
  const char8_t* reg;
};

// Integers are written in decimal and floats with six decimals, then widened character by
// character. A string argument counts as 0, even when it holds a digit.
const TextCase kStrCases[] = {
    {"str(-12)", u8"－１２"},
    {"str(0)", u8"０"},
    {"str(2147483647)", u8"２１４７４８３６４７"},
    {"str(%lowest)", u8"－２１４７４８３６４８"},
    {"str(1.5)", u8"１．５０００００"},
    {"str(-0.25)", u8"－０．２５００００"},
    {"str(\"7\")", u8"０"},
    {"str", u8"０"},
};

TEST_F(ComputeTest, StrWritesTheNumberInFullWidth) {
  SetIntVar("lowest", INT32_MIN);
  for (const TextCase& c : kStrCases) {
    SCOPED_TRACE(c.line);
    RunLine(c.line);
    ASSERT_EQ(Reg()->m_cType, NODE_STRING);
    EXPECT_EQ(Utf8(NodeText(Reg())), Utf8(c.reg));
  }
  // Checks the stored bytes themselves, two for each character, without the conversion to UTF-8
  // used above.
  RunLine("str(-12)");
  EXPECT_STREQ(NodeText(Reg()), "\x81\x7C\x82\x50\x82\x51");
}

// The runtime's generator, written out: the oracle of the rand command.
int32_t MsRand(uint32_t seed, int32_t n) {
  // Unsigned arithmetic wraps at 32 bits, as the generator needs. Seed 1 gives 2745024; shifted
  // right by 16 that is 41, which modulo 100 stays 41.
  seed = seed * 214013u + 2531011u;
  // The bound is inclusive, and adding 1 in 64 bits keeps the largest n from overflowing.
  return int32_t(((seed >> 16) & 0x7FFF) % (int64_t(n) + 1));
}

// FixedSeconds is a plain function and can carry no state, so the tests hand it the second through
// this global.
uint32_t g_seconds = 0;
uint32_t FixedSeconds() { return g_seconds; }

TEST_F(ComputeTest, RandDrawsFromTheRuntimeGeneratorSeededWithTheSecond) {
  ScriptHost.pfnTimeSeconds = FixedSeconds;
  struct {
    uint32_t second;
    const char* line;
    int32_t n;
  } cases[] = {
      {1, "rand(99)", 99},
      {1, "rand(32767)", 32767},
      {978307200, "rand(99)", 99},
      {978307201, "rand(99)", 99},
      {123456789, "rand(2147483647)", 2147483647},
      {5, "rand(0)", 0},
      {5, "rand(%n)", 6},
  };
  SetIntVar("n", 6);
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.line) + " at " + std::to_string(c.second));
    g_seconds = c.second;
    RunLine(c.line);
    ASSERT_EQ(Reg()->m_cType, NODE_INT);
    EXPECT_EQ(NodeInt(Reg()), MsRand(c.second, c.n));
  }
  g_seconds = 1;
  RunLine("rand(99)");
  // A literal value, so an error shared by MsRand and the command cannot hide.
  EXPECT_EQ(NodeInt(Reg()), 41) << "the runtime's first value after seed 1";
}

// The seed is the second itself, so two draws within it start from the same state and agree.
TEST_F(ComputeTest, RandWithinOneSecondRepeatsItsValue) {
  ScriptHost.pfnTimeSeconds = FixedSeconds;
  for (uint32_t second = 1000; second < 1100; ++second) {
    g_seconds = second;
    RunLine("rand(99)");
    int32_t first = NodeInt(Reg());
    RunLine("rand(99)");
    EXPECT_EQ(NodeInt(Reg()), first);
    EXPECT_GE(first, 0);
    EXPECT_LE(first, 99);
  }
}

TEST_F(ComputeTest, RandOfABadBoundShowsItsMessageAndKeepsReg) {
  ScriptHost.pfnTimeSeconds = FixedSeconds;
  for (const char* line : {"rand(-1)", "rand(-2147483648)", "rand(-5)", "rand(\"9\")", "rand(1.5)", "rand"}) {
    SCOPED_TRACE(line);
    // Restored before each line; a change of either the type or the text of reg would then be
    // noticed.
    SetNodeValue(Reg(), NODE_STRING, "kept");
    plat::ClearHeadlessBoxLog();
    RunLine(line);
    EXPECT_EQ(Reg()->m_cType, NODE_STRING);
    EXPECT_STREQ(NodeText(Reg()), "kept");
    EXPECT_EQ(Boxes(), std::vector<std::string>{Utf8(u8"デバッグ|randコマンドの引数が不正です。")});
  }
}

}  // namespace
}  // namespace zel::test
