// The sprite layer: composition order of background, sprites, buttons and
// system sprites; the fill colour; the background's clearing rules; every
// format and draw mode on small pictures; strip frames; animation stepping
// with random blinks and lip-synced mouths; the order message.
#include <gtest/gtest.h>

#include "graphics/AlphaTable.h"
#include "graphics/ImageDraw.h"
#include "graphics/SpriteLayer.h"
#include "platform/crt.h"
#include "scene/WindowTextCommands.h"
#include "scene_fixture.h"

namespace scenetest {
namespace {

// A pixel word 0x00RRGGBB.
constexpr uint32_t Word(int r, int g, int b) { return uint32_t(r) << 16 | uint32_t(g) << 8 | uint32_t(b); }
// An opaque 32-bit pixel over another by the blend arithmetic: d + ((s - d) * 255 >> 8).
constexpr uint32_t Over(uint32_t s, uint32_t d) {
  // The shift by 8 divides by 256, not 255, so an opaque pixel can land one short of its colour:
  // 220 over 0 gives 220 * 255 >> 8 = 219. Going down, the shift rounds toward minus infinity: 0
  // over 200 gives 200 - 200 = 0 exactly. Expected values therefore go through Over and are not
  // written as plain words.
  uint32_t out = 0;
  for (int shift = 0; shift < 24; shift += 8) {
    const int sc = int(s >> shift & 0xFF), dc = int(d >> shift & 0xFF);
    out |= uint32_t(dc + (((sc - dc) * 255) >> 8)) << shift;
  }
  return out;
}

// Fills a record with a picture of the format; every pixel the same.
void Solid(CImageRecord* r, int format, int w, int h, uint32_t rgb, int alpha = 255) {
  // The record may still own blocks from an earlier call, as in the loops below, so they are
  // released before the pointers are overwritten.
  FreeImageRecordBlocks(r);
  r->cFormat = static_cast<signed char>(format);
  r->sWidth = SHORT(w);
  r->sHeight = SHORT(h);
  std::strcpy(r->szName, "pic");
  const size_t n = size_t(w) * h;
  // The palette formats keep one index byte and one alpha byte per pixel, plus a palette block.
  if (format == IMG_INDEXED || format == IMG_PALETTE_ALPHA) {
    r->pPalette = AllocImageBlock(kPaletteBlockSize);
    r->pPixels = AllocImageBlock(DWORD(n));
    r->pAlpha = AllocImageBlock(DWORD(n));
    r->dwPixelBytes = r->dwAlphaBytes = DWORD(n);
    // Palette entries are four bytes in the order blue, green, red, so entry 5 starts at byte 20.
    // Index 5 is used because index 0 means transparent in an 8-bit picture.
    r->pPalette[5 * 4] = BYTE(rgb);
    r->pPalette[5 * 4 + 1] = BYTE(rgb >> 8);
    r->pPalette[5 * 4 + 2] = BYTE(rgb >> 16);
    std::memset(r->pPixels, 5, n);
    std::memset(r->pAlpha, alpha, n);
    return;
  }
  // The remaining formats hold four bytes per pixel with alpha in the top byte. IMG_RGB gets an
  // alpha too, which lets a test show that it is ignored.
  r->pPixels = AllocImageBlock(DWORD(n * 4));
  r->dwPixelBytes = DWORD(n * 4);
  for (size_t i = 0; i < n; ++i) reinterpret_cast<uint32_t*>(r->pPixels)[i] = rgb | uint32_t(alpha) << 24;
}

void Fill(VirtualScreen* s, uint32_t word) {
  for (int i = 0; i < kW * kH; ++i) reinterpret_cast<uint32_t*>(s->bits)[i] = word;
}

class SpriteLayerTest : public SceneTest {
 protected:
  // Rgb reduces the pixel to the form that Word and Over produce, so the results compare directly.
  uint32_t Scene(int x, int y) { return Rgb(Px(SceneScreen, x, y)); }
  uint32_t Compose(int x, int y) { return Rgb(Px(ComposeScreen, x, y)); }
};

// Sprites 1 and 2 overlap from 150 to 199 on both axes. The system sprite and the button lie apart
// from them, so each probed pixel tells which layers reached which screen.
TEST_F(SpriteLayerTest, BackgroundAndTwoSpritesComposeInOrder) {
  CreateSpriteTable(4);
  CreateButtonTable(1);
  Solid(GetSpriteRecord(0), IMG_RGB, 800, 600, Word(0, 0, 200));
  CImageRecord* a = GetSpriteRecord(1);
  CImageRecord* b = GetSpriteRecord(2);
  CImageRecord* sys = GetSpriteRecord(3);
  Solid(a, IMG_RGBA, 100, 100, Word(220, 0, 0));
  SetImageRecordPos(a, 100, 100, 0);
  Solid(b, IMG_RGBA, 100, 100, Word(0, 220, 0));
  SetImageRecordPos(b, 150, 150, 0);
  Solid(sys, IMG_RGBA, 50, 50, Word(250, 250, 0));
  SetImageRecordPos(sys, 400, 400, 0);
  sys->cKind = 1;
  CButtonRecord* button = GetButtonRecord(0);
  Solid(&button->image, IMG_RGBA, 30, 90, Word(0, 100, 100));
  SetImageRecordPos(&button->image, 600, 50, 2);
  // A state other than 0 is set beforehand so that the reset made by the redraw can be seen.
  button->image.bState = 1;

  RedrawSprites(1);
  EXPECT_EQ(Scene(10, 10), Word(0, 0, 200));
  // The expected colours are nested in drawing order: red over blue gives (219, 0, 0), and green
  // over that gives (0, 219, 0). Swapping the two sprites would leave red at (170, 170).
  const uint32_t blue = Word(0, 0, 200), red = Over(Word(220, 0, 0), blue);
  const uint32_t both = Over(Word(0, 220, 0), red);
  EXPECT_EQ(Scene(120, 120), red);
  EXPECT_EQ(Scene(170, 170), both);             // the later sprite lies above
  EXPECT_EQ(Scene(420, 420), Word(0, 0, 200));  // system sprites are not in the scene
  EXPECT_EQ(Scene(610, 60), Word(0, 0, 200));   // nor buttons
  EXPECT_EQ(Compose(170, 170), both);
  EXPECT_EQ(Compose(420, 420), Over(Word(250, 250, 0), blue));
  EXPECT_EQ(Compose(610, 60), Over(Word(0, 100, 100), blue));
  EXPECT_EQ(button->image.bState, 0);  // reset by the redraw
  EXPECT_EQ(SceneLinkDefaultWords().recomposePending, 0);

  // Without system sprites the game object is told to recompose later.
  Fill(ComposeScreen, 0);
  // The compose screen was blackened first, so blue at (420, 420) proves that the background was
  // copied again and that the system sprite was left out.
  RedrawSprites(0);
  EXPECT_EQ(Compose(420, 420), Word(0, 0, 200));
  EXPECT_EQ(SceneLinkDefaultWords().recomposePending, 1);
  // A reset button is not drawn at all.
  button->image.bState = 3;
  // Blackening the screen again makes sure the background read at the button's place comes from
  // this redraw.
  Fill(ComposeScreen, 0);
  RedrawSprites(1);
  EXPECT_EQ(Compose(610, 60), Word(0, 0, 200));
  EXPECT_TRUE(Boxes().empty());
}

// Pure red shows up swapped channels: the stored colour has red in the high byte, 0xFF0000,
// whereas a Windows COLORREF would hold red in the low byte. The blue background must also give
// way, or it would cover the fill.
TEST_F(SpriteLayerTest, FillRedIsRed) {
  CreateSpriteTable(2);
  Solid(GetSpriteRecord(0), IMG_RGB, 800, 600, Word(0, 0, 200));
  SetArgs({255, 0, 0});
  CmdFill();
  EXPECT_EQ(GetSpriteRecord(0)->szName[0], 0);  // the background is hidden
  EXPECT_EQ(SceneLinkDefaultWords().fillColor, 0xFF0000u);
  RedrawSprites(1);
  EXPECT_EQ(Compose(400, 300), Word(255, 0, 0));
  EXPECT_EQ(Scene(0, 0), Word(255, 0, 0));
  // 0x1FF is cut to 0xFF and 0x180 to 0x80, while 0x7F already fits in a byte.
  SetArgs({0x1FF, 0x180, 0x7F});  // only the low byte of each counts
  CmdFill();
  RedrawSprites(1);
  EXPECT_EQ(Compose(1, 1), Word(0xFF, 0x80, 0x7F));
}

TEST_F(SpriteLayerTest, BackgroundClearingRules) {
  CreateSpriteTable(1);
  CImageRecord* bg = GetSpriteRecord(0);
  struct Case {
    const char* what;
    int w, h, x, y, mode;
    uint32_t inside, outside;
  } cases[] = {
      {"a 640 x 480 picture leaves the rest black", 640, 480, 0, 0, 0, Word(10, 20, 30), 0},
      {"moved right: the left part is black", 800, 600, 5, 0, 0, Word(10, 20, 30), 0},
      {"covering and additive: cleared, then added", 800, 600, 0, 0, 1, Word(10, 20, 30), Word(10, 20, 30)},
      {"covering and opaque: drawn as it is", 800, 600, 0, 0, 0, Word(10, 20, 30), Word(10, 20, 30)},
  };
  for (const Case& c : cases) {
    // Old grey content makes a missing clear visible. In the additive case an uncleared screen
    // would give (110, 120, 130) instead of (10, 20, 30).
    Fill(SceneScreen, Word(100, 100, 100));
    Solid(bg, IMG_RGB, c.w, c.h, Word(10, 20, 30));
    // Solid leaves the draw mode alone, so it is set anew for every case; otherwise the additive
    // mode would carry over into the last one.
    bg->cDrawMode = static_cast<signed char>(c.mode);
    SetImageRecordPos(bg, c.x, c.y, 0);
    RedrawSprites(1);
    EXPECT_EQ(Scene(100, 100), c.inside) << c.what;
    // The second probe depends on the case. With the picture moved right by 5 it reads column 2,
    // left of the picture; otherwise it reads (700, 500), which is outside 640 x 480 but inside
    // 800 x 600.
    EXPECT_EQ(Scene(c.x > 0 ? 2 : 700, c.x > 0 ? 300 : 500), c.outside) << c.what;
  }
}

// Each case draws one flat 4 x 4 picture on a flat ground, so a single pixel shows the format's
// arithmetic. The three destination channels differ, which also exposes a mix-up of channels.
TEST_F(SpriteLayerTest, FormatsAndDrawModes) {
  const uint32_t dest = Word(30, 20, 10);
  const int r = 50, g = 100, b = 200, a = 128;
  // The blend scales the difference: 50 over 30 at weight 128 gives 30 + (20 * 128 >> 8) = 40.
  auto blend = [](int s, int d, int w) { return d + (((s - d) * w) >> 8); };
  // The table mix adds two separately looked-up products, so its rounding may differ from the
  // blend's and it needs its own expectation.
  auto table = [](int s, int d, int w) { return AlphaTableValue(w, s) + AlphaTableValue(255 - w, d); };
  // A level of 70 percent becomes 70 * 255 / 100 = 178, and an alpha of 128 drops to 128 * 178 >>
  // 8 = 89. Red 50 over 30 then gives 36 instead of 40.
  const int kind2Alpha = (a * (70 * 255 / 100)) >> 8;
  struct Case {
    const char* what;
    int format, mode, kind, alpha;
    uint32_t expect;
  } cases[] = {
      {"-8 mixes through AlphaTable", IMG_PALETTE_ALPHA, 0, 0, a,
       Word(table(r, 30, a), table(g, 20, a), table(b, 10, a))},
      {"-8 opaque writes the palette", IMG_PALETTE_ALPHA, 0, 0, 255, Word(r, g, b)},
      {"-8 transparent leaves it", IMG_PALETTE_ALPHA, 0, 0, 0, dest},
      {"8 writes the palette", IMG_INDEXED, 0, 0, 255, Word(r, g, b)},
      {"24 is opaque", IMG_RGB, 0, 0, 77, Word(r, g, b)},
      {"32 mode 0 blends by alpha", IMG_RGBA, 0, 0, a,
       Word(blend(r, 30, a), blend(g, 20, a), blend(b, 10, a))},
      {"32 mode 1 adds", IMG_RGBA, 1, 0, a, Word(80, 120, 210)},
      {"32 kind 2 takes the brightness level", IMG_RGBA, 0, 2, a,
       Word(blend(r, 30, kind2Alpha), blend(g, 20, kind2Alpha), blend(b, 10, kind2Alpha))},
      {"32 any other mode as 0", IMG_RGBA, 7, 0, a, Word(blend(r, 30, a), blend(g, 20, a), blend(b, 10, a))},
  };
  // Zeroed because the first Solid call frees whatever blocks the record points to.
  CImageRecord rec{};
  for (const Case& c : cases) {
    Fill(DisplayScreen, dest);
    Solid(&rec, c.format, 4, 4, Word(r, g, b), c.alpha);
    rec.cDrawMode = static_cast<signed char>(c.mode);
    rec.cKind = static_cast<signed char>(c.kind);
    DrawImageRecord(&rec, 10, 10, DisplayScreen, 0, 0, 255, 0, 0);
    EXPECT_EQ(Rgb(Px(DisplayScreen, 11, 11)), c.expect) << c.what;
    // The picture covers 10 to 13 on both axes, so (14, 14) is the first pixel past its corner and
    // must keep the ground colour.
    EXPECT_EQ(Rgb(Px(DisplayScreen, 14, 14)), dest) << c.what;
  }
  // Index 0 is transparent in an 8-bit picture.
  Fill(DisplayScreen, dest);
  Solid(&rec, IMG_INDEXED, 4, 4, Word(r, g, b));
  std::memset(rec.pPixels, 0, 16);
  DrawImageRecord(&rec, 10, 10, DisplayScreen, 0, 0, 255, 0, 0);
  EXPECT_EQ(Rgb(Px(DisplayScreen, 11, 11)), dest);
  // Toward black and toward white by the picture's alpha.
  for (int mode : {2, 3}) {
    Fill(DisplayScreen, Word(128, 128, 128));
    // The picture is black in both modes, so brightening in mode 3 can come from the alpha alone
    // and not from the colour. The bounds below are loose and do not pin the rounding.
    Solid(&rec, IMG_RGBA, 4, 4, 0, 200);
    rec.cDrawMode = static_cast<signed char>(mode);
    rec.cKind = 0;
    DrawImageRecord(&rec, 10, 10, DisplayScreen, 0, 0, 255, 0, 0);
    const int red = int(Px(DisplayScreen, 11, 11) >> 16 & 0xFF);
    if (mode == 2)
      EXPECT_LT(red, 60);
    else
      EXPECT_GT(red, 200);
  }
  // This record belongs to the test and not to a display table, so the test releases its blocks
  // itself.
  FreeImageRecordBlocks(&rec);
}

// Every format runs in every mode, since each pairing may take its own path through the clipping.
// The four places leave a 20 x 20 corner at top left, the same at bottom right, nothing at all,
// and a strip one row high and ten columns wide.
TEST_F(SpriteLayerTest, PartlyOffScreenSpritesAreClipped) {
  CImageRecord rec{};
  for (int format : {IMG_PALETTE_ALPHA, IMG_INDEXED, IMG_RGB, IMG_RGBA}) {
    for (int mode : {0, 1, 2, 3}) {
      Solid(&rec, format, 40, 40, Word(90, 90, 90), 200);
      rec.cDrawMode = static_cast<signed char>(mode);
      for (auto [x, y] :
           {std::pair{-20, -20}, std::pair{780, 580}, std::pair{-100, 300}, std::pair{790, -39}})
        DrawImageRecord(&rec, x, y, DisplayScreen, 0, 0, 255, 0, 0);
    }
  }
  // The screen is not refilled between draws, so these corners show the sum of what the first two
  // places left behind.
  EXPECT_NE(Rgb(Px(DisplayScreen, 0, 0)), 0u);
  EXPECT_NE(Rgb(Px(DisplayScreen, 799, 599)), 0u);
  FreeImageRecordBlocks(&rec);
}

// The three 30-row bands have different colours, so the colour on the screen tells which part of
// the strip was read.
TEST_F(SpriteLayerTest, StripFramesPickRowsOfThePicture) {
  CImageRecord rec{};
  Solid(&rec, IMG_RGBA, 10, 90, 0);
  auto* px = reinterpret_cast<uint32_t*>(rec.pPixels);
  for (int y = 0; y < 90; ++y)
    for (int x = 0; x < 10; ++x)
      px[y * 10 + x] = 0xFF000000u | (y < 30 ? Word(255, 0, 0) : y < 60 ? Word(0, 255, 0) : Word(0, 0, 255));
  // The arguments 1 and 2 ask for frame 1 of a strip whose last frame is 2. The frame height is 90
  // / 3 = 30, so drawing starts at picture row 30, the green band.
  DrawImageRecord(&rec, 100, 100, DisplayScreen, 1, 2, 255, 0, 0);
  EXPECT_EQ(Rgb(Px(DisplayScreen, 105, 100)), Over(Word(0, 255, 0), 0));
  EXPECT_EQ(Rgb(Px(DisplayScreen, 105, 129)), Over(Word(0, 255, 0), 0));
  EXPECT_EQ(Rgb(Px(DisplayScreen, 105, 130)), 0u);  // only one frame high
  FreeImageRecordBlocks(&rec);
}

// Sprite 1 is a system sprite and sprites 2 and 3 are normal ones behind it, so the redraw reports
// both 2 and 3. The check goes by the kind and the place in the table, not by whether the sprite
// is shown.
TEST_F(SpriteLayerTest, SystemSpriteBeforeANormalOneShowsTheOrderMessage) {
  CreateSpriteTable(4);
  Solid(GetSpriteRecord(1), IMG_RGBA, 4, 4, 0);
  GetSpriteRecord(1)->cKind = 1;
  GetSpriteRecord(2)->szName[0] = 0;  // hidden: still counted
  Solid(GetSpriteRecord(3), IMG_RGBA, 4, 4, Word(100, 110, 120));
  SetImageRecordPos(GetSpriteRecord(3), 50, 50, 0);
  RedrawSprites(1);
  std::vector<std::string> boxes = Boxes();
  // An assertion, because the lines below index the vector and must not run on a shorter one.
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[0], Cp(u8"ZEL|スプライトナンバー 2 より後のスプライトで通常スプライトを使用しています。\n"
                         u8"システムスプライトを指定してください。"));
  EXPECT_NE(boxes[1].find(Cp(u8"スプライトナンバー 3 ")), std::string::npos);
  EXPECT_EQ(Scene(51, 51), Over(Word(100, 110, 120), 0));  // drawing goes on
}

// A parts animation: a 20 x 20 black base and group 1 at (2, 2), 4 x 4, whose
// frames 1 and 2 are red and green.
picenc::Bytes Parts(uint8_t groupKind, std::vector<int16_t> values) {
  // Frame 0 of group 1 adds nothing to the base, so a draw showing it leaves black at the group's
  // place. The values list the frame for each position of the animation, and the group kind
  // decides how the positions advance.
  picenc::PartFrame base, red, green;
  base.image = picenc::RgbaImage(20, 20);
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 20; ++x) base.image.Set(x, y, 0, 0, 0, 255);
  red.x = green.x = 2;
  red.y = green.y = 2;
  red.group = green.group = 1;
  red.image = picenc::RgbaImage(4, 4);
  green.image = picenc::RgbaImage(4, 4);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) {
      // Set takes blue, green, red, alpha, so this pixel is red.
      red.image.Set(x, y, 0, 0, 255, 255);
      green.image.Set(x, y, 0, 255, 0, 255);
    }
  return picenc::EncodeAnimParts({base, red, green}, 2, {{0, 0, {0}}, {0, groupKind, values}});
}

