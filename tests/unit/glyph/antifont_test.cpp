// The renderer's rules on known shapes: reduction and fringe, widths, the
// cache, the size limit, custom glyphs, string drawing and blending.
#include <gtest/gtest.h>

#include "glyph/glyph_fixtures.h"
#include "platform/msgbox.h"

namespace {

using namespace glyphtest;
using zel::CAntiFont;
using zel::GlyphCacheRecord;

class AntiFontTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(font.Init(nullptr, nullptr), 1);
    font.SetRasterizer(&fake);
    plat::ClearHeadlessBoxLog();
  }
  // Sets a font; without a face each height and width get a face of their
  // own, so that a new width is measured.
  void Use(int height, int width = 24, const char* face = nullptr) {
    fake.width = width;
    std::string name = face ? face : "Face" + std::to_string(height) + "_" + std::to_string(width);
    lf = Font(height, name.c_str());
    font.SetFont(&lf, nullptr);
  }
  std::vector<BYTE> Glyph(const char* text, DWORD code) {
    BYTE* block = nullptr;
    plat::GLYPHMETRICS info;
    DWORD size = font.GetGlyph(code, text, &info, &block);
    if (!size || !block) return {};
    return std::vector<BYTE>(block, block + size);
  }
  int RecordCount() const {
    int n = 0;
    for (const GlyphCacheRecord* r = font.GetFirstRecord(); r; r = r->next) ++n;
    return n;
  }
  // Red byte of the work picture at (x, y) from its top.
  int WorkRed(int x, int y) const { return font.GetWorkBits()[(255 - y) * 768 + x * 3 + 2]; }

  CAntiFont font;
  FakeRasterizer fake;
  LOGFONTA lf{};
};

TEST_F(AntiFontTest, ReductionMatchesTheLayeredDrawing) {
  struct Case {
    Mask mask;
    int pointSize, width;
  };
  const Case cases[] = {
      {Rect(8, 8, 40, 40), 24, 24},    // block-aligned square
      {Rect(6, 8, 40, 41), 24, 24},    // fringe and edges inside blocks
      {Rect(0, 0, 256, 256), 20, 24},  // everything: rows below the point size too
      {Rect(30, 3, 90, 77), 22, 31},   // cell width not a multiple of 4 or 8
      {Rect(0, 0, 4, 4), 24, 24},      // one block
      {[](int x, int y) { return ((x / 3) + (y / 5)) % 2 == 0; }, 24, 26},  // scattered
      {Rect(0, 0, 256, 256), 64, 100},  // a cell wider than the work picture
  };
  for (const Case& c : cases) {
    fake.mask = c.mask;
    Use(c.pointSize, c.width);
    std::vector<BYTE> got = Glyph("\x82\xa0", 0x82A0);
    EXPECT_EQ(got, ExpectedCoverage(c.mask, font.GetCellWidth(), c.pointSize))
        << "size " << c.pointSize << " width " << c.width;
    font.ClearCache();
  }
}

TEST_F(AntiFontTest, GreyCopiesLieUpperLeftOfTheWhiteCharacter) {
  fake.mask = Rect(6, 8, 40, 40);
  Use(24);
  std::vector<BYTE> block = Glyph("\x82\xa0", 0x82A0);
  ASSERT_EQ(block.size(), 24u * 24u);
  // Work picture: white, the copy two pixels left, the copy two rows up.
  EXPECT_EQ(WorkRed(6, 8), 255);
  EXPECT_EQ(WorkRed(4, 20), 128);
  EXPECT_EQ(WorkRed(3, 20), 0);
  EXPECT_EQ(WorkRed(20, 6), 128);
  EXPECT_EQ(WorkRed(20, 5), 0);
  EXPECT_EQ(WorkRed(40, 20), 0);  // no fringe on the right or below
  EXPECT_EQ(WorkRed(20, 40), 0);
  auto at = [&](int c, int k) { return int(block[size_t(k) * 24 + c]); };
  EXPECT_EQ(at(2, 2), 255);  // core
  EXPECT_EQ(at(1, 2), 191);  // two grey columns, two white
  EXPECT_EQ(at(2, 1), 64);   // two grey rows
  EXPECT_EQ(at(1, 1), 32);   // the corner
  EXPECT_EQ(at(0, 2), 0);
  EXPECT_EQ(at(9, 5), 255);  // right edge at column 40: no fringe
  EXPECT_EQ(at(10, 5), 0);
}

