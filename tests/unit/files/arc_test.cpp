/*
 * Checks the archive reader CArc, the packer PackArchive, and a script that travels through
 * HuffEncode, an archive and HuffDecode. Archives are made in two ways: Make runs the real packer,
 * while MakeRaw writes bytes laid out by RawArchive, whose fields may contradict each other.
 * Either way the file lands in the fixture's game folder and is opened by its path. The reader
 * keeps its index and the place of its last hit between calls, so the order of lookups within a
 * test affects the results.
 */
#include <cstring>

#include "app/ArcPack.h"
#include "app/CArc.h"
#include "app/HuffDecode.h"
#include "app/HuffEncode.h"
#include "files_fixture.h"

namespace {

using files_test::GameFolderTest;
using files_test::WriteBytes;
using zel::ArcPackEntry;
using zel::CArc;
using Bytes = std::vector<uint8_t>;

// Stores v with the low byte first: 353 (0x161) becomes 61 01 00 00. The four bytes must already
// exist in b, as nothing here grows it.
void Put32(Bytes* b, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) (*b)[at + size_t(i)] = uint8_t(v >> (8 * i));
}

// An archive laid out by hand, so that tests can damage any field.
struct RawEntry {
  std::string name;  // up to 32 bytes; 32 leaves no terminator
  // Counted from the data base, not from the start of the file: with a data base of 673, offset 9
  // is byte 682.
  uint32_t offset;
  uint32_t size;
};
// Lays out a 273-byte header, one 40-byte record per entry, then the data. dataBase and indexSize
// are written as given and never compared with the entries, which lets a test state a wrong index
// size.
Bytes RawArchive(uint32_t dataBase, uint32_t indexSize, const std::vector<RawEntry>& entries,
                 const Bytes& data) {
  Bytes b(273, 0);
  Put32(&b, 4, dataBase);
  Put32(&b, 8, indexSize);
  for (const RawEntry& e : entries) {
    // The zero fill terminates any name shorter than 32 bytes. The copy below stops at 32, so a
    // longer name cannot run into the offset field.
    Bytes rec(40, 0);
    std::memcpy(rec.data(), e.name.data(), std::min<size_t>(e.name.size(), 32));
    Put32(&rec, 32, e.offset);
    Put32(&rec, 36, e.size);
    b.insert(b.end(), rec.begin(), rec.end());
  }
  b.insert(b.end(), data.begin(), data.end());
  return b;
}

// Each byte is 31 more than the one before, modulo 256: seed 1 gives 1, 32, 63. Different seeds
// give entries different contents, so reading the wrong entry shows.
Bytes Pattern(size_t n, uint8_t seed) {
  Bytes b(n);
  for (size_t i = 0; i < n; ++i) b[i] = uint8_t(seed + i * 31);
  return b;
}

// Records the size of each piece of a chunked read.
class WatchedArc : public CArc {
 public:
  // Holds the counts asked for, not the counts delivered. Tests empty it after Open or Close so
  // that it covers only the calls that follow.
  std::vector<DWORD> pieces;

 protected:
  DWORD ReadPiece(void* buffer, DWORD count) override {
    pieces.push_back(count);
    return CArc::ReadPiece(buffer, count);
  }
};

class Archive : public GameFolderTest {
 protected:
  // Uses EXPECT rather than ASSERT because a googletest ASSERT returns without a value, which a
  // function returning a string cannot do. A failed pack therefore still goes on to write the file
  // and return its path.
  std::string Make(const std::string& file, const std::vector<ArcPackEntry>& entries) {
    Bytes bytes;
    std::string error;
    EXPECT_TRUE(zel::PackArchive(entries, &bytes, &error)) << error;
    EXPECT_TRUE(WriteBytes(U(file), bytes));
    return W(file);
  }
  // Bypasses the packer, which would refuse duplicates and full-length names, so the reader meets
  // bytes just as the test built them.
  std::string MakeRaw(const std::string& file, const Bytes& bytes) {
    EXPECT_TRUE(WriteBytes(U(file), bytes));
    return W(file);
  }
};

