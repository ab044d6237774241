// ggon and ggoff: the copy onto the display, the bar tinted into the
// composition exactly where TintRect puts it (rows mirrored, two rows deeper
// than the gauge), the sweep queued with a speed, and the messages.
#include "showhide_fixture.h"

namespace showhide_test {
namespace {

constexpr uint32_t kCompose = 0x00405060;    // ComposeScreen before the command
constexpr uint32_t kBarColour = 0x00112233;  // red 0x11, green 0x22, blue 0x33

class GaugesTest : public ShowHideTest {
 protected:
  void SetUp() override {
    ShowHideTest::SetUp();
    ASSERT_TRUE(CreateGaugeTable(3));
    SetGauge(0, 200, 50);
  }
  // Gauge 0 at (10, 20), 100 x 10, filled with the bar colour (percent 0).
  static void SetGauge(int direction, int maximum, int value, int percent = 0) {
    CGaugeRecord* g = Gauge(0);
    g->sX = 10, g->sY = 20, g->sWidth = 100, g->sHeight = 10;
    g->bRed = 0x11, g->bGreen = 0x22, g->bBlue = 0x33;
    g->cPercent = static_cast<signed char>(percent);
    g->sDirection = static_cast<SHORT>(direction);
    g->sMaximum = static_cast<SHORT>(maximum);
    g->sValue = static_cast<SHORT>(value);
    g->cShown = 0;
  }
  // The right end of the tinted bar on the mirrored rows 568..579, or -1.
  static int BarRight() {
    int right = -1;
    for (int x = 0; x < 800; ++x)
      if (Pixel(ComposeScreen, x, 579) != kCompose) right = x;
    return right;
  }
};

TEST_F(GaugesTest, GgonByDirectionMaximumAndSpeed) {
  const struct {
    const char* line;
    int direction, maximum, value;
    int shown;
    bool copied;   // the gauge's rectangle of ComposeScreen went onto DisplayScreen
    int barRight;  // -1: no bar
    bool sweep;    // code 76 queued
    const char8_t* message;
  } cases[] = {
      {"ggon(0)", 0, 200, 50, 1, true, 34, false, nullptr},
      {"ggon(0,0)", 0, 200, 200, 1, true, 109, false, nullptr},
      {"ggon(\"a\")", 0, 3, 1, 1, true, 42, false, nullptr},  // not an integer: gauge 0
      {"ggon(0)", 0, 0, 50, 1, true, -1, false, nullptr},     // no maximum, no bar
      {"ggon(0)", 0, 200, 0, 1, true, -1, false, nullptr},
      {"ggon(0)", 0, 200, -20, 1, true, -1, false, nullptr},
      {"ggon(0,4)", 0, 200, 50, 1, true, -1, true, nullptr},
      {"ggon(0,\"x\")", 0, 200, 50, 1, true, 34, false, nullptr},  // speed 0
      {"ggon(0)", 1, 200, 50, 0, false, -1, false, nullptr},
      {"ggon(0)", 2, 200, 50, 0, false, -1, false, nullptr},
      {"ggon(0)", 3, 200, 50, 0, false, -1, false, nullptr},
      {"ggon(0)", 7, 200, 50, 0, false, -1, false, u8"ゲージ番号0のゲージに設定された方向が不正です。"},
      {"ggon(0)", -1, 200, 50, 0, false, -1, false, u8"ゲージ番号0のゲージに設定された方向が不正です。"},
      {"ggon(3)", 0, 200, 50, 0, false, -1, false, u8"gg コマンドのゲージ番号指定が間違っています。"},
      {"ggon(-1)", 0, 200, 50, 0, false, -1, false, u8"gg コマンドのゲージ番号指定が間違っています。"},
  };
  for (const auto& c : cases) {
    SetGauge(c.direction, c.maximum, c.value);
    vsClear(ComposeScreen, 0x00605040);
    vsClear(DisplayScreen, 0);
    ClearGraphicCommands();
    RunLine(c.line);
    EXPECT_EQ(Boxes(), c.message ? std::vector<std::string>{Debug(c.message)} : std::vector<std::string>{})
        << c.line << " direction " << c.direction;
    EXPECT_EQ(Gauge(0)->cShown, c.shown) << c.line;
    EXPECT_EQ(Pixel(DisplayScreen, 10, 20), c.copied ? kCompose : 0u) << c.line;
    EXPECT_EQ(Pixel(DisplayScreen, 109, 29), c.copied ? kCompose : 0u) << c.line;
    EXPECT_EQ(Pixel(DisplayScreen, 110, 20), 0u) << c.line;
    EXPECT_EQ(Pixel(DisplayScreen, 10, 30), 0u) << c.line;
    EXPECT_EQ(BarRight(), c.barRight) << c.line << " maximum " << c.maximum << " value " << c.value;
    if (c.sweep) {
      const CGraphicCommand& q = GraphicCommandQueue[0];
      EXPECT_EQ(q.nCode, 76);
      EXPECT_EQ(std::vector<int32_t>(q.nWord, q.nWord + 6), (std::vector<int32_t>{10, 20, 100, 10, 4, 0}));
    } else {
      EXPECT_EQ(GraphicCommandQueue[0].nCode, 0) << c.line;
    }
    EXPECT_EQ(Words().scenePending, 0) << c.line;
  }
}

TEST_F(GaugesTest, TheBarLandsOnTheMirroredRowsAsTintRectStoresThem) {
  vsClear(ComposeScreen, 0x00605040);
  RunLine("ggon(0)");
  for (int y : {568, 573, 579}) {
    EXPECT_EQ(Pixel(ComposeScreen, 10, y), kBarColour) << y;
    EXPECT_EQ(Pixel(ComposeScreen, 34, y), kBarColour) << y;
    EXPECT_EQ(Pixel(ComposeScreen, 35, y), kCompose) << y;
    EXPECT_EQ(Pixel(ComposeScreen, 9, y), kCompose) << y;
  }
  EXPECT_EQ(Pixel(ComposeScreen, 10, 567), kCompose);
  EXPECT_EQ(Pixel(ComposeScreen, 10, 580), kCompose);
  EXPECT_EQ(Pixel(ComposeScreen, 10, 20), kCompose);  // the gauge's own rows stay
  EXPECT_EQ(Pixel(DisplayScreen, 10, 579), 0u);       // the display never sees the bar
}

TEST_F(GaugesTest, APercentTintsTheCompositionUnderTheBar) {
  SetGauge(0, 100, 10, 50);
  vsClear(ComposeScreen, 0x00605040);  // stored blue 0x60, green 0x50, red 0x40
  RunLine("ggon(0)");
  // Offsets c * 50 / 100 of blue 0x33, green 0x22, red 0x11; fourth byte 0.
  const uint32_t tinted = (0x60u + 25) | ((0x50u + 17) << 8) | ((0x40u + 8) << 16);
  EXPECT_EQ(Pixel(ComposeScreen, 10, 579), tinted);
  EXPECT_EQ(Pixel(ComposeScreen, 19, 579), tinted);
  EXPECT_EQ(Pixel(ComposeScreen, 20, 579), kCompose);
}

TEST_F(GaugesTest, GgoffHidesAGaugeOrAllWithoutErasing) {
  for (int i = 0; i < 3; ++i) Gauge(i)->cShown = 1;
  vsClear(DisplayScreen, 0x00010203);
  RunLine("ggoff(1)");
  EXPECT_EQ(Gauge(0)->cShown, 1);
  EXPECT_EQ(Gauge(1)->cShown, 0);
  RunLine("ggoff(3)");
  EXPECT_EQ(Boxes(), std::vector<std::string>{Debug(u8"ggoff コマンドのゲージ番号指定が間違っています。")});
  RunLine("ggoff(-1)");
  for (int i = 0; i < 3; ++i) EXPECT_EQ(Gauge(i)->cShown, 0) << i;
  EXPECT_EQ(Pixel(DisplayScreen, 10, 20), 0x00030201u);  // COLORREF 0x00010203 as stored
  EXPECT_TRUE(Boxes().empty());
}

TEST_F(GaugesTest, WithoutATableTheNumberIsWrong) {
  FreeGaugeTable();
  RunLine("ggon(0)");
  RunLine("ggoff(0)");
  RunLine("ggoff(-1)");
  EXPECT_EQ(Boxes(), (std::vector<std::string>{Debug(u8"gg コマンドのゲージ番号指定が間違っています。"),
                                               Debug(u8"ggoff コマンドのゲージ番号指定が間違っています。")}));
}

}  // namespace
}  // namespace showhide_test