TEST_F(AntiFontTest, PartialColumnsAreAveragedOverTheColumnsInsideTheCell) {
  // Samples of every block's columns: 0, 255, 0 and 128 (the grey copy).
  fake.mask = [](int x, int) { return x % 4 == 1; };
  Use(24, 27);  // cell width 27, block width 32
  std::vector<BYTE> block = Glyph("\x82\xa0", 0x82A0);
  ASSERT_EQ(block.size(), 32u * 24u);
  const int expected[] = {
      /*c = 22*/ 95, /*23*/ 95, /*24: 3 columns*/ 85, /*25: 2*/ 127, /*26: 1*/ 0, 0, 0, 0, 0, 0};
  for (int c = 22; c < 32; ++c) EXPECT_EQ(block[5 * 32 + c], expected[c - 22]) << "column " << c;
}

TEST_F(AntiFontTest, CellWidthIsTheWiderCharacterOrPointSizePlusOne) {
  struct Case {
    int pointSize, width;
    bool fail;
    int cell;
  };
  const Case cases[] = {
      {24, 24, false, 24}, {24, 23, false, 25}, {24, 30, false, 30},
      {20, 20, false, 20}, {24, 0, true, 25},   {64, 64, false, 64},
  };
  for (const Case& c : cases) {
    fake.failWidths = c.fail;
    fake.measured.clear();
    Use(c.pointSize, c.width);
    EXPECT_EQ(font.GetCellWidth(), c.cell) << c.pointSize << "/" << c.width;
    EXPECT_EQ(font.GetPointSize(), c.pointSize);
    EXPECT_EQ(fake.measured, (std::vector<UINT>{0x815C, 0x82A0}));
  }
}

TEST_F(AntiFontTest, SizeAbove64IsLimitedWithTheMessage) {
  Use(65);
  std::vector<plat::BoxRecord> boxes = plat::HeadlessBoxLog();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].caption, "CAntiFontクラス");
  EXPECT_EQ(boxes[0].text,
            "設定するフォントのポイント数が文字描画バッファのサイズ以上のポイント数です。\nポイント数を強い策"
            "してください。");
  EXPECT_EQ(lf.lfHeight, 64);  // the caller's LOGFONT is changed
  EXPECT_EQ(font.GetPointSize(), 64);
  EXPECT_EQ(fake.fonts.back().lfHeight, 256);

  plat::ClearHeadlessBoxLog();
  Use(64);
  Use(40);
  Use(64);
  EXPECT_TRUE(plat::HeadlessBoxLog().empty());
  EXPECT_EQ(fake.fonts.back().lfHeight, 256);
}

TEST_F(AntiFontTest, HeightOfZeroOrLessIsRefused) {
  Use(24);
  for (int h : {0, -24}) {
    LOGFONTA bad = Font(h);
    font.SetFont(&bad, nullptr);
    EXPECT_EQ(font.GetPointSize(), 24);
    EXPECT_EQ(bad.lfHeight, h);
  }
  EXPECT_TRUE(plat::HeadlessBoxLog().empty());
}

TEST_F(AntiFontTest, EqualFontChangesNothing) {
  Use(24, 24, "Gothic");
  size_t selected = fake.fonts.size();
  fake.width = 30;
  LOGFONTA same = Font(24, "GOTHIC");  // face compared ignoring case
  font.SetFont(&same, nullptr);
  EXPECT_EQ(font.GetCellWidth(), 24);
  EXPECT_EQ(fake.fonts.size(), selected);
  same.lfWeight = 400;  // any other field makes it a new font
  font.SetFont(&same, nullptr);
  EXPECT_EQ(font.GetCellWidth(), 30);
}