// A constant seed makes the random blink wait repeatable.
DWORD FixedSeed() { return 1234; }

// The record lives outside the sprite table and is drawn directly. Drawing is what advances an
// animation, so each call of Draw is one step and the number of calls in a test matters.
class AnimationTest : public SpriteLayerTest {
 protected:
  void Load(const picenc::Bytes& file) {
    FreeImageRecordBlocks(&rec);
    rec = CImageRecord{};
    // A failed assertion here leaves Load but not the calling test, which then goes on with a
    // record that may hold no picture.
    ASSERT_EQ(DecodeImageFile(&rec, file.data(), file.size(), 1, 1), 1);
    std::strcpy(rec.szName, "anim");
  }
  // The colour of group 1 after one draw.
  uint32_t Draw() {
    // The grey ground tells a drawn black base from nothing drawn. Group 1 covers 2 to 5 on both
    // axes, so (3, 3) lies inside it.
    Fill(DisplayScreen, Word(9, 9, 9));
    DrawImageRecord(&rec, 0, 0, DisplayScreen, 0, 0, 255, 0, 0);
    return Rgb(Px(DisplayScreen, 3, 3));
  }
  void TearDown() override {
    FreeImageRecordBlocks(&rec);
    // Drops the fixed seed so that it does not reach later tests.
    SetBlinkSeedSource(nullptr);
    SpriteLayerTest::TearDown();
  }
  CImageRecord rec{};
};