TEST_F(Archive, FindsEntriesWithoutLetterCase) {
  const std::string path = Make("grp.pka", {{"ab.bmp", Pattern(10, 1)},
                                            {"AB2.abm", Pattern(20, 2)},
                                            {"Ev01.DAT", Pattern(30, 3)},
                                            {"x.SCR", Pattern(40, 4)}});
  CArc arc;
  ASSERT_TRUE(arc.Open(("GRP.PKA"), 0));  // found as grp.pka, relative to the game folder
  ASSERT_TRUE(arc.Open(path.c_str(), 0));
  EXPECT_EQ(arc.GetEntryCount(), 4);
  struct Case {
    const char* name;
    int index;
  };
  const Case cases[] = {
      {"ab.bmp", 0},   {"AB.BMP", 0},  // both first letters shifted: passes the pre-filter
      {"aB.bmp", 0},                   // mixed case pattern: only the unfiltered passes find it
      {"ev01.dat", 2}, {"EV01.DAT", 2}, {"x.scr", 3},    {"ab2.ABM", 1},
      {"missing", -1}, {"ab", -1},      {"ab.bmpx", -1}, {"", -1},
  };
  // An unknown name, a name without its extension and a name with one letter too many all answer
  // -1: the whole name has to match.
  for (const auto& c : cases) EXPECT_EQ(arc.FindEntry(c.name), c.index) << c.name;
  EXPECT_EQ(arc.GetEntrySize("x.scr"), 40);
  EXPECT_EQ(arc.GetEntrySize("nothing"), -1);
  Bytes buf(64, 0);
  EXPECT_EQ(arc.ReadEntry("EV01.dat", buf.data(), 64), 30);
  EXPECT_EQ(Bytes(buf.begin(), buf.begin() + 30), Pattern(30, 3));
  EXPECT_EQ(arc.ReadEntry("Ev01.DAT", buf.data(), 30), 30);  // exactly the size
  EXPECT_EQ(arc.ReadEntry("Ev01.DAT", buf.data(), 29), -1);  // larger than the buffer
  EXPECT_EQ(arc.ReadEntry("gone", buf.data(), 64), -1);
  char name[40];
  EXPECT_TRUE(arc.GetEntryName(2, name, sizeof name));
  EXPECT_STREQ(name, "Ev01.DAT");
  // Three bytes hold two characters and the terminator. A shortened name still counts as success,
  // unlike an index outside 0 to 3.
  EXPECT_TRUE(arc.GetEntryName(2, name, 3));
  EXPECT_STREQ(name, "Ev");
  EXPECT_FALSE(arc.GetEntryName(4, name, sizeof name));
  EXPECT_FALSE(arc.GetEntryName(-1, name, sizeof name));
}

TEST_F(Archive, SearchStartsAtTheLastHit) {
  std::vector<RawEntry> entries;
  // Entry i holds the single byte i, so the byte read back tells which record was used.
  for (int i = 0; i < 10; ++i) entries.push_back({"e" + std::to_string(i), uint32_t(i), 1});
  // Two records share a name, which makes the starting point of a search visible: the answer is 2
  // or 7 depending on where it began.
  entries[2].name = entries[7].name = "dup.bmp";
  const Bytes data = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
  const std::string path = MakeRaw("a.pka", RawArchive(273 + 400, 400, entries, data));
  CArc arc;
  ASSERT_TRUE(arc.Open(path.c_str(), 0));
  struct Step {
    const char* name;
    int index;
  };
  // The steps depend on each other. After "e5" the search runs from 5 and meets 7 first; after
  // "e8" only 8 and 9 are left, neither matches, and the pass from the start gives 2. Reordering
  // the rows changes the expected numbers.
  const Step steps[] = {
      {"e5", 5},       {"dup.bmp", 7},  // pass 1: from the last hit
      {"e8", 8},       {"DUP.BMP", 2},  // pass 2: from the start
      {"e5", 5},       {"Dup.bmp", 7},  // pre-filter fails: pass 3 from the last hit
      {"missing", -1}, {"Dup.bmp", 2},  // after a miss: from the start
      {"dup.bmp", 2},
  };
  for (const auto& s : steps) EXPECT_EQ(arc.FindEntry(s.name), s.index) << s.name;
  Bytes one(1);
  EXPECT_EQ(arc.ReadEntry("e9", one.data(), 1), 1);
  EXPECT_EQ(one[0], 9);
  EXPECT_EQ(arc.GetEntrySize("dup.bmp"), 1);  // from 9: wraps to 2
  // The last hit is itself searched again, so a repeated lookup stays at 2 and does not move on to
  // 7.
  EXPECT_EQ(arc.FindEntry("dup.bmp"), 2);
}