TEST(FaceNames, FoldOnlyAsciiLettersOutsideDoubleByteCharacters) {
  struct Case {
    const char* a;
    const char* b;
    bool equal;
  };
  const Case cases[] = {
      {"MS Gothic", "ms gothic", true},
      {"\x82\x6c\x82\x72 \x83\x53", "\x82\x6c\x82\x72 \x83\x53", true},
      {"\x83\x41", "\x83\x61", false},  // trail bytes 'A' and 'a' name different characters
      {"\x83\x41x", "\x83\x41X", true},
      {"abc", "abd", false},
      {"", "", true},
  };
  for (const Case& c : cases) {
    char a[32] = {}, b[32] = {};
    std::strcpy(a, c.a);
    std::strcpy(b, c.b);
    EXPECT_EQ(zel::FaceNamesEqualIgnoringCase(a, b), c.equal) << c.a << " / " << c.b;
  }
}

TEST_F(AntiFontTest, CacheKeepsOneRecordPerCodeSizeAndFace) {
  Use(24, 24, "FaceA");
  BYTE* first = nullptr;
  plat::GLYPHMETRICS info;
  font.GetGlyph(0x82A0, "\x82\xa0", &info, &first);
  BYTE* again = nullptr;
  font.GetGlyph(0x82A0, "\x82\xa0", &info, &again);
  EXPECT_EQ(first, again);
  EXPECT_EQ(RecordCount(), 1);
  size_t texts = fake.texts.size();

  Use(24, 24, "FaceB");  // same size, other face: a record of its own
  BYTE* other = nullptr;
  font.GetGlyph(0x82A0, "\x82\xa0", &info, &other);
  EXPECT_NE(other, first);
  Use(20, 24, "FaceA");  // other size
  font.GetGlyph(0x82A0, "\x82\xa0", &info, &other);
  EXPECT_EQ(RecordCount(), 3);

  Use(24, 24, "facea");  // the first font again: served from the cache
  texts = fake.texts.size();
  font.GetGlyph(0x82A0, "\x82\xa0", &info, &again);
  EXPECT_EQ(again, first);
  EXPECT_EQ(fake.texts.size(), texts);

  const GlyphCacheRecord* r = font.GetFirstRecord();
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->code, 0x82A0u);
  EXPECT_EQ(r->pointSize, 24u);
  EXPECT_EQ(r->size, 24u * 24u);
  EXPECT_STREQ(r->faceName, "FaceA");
}

TEST_F(AntiFontTest, CacheIsEmptiedByTheMissAfterOneMegabyte) {
  Use(64, 65);  // blocks of 72 x 64 = 4608 bytes
  ASSERT_EQ(font.GetBlockWidth() * font.GetBlockHeight(), 4608);
  plat::GLYPHMETRICS info;
  BYTE* block = nullptr;
  // 227 blocks make 1046016 bytes (not over 1 MB), 228 make 1050624.
  for (int i = 0; i < 228; ++i) {
    char text[2] = {char(0x88 + i / 150), char(0x40 + i % 150)};
    ASSERT_EQ(font.GetGlyph(DWORD(BYTE(text[0])) << 8 | BYTE(text[1]), text, &info, &block), 4608u);
  }
  EXPECT_EQ(RecordCount(), 228);
  font.GetGlyph(0x88A0, "\x88\xa0", &info, &block);  // a hit changes nothing
  EXPECT_EQ(RecordCount(), 228);
  font.GetGlyph(0x9940, "\x99\x40", &info, &block);  // the next miss empties the cache
  EXPECT_EQ(RecordCount(), 1);
  EXPECT_EQ(font.GetFirstRecord()->code, 0x9940u);
  EXPECT_EQ(font.GetFirstRecord()->block, block);
}

TEST_F(AntiFontTest, SecondBytesAtSignAndBackslashBelongToTheirCharacter) {
  Screen screen;
  Use(24);
  struct Case {
    const char* text;
    DWORD code;
  };
  const Case cases[] = {
      {"\x81\x40", 0x8140},  // full-width space: '@' as second byte
      {"\x83\x5c", 0x835C},  // katakana so: '\' as second byte
      {"\x95\x5c", 0x955C}, {"\xe0\x40", 0xE040},
      {"\xfd\x41", 0xFD41},  // this renderer's lead bytes reach 0xFE
  };
  for (const Case& c : cases) {
    fake.texts.clear();
    font.DrawString(screen.bits(), 0xFFFFFF, 0, 0, c.text, 2);
    ASSERT_EQ(fake.texts.size(), 3u);
    for (const std::string& t : fake.texts) EXPECT_EQ(t, std::string(c.text, 2));
    EXPECT_EQ(font.GetFirstRecord() ? RecordCount() : 0, int(&c - cases) + 1);
  }
  const GlyphCacheRecord* r = font.GetFirstRecord();
  for (const Case& c : cases) {
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->code, c.code);
    r = r->next;
  }
}

