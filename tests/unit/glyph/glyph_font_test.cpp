// The platform's fonts: Windows face names resolve to the IPA fonts, the
// metrics the renderer reads, the face list, and characters drawn through the
// renderer on the real font (pinned to the IPA Gothic file where exact).
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "glyph/glyph_fixtures.h"
#include "platform/glyph.h"

namespace {

using namespace glyphtest;

// The full-width letters and the ASCII space are part of the name. The other spelling, "MS
// Gothic", is a separate case in the resolution test below.
const char kMsGothic[] = "ＭＳ ゴシック";
constexpr long long kIpaGothicBytes = 6235344;  // fonts-ipafont-gothic 00303

// Font() sets weight 700 for the renderer's tests, so the weight is overwritten here and plain
// calls get 400. The caller owns the returned handle and has to pass it to DeleteFont or
// DeleteObject.
plat::HFONT MakeFont(const char* face, int height, int weight = 400) {
  LOGFONTA lf = Font(height, face);
  lf.lfWeight = weight;
  return plat::CreateFontIndirectA(&lf);
}

bool Contains(const std::string& s, const char* part) { return s.find(part) != std::string::npos; }

// True when the face behind the engine's default name is the pinned IPA Gothic file.
bool PinnedFont() {
  // Tests that expect exact numbers ask this first, because another release of the font may have
  // other outlines. File name and byte count together stand for the release. "ipag.ttf" does not
  // match the proportional "ipagp.ttf", since the dot must follow the g. The path is held as a
  // string of its own, so the font can be deleted before stat reads the file.
  plat::HFONT f = MakeFont(kMsGothic, 24);
  std::string path = plat::GetFontFilePath(f);
  plat::DeleteFont(f);
  struct stat st {};
  return Contains(path, "ipag.ttf") && stat(path.c_str(), &st) == 0 && st.st_size == kIpaGothicBytes;
}

// This has to be a macro: GTEST_SKIP returns from the function it is expanded in, so inside a
// helper it would leave only the helper and the test would run on. Use it directly in a test body.
// The probe is deleted before the skip, so neither outcome leaks it.
#define REQUIRE_JAPANESE_FONT()                                              \
  do {                                                                       \
    plat::HFONT probe = MakeFont(kMsGothic, 24);                             \
    bool ok = probe && Contains(plat::GetFontFilePath(probe), "ipa");        \
    plat::DeleteFont(probe);                                                 \
    if (!ok) GTEST_SKIP() << "IPA fonts not installed (tools/install-deps)"; \
  } while (0)

TEST(GlyphService, WindowsFaceNamesResolveToTheIpaFonts) {
  REQUIRE_JAPANESE_FONT();
  struct Case {
    const char* face;
    const char* file;  // part of the expected file name; alternatives after '|'
  };
  // The table covers full-width and ASCII spellings, letter case, the proportional faces, and
  // names that have to fall back. Mincho accepts two files, so the test also passes where only the
  // Gothic font is installed.
  const Case cases[] = {
      {"ＭＳ ゴシック", "ipag.ttf"},
      {"MS Gothic", "ipag.ttf"},
      {"ms gothic", "ipag.ttf"},
      {"ＭＳ Ｐゴシック", "ipagp.ttf"},
      {"MS UI Gothic", "ipagp.ttf"},
      {"ＭＳ 明朝", "ipam.ttf|ipag.ttf"},
      {"MS Mincho", "ipam.ttf|ipag.ttf"},
      {"IPAGothic", "ipag.ttf"},
      {"", "ipa"},
      {"No Such Face", "ipa"},
      {"DejaVu Sans", "ipa"},  // a face without Japanese is not taken
  };
  for (const Case& c : cases) {
    plat::HFONT f = MakeFont(c.face, 24);
    ASSERT_NE(f, nullptr) << c.face;
    std::string path = plat::GetFontFilePath(f);
    std::string want = c.file;
    size_t bar = want.find('|');
    // For "ipam.ttf|ipag.ttf" the bar is at index 8: substr(0, 8) gives "ipam.ttf" and substr(9)
    // gives "ipag.ttf", and either one satisfies the case. Without a bar the whole string is the
    // expected part.
    bool ok = bar == std::string::npos ? Contains(path, want.c_str())
                                       : Contains(path, want.substr(0, bar).c_str()) ||
                                             Contains(path, want.substr(bar + 1).c_str());
    EXPECT_TRUE(ok) << c.face << " -> " << path;
    plat::DeleteFont(f);
  }
}

TEST(GlyphService, FaceListOffersJapaneseNamesThatFitTheSettings) {
  REQUIRE_JAPANESE_FONT();
  // The argument true asks for fixed-pitch faces only. That is why the proportional face must be
  // missing from the first list and present in the second.
  std::vector<std::string> fixed = plat::ListJapaneseFaceNames(true);
  std::vector<std::string> all = plat::ListJapaneseFaceNames(false);
  ASSERT_FALSE(fixed.empty());
  EXPECT_EQ(fixed.front(), kMsGothic);
  EXPECT_NE(std::find(fixed.begin(), fixed.end(), "IPAゴシック"), fixed.end());
  EXPECT_EQ(std::find(fixed.begin(), fixed.end(), "ＭＳ Ｐゴシック"), fixed.end());
  EXPECT_NE(std::find(all.begin(), all.end(), "ＭＳ Ｐゴシック"), all.end());
  for (const std::string& name : all) {
    // lfFaceName has room for 32 bytes including the terminating zero, so a usable name has at
    // most 31. On Windows a leading '@' marks the rotated variant of a face for vertical writing,
    // which must not be offered.
    EXPECT_LT(name.size(), 32u) << name;
    EXPECT_NE(name[0], '@');
  }

  // The font menu's enumeration: every face TrueType, Shift-JIS, pitch flags.
  struct Seen {
    std::vector<std::string> fixed;
    int calls = 0;
  } seen;
  LOGFONTA filter{};
  filter.lfCharSet = 128;
  // The callback is a plain function pointer, so the lambda may capture nothing and reaches its
  // state through the LPARAM. Returning 1 asks for the next face.
  auto proc = [](const LOGFONTA* lf, const plat::TEXTMETRICA*, DWORD type, plat::LPARAM param) -> int {
    auto* s = reinterpret_cast<Seen*>(param);
    ++s->calls;
    if ((type & plat::TRUETYPE_FONTTYPE) && lf->lfCharSet == 128 &&
        (lf->lfPitchAndFamily & plat::FIXED_PITCH))
      s->fixed.push_back(lf->lfFaceName);
    return 1;
  };
  EXPECT_EQ(plat::EnumFontFamiliesExA(nullptr, &filter, proc, reinterpret_cast<plat::LPARAM>(&seen), 0), 1);
  // One call per listed name, and the fixed-pitch names in the same order as ListJapaneseFaceNames
  // gives them: both ways of listing faces have to agree.
  EXPECT_EQ(seen.calls, int(all.size()));
  EXPECT_EQ(seen.fixed, fixed);
  // Returning 0 ends the enumeration after the first face. The enumeration hands back the
  // callback's last value, hence 0 here and 1 above.
  auto stop = [](const LOGFONTA*, const plat::TEXTMETRICA*, DWORD, plat::LPARAM param) -> int {
    ++*reinterpret_cast<int*>(param);
    return 0;
  };
  int calls = 0;
  EXPECT_EQ(plat::EnumFontFamiliesExA(nullptr, &filter, stop, reinterpret_cast<plat::LPARAM>(&calls), 0), 0);
  EXPECT_EQ(calls, 1);
}

TEST(GlyphService, MetricsOfThePinnedFont) {
  REQUIRE_JAPANESE_FONT();
  if (!PinnedFont()) GTEST_SKIP() << "another IPA Gothic file";
  plat::HFONT f = MakeFont(kMsGothic, 24);
  plat::TEXTMETRICA tm{};
  ASSERT_TRUE(plat::GetFontTextMetricsA(f, &tm));
  // The height is the sum of ascent and descent: 21 + 3 = 24.
  EXPECT_EQ(tm.tmHeight, 24);
  EXPECT_EQ(tm.tmAscent, 21);
  EXPECT_EQ(tm.tmDescent, 3);
  EXPECT_EQ(tm.tmAveCharWidth, 12);
  EXPECT_EQ(tm.tmCharSet, 128);
  struct Case {
    UINT code;
    int a;
    UINT b;
    int c;
  };
  // A + B + C is the advance: 1 + 22 + 1, 2 + 20 + 2 and 0 + 0 + 24 all make a full-width 24,
  // while 'A' makes half of it, 12. The first two codes are the ones the renderer measures to find
  // its cell width.
  const Case cases[] = {
      {0x815C, 1, 22, 1},  // horizontal bar
      {0x82A0, 2, 20, 2},  // hiragana a
      {0x8140, 0, 0, 24},  // full-width space: no ink
      {'A', 0, 12, 0},
  };
  for (const Case& c : cases) {
    plat::ABC abc{};
    ASSERT_TRUE(plat::GetFontCharABCWidthsA(f, c.code, c.code, &abc));
    EXPECT_EQ(abc.abcA, c.a) << std::hex << c.code;
    EXPECT_EQ(abc.abcB, c.b) << std::hex << c.code;
    EXPECT_EQ(abc.abcC, c.c) << std::hex << c.code;
  }
  plat::GLYPHMETRICS gm{};
  // With no buffer the call only reports the bytes needed; the second call, given that size, fills
  // the buffer and returns the same number.
  DWORD size = plat::GetFontGlyphOutlineA(f, 0x81A1, plat::GGO_GRAY4_BITMAP, &gm, 0, nullptr, nullptr);
  // One byte per pixel, with rows padded to a multiple of four: a black box 18 wide would take 20
  // bytes per row.
  EXPECT_EQ(size, ((gm.gmBlackBoxX + 3) & ~3u) * gm.gmBlackBoxY);
  std::vector<BYTE> grey(size);
  EXPECT_EQ(plat::GetFontGlyphOutlineA(f, 0x81A1, plat::GGO_GRAY4_BITMAP, &gm, size, grey.data(), nullptr),
            size);
  // GGO_GRAY4_BITMAP has 17 levels, 0 to 16, so a maximum of 16 means that some pixel is fully
  // covered and that values are not scaled to 255.
  EXPECT_EQ(*std::max_element(grey.begin(), grey.end()), 16);
  plat::SIZE extent{};
  // The length counts bytes, not characters: three bytes are one half-width and one full-width
  // character, 12 + 24 = 36.
  ASSERT_TRUE(plat::GetFontTextExtentA(f, "A\x82\xa0", 3, &extent));
  EXPECT_EQ(extent.cx, 36);
  EXPECT_EQ(extent.cy, 24);
  plat::DeleteFont(f);
}

// A memory DC with a DIB section of w x h at `bits` bits selected (top-down
// when height is negative).
struct MemoryDc {
  plat::HDC dc = nullptr;
  plat::HBITMAP bitmap = nullptr;
  plat::HGDIOBJ old = nullptr;
  BYTE* bits = nullptr;
  MemoryDc(int w, int h, int bitCount) {
    plat::BITMAPINFO info{};
    info.bmiHeader = plat::BITMAPINFOHEADER{40, w, h, 1, plat::WORD(bitCount), plat::BI_RGB, 0, 0, 0, 0, 0};
    void* p = nullptr;
    // The section owns the pixel memory, so `bits` is valid only until the bitmap is deleted in
    // the destructor.
    bitmap = plat::CreateDIBSection(nullptr, &info, plat::DIB_RGB_COLORS, &p, nullptr, 0);
    bits = static_cast<BYTE*>(p);
    dc = plat::CreateCompatibleDC(nullptr);
    old = plat::SelectObject(dc, bitmap);
  }
  ~MemoryDc() {
    // The order matters: a bitmap must not be deleted while it is selected into a DC, so the old
    // one goes back first. Tests that select a font have to put the old font back themselves
    // before this runs.
    plat::SelectObject(dc, old);
    plat::DeleteDC(dc);
    plat::DeleteObject(bitmap);
  }
};

TEST(GlyphService, TextCallsOnADeviceContext) {
  REQUIRE_JAPANESE_FONT();
  MemoryDc mem(64, -32, 32);
  // The fill value differs from every byte of the text colour used below, so written and untouched
  // pixels can be told apart.
  std::memset(mem.bits, 0x11, 64 * 32 * 4);
  EXPECT_FALSE(plat::TextOutA(mem.dc, 0, 0, "A", 1));  // no font selected yet
  plat::TEXTMETRICA tm{};
  EXPECT_FALSE(plat::GetTextMetricsA(mem.dc, &tm));
  plat::HFONT font = MakeFont(kMsGothic, 24);
  ASSERT_TRUE(plat::IsFontObject(font));
  plat::HGDIOBJ oldFont = plat::SelectObject(mem.dc, font);
  ASSERT_TRUE(plat::GetTextMetricsA(mem.dc, &tm));
  EXPECT_EQ(tm.tmHeight, 24);

  // Transparent: only ink is written, in the text colour.
  plat::SetBkMode(mem.dc, plat::TRANSPARENT);
  plat::SetTextColor(mem.dc, RGB(0x10, 0x20, 0x30));
  ASSERT_TRUE(plat::TextOutA(mem.dc, 2, 2, "\x82\xa0", 2));
  int ink = 0, untouched = 0;
  for (int i = 0; i < 64 * 32; ++i) {
    const BYTE* p = mem.bits + i * 4;
    // Pixels are stored blue, green, red, so RGB(0x10, 0x20, 0x30) reads back as 0x30, 0x20, 0x10,
    // and the fourth byte is written as 0.
    if (p[0] == 0x30 && p[1] == 0x20 && p[2] == 0x10 && p[3] == 0)
      ++ink;
    else if (p[0] == 0x11 && p[1] == 0x11 && p[2] == 0x11 && p[3] == 0x11)
      ++untouched;
  }
  EXPECT_GT(ink, 40);
  // The two counts together cover the whole picture, so no pixel has an in-between colour: text on
  // a DC is drawn without smoothing.
  EXPECT_EQ(ink + untouched, 64 * 32);

  // Opaque: the character's cell takes the background colour first.
  plat::SetBkMode(mem.dc, plat::OPAQUE);
  plat::SetBkColor(mem.dc, RGB(0, 0, 0xFF));
  ASSERT_TRUE(plat::TextOutA(mem.dc, 30, 0, "\x81\x40", 2));  // full-width space: the cell only
  // The cell starts at column 30 and is 24 wide, so column 40 lies inside it and has the blue
  // background. Column 29, just left of it, keeps the fill, and the earlier character, drawn from
  // column 2, does not reach it either.
  EXPECT_EQ(mem.bits[(5 * 64 + 40) * 4 + 0], 0xFF);
  EXPECT_EQ(mem.bits[(5 * 64 + 40) * 4 + 2], 0x00);
  EXPECT_EQ(mem.bits[(5 * 64 + 29) * 4 + 0], 0x11);

  plat::ABC abc{};
  ASSERT_TRUE(plat::GetCharABCWidthsA(mem.dc, 0x82A0, 0x82A0, &abc));
  EXPECT_GT(abc.abcB, 15u);
  plat::SIZE extent{};
  ASSERT_TRUE(plat::GetTextExtentPoint32A(mem.dc, "AB", 2, &extent));
  EXPECT_EQ(extent.cy, 24);
  plat::GLYPHMETRICS gm{};
  EXPECT_NE(plat::GetGlyphOutlineA(mem.dc, 0x81A1, plat::GGO_GRAY4_BITMAP, &gm, 0, nullptr, nullptr),
            plat::GDI_ERROR);
  plat::SelectObject(mem.dc, oldFont);
  EXPECT_TRUE(plat::DeleteObject(font));
}

// Runs the renderer with its own rasterizer, since no fake is set, and without a device context.
// SetUp runs before the skip macro in a test body, so it also has to succeed where the Japanese
// fonts are missing.
class RealFontTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(font.Init(nullptr, nullptr), 1);
    lf = Font(24);
    font.SetFont(&lf, nullptr);
  }
  // Builds the character code as the renderer expects it: "\x82\xa0" becomes 0x82A0, and "A"
  // becomes 0x41. The result is a copy of the cached block, so it can still be compared after
  // ClearCache.
  std::vector<BYTE> Glyph(const char* text) {
    DWORD code = zel::CAntiFont::IsLeadByte(BYTE(text[0])) ? (DWORD(BYTE(text[0])) << 8 | BYTE(text[1]))
                                                           : BYTE(text[0]);
    BYTE* block = nullptr;
    plat::GLYPHMETRICS info;
    DWORD size = font.GetGlyph(code, text, &info, &block);
    return size ? std::vector<BYTE>(block, block + size) : std::vector<BYTE>{};
  }
  zel::CAntiFont font;
  LOGFONTA lf{};
};