TEST_F(Archive, ReadsInChunks) {
  const std::string path = Make("cv.pka", {{"a.ogg", Pattern(5000, 1)}, {"b.ogg", Pattern(70000, 2)}});
  struct Case {
    DWORD chunk;
    const char* name;
    std::vector<DWORD> pieces;
  };
  // The last piece is the remainder: 5000 - 2 * 2048 = 904 and 70000 - 2 * 32768 = 4464. A chunk
  // size of 0 selects pieces of 32768, and a chunk larger than the entry gives one piece of the
  // entry's size.
  const Case cases[] = {
      {2048, "a.ogg", {2048, 2048, 904}},
      {0, "b.ogg", {32768, 32768, 4464}},
      {100000, "b.ogg", {70000}},
  };
  for (const auto& c : cases) {
    WatchedArc arc;
    arc.SetChunkSize(c.chunk);
    ASSERT_TRUE(arc.Open(path.c_str(), 0));
    // Drops whatever Open read, leaving only the pieces of the entry.
    arc.pieces.clear();
    Bytes buf(70000);
    const int size = arc.GetEntrySize(c.name);
    EXPECT_EQ(arc.ReadEntry(c.name, buf.data(), uint32_t(buf.size())), size);
    EXPECT_EQ(arc.pieces, c.pieces) << c.chunk;
    EXPECT_EQ(Bytes(buf.begin(), buf.begin() + size), Pattern(size_t(size), c.name[0] == 'a' ? 1 : 2));
  }
  // No drive letters here: the chunk stays as it was.
  WatchedArc arc;
  arc.SetChunkSize(4096);
  EXPECT_EQ(arc.SetChunkFromDrive('C'), 0u);
  EXPECT_TRUE(arc.Open(path.c_str(), 1));
  EXPECT_EQ(arc.GetChunkSize(), 4096u);
}

TEST_F(Archive, CloseReopenAndEdgeCases) {
  const std::vector<RawEntry> entries = {{"empty.bmp", 0, 0}, {"one.bmp", 0, 3}, {"two.bmp", 3, 2}};
  // An index size that is no multiple of 40 ignores the partial entry: 85 -> two entries.
  const std::string path = MakeRaw("a.pka", RawArchive(273 + 120, 85, entries, Pattern(5, 0)));
  // All three records are in the file, hence the data base of 273 + 120, but 85 / 40 leaves only
  // two in the index and "two.bmp" is not found.
  WatchedArc arc;
  ASSERT_TRUE(arc.Open(path.c_str(), 0));
  EXPECT_EQ(arc.GetEntryCount(), 2);
  EXPECT_EQ(arc.FindEntry("two.bmp"), -1);
  Bytes buf(16);
  EXPECT_EQ(arc.GetEntrySize("empty.bmp"), 0);
  EXPECT_EQ(arc.ReadEntry("empty.bmp", buf.data(), 16), -1);  // an empty entry cannot be read
  EXPECT_EQ(arc.ReadEntry("one.bmp", buf.data(), 16), 3);

  EXPECT_TRUE(arc.Close());
  EXPECT_FALSE(arc.IsOpen());
  arc.pieces.clear();
  EXPECT_EQ(arc.FindEntry("one.bmp"), -1);  // closed: nothing is searched or read
  EXPECT_EQ(arc.ReadEntry("one.bmp", buf.data(), 16), -1);
  EXPECT_EQ(arc.ReadChunked(buf.data(), 4), -1);
  EXPECT_TRUE(arc.pieces.empty());
  EXPECT_EQ(arc.GetEntryCount(), 2);  // the index stays

  // Reopen needs only the stored path, as the index outlived Close. The empty piece list shows
  // that no index bytes were fetched.
  EXPECT_TRUE(arc.Reopen());
  EXPECT_TRUE(arc.pieces.empty());  // the index is not read again
  EXPECT_EQ(arc.ReadEntry("ONE.BMP", buf.data(), 16), 3);
  // A count of 0 is refused even on an open archive, so this -1 has another cause than the one
  // after Close.
  EXPECT_EQ(arc.ReadChunked(buf.data(), 0), -1);

  CArc never;
  EXPECT_FALSE(never.Reopen());  // no path stored
  EXPECT_EQ(never.FindEntry("one.bmp"), -1);
  EXPECT_FALSE(never.Open(W("missing.pka").c_str(), 0));
  EXPECT_FALSE(never.Open(nullptr, 0));
}

