// Screen fonts and text: the screen font is also the glyph renderer's, plain
// text is drawn by the font on the screen's DC, anti-aliased text by the
// renderer in the screen's text colour.
#include <gtest/gtest.h>

#include "glyph/glyph_fixtures.h"
#include "graphics/AntiFont.h"
#include "screens_fixture.h"

namespace screenstest {
namespace {

const char kFace[] = "ＭＳ ゴシック";
const char kTwoChars[] = "\x82\xA0\x82\xA2";  // two hiragana

class ScreenTextTest : public ScreensTest {
 protected:
  void SetUp() override {
    ScreensTest::SetUp();
    zel::vsInitHelpers(window, compose, display);
    fake.width = 21;  // cell width 21, block width 24
    zel::GetAntiFont()->SetRasterizer(&fake);
    zel::GetAntiFont()->ClearCache();
  }
  void TearDown() override {
    zel::vsDeleteFont(display);
    zel::GetAntiFont()->SetRasterizer(nullptr);
    zel::GetAntiFont()->ClearCache();
    ScreensTest::TearDown();
  }
  glyphtest::FakeRasterizer fake;
};

TEST_F(ScreenTextTest, TheScreenFontIsBoldShiftJisAndTheRenderersFont) {
  zel::vsCreateFont(display, kFace, 16);
  ASSERT_NE(display->font, nullptr);
  const LOGFONTA& lf = display->logFont;
  EXPECT_EQ(lf.lfHeight, 16);
  EXPECT_EQ(lf.lfWeight, 700);
  EXPECT_EQ(lf.lfCharSet, SHIFTJIS_CHARSET);
  EXPECT_STREQ(lf.lfFaceName, kFace);
  EXPECT_EQ(GetCurrentObject(display->dc, OBJ_FONT), display->font);
  EXPECT_EQ(GetBkMode(display->dc), TRANSPARENT);
  EXPECT_GT(display->textMetric.tmHeight, 0);
  EXPECT_GT(display->glyphBufferSize, 0u);
  EXPECT_EQ(display->glyphBufferSize % 10, 0u);
  EXPECT_EQ(display->matrix.eM11.value, 1);
  EXPECT_EQ(display->matrix.eM22.value, 1);
  EXPECT_EQ(zel::GetAntiFont()->GetPointSize(), 16);
  EXPECT_EQ(zel::vsGetFontCellWidth(), 21);

  // A second font replaces the first; deleting leaves no font on the screen.
  zel::vsCreateFont(display, kFace, 20);
  EXPECT_EQ(zel::GetAntiFont()->GetPointSize(), 20);
  zel::vsDeleteFont(display);
  EXPECT_EQ(display->font, nullptr);
  zel::vsDeleteFont(display);  // nothing left to delete
}

TEST_F(ScreenTextTest, FaceNamesAreCutWholeCharactersFirst) {
  // 15 double-byte characters and one more byte would cut the 16th in two.
  std::string face = "A";
  for (int i = 0; i < 16; ++i) face += "\x82\xA0";
  zel::vsCreateFont(display, face.c_str(), 16);
  EXPECT_EQ(std::string(display->logFont.lfFaceName), face.substr(0, 31));
  EXPECT_EQ(std::strlen(display->logFont.lfFaceName), 31u);
  face = std::string("AB") + face.substr(1);  // now the cut falls inside a character
  zel::vsCreateFont(display, face.c_str(), 16);
  EXPECT_EQ(std::string(display->logFont.lfFaceName), face.substr(0, 30));
}

TEST_F(ScreenTextTest, AntiAliasedTextUsesTheTextColourAndBlockWidthSteps) {
  zel::vsCreateFont(display, kFace, 16);
  zel::vsSetTextColor(display, RGB(255, 0, 0));
  EXPECT_EQ(display->textColour, RGB(255, 0, 0));
  EXPECT_EQ(GetTextColor(display->dc), RGB(255, 0, 0));

  glyphtest::Screen expected;
  zel::GetAntiFont()->DrawTwoByteString(expected.bits(), RGB(255, 0, 0), 100, 50, kTwoChars, 4);
  zel::vsTextOutAntiAlias(display, 100, 50, kTwoChars, 4);
  EXPECT_EQ(std::memcmp(display->bits, expected.bits(), 800 * 600 * 4), 0);

  // The second character is the first moved by the block width (24), not the cell width.
  const int row = 50 + 5;
  std::vector<int> first, second;
  for (int x = 100; x < 124; ++x)
    if (Px(display, x, row) >> 16 & 0xFF) first.push_back(x - 100);
  for (int x = 124; x < 148; ++x)
    if (Px(display, x, row) >> 16 & 0xFF) second.push_back(x - 124);
  ASSERT_FALSE(first.empty());
  EXPECT_EQ(first, second);
  EXPECT_EQ(Px(display, 105, row), 0x00FE0000u);  // red: full coverage of 255 over black

  // An odd byte at the end is not a character; vsTextOut with antialias draws the same.
  zel::vsClear(display, 0);
  zel::vsTextOut(display, kTwoChars, 3, 100, 50, 1);
  for (int x = 124; x < 148; ++x) EXPECT_EQ(Px(display, x, row), 0u);
  EXPECT_NE(Px(display, 105, row), 0u);
  zel::vsTextOutAntiAlias(nullptr, 0, 0, kTwoChars, 4);  // ignored
}

TEST_F(ScreenTextTest, PlainTextIsTheFontsInkInTheTextColour) {
  zel::vsCreateFont(display, kFace, 24);
  zel::vsSetTextColor(display, RGB(255, 0, 0));
  FillPattern(display, 6);
  for (int y = 0; y < 600; ++y)
    for (int x = 0; x < 800; ++x)
      if ((Px(display, x, y) & 0x00FFFFFFu) == 0x00FF0000u) Px(display, x, y) ^= 1;  // no pixel is red yet
  auto before = Pixels(display);
  zel::vsTextOut(display, "\x81\xA1", 2, 200, 100, 0);  // a black square
  int inked = 0;
  auto after = Pixels(display);
  for (int y = 0; y < 600; ++y)
    for (int x = 0; x < 800; ++x) {
      const uint32_t v = after[size_t(y) * kW + x];
      if (v == before[size_t(y) * kW + x]) continue;
      ++inked;
      EXPECT_EQ(v, 0x00FF0000u);  // red, fourth byte 0
      EXPECT_TRUE(x >= 200 && x < 230 && y >= 100 && y < 130) << x << "," << y;
    }
  EXPECT_GT(inked, 100);

  // Without its font the screen draws no plain text.
  zel::vsDeleteFont(display);
  before = Pixels(display);
  zel::vsTextOut(display, "\x81\xA1", 2, 300, 100, 0);
  EXPECT_TRUE(Pixels(display) == before);
}

}  // namespace
}  // namespace screenstest