TEST_F(AntiFontTest, TextEndingInALeadByteOrAtSignStopsThere) {
  Screen screen;
  Use(24);
  for (const char* text : {"A\x82", "A@"}) {
    fake.texts.clear();
    font.DrawString(screen.bits(), 0xFFFFFF, 0, 0, text, 2);
    EXPECT_EQ(fake.texts, (std::vector<std::string>{"A", "A", "A"}));
    font.ClearCache();
  }
  fake.texts.clear();
  font.DrawTwoByteString(screen.bits(), 0xFFFFFF, 0, 0, "\x82\xa0\x82", 3);  // 3 / 2 = one character
  EXPECT_EQ(fake.texts.size(), 3u);
  EXPECT_TRUE(screen.GuardsIntact());
}

// A glyph that inks only its first output pixel (one 4 x 4 block).
class PenTest : public AntiFontTest {
 protected:
  void SetUp() override {
    AntiFontTest::SetUp();
    fake.mask = Rect(0, 0, 4, 4);
  }
};

TEST_F(PenTest, OneByteAndTwoByteCharactersAdvanceTheirWidths) {
  Screen screen;
  Use(24, 24);
  font.DrawString(screen.bits(), 0xFFFFFF, 10, 5,
                  "A\x82\xa0\x82\xa2"
                  "B",
                  6);
  EXPECT_EQ(screen.InkedColumns(5), (std::vector<int>{10, 23, 47, 71}));  // +13, +24, +24
  Screen two;
  Use(24, 25);  // cell width 25, block width 32
  font.DrawTwoByteString(two.bits(), 0xFFFFFF, 10, 5,
                         "\x82\xa0\x82\xa2"
                         "AB",
                         6);
  EXPECT_EQ(two.InkedColumns(5), (std::vector<int>{10, 42, 74}));
}

TEST_F(PenTest, GlyphsReachingTheRightOrBottomEdgeAreSkippedWhole) {
  Use(24, 24);
  const int w8 = font.GetBlockWidth();
  struct Case {
    int x, y;
    bool drawn;
  };
  const Case cases[] = {
      {800 - w8, 0, false}, {799 - w8, 0, true}, {0, 600 - 24, false}, {0, 599 - 24, true}, {900, 0, false},
  };
  for (const Case& c : cases) {
    Screen screen;
    font.DrawString(screen.bits(), 0xFFFFFF, c.x, c.y, "\x82\xa0", 2);
    EXPECT_EQ(!screen.InkedColumns(c.y).empty(), c.drawn) << c.x << "," << c.y;
    EXPECT_TRUE(screen.GuardsIntact());
  }
}

TEST_F(AntiFontTest, NegativePositionsNeverWriteBeforeThePicture) {
  fake.mask = Rect(0, 0, 256, 256);
  Use(24, 24);
  Screen screen;
  font.DrawString(screen.bits(), 0xFFFFFF, -10, 0, "\x82\xa0", 2);
  EXPECT_EQ(screen.InkedColumns(0).front(), 0);
  EXPECT_EQ(screen.InkedColumns(0).back(), 13);  // columns 10..23 of the cell
  Screen top;
  font.DrawString(top.bits(), 0xFFFFFF, 0, -20, "\x82\xa0", 2);
  EXPECT_FALSE(top.InkedColumns(3).empty());  // cell row 23
  EXPECT_TRUE(top.InkedColumns(4).empty());
  Screen far;
  font.DrawString(far.bits(), 0xFFFFFF, -1000, -1000, "\x82\xa0\x82\xa0", 4);
  EXPECT_TRUE(screen.GuardsIntact());
  EXPECT_TRUE(top.GuardsIntact());
  EXPECT_TRUE(far.GuardsIntact());
  for (int y = 0; y < 30; ++y) EXPECT_TRUE(far.InkedColumns(y).empty());
}