TEST_F(RealFontTest, CoverageFollowsTheMonochromeDrawingAtFourTimesTheSize) {
  REQUIRE_JAPANESE_FONT();
  // The test's own monochrome drawing of each character, made with the four-times font.
  LOGFONTA big = lf;
  // 24 becomes 96, the size at which the renderer draws before it reduces 4 x 4 blocks to one
  // byte.
  big.lfHeight *= 4;
  plat::HFONT f = plat::CreateFontIndirectA(&big);
  for (const char* text : {"\x82\xa0", "\x8a\xbf", "A", "g", "\x81\x5b", "\x83\x5c"}) {
    std::vector<BYTE> plane(256 * 256, 0);
    // One byte per pixel, 256 bytes per row, top row first, so the mask can index it as y * 256 +
    // x.
    GlyphTarget target{plane.data(), 256, 256, 256, 1, false};
    plat::FontTextOutA(f, target, 0, 0, text, int(std::strlen(text)), 0xFFFFFF);
    // The bounds check is needed because ExpectedCoverage also asks for x + 2 and y + 2 to find
    // the grey copies, which reaches 257.
    Mask mask = [&](int x, int y) {
      return x >= 0 && y >= 0 && x < 256 && y < 256 && plane[y * 256 + x] != 0;
    };
    EXPECT_EQ(Glyph(text), ExpectedCoverage(mask, font.GetCellWidth(), font.GetPointSize())) << text;
    // The work picture holds only the three levels.
    const BYTE* work = font.GetWorkBits();
    for (int i = 0; i < 256 * 256; ++i) {
      int red = work[i * 3 + 2];
      ASSERT_TRUE(red == 0 || red == 128 || red == 255) << text;
    }
  }
  plat::DeleteFont(f);
}