TEST_F(Archive, DamagedArchivesFailCleanly) {
  const Bytes data = Pattern(100, 5);
  const std::vector<RawEntry> good = {{"a.bmp", 0, 10}, {"b.bmp", 10, 90}};
  // 273 + 80 + 100 = 453 bytes. The broken variants below are cut from it or built with another
  // index size.
  const Bytes valid = RawArchive(273 + 80, 80, good, data);
  struct OpenCase {
    const char* what;
    Bytes bytes;
  };
  // An index size of 280 would end at 553, past the 453 bytes present. The huge size would end at
  // 257 if the sum were kept in 32 bits, which looks harmless, so the bound has to hold without
  // wrapping.
  const OpenCase unopenable[] = {
      {"empty file", {}},
      {"truncated header", Bytes(valid.begin(), valid.begin() + 100)},
      {"header only", Bytes(valid.begin(), valid.begin() + 273)},
      {"index size 0", RawArchive(273, 0, {}, data)},
      {"index past the end", RawArchive(273 + 80, 80 + 200, good, data)},
      {"huge index size", RawArchive(273 + 80, 0xFFFFFFF0u, good, data)},
      {"truncated index", Bytes(valid.begin(), valid.begin() + 273 + 60)},
  };
  const std::string okPath = MakeRaw("ok.pka", valid);
  for (const auto& c : unopenable) {
    const std::string path = MakeRaw("bad.pka", c.bytes);
    CArc arc;
    // Opening a good archive first gives the reader an index and a last hit, so anything left over
    // after the failed open would be found by the checks below.
    ASSERT_TRUE(arc.Open(okPath.c_str(), 0)) << c.what;
    EXPECT_EQ(arc.FindEntry("a.bmp"), 0);
    // A failed open closes the file and drops the old index with it.
    EXPECT_FALSE(arc.Open(path.c_str(), 0)) << c.what;
    EXPECT_FALSE(arc.IsOpen()) << c.what;
    EXPECT_EQ(arc.GetEntryCount(), 0) << c.what;
    EXPECT_EQ(arc.FindEntry("a.bmp"), -1) << c.what;
    EXPECT_FALSE(arc.Reopen()) << c.what;
    EXPECT_EQ(arc.FindEntry("a.bmp"), -1) << c.what;
  }

  // Archives that open, with some entries damaged: those answer -1, the rest read.
  const std::string name32(32, 'N');
  const std::vector<RawEntry> mixed = {
      {"ok.bmp", 0, 10},
      {"past.bmp", 95, 10},          // reaches past the end of the file
      {"far.bmp", 5000, 1},          // starts past the end
      {"huge.bmp", 0, 0x80000000u},  // 2 GiB
      {"wrap.bmp", 0xFFFFFF00u, 0x10},
      {name32, 20, 5},  // no terminator: the name is its 32 bytes
      {"tail.bmp", 90, 10},
  };
  // 273 + 7 * 40 = 553. In 32 bits 553 + 0xFFFFFF00 wraps to 297, inside the file, so "wrap.bmp"
  // would look readable if the sum were allowed to wrap.
  const uint32_t base = 273 + 40 * uint32_t(mixed.size());
  Bytes bytes = RawArchive(base, 40 * uint32_t(mixed.size()), mixed, data);
  // "wrap.bmp" counts from a data base that wraps around 32 bits.
  const std::string path = MakeRaw("mixed.pka", bytes);
  CArc arc;
  ASSERT_TRUE(arc.Open(path.c_str(), 0));
  struct EntryCase {
    std::string name;
    int size;
    int read;
  };
  const EntryCase cases[] = {
      {"ok.bmp", 10, 10},
      {"past.bmp", -1, -1},
      {"far.bmp", -1, -1},
      {"huge.bmp", -1, -1},
      {"wrap.bmp", -1, -1},
      {name32, 5, 5},
      {std::string(32, 'n'), 5, 5},
      {name32 + "X", -1, -1},  // a longer name is another name
      {name32.substr(0, 31), -1, -1},
      {"tail.bmp", 10, 10},
  };
  Bytes buf(64, 0);
  for (const auto& c : cases) {
    EXPECT_EQ(arc.GetEntrySize(c.name.c_str()), c.size) << c.name;
    EXPECT_EQ(arc.ReadEntry(c.name.c_str(), buf.data(), 64), c.read) << c.name;
  }
  // 90 + 10 is exactly the 100 data bytes, so an entry may end at the last byte of the file;
  // "past.bmp" ends at 105 and is refused.
  EXPECT_EQ(arc.ReadEntry("tail.bmp", buf.data(), 64), 10);
  EXPECT_EQ(Bytes(buf.begin(), buf.begin() + 10), Bytes(data.end() - 10, data.end()));
  char name[64];
  EXPECT_TRUE(arc.GetEntryName(5, name, sizeof name));
  EXPECT_EQ(std::string(name), name32);
}

