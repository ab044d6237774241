/*
 * Tests the pieces that split a script statement into parts: the token readers, the operator and
 * keyword tables, and the argument list parser. Each of them takes the address of a cursor and
 * moves it past what it has read, so the tests compare the unread rest along with the result.
 * Parsed arguments land in the shared CommandArgValues and CommandArgTypes, and a keyword lookup
 * also sets the shared CurrentCommand. Some lookups call hooks in ScriptHost, which the tests
 * replace with recorders.
 */
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "script/CommandTable.h"
#include "script/ScriptArgs.h"
#include "script/ScriptFault.h"
#include "script/ScriptLexer.h"
#include "script_fixture.h"

namespace zel::test {
namespace {

using Reader = char* (*)(const char**, char*);

// The four readers share one signature, so a single table can drive them all through the read
// pointer.
struct TokenCase {
  Reader read;
  std::string input;
  std::string token;
  std::string rest;
  const char* caption;  // the box shown, or null
};

class LexerTest : public ScriptTest {};

TEST_F(LexerTest, TokenReaders) {
  const std::string a255(255, 'a');
  const std::string d40(40, '7');
  // Overlong tokens are cut, reported once, and the cursor stays at the first byte not taken.
  // Names and strings hold 255 bytes, numbers 31: forty digits give 31 in the token and leave 9. A
  // cut never splits a double-byte character, so 254 letters followed by one such character stop
  // at 254, because 256 bytes would not fit.
  const TokenCase cases[] = {
      {ReadIdentifier, "abc(1)", "abc", "(1)", nullptr},
      {ReadIdentifier, "a_1%b", "a_1", "%b", nullptr},
      {ReadIdentifier, "名前,x", "名前", ",x", nullptr},
      {ReadIdentifier, "表示x)", "表示x", ")", nullptr},  // 表 ends in 0x5C
      {ReadIdentifier, "", "", "", nullptr},
      {ReadIdentifier, a255 + "bc", a255, "bc", kCapToken},
      {ReadIdentifier, std::string(254, 'a') + "あ", std::string(254, 'a'), "あ", kCapToken},
      {ReadIdentifier, a255, a255, "", nullptr},
      {ReadQuotedString, "abc\",x", "abc", ",x", nullptr},
      {ReadQuotedString, "a\\\"b\")", "a\"b", ")", nullptr},
      {ReadQuotedString, "ソ\")", "ソ", ")", nullptr},  // the 0x5C of ソ escapes nothing
      {ReadQuotedString, "abc", "abc", "", nullptr},    // unterminated: stops at the end
      {ReadQuotedString, "ab\\", "ab", "", nullptr},    // a '\' at the very end
      {ReadQuotedString, "\"", "", "", nullptr},
      {ReadQuotedString, a255 + "xy\"", a255, "xy\"", kCapString},
      {ReadNumberToken, "123,4", "123", ",4", nullptr},
      {ReadNumberToken, "-0x1F)", "-0x1F", ")", nullptr},
      {ReadNumberToken, "~0", "~0", "", nullptr},
      {ReadNumberToken, "1.5)", "1.5", ")", nullptr},
      {ReadNumberToken, "-", "-", "", nullptr},
      {ReadNumberToken, "5-3", "5", "-3", nullptr},
      {ReadNumberToken, d40, std::string(31, '7'), std::string(9, '7'), kCapNumber},
      {ReadOperator, "+=1", "+=", "1", nullptr},
      {ReadOperator, "<3", "<", "3", nullptr},
      {ReadOperator, "==2", "==", "2", nullptr},
      {ReadOperator, "!=x", "!=", "x", nullptr},
      {ReadOperator, "`=2", "`=", "2", nullptr},
      {ReadOperator, "abc", "", "abc", nullptr},
      {ReadOperator, "", "", "", nullptr},
  };
  for (const TokenCase& c : cases) {
    ClearBoxes();
    char buffer[kTokenSize];
    // Filled with a visible letter so that a reader which forgets its terminating zero shows up as
    // extra 'Z's in the comparison.
    std::memset(buffer, 'Z', sizeof buffer);
    const char* cursor = c.input.c_str();
    c.read(&cursor, buffer);
    EXPECT_EQ(buffer, c.token) << c.input;
    EXPECT_EQ(cursor, c.rest) << c.input;
    auto boxes = Boxes();
    if (c.caption) {
      // ASSERT rather than EXPECT, because the next lines index boxes[0].
      ASSERT_EQ(boxes.size(), 1u) << c.input;
      EXPECT_EQ(boxes[0].caption, c.caption);
      // The box shows the token as cut, not the whole input.
      EXPECT_EQ(boxes[0].text, c.token);
    } else {
      EXPECT_TRUE(boxes.empty()) << c.input;
    }
  }
}

TEST_F(LexerTest, OperatorTableOrder) {
  // The order matters for any search that takes the first matching prefix: each two-character
  // operator stands ahead of its own first character, so "+=1" is not read as "+" followed by
  // "=1". The empty string at index 27 closes the table.
  const char* const expected[] = {"+=", "-=", "*=", "/=", "%=", "`=", "+", "-", "*", "/",
                                  "%",  "`",  "&=", "|=", "^=", "~=", "&", "|", "^", "~",
                                  "==", "!=", "<=", ">=", "<",  ">",  "=", ""};
  for (int i = 0; i < 28; ++i) EXPECT_STREQ(OperatorTable[i], expected[i]) << i;
  // The index found doubles as the OP_ constant, so moving a table entry means renumbering the
  // constants: "==" is at 20 and ">" at 25.
  EXPECT_EQ(FindStringIndex("==", OperatorTable), OP_EQ);
  EXPECT_EQ(FindStringIndex(">", OperatorTable), OP_GT);
  EXPECT_EQ(FindStringIndex("!", OperatorTable), -1);
  // The closing entry is an end mark and not a match, even for an empty search text.
  EXPECT_EQ(FindStringIndex("", OperatorTable), -1);
  // The null pointer ends this search: "c" stands behind it at index 3 and still comes back as -1,
  // with a box naming it. The last slot holds an address that must not be dereferenced.
  const char* const table[] = {"a", "b", nullptr, "c", reinterpret_cast<const char*>(intptr_t(-1))};
  EXPECT_EQ(FindIndexInTable("b", table), 1);
  EXPECT_EQ(FindIndexInTable("c", table), -1);
  EXPECT_EQ(BoxTexts(), std::vector<std::string>{std::string(kCapIndex) + "|c"});
}

// One parsed argument: its type and its value as text ("" for none).
struct Arg {
  // One of the ARG_ constants, whose values are the sign characters themselves; Show prints them
  // by a cast to char.
  int type;
  std::string value;
};

class ArgsTest : public ScriptTest {
 protected:
  void SetUp() override {
    ScriptTest::SetUp();
    AppendPredefinedScriptNames();
    int32_t i = 42;
    float f = 2.5f;
    AppendNode(&ScriptVarList, "i", NODE_INT, &i, nullptr);
    AppendNode(&ScriptVarList, "f", NODE_FLOAT, &f, nullptr);
    AppendNode(&ScriptVarList, "s", NODE_STRING, "テキスト", nullptr);
    // 254 letters and one double-byte character make 256 bytes, one more than an argument holds.
    // The cut drops the whole character and leaves 254.
    AppendNode(&ScriptVarList, "long", NODE_STRING, (std::string(254, 'x') + "あ").c_str(), nullptr);
    // A list has no value that an argument could carry, so this one serves the rows about a wrong
    // type.
    AppendNode(&ScriptVarList, "q", NODE_LIST, nullptr, nullptr);
    // Constants of the other kinds (start-up registers integers only).
    float half = 0.5f;
    AppendNode(&ConstList, "FC", NODE_FLOAT, &half, nullptr);
    AppendNode(&ConstList, "SC", NODE_STRING, "文字", nullptr);
    AppendNode(&ConstList, "LC", NODE_LIST, nullptr, nullptr);
  }
  // Parses into the shared argument slots and reads them back through the accessors. Slots without
  // a type are checked to be blank instead of being added to the result, so a value left there by
  // an earlier parse makes the test fail.
  std::vector<Arg> Parse(const std::string& text, std::string* rest = nullptr) {
    const char* cursor = text.c_str();
    ParseArgList(&cursor, CommandArgValues, CommandArgTypes);
    if (rest) *rest = cursor;
    std::vector<Arg> out;
    for (int k = 0; k < kCommandArgCount; ++k) {
      switch (ArgType(k)) {
        case ARG_INT:
          out.push_back({ARG_INT, std::to_string(ArgInt(k))});
          break;
        case ARG_FLOAT:
          out.push_back({ARG_FLOAT, std::to_string(ArgFloat(k))});
          break;
        case ARG_STRING:
          out.push_back({ARG_STRING, ArgText(k)});
          break;
        default:
          EXPECT_EQ(ArgInt(k), 0) << text;  // an unused slot reads as 0 / ""
          EXPECT_STREQ(ArgText(k), "") << text;
      }
    }
    return out;
  }
  static std::string Show(const std::vector<Arg>& args) {
    std::string s;
    // The arguments 1 and -2 become "%1 %-2 ", with a space after the last one as well.
    for (const Arg& a : args) s += char(a.type) + a.value + " ";
    return s;
  }
};

TEST_F(ArgsTest, Arguments) {
  struct Case {
    std::string text;
    std::string args;  // each argument as its type sign and value, then a space
    std::string rest;
    std::vector<std::string> boxes;
  };
  const std::string undeclared = std::string(kCapDebug) + "|引数リスト中の変数%xは宣言されていません。";
  const std::string badType = std::string(kCapDebug) + "|引数リスト中の変数$qの型が不正です。";
  const std::string noConst = std::string(kCapDebug) + "|名前付き定数 NOPE は定義されていません。";
  const std::string tooMany =
      std::string(kCapDebug) + "|パラメータが多すぎます。以降のパラメータは捨てられます。";
  const std::string tooLong =
      std::string(kCapDebug) + "|引数リスト中の変数$longの値が長すぎます。先頭の255バイトだけが使われます。";
  // Faults differ in how much they cost. An undeclared variable still fills its slot with 0, but
  // an unknown or unusable constant ends the list: "(1,NOPE,3)" keeps only the 1. From the
  // eleventh argument on, values are dropped with one box for all of them. Signs and '~' apply
  // from the inside out, so "-~0" is -(-1), which is 1.
  const Case cases[] = {
      {"(1,-2,0x10,\"a\",ALL)", "%1 %-2 %16 $a %-1 ", "", {}},
      {"(1.5)", "!1.500000 ", "", {}},
      {"(-0.25,~0,-~0,-0x10)", "!-0.250000 %-1 %1 %-16 ", "", {}},
      {"(%x)", "%0 ", "", {undeclared}},
      {"(1,NOPE,3)", "%1 ", "", {noConst}},
      {"(1,2,3,4,5,6,7,8,9,10)", "%1 %2 %3 %4 %5 %6 %7 %8 %9 %10 ", "", {}},
      {"(1,2,3,4,5,6,7,8,9,10,11,12)", "%1 %2 %3 %4 %5 %6 %7 %8 %9 %10 ", "", {tooMany}},
      {"", "", "", {}},
      {"x(1)", "", "x(1)", {}},  // no parenthesis: nothing read
      {"()", "", "", {}},
      {"(1,2", "%1 %2 ", "", {}},  // unterminated: the line ends the list
      {"('text\",\"ソ\")", "$text $ソ ", "", {}},
      {"(%i,!f,$s)rest", "%42 !2.500000 $テキスト ", "rest", {}},
      {"($q)", "$ ", "", {badType}},
      {"($long)", std::string("$") + std::string(254, 'x') + " ", "", {tooLong}},
      {"(LEFT,MEMBER)", "%65520 %3 ", "", {}},
      {"(FC,SC)", "!0.500000 $文字 ", "", {}},
      {"(1,LC,2)", "%1 ", "", {std::string(kCapDebug) + "|名前付き定数 LC の値が不正です。"}},
      {"(1,+2)", "%1 ", "", {std::string(kCapDebug) + "|名前付き定数  は定義されていません。"}},
      {"( 1 , 2 )", "%1 %2 ", "", {}},
  };
  for (const Case& c : cases) {
    ClearBoxes();
    std::string rest;
    EXPECT_EQ(Show(Parse(c.text, &rest)), c.args) << c.text;
    EXPECT_EQ(rest, c.rest) << c.text;
    EXPECT_EQ(BoxTexts(), c.boxes) << c.text;
  }
}

TEST_F(ArgsTest, TheSignWrittenIsTheType) {
  // "%s" names a string: its text arrives in a slot typed integer.
  Parse("(%s,!i)");
  EXPECT_EQ(ArgType(0), ARG_INT);
  EXPECT_STREQ(ArgText(0), "テキスト");
  // The tag says float, yet the slot still holds the integer's own bytes, since nothing is
  // converted. That is why ArgInt reads 42.
  EXPECT_EQ(ArgType(1), ARG_FLOAT);
  EXPECT_EQ(ArgInt(1), 42);
}

TEST_F(ArgsTest, AStringVariableNamedWithAnIntegerSignKeepsItsSlotTerminated) {
  // "$i" names an integer: its 4 bytes arrive typed as a string and still end
  // inside the slot, whatever an earlier command left there.
  Parse("(\"" + std::string(200, 'y') + "\")");
  Parse("($i)");
  EXPECT_EQ(ArgType(0), ARG_STRING);
  EXPECT_EQ(ArgInt(0), 42);
  // In little-endian memory 42 is the byte 2A followed by zeros, which reads as the one-character
  // text "*".
  EXPECT_EQ(std::strlen(ArgText(0)), 1u);
}

class CommandTableTest : public ScriptTest {
 protected:
  // Static because the hooks are plain functions that receive only a number and no fixture object.
  // It outlives a single test, so it has to be cleared before use.
  static inline std::vector<std::string> calls;
  static void Pending(int v) { calls.push_back("pending" + std::to_string(v)); }
  static void Fade(int v) { calls.push_back("fade" + std::to_string(v)); }
  int Lookup(const std::string& text, std::string* keyword = nullptr, std::string* rest = nullptr,
             int* stop = nullptr) {
    char buffer[kKeywordMax + 1];
    // Starts at -1, which is neither of the two flag values, so a lookup that never writes the
    // flag is noticed.
    int s = -1;
    const char* cursor = text.c_str();
    int n = LookupCommand(buffer, &cursor, CommandNameTable, &s);
    if (keyword) *keyword = buffer;
    if (rest) *rest = cursor;
    if (stop) *stop = s;
    return n;
  }
};

// Real names and "dummy" fillers together account for the whole table: 117 and 138 make 255, the
// entries 0 to 254. Entry 255 is the end mark in both tables. Two entries with one real name could
// not both pass, because a lookup gives a single number.
TEST_F(CommandTableTest, EveryKeywordFindsItsNumber) {
  std::set<std::string> distinct;
  int dummies = 0;
  for (int i = 0; i < kCommandCount; ++i) {
    std::string name = CommandNameTable[i];
    ASSERT_FALSE(name.empty()) << i;
    EXPECT_NE(CommandHandlerTable[i], nullptr) << i;
    // The fillers share one name, so they cannot find their own index. They are only counted here,
    // and the lookup of "dummy" is checked once below.
    if (name == "dummy") {
      ++dummies;
      continue;
    }
    distinct.insert(name);
    EXPECT_EQ(Lookup(name + "(1)"), i) << name;
    EXPECT_EQ(CurrentCommand, i);
  }
  EXPECT_STREQ(CommandNameTable[255], "");
  EXPECT_EQ(CommandHandlerTable[255], nullptr);
  EXPECT_EQ(distinct.size(), 117u);
  EXPECT_EQ(dummies, 138);
  EXPECT_EQ(Lookup("dummy"), 17);
  const std::pair<const char*, int> spots[] = {
      {"nop", 0},  {"global", 16},  {"title", 128}, {"clrbacklog", 157}, {"wbl", 159},
      {"gg", 167}, {"cv", 171},     {"movie", 185}, {"cls", 192},        {"move", 199},
      {"ud", 207}, {"readal", 209}, {"wndon", 224}, {"raster", 250},     {"filter", 253}};
  for (const auto& [name, number] : spots) EXPECT_EQ(Lookup(name), number) << name;
}

TEST_F(CommandTableTest, KeywordReading) {
  std::string keyword, rest;
  EXPECT_EQ(Lookup("title(\"a\")", &keyword, &rest), 128);
  EXPECT_EQ(keyword, "title");
  EXPECT_EQ(rest, "(\"a\")");
  EXPECT_EQ(Lookup("var%a,$b", &keyword, &rest), 3);
  EXPECT_EQ(rest, "%a,$b");
  // A keyword holds 32 characters. The reader stops there and leaves the 33rd unread, and the
  // failed lookup also resets CurrentCommand to -1.
  EXPECT_EQ(Lookup(std::string(33, 'k'), &keyword, &rest), -1);
  EXPECT_EQ(keyword, std::string(32, 'k'));
  EXPECT_EQ(rest, "k");
  EXPECT_EQ(CurrentCommand, -1);
  EXPECT_EQ(Lookup("Title"), -1);                       // letter case counts
  EXPECT_EQ(Lookup("defあ\"x\"", &keyword, &rest), 2);  // a def name starts with a double-byte character
  EXPECT_EQ(rest, "あ\"x\"");
  EXPECT_EQ(Lookup("defa\"x\""), -1);  // with a letter it is one longer keyword
}

TEST_F(CommandTableTest, StopFlagAndSceneWords) {
  // The keywords for which the lookup sets the stop flag. All other entries, fillers included,
  // must clear it to 0.
  const std::set<std::string> stoppers = {"ef",  "ud",    "bout", "bin",   "wout",
                                          "win", "pause", "wait", "wndon", "wndoff"};
  for (int i = 0; i < kCommandCount; ++i) {
    int stop = -1;
    Lookup(CommandNameTable[i], nullptr, nullptr, &stop);
    EXPECT_EQ(stop, stoppers.count(CommandNameTable[i]) ? 1 : 0) << CommandNameTable[i];
  }
  ScriptHost.pfnSetScenePending = Pending;
  ScriptHost.pfnSetScreenFade = Fade;
  // Expected hook calls in order: the pending mark is dropped before the fade is reset. "wait"
  // sets the stop flag but calls no hook, and "efex" shows that a word merely starting with "ef"
  // does not count.
  const std::pair<const char*, std::vector<std::string>> cases[] = {
      {"chon", {"pending1"}},
      {"choff", {"pending1"}},
      {"bgon", {"pending1"}},
      {"bgoff", {"pending1"}},
      {"cgon", {"pending1"}},
      {"cgoff", {"pending1"}},
      {"mono", {"pending1"}},
      {"fill", {"pending1"}},
      {"ef", {"pending0", "fade0"}},
      {"ud", {"pending0", "fade0"}},
      {"bout", {"pending0", "fade0"}},
      {"win", {"pending0", "fade0"}},
      {"wait", {}},
      {"efex", {}},
      {"title", {}},
      {"nosuch", {}},
  };
  for (const auto& [name, expected] : cases) {
    calls.clear();
    Lookup(name);
    EXPECT_EQ(calls, expected) << name;
  }
}

TEST_F(CommandTableTest, DummyEntriesShareTheEmptyHandler) {
  for (int i = 0; i < kCommandCount; ++i) {
    if (std::strcmp(CommandNameTable[i], "dummy") == 0) {
      EXPECT_EQ(CommandHandlerTable[i], DummyCommand) << i;
    }
  }
  DummyCommand();
  EXPECT_TRUE(Boxes().empty());
}

}  // namespace
}  // namespace zel::test