TEST_F(AntiFontTest, OnlyRowsAboveThePointSizeAreDrawn) {
  fake.mask = Rect(0, 0, 256, 256);
  Use(20, 24);  // blocks of 24 rows
  Screen screen;
  font.DrawString(screen.bits(), 0xFFFFFF, 0, 100, "\x82\xa0", 2);
  EXPECT_EQ(screen.InkedColumns(119).size(), 24u);
  EXPECT_TRUE(screen.InkedColumns(120).empty());
}

TEST_F(AntiFontTest, ColourBlendsByCoverageOnBothPaths) {
  fake.mask = Rect(6, 8, 40, 40);  // coverage 0, 32, 64, 191 and 255 (see the fringe test)
  Use(24);
  struct Case {
    int c, k;  // block pixel
    int mmx;
    BYTE b, g, r, fourth;  // over 0x40 in every byte, colour red 0xFF, green 0x80, blue 0
  };
  const Case cases[] = {
      {2, 2, 0, 0, 127, 254, 0x40},      {1, 2, 0, 16, 111, 206, 0x40},     {2, 1, 0, 48, 80, 111, 0x40},
      {1, 1, 0, 56, 72, 87, 0x40},       {0, 2, 0, 0x40, 0x40, 0x40, 0x40}, {2, 2, 1, 0, 127, 253, 0},
      {1, 2, 1, 16, 111, 205, 16},       {2, 1, 1, 48, 80, 111, 48},        {1, 1, 1, 56, 72, 87, 56},
      {0, 2, 1, 0x40, 0x40, 0x40, 0x40},  // zero beside 191: untouched
      {0, 0, 1, 0x40, 0x40, 0x40, 0x40},  // a pair of zeros: skipped
  };
  for (const Case& c : cases) {
    MmxFlag mmx(c.mmx);
    Screen screen(0x40);
    font.DrawString(screen.bits(), RGB(0xFF, 0x80, 0x00), 100, 50, "\x82\xa0", 2);
    const BYTE* p = screen.at(100 + c.c, 50 + c.k);
    EXPECT_EQ(p[0], c.b) << c.c << "," << c.k << " mmx " << c.mmx;
    EXPECT_EQ(p[1], c.g) << c.c << "," << c.k << " mmx " << c.mmx;
    EXPECT_EQ(p[2], c.r) << c.c << "," << c.k << " mmx " << c.mmx;
    EXPECT_EQ(p[3], c.fourth) << c.c << "," << c.k << " mmx " << c.mmx;
  }
}

// Custom glyphs: the lookup is replaced by one that records the names asked.
std::vector<std::string> g_asked;
std::vector<BYTE> g_picture;
const BYTE* RecordingLookup(const char* name, DWORD* size) {
  g_asked.emplace_back(name);
  *size = DWORD(g_picture.size());
  return g_picture.empty() ? nullptr : g_picture.data();
}

// An 88 x 88 picture with full ink in picture rows and columns 22..65.
std::vector<BYTE> SquarePicture() {
  std::vector<BYTE> dib = SolidPackedDib(88, 88, 0);
  BYTE* pixels = dib.data() + 40 + 1024;
  for (int y = 22; y < 66; ++y)
    for (int x = 22; x < 66; ++x) pixels[(87 - y) * 88 + x] = 255;  // stored bottom-up
  return dib;
}

class CustomGlyphTest : public AntiFontTest {
 protected:
  void SetUp() override {
    AntiFontTest::SetUp();
    g_asked.clear();
    g_picture = SquarePicture();
    font.SetResourceLookup(RecordingLookup);
  }
};

TEST_F(CustomGlyphTest, SecondByteChoosesThePicture) {
  Use(22);
  Screen screen;
  font.DrawString(screen.bits(), 0xFFFFFF, 0, 0, "@1@0@x", 6);
  EXPECT_EQ(g_asked, (std::vector<std::string>{"FONT01", "FONT00", "FONT00"}));
  EXPECT_TRUE(fake.texts.empty());  // no font character is drawn
}