TEST_F(Archive, PackedEntriesRoundTrip) {
  const std::string script = "*START\r\n\x82\xa0\x82\xa2\x82\xa4\r\n::END\r\n";
  const Bytes packed = zel::HuffEncode(Bytes(script.begin(), script.end()));
  const std::string path = Make("scr.pka", {{"START.SCR", packed}, {"cglist00.dat", Pattern(48 * 3 + 8, 1)}});
  CArc arc;
  ASSERT_TRUE(arc.Open(path.c_str(), 0));
  // The archive knows nothing of the packing: the size is that of the packed bytes, and the caller
  // unpacks them after reading.
  const int size = arc.GetEntrySize("start.scr");
  ASSERT_EQ(size, int(packed.size()));
  Bytes work(static_cast<size_t>(size));
  ASSERT_EQ(arc.ReadEntry("start.scr", work.data(), uint32_t(work.size())), size);
  Bytes text(4096);
  const int n = zel::HuffDecode(text.data(), uint32_t(text.size()), work.data(), uint32_t(size));
  ASSERT_EQ(n, int(script.size()));
  EXPECT_EQ(std::string(text.begin(), text.begin() + n), script);
}

// The packer is stricter than the reader, which opens archives with duplicate or 32-byte names.
// Each refusal must also leave a message in error.
TEST(ArcPack, RefusesWhatTheReaderCannotRead) {
  struct Case {
    const char* what;
    std::vector<ArcPackEntry> entries;
  };
  const Case cases[] = {
      {"no entries", {}},
      {"empty entry", {{"a.bmp", {}}}},
      {"empty name", {{"", {1}}}},
      {"name of 32 bytes", {{std::string(32, 'a'), {1}}}},
      {"duplicate without case", {{"a.bmp", {1}}, {"A.BMP", {2}}}},
  };
  for (const auto& c : cases) {
    Bytes out;
    std::string error;
    EXPECT_FALSE(zel::PackArchive(c.entries, &out, &error)) << c.what;
    EXPECT_FALSE(error.empty()) << c.what;
  }
  Bytes out;
  // The error pointer may be null. A name of 31 bytes is the longest accepted, since the 32nd byte
  // has to stay zero.
  ASSERT_TRUE(zel::PackArchive({{std::string(31, 'a'), {1, 2}}, {"b", {3}}}, &out, nullptr));
  ASSERT_EQ(out.size(), 273u + 80u + 3u);
  EXPECT_EQ(out[4] | (out[5] << 8), 273 + 80);  // data base
  EXPECT_EQ(out[8], 80);                        // index size
  EXPECT_EQ(out[273 + 31], 0);                  // the 31-byte name is terminated
  // The second record starts 40 bytes after the first and has its offset at byte 32. The value is
  // 2 because the first entry's data takes two bytes.
  EXPECT_EQ(out[273 + 40 + 32], 2);             // second entry's offset
}

}  // namespace