// Over the black base (drawn over the grey fill, which it covers exactly).
constexpr uint32_t kRed = Over(Word(255, 0, 0), 0), kGreen = Over(Word(0, 255, 0), 0), kBase = 0;

// A draw shows the current position and then steps, so the three values appear in order and the
// fourth draw is back at the first.
TEST_F(AnimationTest, GroupsStepThroughTheirRecordAndWrap) {
  Load(Parts(0, {0, 1, 2}));
  const uint32_t want[] = {kBase, kRed, kGreen, kBase, kRed};
  for (uint32_t w : want) EXPECT_EQ(Draw(), w);
}

TEST_F(AnimationTest, RandomBlinkWaitsOnFrameZero) {
  SetBlinkSeedSource(FixedSeed);
  plat::crt_srand(1234);
  // The test works out the wait from the same generator and seed; the remainder plus 1 lies
  // between 1 and 127. A wait of 5 would mean six draws of frame 0, then red.
  const int wait = plat::crt_rand() % 127 + 1;
  Load(Parts(1, {0, 1, 2}));
  // The draw that sets the wait does not step; then the wait counts down.
  for (int i = 0; i <= wait; ++i) EXPECT_EQ(Draw(), kBase) << "draw " << i;
  EXPECT_EQ(Draw(), kRed);
  EXPECT_EQ(Draw(), kGreen);
  EXPECT_EQ(Draw(), kBase);  // a new wait begins
  // Even the shortest wait of 1 gives two draws of frame 0, one that sets it and one that counts
  // it down, so this holds for any new wait.
  EXPECT_EQ(Draw(), kBase);
  EXPECT_GE(wait, 1);
  EXPECT_LE(wait, 127);
}