TEST_F(CustomGlyphTest, PictureFillsTheCellWithItsFringe) {
  struct Case {
    int mmx;
    int core, fringe, edgeBlock;
  };
  const Case cases[] = {{0, 254, 126, 190}, {1, 253, 126, 189}};
  for (const Case& c : cases) {
    MmxFlag mmx(c.mmx);
    Use(22);  // S = 88: the picture at its own size
    std::vector<BYTE> block = Glyph("@0", 0x4030);
    ASSERT_EQ(block.size(), 24u * 24u);
    EXPECT_EQ(WorkRed(30, 30), c.core);
    EXPECT_EQ(WorkRed(21, 30), c.fringe);  // two columns left of the square
    EXPECT_EQ(WorkRed(30, 21), c.fringe);  // two rows above it
    EXPECT_EQ(WorkRed(19, 30), 0);
    EXPECT_EQ(WorkRed(66, 30), 0);
    EXPECT_EQ(block[8 * 24 + 8], c.core);
    EXPECT_EQ(block[8 * 24 + 5], c.edgeBlock);  // columns 20..23: two fringe, two core
    EXPECT_EQ(block[8 * 24 + 4], 0);
    font.ClearCache();
  }
}

TEST_F(CustomGlyphTest, PictureIsScaledToFourTimesThePointSize) {
  Use(11);  // S = 44: the square lands on picture rows and columns 11..32
  Glyph("@0", 0x4030);
  EXPECT_EQ(WorkRed(11, 11), 254);
  EXPECT_EQ(WorkRed(32, 32), 254);
  EXPECT_EQ(WorkRed(33, 20), 0);
  EXPECT_EQ(WorkRed(9, 20), 126);
}

TEST_F(CustomGlyphTest, MissingOrDamagedPictureGivesAnEmptyGlyph) {
  Use(22);
  std::vector<std::vector<BYTE>> pictures = {{}, std::vector<BYTE>(30, 0), SolidPackedDib(88, 88, 255)};
  pictures[2][14] = 24;  // not 8 bits
  pictures.push_back(SquarePicture());
  pictures.back().resize(2000);  // cut short
  for (const auto& p : pictures) {
    g_picture = p;
    std::vector<BYTE> block = Glyph("@1", 0x4031);
    ASSERT_EQ(block.size(), 24u * 24u);
    EXPECT_EQ(std::count(block.begin(), block.end(), 0), 24 * 24);
    font.ClearCache();
  }
}

TEST_F(AntiFontTest, EmbeddedCustomGlyphsDraw) {
  Use(24);
  std::vector<BYTE> heart = Glyph("@0", 0x4030);
  std::vector<BYTE> note = Glyph("@1", 0x4031);
  std::vector<BYTE> other = Glyph("@z", 0x407A);
  ASSERT_EQ(heart.size(), 24u * 24u);
  EXPECT_EQ(heart, other);
  EXPECT_NE(heart, note);
  for (const auto* g : {&heart, &note}) {
    int full = 0, inked = 0;
    for (BYTE v : *g) {
      inked += v != 0;
      full += v >= 250;
    }
    EXPECT_GT(full, 30);
    EXPECT_LT(inked, 24 * 24);
    // A margin at the right and bottom of the cell.
    for (int c = 0; c < 24; ++c) EXPECT_EQ((*g)[23 * 24 + c], 0);
    for (int k = 0; k < 24; ++k) EXPECT_EQ((*g)[k * 24 + 23], 0);
  }
}

TEST_F(AntiFontTest, NoFontOrNoInitDrawsNothing) {
  CAntiFont fresh;
  Screen screen;
  fresh.DrawString(screen.bits(), 0xFFFFFF, 0, 0, "\x82\xa0", 2);
  EXPECT_TRUE(screen.InkedColumns(0).empty());
  plat::GLYPHMETRICS info;
  BYTE* block = nullptr;
  EXPECT_EQ(fresh.GetGlyph(0x82A0, "\x82\xa0", &info, &block), 0u);
  EXPECT_EQ(block, nullptr);
}

}  // namespace