TEST_F(RealFontTest, KnownCharactersHaveTheirShapes) {
  REQUIRE_JAPANESE_FONT();
  const int w8 = font.GetBlockWidth();
  std::vector<BYTE> space = Glyph("\x81\x40");
  EXPECT_EQ(std::count(space.begin(), space.end(), 0), long(space.size()));

  // The long vowel mark covers one horizontal band across the cell.
  std::vector<BYTE> bar = Glyph("\x81\x5b");
  std::vector<int> rows;
  for (int k = 0; k < 24; ++k) {
    int inked = 0;
    for (int c = 0; c < w8; ++c) inked += bar[k * w8 + c] != 0;
    if (inked) rows.push_back(k);
  }
  ASSERT_FALSE(rows.empty());
  // Inked rows are collected in rising order, so a gap would make the span larger than the count:
  // rows 10, 11, 12 give 12 - 10 + 1 = 3, but 10 and 12 alone give 3 against 2.
  EXPECT_EQ(rows.back() - rows.front() + 1, int(rows.size()));  // one band
  EXPECT_LE(rows.size(), 5u);
  EXPECT_GE(rows.front(), 8);
  EXPECT_LE(rows.back(), 14);
  int wide = 0;
  // Counts fully covered pixels in the middle row of the band, where the rounding at its upper and
  // lower edge has the least effect.
  for (int c = 0; c < w8; ++c) wide += bar[rows[rows.size() / 2] * w8 + c] == 255;
  EXPECT_GE(wide, 16);

  std::vector<BYTE> a = Glyph("\x82\xa0");
  EXPECT_GT(std::count(a.begin(), a.end(), 255), 20);
  EXPECT_GT(std::count_if(a.begin(), a.end(), [](BYTE v) { return v > 0 && v < 255; }), 20);
  // Blocks are padded to a multiple of eight columns. The columns from the cell width on belong to
  // no character and must stay 0.
  for (int k = 0; k < 24; ++k)
    for (int c = font.GetCellWidth(); c < w8; ++c) EXPECT_EQ(a[k * w8 + c], 0);

  // Drawing again from scratch gives the same bytes.
  font.ClearCache();
  EXPECT_EQ(Glyph("\x82\xa0"), a);
}

