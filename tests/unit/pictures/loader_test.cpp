// The image loader on a real game folder: lookup order of loose files and
// archive entries, packed files, buffer capacities, messages, the colour filter
// and the export of the bmp command. Every format round-trips from both places.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/ArcPack.h"
#include "app/CArc.h"
#include "files/files_fixture.h"
#include "graphics/ImageRecordFilter.h"
#include "picture_test_util.h"
#include "platform/msgbox.h"

using namespace zel;
using namespace pt;

namespace {

// Runs LoadImageRecord and ExportImageAsBmp against a GRP folder and a GRP.PKA archive that each
// LoaderTest fills with generated pictures, then compares pixels, record names and logged message
// boxes. Loose and Archive place the files, Load hands the open archive to the loader, and Boxes
// drains the message log. The loader's settings are shared by the whole process through
// SetImageLoaderEnv, so the fixture resets them around each test. The ImageRecordFilter test needs
// no folder: it decodes from memory and calls ApplyColorFilter directly.
std::string Cp(const char8_t* utf8) { return plat::Utf8ToCp932(reinterpret_cast<const char*>(utf8)); }

// Start of each expected message text; the name or path follows without a space. The open caption
// goes with names that are not found or are refused, the read caption with files that were found
// but gave no picture.
const std::string kBad = Cp(u8"不正なグラフィック指定：");
const std::string kReadCaption = Cp(u8"ファイルリードエラー");
const std::string kOpenCaption = Cp(u8"ファイルオープンエラー");

// Distinct single-pixel pictures tell where a picture came from.
Bytes Marker(uint8_t v) {
  // All three colour bytes get the same value, so the first byte of the pixel block is the marker
  // whatever the channel order.
  RgbaImage img(1, 1);
  img.Set(0, 0, v, v, v, 255);
  return picenc::EncodeBmp24(img);
}

class LoaderTest : public files_test::GameFolderTest {
 protected:
  void SetUp() override {
    GameFolderTest::SetUp();
    Mkdir("grp");
    // The box log outlives a test, so messages left by an earlier one would otherwise turn up in
    // the first Boxes() call.
    plat::ClearHeadlessBoxLog();
    SetImageLoaderEnv(CImageLoaderEnv{});
  }
  void TearDown() override {
    // Tests put pointers to their own locals into the environment (buffers, a path, the filter
    // number). Those locals are gone once the test body has returned, so the pointers must not
    // stay behind.
    SetImageLoaderEnv(CImageLoaderEnv{});
    GameFolderTest::TearDown();
  }
  // The name is UTF-8 and relative to the picture folder. A failing ASSERT leaves only this
  // helper: the test is marked as failed, but its body runs on.
  void Loose(const std::string& name, const Bytes& data) {
    ASSERT_TRUE(files_test::WriteBytes(U("grp/" + name), data)) << name;
  }
  // Writes GRP.PKA from the entries and opens it.
  void Archive(const std::vector<ArcPackEntry>& entries) {
    Bytes bytes;
    std::string err;
    ASSERT_TRUE(PackArchive(entries, &bytes, &err)) << err;
    ASSERT_TRUE(files_test::WriteBytes(U("GRP.PKA"), bytes));
    // The table tests come here once per round with the same arc_, so they rely on Open replacing
    // the archive of the round before.
    ASSERT_EQ(arc_.Open("GRP.PKA", 0), 1);
  }
  // The messages shown since the last call, as "caption|text".
  std::vector<std::string> Boxes() {
    // Reading also empties the log, so comparing the result with a one-element vector proves that
    // exactly one box appeared since the last call.
    std::vector<std::string> out;
    for (const plat::BoxRecord& b : plat::HeadlessBoxLog()) out.push_back(b.caption + "|" + b.text);
    plat::ClearHeadlessBoxLog();
    return out;
  }
  int Load(Record& rec, const char* name, int mode = 1, int filter = 0, int promote = 1) {
    return LoadImageRecord(rec.get(), name, mode, &arc_, filter, promote);
  }
  // The marker value of a loaded 1 x 1 picture.
  int MarkerOf(Record& rec) { return rec->pPixels ? rec->pPixels[0] : -1; }