// These are globals because the links are given lambdas without captures, which can reach nothing
// local to the test.
int32_t g_pairs[32];
DWORD g_elapsed = 0;

// The position advances on every draw, also while the mouth is held shut. The third draw is thus
// at position 2 and shows green, and the fourth at position 3 would show red but for the time
// being past the last interval.
TEST_F(AnimationTest, MouthShowsFrameZeroInsideAnInterval) {
  const int32_t pairs[] = {100, 200, 300, 400, -1, -1};
  std::memset(g_pairs, 0, sizeof g_pairs);
  std::memcpy(g_pairs, pairs, sizeof pairs);
  SceneLinks links = DefaultSceneLinks();
  links.GetVoiceLevelTable = []() -> const int32_t* { return g_pairs; };
  links.GetVoiceElapsed = []() { return g_elapsed; };
  SetSceneLinks(&links);
  Load(Parts(2, {1, 1, 2, 1}));
  GetImageGroupRect(&rec, 1)->dwActive = 1;  // lip sync started the mouth
  struct Step {
    DWORD elapsed;
    uint32_t colour;
  } steps[] = {
      {150, kBase},   // position 0: frame 0 anyway
      {150, kBase},   // inside (100, 200): the mouth is shut
      {250, kGreen},  // between the intervals: the record's frame
      {500, kBase},   // after the last interval
      {250, kBase},   // wrapped to position 0
      {250, kRed},
  };
  for (const Step& s : steps) {
    g_elapsed = s.elapsed;
    EXPECT_EQ(Draw(), s.colour) << "at " << s.elapsed;
  }
  // Without timing the normal animation plays.
  links.GetVoiceLevelTable = []() -> const int32_t* { return nullptr; };
  Load(Parts(2, {0, 1}));
  GetImageGroupRect(&rec, 1)->dwActive = 1;
  // 150 lies inside the first interval used above, so red on the second draw shows that no
  // interval is applied without a table.
  g_elapsed = 150;
  EXPECT_EQ(Draw(), kBase);
  EXPECT_EQ(Draw(), kRed);
}

