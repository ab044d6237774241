// The story screen as the player sees it, with the real Japanese font: a
// message window with a speaker name and two lines typed at each TextSpeed,
// the page prompt and the click prompt with their icons, the read colour on a
// second pass, a background with two character sprites, and fill(255, 0, 0).
// Each scene is checked at chosen points of what the window shows and saved
// as a 24-bit BMP in the build folder (scene-shots/).
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cmath>
#include <cstdlib>

#include "app/CDirtyRect.h"
#include "game/ZelServices.h"
#include "graphics/ImageDraw.h"
#include "graphics/SpriteLayer.h"
#include "harness/OutputFiles.h"
#include "scene/MessageWindow.h"
#include "scene/NameWindow.h"
#include "scene/Typewriter.h"
#include "scene/WaitIcon.h"
#include "scene/WindowTextCommands.h"
#include "scene_fixture.h"
#include "script/ScriptNode.h"

namespace scenetest {
namespace {

constexpr int kWinX = 20, kWinY = 410, kWinW = 760, kWinH = 170;
constexpr int kOriginX = 40, kOriginY = 56;

picenc::RgbaImage Image(int w, int h, const std::function<uint32_t(int, int)>& argb) {
  picenc::RgbaImage img(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      uint32_t v = argb(x, y);
      img.Set(x, y, uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24));
    }
  return img;
}

// A pixel (0x00RRGGBB) within tolerance of a colour.
::testing::AssertionResult Near(uint32_t pixel, uint32_t rgb, int tolerance = 3) {
  for (int shift = 0; shift < 24; shift += 8)
    if (std::abs(int(pixel >> shift & 0xFF) - int(rgb >> shift & 0xFF)) > tolerance)
      return ::testing::AssertionFailure() << std::hex << pixel << " is not near " << rgb;
  return ::testing::AssertionSuccess();
}

void Load(CImageRecord* rec, const picenc::Bytes& file) {
  FreeImageRecordBlocks(rec);
  *rec = CImageRecord{};
  ASSERT_EQ(DecodeImageFile(rec, file.data(), file.size(), 1, 1), 1);
  std::strcpy(rec->szName, "pic");
}

// A character: a round head over a body, in its own colour, transparent around.
picenc::RgbaImage Character(uint32_t rgb) {
  return Image(200, 380, [rgb](int x, int y) -> uint32_t {
    const double hx = x - 100.0, hy = y - 70.0;
    const bool head = hx * hx + hy * hy < 55.0 * 55.0;
    const double bx = (x - 100.0) / 80.0, by = (y - 300.0) / 170.0;
    const bool body = y > 120 && bx * bx + by * by < 1.0;
    return head || body ? 0xFF000000u | rgb : 0;
  });
}

class ShotsTest : public SceneTest {
 protected:
  void SetUp() override {
    SceneTest::SetUp();
    GetAntiFont()->SetRasterizer(nullptr);
    GetAntiFont()->ClearCache();
    vsCreateFont(DisplayScreen, Cp(u8"ＭＳ ゴシック").c_str(), 24);
    SystemSettings.TextFontSize = vsGetFontCellWidth();
    if (SystemSettings.TextFontSize <= 0) GTEST_SKIP() << "no Japanese font (tools/install-deps)";
    MakeGameFolder();
    // The name window: a dark red plate behind the speaker's name.
    Picture("namewnd1.abm", picenc::EncodeAbm32(Image(156, 40, [](int x, int y) {
              const bool edge = x < 2 || y < 2 || x > 153 || y > 37;
              return edge ? 0xFFE0C080u : 0xD0601818u;
            })));
    nameWnd.Init(window, DisplayScreen->bits, 800, -600, 32);
    SetZelNameParts(&nameWnd, nullptr, nullptr);

    CreateSpriteTable(3);
    Load(GetSpriteRecord(0), picenc::EncodeBmp24(Image(800, 600, [](int x, int y) {
           return 0xFF000000u | uint32_t(60 + y / 5) << 16 | uint32_t(120 + y / 6) << 8 |
                  uint32_t(200 - x / 8);
         })));
    Load(GetSpriteRecord(1), picenc::EncodeAbm32(Character(0xD06080)));
    SetImageRecordPos(GetSpriteRecord(1), 120, 110, 0);
    Load(GetSpriteRecord(2), picenc::EncodeAbm32(Character(0x70A0E0)));
    SetImageRecordPos(GetSpriteRecord(2), 480, 110, 0);

    win = OneWindow(kWinX, kWinY, kWinW, kWinH, kOriginX, kOriginY, 28, 3, 0, 8);
    Load(&win->frame, picenc::EncodeAbm32(Image(kWinW, kWinH, [](int x, int y) {
      const bool edge = x < 3 || y < 3 || x >= kWinW - 3 || y >= kWinH - 3;
      return edge ? 0xFFC0D0F0u : 0xB0101830u;
    })));
    auto icon = [](uint32_t rgb) {
      return picenc::EncodeAbm32(Image(16, 64, [rgb](int x, int y) {
        const int inset = (y / 16) % 4;  // the frames shrink from the first to the last
        return x >= inset && x < 16 - inset && y % 16 >= inset && y % 16 < 16 - inset ? 0xFF000000u | rgb : 0;
      }));
    };
    Load(&win->pageIcon, icon(0xF0D040));
    win->pageIcon.cStripFrames = 3;
    win->nPageIconFollows = -1;
    Load(&win->clickIcon, icon(0x60E0F0));
    win->clickIcon.cStripFrames = 3;
    TextColor = RGB(255, 255, 255);
    ShadowWord = 0x02000000;  // a black shadow two pixels down and right
    RootScriptFrame.m_nLine = 3;
    std::strcpy(RootScriptFrame.m_szFileName, "START");
    CurrentSection[0] = CurrentLocalLabel[0] = 0;
  }
  void TearDown() override {
    SetZelNameParts(nullptr, nullptr, nullptr);
    SceneTest::TearDown();
  }

