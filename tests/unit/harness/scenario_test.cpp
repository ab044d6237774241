/*
 * Checks the harness's scenario parser and output writers against exact expected results. The
 * parser tests feed whole scripts as text and compare the resulting commands, or the error message
 * for a bad line. The writer tests for BMP and WAV go through a real file in the test temp
 * directory: write it, read every byte back, check the size, then probe header fields and data at
 * fixed offsets.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <vector>

#include "harness/OutputFiles.h"
#include "harness/Scenario.h"

namespace {

using harness::Command;
using harness::Op;

const char* U8(const char8_t* s) { return reinterpret_cast<const char*>(s); }

TEST(Scenario, ParsesEveryCommand) {
  const std::string src =
      "# a comment line\n"
      "wait 500\n"
      "move 10 20   # trailing comment\n"
      "click 799 599\n"
      "rclick 0 0\n"
      "press Return\n"
      "down Control_L\n"
      "up Control_L\n"
      "press F12\n"
      "wheel up\n"
      "wheel down\n"
      "menu 114\n"
      "answer yes\n"
      "shot title.bmp\n"
      "\n"
      "close\n";
  std::vector<Command> cmds;
  std::string err;
  ASSERT_TRUE(harness::ParseScenario(src, &cmds, &err)) << err;
  struct Want {
    Op op;
    int a, b;
    const char* text;
  };
  // Comment-only and blank lines yield no entry, so the indexes here follow the commands and not
  // the source lines.
  const Want want[] = {
      {Op::Wait, 500, 0, ""},    {Op::Move, 10, 20, ""},          {Op::Click, 799, 599, ""},
      {Op::RClick, 0, 0, ""},    {Op::Press, 0, 0, "Return"},     {Op::Down, 0, 0, "Control_L"},
      {Op::Up, 0, 0, "Control_L"}, {Op::Press, 0, 0, "F12"},      {Op::Wheel, 1, 0, ""},
      {Op::Wheel, -1, 0, ""},    {Op::Menu, 114, 0, ""},          {Op::Answer, 6, 0, ""},
      {Op::Shot, 0, 0, "title.bmp"}, {Op::Close, 0, 0, ""},
  };
  ASSERT_EQ(cmds.size(), std::size(want));
  for (size_t i = 0; i < cmds.size(); ++i) {
    EXPECT_EQ(cmds[i].op, want[i].op) << i;
    EXPECT_EQ(cmds[i].a, want[i].a) << i;
    EXPECT_EQ(cmds[i].b, want[i].b) << i;
    EXPECT_EQ(cmds[i].text, want[i].text) << i;
  }
  EXPECT_EQ(cmds[1].line, 3);
}

TEST(Scenario, RefusesMalformedLines) {
  // The ranges exclude their upper end: x = 800 and y = 600 are refused, while the test above
  // accepts 799 599.
  const char* bad[] = {
      "wait",        "wait -1",       "wait 1x",   "move 800 0", "click 0 600", "click 1",
      "press Enter", "press",         "wheel left", "menu",      "answer maybe", "shot ../x.bmp",
      "shot a/b",    "close now",     "jump 1",
  };
  for (const char* line : bad) {
    std::vector<Command> cmds;
    std::string err;
    EXPECT_FALSE(harness::ParseScenario(std::string("wait 1\n") + line + "\n", &cmds, &err)) << line;
    EXPECT_EQ(err.rfind("line 2:", 0), 0u) << err;
  }
}

TEST(OutputFiles, BoxLineEscapesNewlinesAndConverts) {
  // The Shift-JIS input comes out as UTF-8, and both \r\n and a lone \n become the two characters
  // \\n, which keeps the record on one line.
  EXPECT_EQ(harness::BoxLine("ZEL", "\x82\xa0\r\nb\nc", 1), U8(u8"ZEL\tあ\\nb\\nc\tok"));
  EXPECT_EQ(harness::BoxLine("\x8a\x6d\x94\x46", "q", 7), U8(u8"確認\tq\tno"));
}

// A file that can't be opened gives an empty vector, so callers assert the size before indexing.
std::vector<uint8_t> ReadAll(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(f), {});
}

// The top byte is widened first because shifting it by 24 as an int could reach the sign bit.
uint32_t Le32(const std::vector<uint8_t>& b, size_t at) {
  return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (uint32_t(b[at + 3]) << 24);
}

TEST(OutputFiles, Bmp24IsBottomUpBgr) {
  const int w = 3, h = 2;
  uint8_t px[w * h * 4];
  for (int i = 0; i < w * h; ++i) {
    px[i * 4 + 0] = uint8_t(i);        // blue
    px[i * 4 + 1] = uint8_t(10 + i);   // green
    px[i * 4 + 2] = uint8_t(20 + i);   // red
    px[i * 4 + 3] = 0xEE;
  }
  std::string path = ::testing::TempDir() + "/shot_test.bmp";
  ASSERT_TRUE(harness::WriteBmp24(path, px, w, h, w * 4));
  auto b = ReadAll(path);
  const size_t row = 12;  // 9 bytes padded to 12
  ASSERT_EQ(b.size(), 54 + row * h);
  EXPECT_EQ(b[0], 'B');
  EXPECT_EQ(Le32(b, 10), 54u);
  EXPECT_EQ(Le32(b, 18), 3u);
  EXPECT_EQ(Le32(b, 22), 2u);
  EXPECT_EQ(b[28], 24);
  // The first stored row is the bottom row (pixels 3..5).
  EXPECT_EQ(b[54 + 0], 3);
  EXPECT_EQ(b[54 + 1], 13);
  EXPECT_EQ(b[54 + 2], 23);
  // The second stored row is the top one: it starts with pixel 0's blue, and offset 8 is pixel 2's
  // red, 20 + 2 = 22.
  EXPECT_EQ(b[54 + row + 0], 0);
  EXPECT_EQ(b[54 + row + 8], 22);
  std::remove(path.c_str());
}

TEST(OutputFiles, WavHeaderCountsFrames) {
  std::string path = ::testing::TempDir() + "/audio_test.wav";
  {
    harness::WavWriter w;
    ASSERT_TRUE(w.Open(path));
    const int16_t s[6] = {1, -1, 2, -2, 3, -3};
    // The count is in stereo frames: 3 frames of two 16-bit samples make 12 data bytes.
    w.Append(s, 3);
    ASSERT_TRUE(w.Close());
  }
  auto b = ReadAll(path);
  ASSERT_EQ(b.size(), 44u + 12u);
  EXPECT_EQ(Le32(b, 4), 36u + 12u);
  EXPECT_EQ(Le32(b, 24), 44100u);
  EXPECT_EQ(Le32(b, 40), 12u);
  EXPECT_EQ(b[44 + 2], 0xFF);  // -1 little-endian
  std::remove(path.c_str());
}

}  // namespace