  CArc arc_;
};

// Together the rows fix one order: loose .abm, .bmp, .dat, then the archive's .abm, .bmp, .dat.
// With loose x.bmp marked 1 and archive x.abm marked 2, asking for "x" must give 1. A name that
// contains a dot gets no other extension tried.
TEST_F(LoaderTest, LookupOrderAndPrecedence) {
  struct Case {
    const char* what;
    std::vector<std::pair<std::string, uint8_t>> loose, archive;  // name, marker (packed for .dat)
    const char* name;
    int marker;  // -1: not found
  } cases[] = {
      {"loose .abm hides the archive's .abm", {{"x.abm", 1}}, {{"x.abm", 2}}, "x", 1},
      {"loose .abm before loose .bmp", {{"x.bmp", 1}, {"x.abm", 2}}, {}, "x", 2},
      {"loose .bmp before loose .dat", {{"x.dat", 1}, {"x.bmp", 2}}, {}, "x", 2},
      {"a loose .bmp hides the archive's .abm", {{"x.bmp", 1}}, {{"x.abm", 2}}, "x", 1},
      {"a loose .dat hides every archive entry", {{"x.dat", 1}}, {{"x.abm", 2}, {"x.bmp", 3}}, "x", 1},
      {"archive .abm before .bmp before .dat", {}, {{"x.dat", 1}, {"x.bmp", 2}, {"x.abm", 3}}, "x", 3},
      {"archive .bmp before .dat", {}, {{"x.dat", 1}, {"x.bmp", 2}}, "x", 2},
      {"archive .dat unpacked", {}, {{"x.dat", 4}}, "x", 4},
      {"a name with '.' is only itself", {{"x.abm", 1}}, {{"x.bmp", 2}}, "x.bmp", 2},
      {"a name with '.' ignores other kinds", {{"x.abm", 1}}, {}, "x.bmp", -1},
      {"loose names in any letter case", {{"X.ABM", 5}}, {}, "x", 5},
      {"archive names in any letter case", {}, {{"EV01.BMP", 6}}, "ev01", 6},
      {"nothing anywhere", {{"y.abm", 1}}, {{"y.bmp", 2}}, "x", -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each row needs an empty folder, or files of earlier rows would be found first. The framework
    // has already called SetUp and will call TearDown after the last row, so this order keeps the
    // calls paired.
    TearDown();
    SetUp();
    std::vector<ArcPackEntry> entries;
    // Only .dat content is packed. Marker makes BMP data even for names ending in .abm, so these
    // rows also need the decoder to go by content and not by extension.
    for (auto& [n, m] : c.loose) Loose(n, n.ends_with(".dat") ? picenc::PackDat(Marker(m)) : Marker(m));
    for (auto& [n, m] : c.archive)
      entries.push_back({n, n.ends_with(".dat") ? picenc::PackDat(Marker(m)) : Marker(m)});
    // Rows without archive entries still get an open archive, so a miss there comes from the name
    // and not from an absent archive.
    if (entries.empty()) entries.push_back({"unrelated.bmp", Marker(9)});
    Archive(entries);
    Record rec;
    strcpy(rec->szName, "before");
    int ok = Load(rec, c.name);
    // The comparison is with a bool, so the loader has to return exactly 1 or 0.
    EXPECT_EQ(ok, c.marker >= 0);
    if (c.marker >= 0) {
      EXPECT_EQ(MarkerOf(rec), c.marker);
      // The record keeps the name as requested, "x" and not "x.abm".
      EXPECT_STREQ(rec->szName, c.name);
      EXPECT_TRUE(Boxes().empty());
    } else {
      // Missing: the open message with the name; the record is left as it was.
      EXPECT_STREQ(rec->szName, "before");
      EXPECT_EQ(rec->pPixels, nullptr);
      EXPECT_EQ(Boxes(), std::vector<std::string>{kOpenCaption + "|" + kBad + c.name});
    }
  }
}

TEST_F(LoaderTest, ProgramDirFormsTheLoosePathAndTheReadMessageShowsIt) {
  std::string programDir = W("");
  programDir.pop_back();  // no trailing separator
  CImageLoaderEnv env;
  // The environment takes a bare pointer, so programDir has to stay alive and unchanged through
  // both loads.
  env.pszProgramDir = programDir.c_str();
  SetImageLoaderEnv(env);
  Loose("ok.bmp", Marker(7));
  Loose("bad.abm", Bytes(20, 0));
  Archive({{"other.bmp", Marker(1)}});
  Record rec;
  ASSERT_EQ(Load(rec, "ok"), 1);
  EXPECT_EQ(MarkerOf(rec), 7);
  // Reuses the record that already holds "ok", so the empty name checked next shows that a damaged
  // file clears an earlier picture's name.
  EXPECT_EQ(Load(rec, "bad"), 0);
  EXPECT_EQ(rec->szName[0], 0);  // damaged: the record shows nothing
  EXPECT_EQ(Boxes(), std::vector<std::string>{kReadCaption + "|" + kBad + programDir + "\\GRP\\bad.abm"});
}

TEST_F(LoaderTest, UnreadablePicturesGiveTheReadMessage) {
  Bytes big = Marker(1);
  struct Case {
    const char* what;
    const char* name;
    // Loose files are reported with their path from GRP on, archive entries by entry name alone;
    // both carry the extension under which they were found.
    std::string where;  // named in the message
  } cases[] = {
      {"damaged loose picture", "bad", "GRP\\bad.abm"},
      {"damaged archive picture", "arcbad", "arcbad.bmp"},
      {"packed data that does not unpack", "badpack", "GRP\\badpack.dat"},
      {"unpacked data that is no picture", "notpic", "notpic.dat"},
      {"loose file larger than the load buffer", "big", "GRP\\big.bmp"},
      {"packed file larger than the packed buffer", "bigpack", "GRP\\bigpack.dat"},
      {"packed file unpacking beyond the load buffer", "wide", "GRP\\wide.dat"},
  };
  Bytes huge(2000, 0x41);
  Loose("bad.abm", Bytes(60, 0xFF));
  Loose("badpack.dat", {0x10, 0, 0, 0, 0xFF});
  Loose("big.bmp", Bytes(5000, 0));
  Loose("bigpack.dat", Bytes(3000, 0));
  Loose("wide.dat", picenc::PackDat(huge));  // 2000 bytes from a few
  Archive({{"arcbad.bmp", Bytes(54, 0)}, {"notpic.dat", picenc::PackDat(Bytes(100, 7))}});
  // Small shared buffers bound every read.
  std::vector<BYTE> load(1500), packed(2500);
  CImageLoaderEnv env;
  env.pLoadBuffer = load.data();
  env.dwLoadBufferSize = static_cast<DWORD>(load.size());
  env.pPackedBuffer = packed.data();
  env.dwPackedBufferSize = static_cast<DWORD>(packed.size());
  SetImageLoaderEnv(env);
  for (const Case& c : cases) {
    Record rec;
    strcpy(rec->szName, "before");
    EXPECT_EQ(Load(rec, c.name), 0) << c.what;
    // Unlike a missing picture, which leaves "before" in place, an unreadable one empties the
    // name.
    EXPECT_EQ(rec->szName[0], 0) << c.what;
    EXPECT_EQ(Boxes(), std::vector<std::string>{kReadCaption + "|" + kBad + c.where}) << c.what;
  }
}

TEST_F(LoaderTest, NamesThatLeaveThePictureFolderAreRefused) {
  Mkdir("sub");
  files_test::WriteBytes(U("sub/x.bmp"), Marker(1));
  // This is where "..\x" leads from the picture folder, so a loader that followed the name would
  // find a valid picture and return 1.
  files_test::WriteBytes(U("x.bmp"), Marker(1));
  Archive({{"a.bmp", Marker(1)}});
  // A refused name gives the same open message as a missing picture, with the name exactly as
  // passed in.
  for (const char* name : {"..\\x", "../x.bmp", "\\x", "sub\\x", "C:x"}) {
    Record rec;
    EXPECT_EQ(Load(rec, name), 0) << name;
    EXPECT_EQ(Boxes(), std::vector<std::string>{kOpenCaption + "|" + kBad + name}) << name;
  }
  // A double-byte character whose second byte is 0x5C is no separator.
  std::string sjis = "\x83\x5C";  // ソ
  // Loose expects UTF-8 while Load passes the raw code page 932 bytes, hence the conversion on
  // this side only.
  Loose(plat::Cp932ToUtf8(sjis) + ".bmp", Marker(3));
  Record rec;
  EXPECT_EQ(Load(rec, sjis.c_str()), 1);
  EXPECT_EQ(MarkerOf(rec), 3);
}

TEST_F(LoaderTest, EveryFormatRoundTripsFromTheFolderAndTheArchive) {
  // The odd width matters for BMP, whose rows are padded to multiples of 4 bytes: 13 pixels take
  // 39 bytes padded to 40 at 24 bits, and 13 padded to 16 at 8 bits. None of that padding may
  // reach the record.
  RgbaImage opaque = Pattern(13, 7, 4, false), alpha = Pattern(13, 7, 5, true);
  picenc::IndexedImage ix = IndexedPattern(13, 7, true), ixOpaque = IndexedPattern(13, 7, false);
  std::vector<picenc::AnimRecord> recs = {{0, 0, {0, 1}}};
  RgbaImage f1 = Pattern(13, 7, 6, false);
  picenc::PartFrame base{0, 0, opaque, 0}, part{2, 3, Pattern(4, 2, 8, true), 1};
  struct Case {
    const char* name;
    Bytes file;
    int promote;
    int format;
    // Formats 8 and -8 hold one index byte per pixel, 91 bytes for 13 x 7; the others hold four,
    // 364 per frame. For the parts animation only the first 364 bytes are compared, and they must
    // be zero.
    Bytes pixels;  // the record's pixel block
  } cases[] = {
      {"bmp24", picenc::EncodeBmp24(opaque), 1, 24, opaque.bgra},
      {"bmp24td", picenc::EncodeBmp24(opaque, true), 0, 24, opaque.bgra},
      {"bmp8", picenc::EncodeBmp8(ixOpaque), 0, 8, ixOpaque.index},
      {"abm32", picenc::EncodeAbm32(alpha), 1, 32, alpha.bgra},
      {"abm8", picenc::EncodeAbmPaletteAlpha(ix), 1, -8, ix.index},
      {"anim3", picenc::EncodeAnimFrames({alpha, opaque}, recs), 1, 3,
       [&] {
         // Frames lie back to back in one block, so two of them make 728 bytes.
         Bytes b = alpha.bgra;
         b.insert(b.end(), opaque.bgra.begin(), opaque.bgra.end());
         return b;
       }()},
      {"anim1", picenc::EncodeAnimBase({opaque, picenc::MakeDeltaFrame(opaque, f1)}, recs), 1, 1,
       [&] {
         // The second frame is expected as the delta itself: loading does not merge it with the
         // base frame.
         Bytes b = opaque.bgra;
         Bytes d = picenc::MakeDeltaFrame(opaque, f1).bgra;
         b.insert(b.end(), d.begin(), d.end());
         return b;
       }()},
      {"anim2", picenc::EncodeAnimParts({base, part}, 2, {{0, 0, {0}}, {0, 0, {0, 1}}}), 1, 2,
       Bytes(13 * 7 * 4, 0)},
  };
  for (int where = 0; where < 3; where++) {  // loose, archive, packed .dat in the archive
    SCOPED_TRACE(where == 0 ? "loose" : where == 1 ? "archive" : "packed");
    TearDown();
    SetUp();
    std::vector<ArcPackEntry> entries;
    for (const Case& c : cases) {
      if (where == 0) Loose(std::string(c.name) + ".abm", c.file);
      if (where == 1) entries.push_back({std::string(c.name) + ".abm", c.file});
      if (where == 2) entries.push_back({std::string(c.name) + ".dat", picenc::PackDat(c.file)});
    }
    if (entries.empty()) entries.push_back({"unrelated.bmp", Marker(9)});
    Archive(entries);
    for (const Case& c : cases) {
      Record rec;
      // Must stop the test on failure, because Pixels would read through a null pointer.
      ASSERT_EQ(Load(rec, c.name, 1, 0, c.promote), 1) << c.name;
      EXPECT_EQ(rec->cFormat, c.format) << c.name;
      EXPECT_EQ(Pixels(rec.get(), c.pixels.size()), c.pixels) << c.name;
    }
  }
}

TEST_F(LoaderTest, RulePictureFromItsMskName) {
  Bytes values(800 * 600);
  // A ramp from left to right, equal in all rows: column 0 gives 0, column 799 gives 199, and
  // index 805 is column 5 and gives 1.
  for (size_t i = 0; i < values.size(); i++) values[i] = static_cast<uint8_t>(i % 800 / 4);
  Archive({{"wipe1.msk", picenc::EncodeRuleMask(800, 600, values)}});
  Record rule;
  ASSERT_EQ(Load(rule, "wipe1.msk", kImageModeRule, 0, 0), 1);
  EXPECT_EQ(rule->cFormat, 8);
  EXPECT_EQ(Pixels(rule.get(), values.size()), values);
  // A rule picture that is missing or of the wrong kind keeps the previous rule.
  Loose("wipe2.msk", picenc::EncodeBmp24(Pattern(800, 600, 0, false)));
  // Both failing loads go into the record that holds wipe1, and its pixels must survive them.
  EXPECT_EQ(Load(rule, "wipe2.msk", kImageModeRule, 0, 0), 0);
  EXPECT_EQ(Load(rule, "wipe3.msk", kImageModeRule, 0, 0), 0);
  EXPECT_EQ(Pixels(rule.get(), values.size()), values);
  EXPECT_EQ(Boxes(), (std::vector<std::string>{kReadCaption + "|" + kBad + "GRP\\wipe2.msk",
                                               kOpenCaption + "|" + kBad + "wipe3.msk"}));
}

TEST_F(LoaderTest, ColourFilterInForceAppliesToFilteredLoadsOnly) {
  int mono = 5;  // negative
  CImageLoaderEnv env;
  // The loader is given the address, not the number, so assigning mono later changes the filter
  // without another SetImageLoaderEnv call.
  env.pnColorFilter = &mono;
  SetImageLoaderEnv(env);
  RgbaImage img = Pattern(3, 2, 1, true);
  picenc::IndexedImage ix = IndexedPattern(3, 2, true);
  Loose("s.abm", picenc::EncodeAbm32(img));
  Loose("p.abm", picenc::EncodeAbmPaletteAlpha(ix));
  Archive({{"u.bmp", Marker(1)}});
  Bytes negative = img.bgra;
  // Every fourth byte is alpha and stays. Fully transparent pixels are inverted too: 0,0,0,0
  // becomes 255,255,255,0.
  for (size_t i = 0; i < negative.size(); i++)
    if (i % 4 != 3) negative[i] = static_cast<uint8_t>(255 - negative[i]);
  struct Case {
    const char* what;
    const char* name;
    // The filter needs all three at once: the flag set, kind 0 and a number other than 0. Each
    // later row breaks one of them.
    int filter, kind, mono;
    bool filtered;
  } cases[] = {
      {"sprite with the filter flag", "s", 1, 0, 5, true},
      {"window or button (no flag)", "s", 0, 0, 5, false},
      {"system sprite", "s", 1, 1, 5, false},
      {"no filter in force", "s", 1, 0, 0, false},
  };
  for (const Case& c : cases) {
    Record rec;
    // Set before loading because the filter is applied during the load, which therefore has to
    // leave cKind alone.
    rec->cKind = static_cast<signed char>(c.kind);
    mono = c.mono;
    ASSERT_EQ(Load(rec, c.name, 1, c.filter), 1) << c.what;
    EXPECT_EQ(Pixels(rec.get(), img.bgra.size()), c.filtered ? negative : img.bgra) << c.what;
  }
  // The last row left 0 here; without this the palette picture would stay unfiltered for the wrong
  // reason.
  mono = 5;
  Record pal;
  ASSERT_EQ(Load(pal, "p", 1, 1), 1);  // palette pictures are left alone
  EXPECT_EQ(Pixels(pal.get(), ix.index.size()), ix.index);
  EXPECT_EQ(0, memcmp(pal->pPalette, ix.palette.data(), 1024));
}

TEST(ImageRecordFilter, EveryFrameOfAnAnimationOnceAtItsOwnSize) {
  RgbaImage a = Pattern(5, 3, 1, true), b = Pattern(5, 3, 2, true), part = Pattern(2, 2, 3, true);
  auto negate = [](Bytes v) {
    for (size_t i = 0; i < v.size(); i++)
      if (i % 4 != 3) v[i] = static_cast<uint8_t>(255 - v[i]);
    return v;
  };
  Record strip;
  Bytes f3 = picenc::EncodeAnimFrames({a, b}, {{0, 0, {0, 1}}});
  ASSERT_EQ(DecodeImageFile(strip.get(), f3.data(), f3.size(), 1, 1), 1);
  strcpy(strip->szName, "s");
  ApplyColorFilter(strip.get(), 5);
  Bytes both = a.bgra;
  both.insert(both.end(), b.bgra.begin(), b.bgra.end());
  // Inverting twice restores the original, so a frame that was filtered a second time would show
  // up as unchanged.
  EXPECT_EQ(Pixels(strip.get(), both.size()), negate(both));

  // Parts: group 1's crop and frame are filtered at 2 x 2, the base frames at 5 x 3.
  Record parts;
  Bytes f2 =
      picenc::EncodeAnimParts({{0, 0, a, 0}, {0, 0, b, 0}, {1, 1, part, 1}}, 2, {{0, 0, {0}}, {0, 0, {2}}});
  ASSERT_EQ(DecodeImageFile(parts.get(), f2.data(), f2.size(), 1, 1), 1);
  // Copied before the filter runs, since it changes the pixels in place. A 5 x 3 frame has 60
  // bytes, a 2 x 2 one 16.
  Bytes f1Before(GetImageFrame(parts.get(), 1, -1), GetImageFrame(parts.get(), 1, -1) + 60);
  Bytes cropBefore(GetImageFrame(parts.get(), 0, 0), GetImageFrame(parts.get(), 0, 0) + 16);
  strcpy(parts->szName, "p");
  ApplyColorFilter(parts.get(), 5);
  EXPECT_EQ(Bytes(GetImageFrame(parts.get(), 1, -1), GetImageFrame(parts.get(), 1, -1) + 60),
            negate(f1Before));
  EXPECT_EQ(Bytes(GetImageFrame(parts.get(), 2, -1), GetImageFrame(parts.get(), 2, -1) + 16),
            negate(part.bgra));
  EXPECT_EQ(Bytes(GetImageFrame(parts.get(), 0, 0), GetImageFrame(parts.get(), 0, 0) + 16),
            negate(cropBefore));
}

namespace {
// Kept outside the test because the writer is a plain function pointer and cannot capture a local.
std::vector<std::pair<std::string, Bytes>> g_written;
int CaptureBmp(const char* name, const BYTE* bytes, DWORD size) {
  // Copies the bytes, so the later comparison does not depend on how long the loader keeps its
  // buffer.
  g_written.emplace_back(name, Bytes(bytes, bytes + size));
  return 1;
}
}  // namespace

TEST_F(LoaderTest, ExportHandsTheFileUnchangedUnderItsCandidateName) {
  CImageLoaderEnv env;
  env.pfnWriteBmpFile = CaptureBmp;
  SetImageLoaderEnv(env);
  Bytes abm = picenc::EncodeAbm32(Pattern(2, 2, 1, true));
  Loose("a.abm", abm);
  Loose("d.dat", picenc::PackDat(Marker(1)));
  Archive({{"b.bmp", Marker(2)}, {"a.bmp", Marker(3)}});
  // The list outlives a test run, so entries from an earlier run have to go first.
  g_written.clear();
  EXPECT_EQ(ExportImageAsBmp("a", &arc_), 1);
  EXPECT_EQ(ExportImageAsBmp("b", &arc_), 1);
  ASSERT_EQ(g_written.size(), 2u);
  // "a" exists in both places and the loose file wins. Its bytes arrive as stored, still in .abm
  // form, under the name with the extension found.
  EXPECT_EQ(g_written[0], (std::pair<std::string, Bytes>{"a.abm", abm}));
  EXPECT_EQ(g_written[1], (std::pair<std::string, Bytes>{"b.bmp", Marker(2)}));
  EXPECT_TRUE(Boxes().empty());
  // No .dat candidate.
  EXPECT_EQ(ExportImageAsBmp("d", &arc_), 0);
  EXPECT_EQ(Boxes(), std::vector<std::string>{kOpenCaption + "|" + kBad + "d"});
  // A failed export must not call the writer at all.
  EXPECT_EQ(g_written.size(), 2u);
}

}  // namespace