TEST_F(RealFontTest, WidthsComeFromTheCallersDeviceContext) {
  REQUIRE_JAPANESE_FONT();
  // The DC holds a font twice as large as the LOGFONT handed in: its widths count.
  MemoryDc mem(8, 8, 24);
  plat::HFONT big = MakeFont(kMsGothic, 48, 700);
  plat::HGDIOBJ old = plat::SelectObject(mem.dc, big);
  zel::CAntiFont other;
  ASSERT_EQ(other.Init(nullptr, mem.dc), 1);
  LOGFONTA small = Font(24);
  other.SetFont(&small, mem.dc);
  // Widths measured at size 24 would give a cell of about 25, so more than 40 proves that the 48
  // font in the DC was measured. The point size still comes from the LOGFONT.
  EXPECT_GT(other.GetCellWidth(), 40);
  EXPECT_EQ(other.GetPointSize(), 24);
  plat::SelectObject(mem.dc, old);
  plat::DeleteObject(big);
}

TEST_F(RealFontTest, CellWidthOfThePinnedFont) {
  REQUIRE_JAPANESE_FONT();
  if (!PinnedFont()) GTEST_SKIP() << "another IPA Gothic file";
  // The widest of the bar and "a" is below the size: point size + 1.
  EXPECT_EQ(font.GetCellWidth(), 25);
  // 25 rounded up to a multiple of eight: (25 + 7) & ~7 = 32.
  EXPECT_EQ(font.GetBlockWidth(), 32);
}