  // The scene with its window, presented.
  void ShowScene() {
    RedrawSprites(1);
    std::memcpy(DisplayScreen->bits, ComposeScreen->bits, size_t(kW) * kH * 4);
    std::memcpy(SettledScreen->bits, ComposeScreen->bits, size_t(kW) * kH * 4);
    PresentRect(0, 0, 0, 0, kW, kH, nullptr);
    ResetWindowCursor(win);
    DrawMsgWindow(win, 1, 1);
  }
  // Types the message step by step in virtual time; the time it took.
  DWORD Type(const std::string& text) {
    ClearMessageText();
    SetNamePlate(Cp(u8"太郎").c_str());
    Message(text);
    const DWORD start = GetApp()->GetTime();
    LastCharTime = start;
    for (int i = 0; i < 5000 && PendingState == PND_TYPING; ++i) {
      RunMessageTypewriter();
      if (PendingState == PND_TYPING) plat::headless::AdvanceTime(1);
    }
    return GetApp()->GetTime() - start;
  }
  void Save(const char* name) {
    // Under the test command the build folder is known; run by hand, nothing is kept.
    const char* bin = std::getenv("ZEL_BINARY_DIR");
    if (!bin) return;
    std::string dir = std::string(bin) + "/scene-shots";
    mkdir(dir.c_str(), 0755);
    std::vector<uint32_t> front = Front();
    EXPECT_TRUE(harness::WriteBmp24(dir + "/" + name, reinterpret_cast<const uint8_t*>(front.data()), kW, kH,
                                    kW * 4));
  }
  // Pixels of the window's area that text has inked (bright, near grey or the read colour).
  int Inked(int x0, int y0, int x1, int y1) {
    std::vector<uint32_t> front = Front();
    int n = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) {
        uint32_t p = front[size_t(y) * kW + x];
        if ((p >> 16 & 0xFF) > 150 && (p >> 8 & 0xFF) > 150) ++n;
      }
    return n;
  }
  int Row(int line) { return kWinY + kOriginY + line * (24 + 8); }

  CNameWnd nameWnd;
  CMsgWindowRecord* win = nullptr;
};

const char8_t kTwoLines[] = u8"[太郎]今日はいい天気ですね。\\n散歩に行きましょう。";
// The name plate, 11 characters, the new line, 10 characters and the end.
constexpr int kUnits = 1 + 11 + 1 + 10 + 1;

TEST_F(ShotsTest, MessageWithASpeakerAtEachTextSpeed) {
  struct Case {
    int speed;
    DWORD delay;
    int endState;
  } cases[] = {
      {0, 90, PND_PROMPT}, {1, 45, PND_PROMPT}, {2, 16, PND_PROMPT}, {3, 0, PND_PROMPT}, {4, 0, PND_NONE}};
  for (const Case& c : cases) {
    SystemSettings.TextSpeed = c.speed;
    SkipMode = SKIP_NORMAL;
    ShowScene();
    const DWORD took = Type(Cp(kTwoLines));
    EXPECT_EQ(PendingState, c.endState) << "speed " << c.speed;
    if (c.delay) {
      EXPECT_GE(took, DWORD(kUnits - 1) * c.delay) << "speed " << c.speed;
      EXPECT_LE(took, DWORD(kUnits) * c.delay) << "speed " << c.speed;
    } else if (c.speed == 3) {
      EXPECT_EQ(took, 0u);  // in one step
    } else {
      EXPECT_LT(took, DWORD(kUnits));  // a unit a step, without delay
    }
    // The name in the name box, both lines in the window.
    EXPECT_GT(Inked(kWinX + 21, kWinY, kWinX + 21 + 156, kWinY + 40), 20) << "speed " << c.speed;
    EXPECT_GT(Inked(kWinX + kOriginX, Row(0), kWinX + kOriginX + 11 * 24, Row(0) + 24), 200) << c.speed;
    EXPECT_GT(Inked(kWinX + kOriginX, Row(1), kWinX + kOriginX + 10 * 24, Row(1) + 24), 200) << c.speed;
    EXPECT_EQ(Inked(kWinX + kOriginX + 12 * 24, Row(0), kWinX + kOriginX + 20 * 24, Row(0) + 24), 0);
    // The characters behind the window still show through its frame.
    std::vector<uint32_t> front = Front();
    EXPECT_NE(front[size_t(470) * kW + 220] & 0xFFFFFF, front[size_t(470) * kW + 30] & 0xFFFFFF);
    char name[32];
    std::snprintf(name, sizeof name, "message_speed%d.bmp", c.speed);
    Save(name);
  }
}

