/*
 * Checks the word-based encoding of save data, where each field fills whole 32-bit little-endian
 * words. The writer's bytes are compared with sizes and values worked out by hand, then read back
 * through the reader in the order they were written. The reader has no field names or types to go
 * by, so the sequence of Get calls must mirror the Put calls. A last table feeds the reader cut or
 * malformed input and expects a refusal that leaves its position alone.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "savedata/SaveWords.h"

namespace {

using zel::CSaveWordReader;
using zel::CSaveWordWriter;

TEST(SaveWords, StringFieldTakesTextZeroAndPaddingToAWord) {
  // {text length, words}
  const size_t cases[][2] = {{0, 1}, {1, 1}, {2, 1}, {3, 1}, {4, 2}, {7, 2}, {8, 3}, {31, 8}};
  for (const auto& c : cases) {
    EXPECT_EQ(zel::StringFieldWords(c[0]), c[1]) << c[0];
    std::string text(c[0], 'a');
    CSaveWordWriter w;
    w.PutString(text.c_str());
    ASSERT_EQ(w.Size(), c[1] * 4) << c[0];
    // Starts at the terminator, so it covers that zero and the padding after it.
    for (size_t i = c[0]; i < w.Size(); ++i) EXPECT_EQ(w.Data()[i], 0) << c[0];
  }
}

TEST(SaveWords, TagsAndWordsAreLittleEndian) {
  EXPECT_EQ(zel::SaveTag("STK"), 0x004B5453u);
  // The first letter is the lowest byte, and a tag of two letters leaves the upper two bytes zero.
  EXPECT_EQ(zel::SaveTag("GG"), 0x00004747u);
  EXPECT_EQ(zel::SaveTag("RF"), 0x00004652u);
  CSaveWordWriter w;
  w.PutWord(0x11223344u);
  w.PutInt(-2);
  w.PutFloat(1.5f);
  // In order: the word with its low byte first, -2 in two's complement, and 1.5f, whose bits are
  // 0x3FC00000.
  const unsigned char expect[] = {0x44, 0x33, 0x22, 0x11, 0xFE, 0xFF, 0xFF, 0xFF, 0x00, 0x00, 0xC0, 0x3F};
  ASSERT_EQ(w.Size(), sizeof expect);
  EXPECT_EQ(std::memcmp(w.Data(), expect, sizeof expect), 0);
}

TEST(SaveWords, RoundTripOfEveryFieldShape) {
  CSaveWordWriter w;
  w.PutInt(-7);
  w.PutFloat(-0.25f);
  w.PutString("\x83\x5C\x95\x5C");  // trail bytes 0x5C stay bytes
  w.PutFixed("bg01", 16);
  w.PutFixed("this name is far too long for it", 16);
  // Eight bytes of padding are the two words that Skip(2) passes over below.
  w.PadTo(w.Size() + 8);
  // Replaces the -7 written first, which is why the reader expects 9.
  w.SetWord(0, 9);

  CSaveWordReader r(w.Data(), w.Size());
  int32_t i;
  float f;
  char s[32], fixed[16], cut[16];
  size_t len = 0;
  ASSERT_TRUE(r.GetInt(&i));
  EXPECT_EQ(i, 9);
  ASSERT_TRUE(r.GetFloat(&f));
  EXPECT_EQ(f, -0.25f);
  ASSERT_TRUE(r.GetString(s, sizeof s, &len));
  EXPECT_STREQ(s, "\x83\x5C\x95\x5C");
  EXPECT_EQ(len, 4u);
  ASSERT_TRUE(r.GetFixed(fixed, 16));
  EXPECT_STREQ(fixed, "bg01");
  ASSERT_TRUE(r.GetFixed(cut, 16));
  // A 16-byte field holds at most 15 characters, because the last byte is kept for the zero.
  EXPECT_STREQ(cut, "this name is fa");
  EXPECT_TRUE(r.Skip(2));
  EXPECT_TRUE(r.AtEnd());
  EXPECT_FALSE(r.Failed());
}

TEST(SaveWords, ReaderRefusesEveryReadPastTheEnd) {
  struct Case {
    const char* what;
    std::vector<unsigned char> bytes;
    int op;  // 0 word, 1 string (capacity 8), 2 fixed 16, 3 skip 2
  };
  const Case cases[] = {
      {"word from three bytes", {1, 2, 3}, 0},
      {"string without terminator", {'a', 'b', 'c', 'd'}, 1},
      {"string whose padding is cut", {'a', 'b', 'c', 'd', 0}, 1},
      {"string longer than the buffer", {'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h', 0, 0, 0, 0}, 1},
      {"fixed field cut", std::vector<unsigned char>(12, 0), 2},
      {"fixed field without zero", std::vector<unsigned char>(16, 'x'), 2},
      {"skip past the end", std::vector<unsigned char>(7, 0), 3},
  };
  for (const auto& c : cases) {
    CSaveWordReader r(c.bytes.data(), c.bytes.size());
    uint32_t w;
    char buf[16];
    bool ok = c.op == 0   ? r.GetWord(&w)
              : c.op == 1 ? r.GetString(buf, 8)
              : c.op == 2 ? r.GetFixed(buf, 16)
                          : r.Skip(2);
    EXPECT_FALSE(ok) << c.what;
    EXPECT_TRUE(r.Failed()) << c.what;
    // A refused read consumes nothing, even where part of the field was there.
    EXPECT_EQ(r.Position(), 0u) << c.what;
  }
}

}  // namespace