uint64_t Fnv1a(const BYTE* p, size_t n) {
  // Both constants are part of the recorded result: changing either one invalidates the expected
  // hash below. The product wraps modulo 2^64, which is defined for unsigned types.
  uint64_t h = 1469598103934665603ull;
  for (size_t i = 0; i < n; ++i) h = (h ^ p[i]) * 1099511628211ull;
  return h;
}

// A 24-bit BMP of the picture's blue, green and red bytes.
void WriteBmp(const std::string& path, const BYTE* pixels, int w, int h) {
  std::ofstream out(path, std::ios::binary);
  // Writes the value's low byte first, as BMP headers require, whatever the byte order of the
  // machine.
  auto put = [&](uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) out.put(char(v >> (8 * i)));
  };
  uint32_t pitch = uint32_t(w * 3 + 3) & ~3u, image = pitch * uint32_t(h);
  out.write("BM", 2);
  // The pixels follow 14 bytes of file header and 40 of info header, so the file is 54 + image
  // bytes long.
  put(54 + image, 4);
  put(0, 4);
  put(54, 4);
  put(40, 4);
  put(uint32_t(w), 4);
  put(uint32_t(-h), 4);  // top-down
  put(1, 2);
  put(24, 2);
  put(0, 4);
  put(image, 4);
  put(2835, 4);
  put(2835, 4);
  put(0, 4);
  put(0, 4);
  std::vector<char> row(pitch, 0);
  for (int y = 0; y < h; ++y) {
    // Source rows are 800 pixels of four bytes whatever w is, so w may not exceed 800. Three bytes
    // of each pixel are taken, and the row's padding stays at the zeros it was created with.
    for (int x = 0; x < w; ++x) std::memcpy(&row[size_t(x) * 3], pixels + (size_t(y) * 800 + x) * 4, 3);
    out.write(row.data(), pitch);
  }
}