TEST_F(AnimationTest, FramesOfTheOtherAnimatedFormats) {
  std::vector<picenc::RgbaImage> frames(3, picenc::RgbaImage(8, 8));
  const uint8_t shade[3] = {10, 200, 90};
  for (int f = 0; f < 3; ++f)
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 8; ++x) frames[size_t(f)].Set(x, y, shade[f], shade[f], shade[f], 255);
  // Position 3 names frame 7 of three, and the draw shows the last frame, shade 90. Keeping the
  // previous frame would show 200 instead.
  Load(picenc::EncodeAnimFrames(frames, {{0, 0, {0, 2, 1, 7}}}));  // 7 is no frame
  const uint32_t fill = Word(9, 9, 9);
  const uint32_t want[] = {Over(Word(10, 10, 10), fill), Over(Word(90, 90, 90), fill),
                           Over(Word(200, 200, 200), fill), Over(Word(90, 90, 90), fill),
                           Over(Word(10, 10, 10), fill)};
  for (uint32_t w : want) EXPECT_EQ(Draw(), w);
  EXPECT_EQ(HasVisibleSprite(-1), 0);  // not in the sprite table
}

TEST_F(SpriteLayerTest, HasVisibleSpriteByFormat) {
  EXPECT_EQ(HasVisibleSprite(-1), 0);  // no table
  CreateSpriteTable(3);
  Solid(GetSpriteRecord(1), IMG_RGBA, 2, 2, 0);
  EXPECT_EQ(HasVisibleSprite(-1), 0);
  // Format and name are set without any pixels, so the answers below rest on these two fields. The
  // plain picture in sprite 1 does not count, even when asked for by number.
  GetSpriteRecord(2)->cFormat = IMG_ANIM_FRAMES;
  std::strcpy(GetSpriteRecord(2)->szName, "x");
  struct Case {
    int n, result;
  } cases[] = {{-1, 1}, {-2, 0}, {-3, 0}, {-4, 1}, {2, 1}, {1, 0}, {5, 0}};
  for (const Case& c : cases) EXPECT_EQ(HasVisibleSprite(c.n), c.result) << c.n;
}

