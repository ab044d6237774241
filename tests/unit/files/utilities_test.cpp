/*
 * Tests small helpers: an integer sort, the union of screen areas, a page mark with automatic
 * restore, a line reader and two run-length decoders. The area and page mark classes call
 * functions of namespace zel that are defined here as recorders, so tests can see what was
 * requested without a screen or a backlog. Those recorders work on globals shared by the tests,
 * which is why each test that uses them sets them up first.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "app/CDirtyRect.h"
#include "app/CPageMarkGuard.h"
#include "app/QuickSortU32.h"
#include "app/RleDecode.h"
#include "app/TextLineReader.h"

// Recorders standing in for the screens' presentation and the backlog's page
// mark, which the utilities call.
namespace {

// The defaulted comparison lets a whole list of recorded calls be checked at once.
struct Present {
  int dx, dy, sx, sy, w, h;
  bool operator==(const Present&) const = default;
};
std::vector<Present> g_presents;

struct FakeLogEntry {
  std::string* text;
};
// The entry the recorder will mark, or null for an empty backlog. It points at a test's local
// variable and must be cleared before that goes away.
FakeLogEntry* g_newest = nullptr;
int g_appendCalls = 0;
int g_restoreCalls = 0;

}  // namespace

namespace zel {

void PresentRect(int dx, int dy, int sx, int sy, int w, int h, HDC) {
  g_presents.push_back({dx, dy, sx, sy, w, h});
}

// Returns 0 and leaves both outputs unwritten when there is no entry or its text already holds the
// mark, a backslash and an f as two characters. The cast entry is no real CScriptNode, so it may
// only be handed back, not looked into.
int AppendPageBreakToLastLog(void** savedText, CScriptNode** entry) {
  ++g_appendCalls;
  if (!g_newest || g_newest->text->find("\\f") != std::string::npos) return 0;
  *savedText = g_newest->text;
  *entry = reinterpret_cast<CScriptNode*>(g_newest);
  // The old string is not freed here: it now belongs to the holder of savedText until
  // RestoreLastLogText puts it back.
  g_newest->text = new std::string(*g_newest->text + "\\f");
  return 1;
}

void RestoreLastLogText(CScriptNode* entry, void* savedText) {
  ++g_restoreCalls;
  auto* e = reinterpret_cast<FakeLogEntry*>(entry);
  // Frees the marked copy, then returns the very same original string to the entry, so a test can
  // compare pointers.
  delete e->text;
  e->text = static_cast<std::string*>(savedText);
}

}  // namespace zel

namespace {

using plat::DWORD;
using plat::RECT;

// Both bounds are inclusive, hence size - 1. Values from 0x80000000 up check that the comparison
// is unsigned, and the packed pairs order by their high half first, then by the low half.
TEST(QuickSortU32, SortsAscending) {
  const std::vector<std::vector<DWORD>> cases = {
      {7},
      {5, 5, 5, 5},
      {1, 2, 3, 4, 5},
      {5, 4, 3, 2, 1},
      {3, 1, 2},
      {2, 2, 1, 1, 2, 1, 0, 0, 2},
      {0xFFFFFFFFu, 0, 0xFFFFFFFFu, 1, 0x80000000u},
      {(800u << 16) | 600u, (640u << 16) | 480u, (1024u << 16) | 768u, (800u << 16) | 600u},
  };
  // Taken by value, since the sort works in place and the table is const.
  for (auto a : cases) {
    auto expected = a;
    std::sort(expected.begin(), expected.end());
    zel::QuickSortU32(a.data(), 0, int(a.size()) - 1);
    EXPECT_EQ(a, expected);
  }
  std::mt19937 rng(7);
  for (int size : {2, 3, 10, 100, 1000}) {
    std::vector<DWORD> a(static_cast<size_t>(size));
    // Even sizes draw from 0 to 4 and so hold many duplicates; the odd size uses the full 32-bit
    // range.
    for (auto& v : a) v = (size % 2) ? rng() : rng() % 5;
    auto expected = a;
    std::sort(expected.begin(), expected.end());
    zel::QuickSortU32(a.data(), 0, size - 1);
    EXPECT_EQ(a, expected) << size;
  }
  DWORD one = 9;
  zel::QuickSortU32(&one, 0, -1);  // an empty range (an empty mode list) reads nothing
  zel::QuickSortU32(nullptr, 0, -1);
  EXPECT_EQ(one, 9u);
}

TEST(QuickSortU32, PivotAndPartition) {
  struct Case {
    std::vector<DWORD> a;
    int pivot;
  };
  // The pivot is an index, here that of the larger of the first two different values: 2 for {5, 5,
  // 7}, 0 for {7, 5}. A larger value always leaves something below it, so neither side of the
  // split is empty. -1 means all values are equal and nothing is left to sort.
  const Case cases[] = {{{5, 5, 7}, 2}, {{7, 5}, 0}, {{4, 4, 4}, -1}, {{4}, -1}};
  for (const auto& c : cases) EXPECT_EQ(zel::FindPivotU32(c.a.data(), 0, int(c.a.size()) - 1), c.pivot);
  std::vector<DWORD> a = {9, 1, 8, 2, 7, 3};
  // The result is where the upper part starts: 1, 2 and 3 are below 7, so it is 3. The order
  // inside each part is left open.
  const int k = zel::PartitionU32(a.data(), 0, 5, 7);
  EXPECT_EQ(k, 3);
  for (int i = 0; i < 6; ++i) EXPECT_EQ(a[size_t(i)] < 7, i < k) << i;
}

TEST(DirtyRect, UnitesAndPresentsOnce) {
  struct Area {
    int dx, dy, sx, sy, w, h;
  };
  struct Case {
    const char* what;
    std::vector<Area> areas;
    std::vector<Present> presents;
  };
  // Areas grow into one bounding rectangle: 0 to 10 and 20 to 25 give 25 by 25. With a source
  // offset, 100 to 110 and 120 to 125 give x 100 and width 25, with the source still starting at
  // 0. An area without width or height must not stretch the result, wherever it comes in the
  // order.
  const Case cases[] = {
      {"nothing added", {}, {}},
      {"two areas in place", {{0, 0, 0, 0, 10, 10}, {20, 20, 20, 20, 5, 5}}, {{0, 0, 0, 0, 25, 25}}},
      {"an empty area first", {{50, 50, 50, 50, 0, 0}, {10, 20, 10, 20, 30, 40}}, {{10, 20, 10, 20, 30, 40}}},
      {"an empty area later",
       {{10, 20, 10, 20, 30, 40}, {500, 500, 500, 500, 0, 9}},
       {{10, 20, 10, 20, 30, 40}}},
      {"source offset", {{100, 50, 0, 0, 10, 10}, {120, 60, 20, 10, 5, 5}}, {{100, 50, 0, 0, 25, 15}}},
      {"whole screen", {{5, 5, 5, 5, 1, 1}, {0, 0, 0, 0, 800, 600}}, {{0, 0, 0, 0, 800, 600}}},
  };
  for (const auto& c : cases) {
    g_presents.clear();
    zel::CDirtyRect d;
    for (const Area& a : c.areas) d.Add(a.dx, a.dy, a.sx, a.sy, a.w, a.h);
    // An object that got no area must not present at all.
    d.Flush();
    EXPECT_EQ(g_presents, c.presents) << c.what;
  }
}

TEST(DirtyRect, UnionRectRules) {
  struct Case {
    RECT a, b, out;
    plat::BOOL ok;
  };
  // A rectangle is empty when either side has no positive length, and then the other one is the
  // result. Two empty ones give all zeros and a return of 0.
  const Case cases[] = {
      {{0, 0, 10, 10}, {20, 20, 25, 25}, {0, 0, 25, 25}, 1},
      {{0, 0, 0, 0}, {1, 2, 3, 4}, {1, 2, 3, 4}, 1},
      {{5, 5, 5, 9}, {0, 0, 0, 0}, {0, 0, 0, 0}, 0},
      {{10, 10, 5, 5}, {1, 1, 2, 2}, {1, 1, 2, 2}, 1},  // inverted counts as empty
  };
  for (const auto& c : cases) {
    // Filled with -1 so that the all-zero result has to be really written.
    RECT out = {-1, -1, -1, -1};
    EXPECT_EQ(zel::UnionRect(&out, &c.a, &c.b), c.ok);
    EXPECT_EQ(out.left, c.out.left);
    EXPECT_EQ(out.top, c.out.top);
    EXPECT_EQ(out.right, c.out.right);
    EXPECT_EQ(out.bottom, c.out.bottom);
  }
}

TEST(PageMarkGuard, AppliesOnceAndRestores) {
  // On the heap, because the recorder swaps and deletes strings through the entry; the test frees
  // it at the end once it is back in place.
  std::string* original = new std::string("[name]text");
  FakeLogEntry entry{original};
  g_newest = &entry;
  g_appendCalls = g_restoreCalls = 0;
  {
    zel::CPageMarkGuard guard;
    guard.Restore();  // without Apply: nothing
    EXPECT_EQ(g_restoreCalls, 0);
    EXPECT_EQ(guard.Apply(), 1);
    EXPECT_EQ(*entry.text, "[name]text\\f");
    EXPECT_EQ(guard.Apply(), 0);  // the second changes nothing
    EXPECT_EQ(g_appendCalls, 1);
    guard.Restore();
    // Compares pointers: the original object must return, not a copy with equal text.
    EXPECT_EQ(entry.text, original);
    EXPECT_EQ(*entry.text, "[name]text");
    guard.Restore();
    EXPECT_EQ(g_restoreCalls, 1);
    EXPECT_EQ(guard.Apply(), 1);  // may be applied again after a restore
  }
  EXPECT_EQ(entry.text, original);  // the scope's end restores
  *entry.text = "page\\f";
  {
    zel::CPageMarkGuard guard;
    // A guard whose Apply failed holds nothing, so its end must not restore. The count below
    // therefore stays at 2, one explicit restore and one from the first scope.
    EXPECT_EQ(guard.Apply(), 0);  // already has a page break
  }
  EXPECT_EQ(*entry.text, "page\\f");
  EXPECT_EQ(g_restoreCalls, 2);
  g_newest = nullptr;
  zel::CPageMarkGuard empty;
  EXPECT_EQ(empty.Apply(), 0);  // no backlog entry
  delete original;
}

// Plain reading keeps the line feed, and stripCr drops the carriage return before it. The other
// reader also removes the line end, the comment from # on and the blank before it, so "x # note"
// becomes "x". Blank lines are still returned as lines.
TEST(TextLineReader, ReadsLines) {
  const char text[] = "ab\r\ncd\n\nx # note\r\nlast";
  struct Case {
    bool noComment;
    int stripCr;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {false, 0, {"ab\r\n", "cd\n", "\n", "x # note\r\n", "last"}},
      {false, 1, {"ab\n", "cd\n", "\n", "x # note\n", "last"}},
      {true, 1, {"ab", "cd", "", "x", "last"}},
  };
  for (const auto& c : cases) {
    // The size leaves out the terminating NUL, which would otherwise count as part of the text.
    zel::TextCursor cur{text, DWORD(strlen(text)), 0};
    char out[64];
    std::vector<std::string> got;
    while (c.noComment ? zel::ReadTextLineNoComment(&cur, out, sizeof out, c.stripCr)
                       : zel::ReadTextLine(&cur, out, sizeof out, c.stripCr))
      got.push_back(out);
    EXPECT_EQ(got, c.lines);
    EXPECT_EQ(cur.pos, cur.size);
  }
  // A NUL ends a line too; a long line is cut to the output.
  const char withNul[] = {'x', 0, 'y', 'z'};
  zel::TextCursor cur{withNul, 4, 0};
  char out[3];
  ASSERT_EQ(zel::ReadTextLine(&cur, out, sizeof out, 0), 1);
  EXPECT_STREQ(out, "x");
  // Two characters and the terminator fill the three bytes exactly.
  ASSERT_EQ(zel::ReadTextLine(&cur, out, sizeof out, 0), 1);
  EXPECT_STREQ(out, "yz");
  EXPECT_EQ(zel::ReadTextLine(&cur, out, sizeof out, 0), 0);
  const char longLine[] = "abcdefgh\nz";
  zel::TextCursor cur2{longLine, DWORD(strlen(longLine)), 0};
  char small[4];
  ASSERT_EQ(zel::ReadTextLine(&cur2, small, sizeof small, 0), 1);
  // Four bytes hold three characters and the terminator. The rest of the line is skipped, so the
  // next read gives "z" and not "def".
  EXPECT_STREQ(small, "abc");
  ASSERT_EQ(zel::ReadTextLine(&cur2, small, sizeof small, 0), 1);
  EXPECT_STREQ(small, "z");
  EXPECT_EQ(zel::ReadTextLine(nullptr, small, sizeof small, 0), 0);
}

TEST(RleDecode, StaysWithinItsLimits) {
  using Bytes = std::vector<uint8_t>;
  struct Case {
    bool triples;
    Bytes src;
    size_t cap;
    int result;
    Bytes out;
  };
  // After a four-byte length n come pairs of value and count, or three-byte values with a count. n
  // counts bytes, so a length of 4 cuts the second triple after its first byte. A count of 0 or a
  // missing count stops decoding and returns the bytes written so far. -1 means n exceeds the
  // buffer or the length itself is incomplete.
  const Case cases[] = {
      {false, {5, 0, 0, 0, 'a', 2, 'b', 3}, 8, 5, {'a', 'a', 'b', 'b', 'b'}},
      {false, {5, 0, 0, 0, 'a', 2, 'b', 0, 'c', 3}, 8, 2, {'a', 'a'}},
      {false, {3, 0, 0, 0, 'a', 200}, 3, 3, {'a', 'a', 'a'}},  // a count past n stops at n
      {false, {10, 0, 0, 0, 'a'}, 10, 0, {}},                  // the source ends
      {false, {9, 0, 0, 0, 'a', 9}, 8, -1, {}},                // n beyond the buffer
      {true, {6, 0, 0, 0, 1, 2, 3, 2, 4, 5, 6, 1}, 6, 6, {1, 2, 3, 1, 2, 3}},
      {true, {4, 0, 0, 0, 1, 2, 3, 200}, 4, 4, {1, 2, 3, 1}},
      {true, {9, 0, 0, 0, 1, 2, 3, 0}, 9, 0, {}},
      {true, {9, 0, 0, 0, 1, 2}, 9, 0, {}},
      {true, {3, 0, 0}, 9, -1, {}},
  };
  for (const auto& c : cases) {
    // The 16 extra bytes lie outside the stated capacity and must keep their fill value.
    Bytes dst(c.cap + 16, 0xEE);
    const int r = c.triples ? zel::RleDecode24(dst.data(), DWORD(c.cap), c.src.data(), DWORD(c.src.size()))
                            : zel::RleDecode8(dst.data(), DWORD(c.cap), c.src.data(), DWORD(c.src.size()));
    EXPECT_EQ(r, c.result);
    if (r > 0) {
      EXPECT_EQ(Bytes(dst.begin(), dst.begin() + r), c.out);
    }
    for (size_t i = c.cap; i < dst.size(); ++i) EXPECT_EQ(dst[i], 0xEE);
  }
}

}  // namespace
