/*
 * Tests ReadScriptLine, which takes raw script text and produces one cleaned line per call.
 * ReadAll calls it until it reports the end, and the tests compare the list of lines and the boxes
 * with tables. The shared ScriptMode decides whether neighbouring text lines are joined, so the
 * table tests set it for each row. Separate tests cover statements, text lines, faulty text,
 * choice blocks and lines beyond the size limit.
 */
#include <string>
#include <vector>

#include "script/ScriptFault.h"
#include "script/ScriptLineReader.h"
#include "script_fixture.h"

namespace zel::test {
namespace {

class LineReaderTest : public ScriptTest {
 protected:
  static std::vector<std::string> ReadAll(const std::string& text) {
    std::vector<std::string> lines;
    std::vector<char> line(kScriptLineSize);
    const char* cursor = text.c_str();
    while (ReadScriptLine(line.data(), &cursor)) {
      lines.push_back(line.data());
      // Stops a reader that no longer advances, which would otherwise loop here for ever. Every
      // text in these tests gives far fewer lines.
      if (lines.size() > 100) break;
    }
    EXPECT_EQ(*cursor, 0) << "the reader stops at the end of the text";
    return lines;
  }
};

using Lines = std::vector<std::string>;
using BoxList = std::vector<std::string>;

struct ReaderCase {
  const char* what;
  std::string text;
  int mode;
  Lines lines;
  BoxList boxes;
};

const std::string kBadChar = kCapBadChar;
const std::string kBadText = kCapBadText;
const std::string kBadName = std::string(kCapDebug) + "|名前表示指定が不正です。";

TEST_F(LineReaderTest, LineKinds) {
  // A line that holds only a comment disappears, while an empty or ignored one still yields an
  // empty string. The difference matters to callers that number the lines they get.
  const ReaderCase cases[] = {
      {"command", "nop\r\n", 0, {"nop"}, {}},
      {"blanks removed, also in quotes", "  title(\"A B\")\t # c\r\n", 0, {"title(\"AB\")"}, {}},
      {"'#' cuts inside quotes", "title(\"a#b\")\r\nnop\r\n", 0, {"title(\"a", "nop"}, {}},
      {"comment lines get no line", "# one\r\n  # two\r\nnop\r\n", 0, {"nop"}, {}},
      {"empty lines count", "\r\nnop\r\n\r\n", 0, {"", "nop", ""}, {}},
      {"blank-only line is empty", "   \r\nnop\r\n", 0, {"", "nop"}, {}},
      {"ignored first characters", "*x\r\n(y\r\n.z\r\n;w\r\n\"q\r\n", 0, {"", "", "", "", ""}, {}},
      {"half-width kana and 0xF0 are ignored", "\xB1\xB2\r\n\xF0\x40\r\n", 0, {"", ""}, {}},
      {"statement kinds",
       "^if(%a==1)\r\n::START\r\n:loc\r\n$s=\"ソ\"\r\n%i+=1\r\n!f\r\n>0\r\n_x\r\n9a\r\n",
       0,
       {"^if(%a==1)", "::START", ":loc", "$s=\"ソ\"", "%i+=1", "!f", ">0", "_x", "9a"},
       {}},
      {"last line without a line end", "nop", 0, {"nop"}, {}},
      {"comment at the very end", "nop\r\n# end", 0, {"nop"}, {}},
      {"a lone LF is no line end", "nop\nwait\r\n", 0, {"nop\nwait"}, {}},
      {"empty text", "", 0, {}, {}},
  };
  for (const ReaderCase& c : cases) {
    ClearBoxes();
    ScriptMode = c.mode;
    EXPECT_EQ(ReadAll(c.text), c.lines) << c.what;
    EXPECT_EQ(BoxTexts(), c.boxes) << c.what;
  }
}

TEST_F(LineReaderTest, TextLines) {
  // The "\\n" in the expected lines is a backslash and the letter n, the script's own line break,
  // not a line feed. The start of the following line decides whether a join happens. After a voice
  // name or a name alone on its line the text simply runs on, with no break inserted and in mode 2
  // as well.
  const ReaderCase cases[] = {
      {"joined with \\n", "あいう\r\nえお\r\n", 0, {"あいう\\nえお"}, {}},
      {"joined before '@'", "あ\r\n@0い\r\n", 0, {"あ\\n@0い"}, {}},
      {"not before '\\'", "あ\r\n\\nい\r\n", 0, {"あ", "\\nい"}, {}},
      {"not before '['", "あ\r\n[名]い\r\n", 0, {"あ", "[名]い"}, {}},
      {"not before an empty line", "あ\r\n\r\nい\r\n", 0, {"あ", "", "い"}, {}},
      {"not before a blank", "あ\r\n い\r\n", 0, {"あ", "い"}, {}},
      {"not before a command", "あ\r\nnop\r\n", 0, {"あ", "nop"}, {}},
      {"mode 2 joins nothing", "あいう\r\nえお\r\n", 2, {"あいう", "えお"}, {}},
      {"blanks dropped, full-width space kept", "あ い\t　う\r\n", 0, {"あい　う"}, {}},
      {"'#' ends the line", "あい#コメント\r\nえ\r\n", 0, {"あい", "え"}, {}},
      {"second byte 0x5C is no escape", "表示\r\nソ\\nタ\r\n", 0, {"表示\\nソ\\nタ"}, {}},
      {"second byte '@' is no escape", "ァィ\r\n", 0, {"ァィ"}, {}},
      {"escapes kept",
       "\\cakr001[アキラ]「あ」\\n\\p\\i\\f\\0@1\\h\r\n",
       0,
       {"\\cakr001[アキラ]「あ」\\n\\p\\i\\f\\0@1\\h"},
       {}},
      {"upper-case escapes", "あ\\N\\P\\F\\C1い\r\n", 0, {"あ\\N\\P\\F\\C1い"}, {}},
      {"voice name runs on over the line end", "\\cakr\r\n「あ」\r\n", 0, {"\\cakr「あ」"}, {}},
      {"voice name in mode 2 too", "\\cakr\r\n「あ」\r\n", 2, {"\\cakr「あ」"}, {}},
      {"variable insertion", "\\sname「あ」\r\n", 0, {"\\sname「あ」"}, {}},
      {"variable at the line end joins", "あ\\sname\r\nい\r\n", 0, {"あ\\sname\\nい"}, {}},
      {"name alone on its line", "[アキラ]\r\n「……」\r\n", 0, {"[アキラ]「……」"}, {}},
      {"name alone in mode 2", "[アキラ]\r\n「……」\r\n", 2, {"[アキラ]「……」"}, {}},
      {"name with a comment after it", "[アキラ] # c\r\n「あ」\r\n", 0, {"[アキラ]「あ」"}, {}},
      {"name with a variable", "[\\swho]「あ」\r\n", 0, {"[\\swho]「あ」"}, {}},
      {"second byte '[' is no name", "ルーク「ー」\r\n[ルーク]ー\r\n", 0, {"ルーク「ー」", "[ルーク]ー"}, {}},
      {"name whose character ends in ']'", "[\x83\x5D]「あ」\r\n", 0, {"[\x83\x5D]「あ」"}, {}},
  };
  for (const ReaderCase& c : cases) {
    ClearBoxes();
    ScriptMode = c.mode;
    EXPECT_EQ(ReadAll(c.text), c.lines) << c.what;
    EXPECT_EQ(BoxTexts(), c.boxes) << c.what;
  }
}

TEST_F(LineReaderTest, TextLineFaults) {
  // Faults cost different amounts of text. A stray byte is kept and ends the line, so "あxい" gives
  // "あx" and then "い". A bad escape is left out together with the rest of its source line. A
  // faulty name is only reported, and its text stays.
  const ReaderCase cases[] = {
      {"stray byte: kept, line ends after it", "あxい\r\n", 0, {"あx", "い"}, {kBadChar + "|あx"}},
      {"stray byte first after a name", "[ア]1\r\n", 0, {"[ア]1", ""}, {kBadName, kBadChar + "|[ア]1"}},
      {"lead byte without a second byte", "\x82\r\n", 0, {"\x82", ""}, {kBadChar + "|\x82"}},
      {"unknown escape drops the line", "あ\\qい\r\nnop\r\n", 0, {"あ", "nop"}, {kBadText + "|あ"}},
      {"escape at the very end", "あ\\", 0, {"あ"}, {kBadText + "|あ"}},
      {"escape before a double-byte character", "あ\\い\r\n", 0, {"あ"}, {kBadText + "|あ"}},
      {"name without ']'", "[アキラ\r\nあ\r\n", 0, {"[アキラ", "あ"}, {kBadName}},
      {"name at the end of the text", "[アキラ", 0, {"[アキラ"}, {kBadName}},
      {"escape right after a name", "[アキラ]\\cv1「あ」\r\n", 0, {"[アキラ]\\cv1「あ」"}, {kBadName}},
  };
  for (const ReaderCase& c : cases) {
    ClearBoxes();
    ScriptMode = c.mode;
    EXPECT_EQ(ReadAll(c.text), c.lines) << c.what;
    EXPECT_EQ(BoxTexts(), c.boxes) << c.what;
  }
}

TEST_F(LineReaderTest, ChoiceBlocks) {
  // A block runs from '/' to "//" over as many source lines as it takes and comes back as one
  // line. Blanks, comments and single-byte characters between the slashes are dropped. The search
  // for '/' cannot hit half a character, since second bytes in CP932 start at 0x40 and '/' is
  // 0x2F.
  const ReaderCase cases[] = {
      {"one line", "/はい/いいえ//\r\nnop\r\n", 0, {"/はい/いいえ//", "nop"}, {}},
      {"over lines with comments",
       "/ はい/   # 一\r\n  # 二\r\n  いいえ // # 三\r\nnop\r\n",
       0,
       {"/はい/いいえ//", "nop"},
       {}},
      {"single bytes dropped", "/a はい b/$x いいえ//\r\n", 0, {"/はい/いいえ//"}, {}},
      {"the rest of the closing line is skipped", "/はい//nop\r\nwait\r\n", 0, {"/はい//", "wait"}, {}},
      {"unterminated at the end of the text", "/はい/いい", 0, {"/はい/いい"}, {}},
      {"second byte '/' never", "/ソ表/\x83\x40//\r\n", 0, {"/ソ表/\x83\x40//"}, {}},
  };
  for (const ReaderCase& c : cases) {
    ClearBoxes();
    ScriptMode = c.mode;
    EXPECT_EQ(ReadAll(c.text), c.lines) << c.what;
    EXPECT_EQ(BoxTexts(), c.boxes) << c.what;
  }
}

TEST_F(LineReaderTest, OverlongLinesAreCutAndReported) {
  const std::string cut =
      std::string(kCapDebug) + "|1行の長さが65535バイトを超えています。超えた部分は捨てられます。";
  // 4465 bytes more than a line holds. They must be skipped and not returned as a second line, so
  // the next result is "nop".
  std::string statement(70000, 'a');
  Lines lines = ReadAll(statement + "\r\nnop\r\n");
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], std::string(65535, 'a'));
  EXPECT_EQ(lines[1], "nop");
  EXPECT_EQ(BoxTexts(), BoxList{cut});
  ClearBoxes();
  // A text line of double-byte characters is cut between characters.
  std::string text;
  for (int i = 0; i < 33000; ++i) text += "あ";
  lines = ReadAll(text + "\r\nnop\r\n");
  ASSERT_EQ(lines.size(), 2u);
  // 33000 characters take 66000 bytes. The limit of 65535 is odd, so the last whole character ends
  // at 65534, after 32767 of them.
  EXPECT_EQ(lines[0].size(), 65534u);
  EXPECT_EQ(lines[1], "nop");
  EXPECT_EQ(BoxTexts(), BoxList{cut});
}

}  // namespace
}  // namespace zel::test
