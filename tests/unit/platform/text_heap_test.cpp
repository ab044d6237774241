/*
 * Checks platform services that need no window: CP932 and UTF-8 conversion, heaps, the random
 * sequence and the headless message box. Each test calls the functions directly and compares
 * results. The message box keeps a log and takes queued answers, so its test clears the log before
 * each case.
 */
#include <gtest/gtest.h>

#include "platform/crt.h"
#include "platform/heap.h"
#include "platform/msgbox.h"
#include "platform/text.h"

namespace {

// Narrow literals are compiled as CP932; UTF-8 expectations use u8 literals.
const char* U8(const char8_t* s) { return reinterpret_cast<const char*>(s); }

struct TextCase {
  const char* cp932;
  const char* utf8;
};

TEST(Text, Cp932RoundTrips) {
  const TextCase cases[] = {
      {"abc", "abc"},
      {"C:\\GRP\\a.abm", "C:\\GRP\\a.abm"},  // backslash stays a backslash
      {"\x83\x81\x83\x62\x83\x5A\x81\x5B\x83\x57", U8(u8"メッセージ")},
      {"\x82\xa0", U8(u8"あ")},
      {"", ""},
  };
  for (const auto& c : cases) {
    // Both directions use the same pair, so a lossy mapping either way is caught.
    EXPECT_EQ(plat::Cp932ToUtf8(c.cp932), c.utf8) << c.utf8;
    EXPECT_EQ(plat::Utf8ToCp932(c.utf8), c.cp932) << c.utf8;
  }
}

TEST(Text, LiteralsAreCompiledAsCp932) { EXPECT_STREQ("あ", "\x82\xa0"); }

TEST(Text, CutDoubleByteCharacterConverts) {
  // The last 0x82 opens a two-byte character that never ends; it is dropped and the text before it
  // kept.
  EXPECT_EQ(plat::Cp932ToUtf8("a\x82\xa0\x82"), U8(u8"aあ"));
  bool lossless = true;
  // The four bytes form one character that CP932 lacks, so a single question mark replaces it and
  // the flag turns false.
  EXPECT_EQ(plat::Utf8ToCp932("a\xF0\x9F\x98\x80z", &lossless), "a?z");
  EXPECT_FALSE(lossless);
}

TEST(Heap, ZeroFilledBlocksAndDestroyFreesTheRest) {
  plat::HANDLE h = plat::HeapCreate(plat::HEAP_GENERATE_EXCEPTIONS, 0, 0);
  ASSERT_NE(h, nullptr);
  auto* p = static_cast<unsigned char*>(plat::HeapAlloc(h, plat::HEAP_ZERO_MEMORY, 4096));
  ASSERT_NE(p, nullptr);
  for (int i = 0; i < 4096; ++i) ASSERT_EQ(p[i], 0);
  EXPECT_EQ(plat::HeapSize(h, 0, p), 4096u);
  plat::HeapAlloc(h, 0, 100);  // left for HeapDestroy
  EXPECT_TRUE(plat::HeapFree(h, 0, p));
  EXPECT_TRUE(plat::HeapDestroy(h));
  // A request that cannot be met gives null on this heap.
  EXPECT_EQ(plat::HeapAlloc(plat::GetProcessHeap(), 0, ~size_t(0)), nullptr);
}

TEST(Crt, RandFollowsTheMicrosoftFormula) {
  plat::crt_srand(1);
  // With seed 1 the state becomes 214013 + 2531011 = 2745024; shifted right by 16 bits that is 41.
  EXPECT_EQ(plat::crt_rand(), 41);
  EXPECT_EQ(plat::crt_rand(), 18467);
  EXPECT_EQ(plat::crt_rand(), 6334);
}

TEST(MessageBox, HeadlessLogsAndAnswers) {
  struct Case {
    plat::UINT flags;
    int queued;  // 0: none
    int expected;
  };
  // With no queued answer the default button decides, so MB_DEFBUTTON2 turns Yes into No.
  const Case cases[] = {
      {plat::MB_OK, 0, plat::IDOK},
      {plat::MB_YESNO, 0, plat::IDYES},
      {plat::MB_YESNO | plat::MB_DEFBUTTON2, 0, plat::IDNO},
      {plat::MB_YESNO, plat::IDNO, plat::IDNO},
      {plat::MB_OK, plat::IDNO, plat::IDOK},  // an answer the box cannot give is ignored
      {plat::MB_YESNOCANCEL | plat::MB_DEFBUTTON3, 0, plat::IDCANCEL},
  };
  for (const auto& c : cases) {
    plat::ClearHeadlessBoxLog();
    // The unusable IDNO must not linger: the next box has a No button yet expects IDCANCEL.
    if (c.queued) plat::QueueHeadlessBoxAnswer(c.queued);
    EXPECT_EQ(plat::MessageBoxA(nullptr, "text", "cap", c.flags), c.expected) << c.flags;
    auto log = plat::HeadlessBoxLog();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].caption, "cap");
    EXPECT_EQ(log[0].answer, c.expected);
  }
}

}  // namespace