TEST_F(SpriteLayerTest, ScreenCopiesAreCutToThePictures) {
  Fill(ComposeScreen, Word(1, 2, 3));
  // The rectangle reaches past the 800 x 600 screens on all four sides, so an uncut copy would run
  // outside their pixels.
  RECT r = {-50, -50, 900, 700};
  CopyLayerRect(nullptr, DisplayScreen->bits, ComposeScreen->bits, &r);
  EXPECT_EQ(Rgb(Px(DisplayScreen, 0, 0)), Word(1, 2, 3));
  EXPECT_EQ(Rgb(Px(DisplayScreen, 799, 599)), Word(1, 2, 3));
  Fill(DisplayScreen, 0);
  // Right and bottom are inclusive here, unlike the usual Windows rectangle: pixel 19 is copied
  // and pixel 20 is not.
  RECT o = {10, 10, 19, 19};
  CopyScreenRect(nullptr, DisplayScreen->bits, ComposeScreen->bits, &r, 0, 0, 0, &o);
  EXPECT_EQ(Rgb(Px(DisplayScreen, 19, 19)), Word(1, 2, 3));
  EXPECT_EQ(Rgb(Px(DisplayScreen, 20, 20)), 0u);
  CopyLayerRect(nullptr, DisplayScreen->bits, nullptr, &r);  // no source: nothing
}

}  // namespace
}  // namespace scenetest