// A line of Japanese text with both custom glyphs: looked at once, then held
// by its hash on the pinned font. ZEL_GLYPH_SHOT=FILE.bmp writes the picture.
TEST_F(RealFontTest, LineOfJapaneseTextIsStable) {
  REQUIRE_JAPANESE_FONT();
  Screen screen(0x30);
  const char* lines[] = {"吾輩は猫である。名前はまだ無い。@0", "「どこで生れたか、とんと見当がつかぬ」@1",
                         "ABCabc 123 ｱｲｳｴｵ"};
  int y = 4;
  for (const char* line : lines) {
    // strlen counts bytes, which is what DrawString expects. The lines start at rows 4, 36 and 68,
    // leaving y at 100.
    font.DrawString(screen.bits(), RGB(255, 255, 255), 8, y, line, int(std::strlen(line)));
    y += 32;
  }
  zel::CAntiFont shadowed;  // a coloured line on the two-pixel path
  ASSERT_EQ(shadowed.Init(nullptr, nullptr), 1);
  LOGFONTA small = Font(16);
  shadowed.SetFont(&small, nullptr);
  {
    // The inner scope ends the flag's life, so the old setting is back before the picture is
    // checked.
    MmxFlag mmx(1);
    const char* text = "影付きの文字と既読の色。";
    // The black copy, two pixels right and down, has to be drawn first: the coloured line then
    // covers it and leaves only the shadow's edge visible.
    shadowed.DrawString(screen.bits(), RGB(0, 0, 0), 10, y + 2, text, int(std::strlen(text)));
    shadowed.DrawString(screen.bits(), RGB(160, 200, 255), 8, y, text, int(std::strlen(text)));
  }
  // 100 + 24 = 124 rows, enough for the shadow, whose 16 rows start at 102.
  const int rows = y + 24;
  // Written before the hash is compared, so a changed picture can be looked at even when the test
  // fails or skips.
  if (const char* shot = std::getenv("ZEL_GLYPH_SHOT")) WriteBmp(shot, screen.bits(), 800, rows);
  EXPECT_TRUE(screen.GuardsIntact());
  if (!PinnedFont()) GTEST_SKIP() << "another IPA Gothic file: hash not compared";
  // Hashes whole rows of 800 * 4 = 3200 bytes, so the fourth byte of every pixel counts too,
  // although the BMP does not show it.
  EXPECT_EQ(Fnv1a(screen.bits(), size_t(rows) * 3200), 0x3588bcb248397200ull)
      << "picture changed: look at it again";
}

}  // namespace