TEST_F(ShotsTest, PagePromptAndClickPromptWithTheirIcons) {
  SystemSettings.TextSpeed = 3;
  ShowScene();
  Type(Cp(u8"[太郎]続きは次のページで。\\f"));
  ASSERT_EQ(PendingState, PND_FPROMPT);
  // The page icon follows the text: after the tenth character of the first row.
  EXPECT_EQ(win->pageIcon.sX, kOriginX + 10 * SystemSettings.TextFontSize);
  EXPECT_EQ(win->pageIcon.sY, kOriginY);
  WaitIconStart = 0;
  CDirtyRect dirty;
  AnimateWaitIcon(win, false, &dirty);
  dirty.Flush();
  const int ix = kWinX + win->pageIcon.sX + 8, iy = kWinY + win->pageIcon.sY + 8;
  EXPECT_TRUE(Near(Front()[size_t(iy) * kW + ix] & 0xFFFFFF, 0xF0D040)) << "the last frame, still filled";
  Save("page_prompt.bmp");

  ShowScene();
  Type(Cp(u8"[太郎]クリックを待っています"));
  ASSERT_EQ(PendingState, PND_PROMPT);
  WaitIconStart = 0;
  CDirtyRect again;
  AnimateWaitIcon(win, true, &again);
  again.Flush();
  const int cx = kWinX + win->clickIcon.sX + 8, cy = kWinY + win->clickIcon.sY + 8;
  EXPECT_TRUE(Near(Front()[size_t(cy) * kW + cx] & 0xFFFFFF, 0x60E0F0));
  Save("click_prompt.bmp");
}

TEST_F(ShotsTest, ReadColourOnTheSecondPass) {
  SystemSettings.TextSpeed = 3;
  ShowScene();
  Type(Cp(kTwoLines));
  std::vector<uint32_t> first = Front();
  // Later lines were read since: this line now lies below the read mark.
  CScriptNode* mark = FindNode("START,,", &ReadMarkList);
  ASSERT_NE(mark, nullptr);  // the first pass marked its line read
  int32_t later = 9;
  SetNodeValue(mark, NODE_INT, &later);
  RootScriptFrame.m_pReadMark = nullptr;
  ShowScene();
  Type(Cp(kTwoLines));
  std::vector<uint32_t> second = Front();
  // Where the first pass drew white, the second draws 0xD0E2A0 (B, G, R).
  int checked = 0;
  for (int y = Row(0); y < Row(0) + 24; ++y)
    for (int x = kWinX + kOriginX; x < kWinX + kOriginX + 11 * 24; ++x) {
      const uint32_t a = first[size_t(y) * kW + x], b = second[size_t(y) * kW + x];
      if ((a & 0xFF) < 250 || (a >> 8 & 0xFF) < 250 || (a >> 16 & 0xFF) < 250) continue;  // fully inked only
      EXPECT_NEAR(int(b >> 16 & 0xFF), 0xA0, 2);
      EXPECT_NEAR(int(b >> 8 & 0xFF), 0xE2, 2);
      EXPECT_NEAR(int(b & 0xFF), 0xD0, 2);
      ++checked;
    }
  EXPECT_GT(checked, 50);
  Save("read_colour.bmp");
}

TEST_F(ShotsTest, BackgroundAndTwoCharactersComposedInOrder) {
  win->cVisible = 2;
  RedrawSprites(1);
  std::memcpy(DisplayScreen->bits, ComposeScreen->bits, size_t(kW) * kH * 4);
  PresentRect(0, 0, 0, 0, kW, kH, nullptr);
  std::vector<uint32_t> front = Front();
  auto at = [&](int x, int y) { return front[size_t(y) * kW + x] & 0xFFFFFF; };
  EXPECT_TRUE(Near(at(220, 180), 0xD06080));            // the first character's head
  EXPECT_TRUE(Near(at(580, 180), 0x70A0E0));            // the second character's head
  EXPECT_EQ(at(10, 10), Rgb(Px(SceneScreen, 10, 10)));  // the background around them
  EXPECT_NE(at(220, 180), at(10, 180));
  Save("background_and_sprites.bmp");
}

TEST_F(ShotsTest, FillRedIsRed) {
  win->cVisible = 2;
  SetArgs({255, 0, 0});
  CmdFill();
  RedrawSprites(1);
  std::memcpy(DisplayScreen->bits, ComposeScreen->bits, size_t(kW) * kH * 4);
  PresentRect(0, 0, 0, 0, kW, kH, nullptr);
  std::vector<uint32_t> front = Front();
  EXPECT_EQ(front[size_t(5) * kW + 5] & 0xFFFFFF, 0xFF0000u);
  EXPECT_EQ(front[size_t(590) * kW + 790] & 0xFFFFFF, 0xFF0000u);
  Save("fill_red.bmp");
}

}  // namespace
}  // namespace scenetest
