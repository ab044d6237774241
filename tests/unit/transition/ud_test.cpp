// ud and its transitions: what each kind queues, the frames at chosen virtual
// times (exact pixels where the arithmetic is exact), tick counts of the stripes,
// skipping and the no-effects setting, the rule picture, the load cross-fade.
#include <ftw.h>
#include <sys/stat.h>
#include <unistd.h>

#include "../../../tools/picenc/PicEncoder.h"
#include "files/files_fixture.h"
#include "graphics/ImageLoader.h"
#include "script/CommandTable.h"
#include "transition/transition_fixture.h"

using namespace tt;

namespace {

std::string Cp(const char8_t* utf8) { return plat::Utf8ToCp932(reinterpret_cast<const char*>(utf8)); }

struct KindCase {
  int32_t kind, a1, a2;
  int32_t code, w5, w6;
};
constexpr int32_t T = 5000;  // the clock when ud runs
const KindCase kKinds[] = {
    {0, 0, 0, 5, 0, 0},       {0, 300, 0, 5, 0, 0},    {1, 0, 0, 6, 1000, T},    {1, 300, 0, 6, 300, T},
    {1, -300, 0, 6, 1000, T}, {2, 0, 0, 7, 1000, T},   {2, 0, 400, 7, 400, T},   {2, 0, -1, 7, 1000, T},
    {3, 0, 0, 5, 0, 0},       {9, 50, 0, 5, 0, 0},     {10, 0, 0, 9, 12, 0},     {10, 5, 0, 9, 5, 0},
    {13, 0, 0, 12, 12, 0},    {14, 30, 0, 5, 0, 0},    {15, 0, 0, 13, 12, 0},    {15, -4, 0, 13, 12, 0},
    {18, 7, 0, 16, 7, 0},     {19, 0, 0, 17, 1000, T}, {19, 250, 0, 17, 250, T}, {39, 0, 0, 37, 1000, T},
    {39, -1, 0, 37, 1000, T}, {40, 100, 0, 5, 0, 0},   {-1, 100, 0, 5, 0, 0},    {INT32_MIN, 0, 0, 5, 0, 0},
};

TEST_F(TransitionTest, CommandsAreInTheTable) {
  EXPECT_STREQ(CommandNameTable[207], "ud");
  EXPECT_STREQ(CommandNameTable[208], "udwait");
  EXPECT_EQ(CommandHandlerTable[207], &CmdUd);
  EXPECT_EQ(CommandHandlerTable[208], &CmdUdWait);
}

TEST_F(TransitionTest, KindTable) {
  for (const KindCase& c : kKinds) {
    const UdCommand cmd = UdCommandFor(c.kind, c.a1, c.a2, DWORD(T));
    EXPECT_EQ(cmd.code, c.code) << c.kind << "," << c.a1;
    EXPECT_EQ(cmd.w5, c.w5) << c.kind << "," << c.a1;
    EXPECT_EQ(cmd.w6, c.w6) << c.kind << "," << c.a1;
  }
}

TEST_F(TransitionTest, UdPreparesBothPicturesClosesTheWindowsAndWaits) {
  Rec().now = T;
  Ud("(1,300)");
  EXPECT_TRUE(AllOf(LAYER_SETTLED, kOld));
  EXPECT_TRUE(AllOf(LAYER_DISPLAY, kOld));
  EXPECT_TRUE(AllOf(LAYER_SCENE, kNew));
  EXPECT_TRUE(Logged("RedrawSprites 0"));
  EXPECT_EQ(Rec().windowVisibility, (std::vector<int>{kWindowClosed, kWindowClosed}));
  EXPECT_EQ(Rec().pendingState, kPendingEffect);
  EXPECT_EQ(Rec().saveAllowed, 0);
  EXPECT_EQ(Rec().loadAllowed, 0);
  const CGraphicCommand& e = GraphicCommandQueue[0];
  const int32_t words[] = {0, 0, 800, 600, 300, T, 0, 0, 0, 0};
  EXPECT_EQ(e.nCode, 6);
  for (int i = 0; i < kGraphicCommandWords; ++i) EXPECT_EQ(e.nWord[i], words[i]) << "w" << i + 1;
  // udwait does nothing.
  Rec().calls.clear();
  CmdUdWait();
  EXPECT_TRUE(Rec().calls.empty());
  EXPECT_EQ(GraphicCommandCode(), 6);
}

TEST_F(TransitionTest, UdZeroShowsTheCompositionAtOnceAndKeepsTheWindows) {
  Ud("(0)");
  EXPECT_TRUE(Logged("RedrawSprites 1"));  // the current window is shown
  EXPECT_EQ(Rec().windowVisibility, (std::vector<int>{kWindowShown, kWindowHidden}));
  EXPECT_EQ(GraphicCommandCode(), 5);
  EXPECT_EQ(Tick(), 1);
  EXPECT_TRUE(AllOf(LAYER_SETTLED, kCompose));
  EXPECT_TRUE(AllOf(LAYER_DISPLAY, kCompose));
  EXPECT_TRUE(Logged("RedrawWindowText 1 0 null"));
  EXPECT_FALSE(Logged("DrawOverlayEffects 3 1"));
  EXPECT_EQ(Rec().pendingState, kPendingNone);
  EXPECT_EQ(Rec().framePhase, 0);
  EXPECT_EQ(Rec().saveAllowed, 1);
  EXPECT_EQ(Rec().loadAllowed, 1);
  EXPECT_EQ(GraphicCommandCode(), 0);
  // With the current window not shown, the redraw leaves the system sprites out.
  Rec().windowVisibility[0] = kWindowHidden;
  Rec().calls.clear();
  Ud("(0)");
  EXPECT_TRUE(Logged("RedrawSprites 0"));
}

TEST_F(TransitionTest, KindsWithoutATransitionShowTheSceneAtOnceWithTheWindowsClosed) {
  for (const char* args : {"(5)", "(14)", "(40)", "(-1)"}) {
    SetUp();
    Ud(args);
    EXPECT_EQ(Rec().windowVisibility, (std::vector<int>{kWindowClosed, kWindowClosed})) << args;
    EXPECT_EQ(RunOut(), 1) << args;
    EXPECT_TRUE(AllOf(LAYER_DISPLAY, kCompose)) << args;
    EXPECT_FALSE(Logged("RedrawWindowText 1 0 null")) << args;
  }
}

struct FadeFrame {
  DWORD at;  // ms after ud
  int alpha;
};

TEST_F(TransitionTest, CrossfadeFramesAreExactAndEndOnTime) {
  const FadeFrame frames[] = {{33, 8}, {250, 64}, {500, 128}, {999, 255}};
  Rec().now = T;
  Ud("(1,0)");
  for (const FadeFrame& f : frames) {
    Rec().now = T + f.at;
    EXPECT_EQ(UpdateGraphicCommand(), 1);
    EXPECT_EQ(TransitionProgress, f.alpha);
    const uint32_t expect = Mix(kOld, kNew, f.alpha, 8);
    EXPECT_TRUE(AllOf(LAYER_DISPLAY, expect)) << f.at << " " << std::hex << Px(LAYER_DISPLAY, 0, 0);
    EXPECT_TRUE(AllOf(LAYER_SETTLED, kOld));
    EXPECT_EQ(Rec().pendingState, kPendingEffect);
  }
  Rec().now = T + 1000;
  EXPECT_EQ(UpdateGraphicCommand(), 1);
  EXPECT_TRUE(AllOf(LAYER_DISPLAY, kNew));
  EXPECT_TRUE(AllOf(LAYER_SETTLED, kNew));
  EXPECT_EQ(TransitionProgress, 256);
  EXPECT_EQ(Rec().pendingState, kPendingNone);
  // 300 ms given: 300 ms taken.
  SetUp();
  Rec().now = T;
  Ud("(1,300)");
  Rec().now = T + 299;
  UpdateGraphicCommand();
  EXPECT_EQ(Rec().pendingState, kPendingEffect);
  Rec().now = T + 300;
  UpdateGraphicCommand();
  EXPECT_EQ(Rec().pendingState, kPendingNone);
}

struct EndCase {
  const char* args;
  DWORD running;  // still running at this time
  DWORD ended;    // ended at this time
};
const EndCase kEnds[] = {
    {"(30,1000)", 999, 1000},                             // split blend: the whole time
    {"(31,1000)", 499, 500},                              // mosaic: half the time
    {"(2,\"none\",0)", 499, 500}, {"(33,0)", 999, 1000},  // dissolve
    {"(37,200)", 99, 100},                                // random runs: half
    {"(19,100)", 99, 100},        {"(21,100)", 99, 100},
};

TEST_F(TransitionTest, TimedKindsEndAfterTheirTime) {
  for (const EndCase& c : kEnds) {
    SetUp();
    Rec().now = T;
    Ud(c.args);
    Rec().now = T + c.running;
    UpdateGraphicCommand();
    EXPECT_EQ(Rec().pendingState, kPendingEffect) << c.args;
    Rec().now = T + c.ended;
    UpdateGraphicCommand();
    EXPECT_EQ(Rec().pendingState, kPendingNone) << c.args;
  }
}

struct StripeCase {
  const char* args;
  int ticks;  // drawing ticks and the ending one
};
const StripeCase kStripes[] = {{"(10,0)", 13}, {"(11,0)", 13}, {"(12,5)", 6},  {"(13,0)", 13},
                               {"(15,0)", 80}, {"(16,0)", 80}, {"(17,0)", 63}, {"(18,100)", 19}};

TEST_F(TransitionTest, StripesCountTicksNotTime) {
  for (const StripeCase& c : kStripes) {
    SetUp();
    Ud(c.args);
    Rec().now += 100000;  // the clock does not matter
    EXPECT_EQ(RunOut(), c.ticks) << c.args;
    EXPECT_TRUE(AllOf(LAYER_DISPLAY, kNew)) << c.args;
    EXPECT_EQ(StripeStep, 0);
    EXPECT_EQ(StripeOffset, -12);
  }
}

TEST_F(TransitionTest, StripeFramesRevealTheRightColumnsAndRows) {
  auto isNew = [](int x, int y) { return Px(LAYER_DISPLAY, x, y) == kNew; };
  Ud("(10,0)");
  Tick();
  EXPECT_TRUE(isNew(0, 0) && isNew(12, 300) && isNew(792, 599));
  EXPECT_FALSE(isNew(1, 0) || isNew(11, 0) || isNew(799, 0));
  Tick();
  EXPECT_TRUE(isNew(1, 5) && isNew(13, 5));
  SetUp();
  Ud("(11,0)");  // from the right of each group; column 0 only at the end
  Tick();
  EXPECT_TRUE(isNew(12, 0) && isNew(24, 0));
  EXPECT_FALSE(isNew(0, 0) || isNew(11, 0));
  for (int i = 0; i < 11; ++i) Tick();
  EXPECT_TRUE(isNew(1, 0));
  EXPECT_FALSE(isNew(0, 0));
  Tick();
  EXPECT_TRUE(isNew(0, 0));
  SetUp();
  Ud("(13,0)");  // rows from the bottom of each group
  Tick();
  EXPECT_TRUE(isNew(0, 12) && isNew(400, 588));
  EXPECT_FALSE(isNew(0, 0) || isNew(0, 599));
  SetUp();
  Ud("(15,0)");  // sweep from the left: after c = -12 .. 0
  for (int i = 0; i < 13; ++i) Tick();
  EXPECT_TRUE(isNew(0, 0) && isNew(10, 0) && isNew(11, 0) && isNew(132, 0));
  EXPECT_FALSE(isNew(1, 0) || isNew(144, 0) || isNew(799, 0));
  SetUp();
  Ud("(16,0)");  // mirrored from the right edge
  for (int i = 0; i < 13; ++i) Tick();
  EXPECT_TRUE(isNew(790, 0) && isNew(789, 0) && isNew(668, 0));
  EXPECT_FALSE(isNew(799, 0) || isNew(656, 0) || isNew(0, 0));
  SetUp();
  Ud("(18,0)");  // rows from the bottom edge
  for (int i = 0; i < 13; ++i) Tick();
  EXPECT_TRUE(isNew(0, 590) && isNew(0, 589));
  EXPECT_FALSE(isNew(0, 599) || isNew(0, 0));
}

TEST_F(TransitionTest, ZeroOrNegativeDurationsAndPitchesEndAtOnce) {
  struct Queued {
    int32_t code, w5;
  };
  const Queued cases[] = {{6, 0}, {6, -5}, {7, 0}, {29, -1}, {80, 0}, {9, 0}, {12, -3}, {13, 0}, {16, -12}};
  for (const Queued& q : cases) {
    SetUp();
    Ud("(1)");
    SetGraphicCommand(q.code, 0, 0, 800, 600, q.w5, int32_t(Rec().now));
    EXPECT_EQ(Tick(), 1) << q.code;
    EXPECT_NE(GraphicCommandCode(), q.code) << q.code;
    EXPECT_TRUE(AllOf(LAYER_SETTLED, kNew)) << q.code;
  }
}

// Patterns, so that zooms and shifts show.
void FillPattern(int layer, uint32_t seed) {
  uint32_t* s = Screen(layer);
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x)
      s[size_t(y) * kW + x] = (uint32_t(x * 7 + seed) & 0xFF) | (uint32_t(y * 3) << 8) | ((seed * 31) << 16);
}

struct FinalScreens {
  std::vector<uint32_t> settled, display;
  int scenePending;
  int ticks;
};

class SkipTest : public TransitionTest {
 protected:
  void SetUp() override {
    TransitionTest::SetUp();
    host_.RedrawSprites = [](int) { FillPattern(LAYER_SCENE, 90); };
    FillPattern(LAYER_SCENE, 5);
  }
  FinalScreens Run(int kind, int skipMode, int noEffects) {
    SetUp();
    char args[32];
    const int a1 = (kind >= 10 && kind <= 18) ? (kind >= 15 ? 100 : 0) : 100;
    std::snprintf(args, sizeof args, "(%d,%d)", kind, a1);
    Rec().skipMode = skipMode;
    SystemSettings.NoEffects = noEffects;
    Ud(args);
    FinalScreens f;
    f.ticks = RunOut();
    f.settled = Snap(LAYER_SETTLED);
    f.display = Snap(LAYER_DISPLAY);
    f.scenePending = Rec().scenePending;
    return f;
  }
};

TEST_F(SkipTest, SkippingAndNoEffectsEndInTheFirstTickWithTheSameScreens) {
  for (int kind = 1; kind <= 39; ++kind) {
    if (kind == 2) continue;  // the rule wipe has its own test
    const FinalScreens out = Run(kind, 1, 0);
    const FinalScreens skip = Run(kind, kind % 2 ? 4 : 8, 0);
    const FinalScreens none = Run(kind, 1, 1);
    // The kinds without a transition of their own show the composition.
    const bool atOnce = UdCommandFor(kind, 100, 0, 0).code == GC_SHOW_SCENE;
    const std::vector<uint32_t> scene = Snap(atOnce ? LAYER_COMPOSE : LAYER_SCENE);
    ASSERT_GT(out.ticks, 0) << kind;
    EXPECT_EQ(skip.ticks, 1) << kind;
    EXPECT_EQ(none.ticks, 1) << kind;
    EXPECT_TRUE(skip.settled == out.settled && skip.display == out.display) << kind;
    EXPECT_TRUE(none.settled == out.settled && none.display == out.display) << kind;
    const bool held = kind == 19 || kind == 23;  // codes 17 and 21: the enlarged centre of the old picture
    EXPECT_EQ(out.display == scene, !held) << kind;
    EXPECT_EQ(out.settled, out.display) << kind;
    EXPECT_EQ(out.scenePending, (kind == 19 || kind == 21 || kind == 23) ? 1 : 0) << kind;
  }
}

TEST_F(TransitionTest, ShrinkingOldPictureRestoresTheSceneBehindIt) {
  Rec().now = T;
  Ud("(21,1000)");
  Rec().now = T + 500;  // q = 128: the old picture at 127/255 of its size
  UpdateGraphicCommand();
  EXPECT_EQ(Px(LAYER_DISPLAY, 400, 300), kOld);
  EXPECT_EQ(Px(LAYER_DISPLAY, 10, 10), kNew);
  const int32_t first[4] = {ZoomRect[0], ZoomRect[1], ZoomRect[2], ZoomRect[3]};
  EXPECT_EQ(first[2], 398);  // trunc(800 * 127 / 255)
  Rec().now = T + 900;
  UpdateGraphicCommand();
  EXPECT_EQ(Px(LAYER_DISPLAY, first[0], first[1]), kNew);  // the previous rectangle restored
  EXPECT_EQ(Px(LAYER_DISPLAY, 400, 300), kOld);
  // A tick past the end draws the frame at 256: nothing of the old picture stays.
  Rec().now = T + 1200;
  UpdateGraphicCommand();
  EXPECT_TRUE(AllOf(LAYER_DISPLAY, kNew));
  EXPECT_TRUE(AllOf(LAYER_SETTLED, kNew));
  EXPECT_EQ(Rec().scenePending, 1);
  EXPECT_EQ(ZoomRect[0] | ZoomRect[1] | ZoomRect[2] | ZoomRect[3], 0);
}

TEST_F(TransitionTest, IrisCloseFramesAndItsCounter) {
  Rec().now = T;
  Ud("(25,1000)");
  Rec().now = T + 500;  // q = 128, r = 249
  UpdateGraphicCommand();
  EXPECT_EQ(WipeRadius, 249);
  EXPECT_EQ(Px(LAYER_DISPLAY, 400, 300), kOld);
  EXPECT_EQ(Px(LAYER_DISPLAY, 400 + 240, 300), kOld);
  EXPECT_EQ(Px(LAYER_DISPLAY, 400 + 260, 300), kNew);
  EXPECT_EQ(Px(LAYER_DISPLAY, 5, 5), kOld);  // rows the circle does not reach keep the old picture
  Rec().now = T + 900;                       // r = 49: the square of the previous radius back to the scene
  UpdateGraphicCommand();
  EXPECT_EQ(Px(LAYER_DISPLAY, 400 + 200, 300), kNew);
  EXPECT_EQ(Px(LAYER_DISPLAY, 400 + 40, 300), kOld);
  Rec().now = T + 1000;
  UpdateGraphicCommand();
  EXPECT_EQ(WipeRadius, 0);
  EXPECT_TRUE(AllOf(LAYER_DISPLAY, kNew));
}

TEST_F(TransitionTest, ZoomIntoTheOldPictureHoldsTheDisplay) {
  FillPattern(LAYER_SCENE, 5);
  Ud("(19,100)");
  std::vector<uint32_t> old = Snap(LAYER_SETTLED);
  Rec().now += 100;
  UpdateGraphicCommand();
  EXPECT_EQ(Rec().scenePending, 1);
  EXPECT_EQ(Snap(LAYER_SETTLED), Snap(LAYER_DISPLAY));
  // The central 3 x 2 pixels of the old picture enlarged to the whole screen.
  EXPECT_EQ(Px(LAYER_DISPLAY, 0, 0), old[299 * kW + 399]);
  EXPECT_EQ(Px(LAYER_DISPLAY, 799, 599), old[300 * kW + 401]);
  // The held display is not recomposed until the next effect command.
  CImageRecord anim{};
  std::strcpy(anim.szName, "a");
  anim.cFormat = IMG_ANIM_FRAMES;
  Rec().sprites = {&anim};
  EXPECT_EQ(UpdateGraphicCommand(), 0);
}

TEST_F(TransitionTest, LoadCrossfadeRestoresTheSavedState) {
  for (int32_t saved : {32, 8}) {  // PND_SLCT, PND_PROMPT
    SetUp();
    FillScreen(LAYER_SETTLED, kOld);
    FillScreen(LAYER_SCENE, kNew);
    Rec().now = T;
    Rec().messageText = "page";
    Rec().windowVisibility[0] = kWindowClosed;
    Rec().pendingState = kPendingEffect;
    SetGraphicCommand(80, 0, 0, 800, 600, kLoadCrossfadeMs, T, saved, 1);
    Rec().now = T + 250;
    EXPECT_EQ(UpdateGraphicCommand(), 1);
    EXPECT_TRUE(AllOf(LAYER_DISPLAY, Mix(kOld, kNew, 128, 8)));
    Rec().now = T + 500;
    Rec().calls.clear();
    Rec().saveAllowed = 0;
    EXPECT_EQ(UpdateGraphicCommand(), 1);
    EXPECT_TRUE(AllOf(LAYER_DISPLAY, kNew) && AllOf(LAYER_SETTLED, kNew));
    EXPECT_EQ(Rec().pendingState, saved);
    EXPECT_EQ(Rec().continueFlag, 1);
    EXPECT_EQ(Rec().framePhase, 0);
    EXPECT_EQ(Rec().saveAllowed, 0);  // the load allows saving itself
    EXPECT_TRUE(Logged("RestoreChoiceCursor"));
    EXPECT_EQ(Rec().windowVisibility[0], kWindowShown);
    EXPECT_TRUE(Logged("DrawMsgWindow 0 1 1"));
    EXPECT_TRUE(Logged("RedrawWindowText 1 1 null"));
    if (saved == 32) {
      EXPECT_TRUE(Logged("RedrawChoicesAfterLoad"));
      EXPECT_EQ(GraphicCommandCode(), 0);
    } else {
      EXPECT_FALSE(Logged("RedrawChoicesAfterLoad"));
      EXPECT_EQ(GraphicCommandCode(), GC_TYPEWRITER);
      EXPECT_EQ(GraphicCommandQueue[0].nWord[0], 0);
    }
  }
  // A pending choice with an empty page still shows the window before the choices.
  SetUp();
  Rec().windowVisibility[0] = kWindowHidden;
  SetGraphicCommand(80, 0, 0, 800, 600, kLoadCrossfadeMs, int32_t(Rec().now), 32, 0);
  Rec().skipMode = 8;
  UpdateGraphicCommand();
  EXPECT_EQ(Rec().windowVisibility[0], kWindowShown);
  EXPECT_TRUE(Logged("DrawMsgWindow 0 1 1"));
  EXPECT_FALSE(Logged("RedrawWindowText 1 1 null"));
}

// --- Rule wipes through .msk pictures in a game folder ---

class RuleWipeTest : public TransitionTest {
 protected:
  void SetUp() override {
    TransitionTest::SetUp();
    char tmpl[] = "/tmp/zel-rule-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir_ = tmpl;
    ASSERT_EQ(mkdir((dir_ + "/grp").c_str(), 0755), 0);
    ASSERT_TRUE(plat::SetGameFolder(dir_));
    SetImageLoaderEnv(CImageLoaderEnv{});
  }
  void TearDown() override {
    nftw(
        dir_.c_str(), [](const char* p, const struct stat*, int, struct FTW*) { return remove(p); }, 16,
        FTW_DEPTH | FTW_PHYS);
    TransitionTest::TearDown();
  }
  void WriteMask(const std::string& name, int w, int h, uint8_t (*value)(int x, int y)) {
    picenc::Bytes v(size_t(w) * h);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) v[size_t(y) * w + x] = value(x, y);
    ASSERT_TRUE(files_test::WriteBytes(dir_ + "/grp/" + name, picenc::EncodeRuleMask(w, h, v)));
  }
  // The next ud on the same rule picture: the scene so far is the old picture again.
  static void Again() {
    ClearGraphicCommands();
    Rec().pendingState = kPendingNone;
    FillScreen(LAYER_SCENE, kOld);
    plat::ClearHeadlessBoxLog();
  }
  static int RuleW(int r, int s) {
    const int w = (r + 256 - s) >> 1;
    return w < 0 ? 0 : (w > 128 ? 128 : w);
  }
  std::string dir_;
};

uint8_t Gradient(int x, int) { return uint8_t(x * 255 / 799); }

TEST_F(RuleWipeTest, FramesFollowTheRuleValues) {
  WriteMask("grad.msk", 800, 600, Gradient);
  Rec().now = T;
  Ud("(2,\"grad\",1000)");
  ASSERT_TRUE(plat::HeadlessBoxLog().empty());
  struct Frame {
    DWORD at;
    int s;  // trunc(q / 512 * 512)
  };
  for (const Frame f : {Frame{33, 32}, Frame{125, 128}, Frame{250, 256}, Frame{400, 408}}) {
    Rec().now = T + f.at;
    ASSERT_EQ(UpdateGraphicCommand(), 1);
    for (int x : {0, 1, 100, 399, 400, 640, 798, 799}) {
      const uint32_t expect = Mix(kNew, kOld, RuleW(Gradient(x, 0), f.s), 7);
      EXPECT_EQ(Px(LAYER_DISPLAY, x, 0), expect) << f.at << " x " << x;
      EXPECT_EQ(Px(LAYER_DISPLAY, x, 599), expect) << f.at << " x " << x;
    }
  }
  Rec().now = T + 500;
  UpdateGraphicCommand();
  EXPECT_TRUE(AllOf(LAYER_DISPLAY, kNew));
  EXPECT_EQ(Rec().pendingState, kPendingNone);
}

TEST_F(RuleWipeTest, BothArithmeticPathsStayWithinOneStep) {
  WriteMask("grad.msk", 800, 600, Gradient);
  Rec().now = T;
  Ud("(2,\"grad\",1000)");
  *GetApp()->GetMmxFlagPtr() = 1;
  Rec().now = T + 125;
  UpdateGraphicCommand();
  for (int x = 0; x < 800; x += 37)
    for (int i = 0; i < 3; ++i) {
      const int got = int((Px(LAYER_DISPLAY, x, 10) >> (8 * i)) & 0xFF);
      const int plain = int((Mix(kNew, kOld, RuleW(Gradient(x, 0), 128), 7) >> (8 * i)) & 0xFF);
      EXPECT_LE(std::abs(got - plain), 1) << x;
    }
}

TEST_F(RuleWipeTest, OtherSizesAreStretchedAndAMissingPictureKeepsThePrevious) {
  // Before any picture the rule is all zero: a plain blend done after a quarter.
  Rec().now = T;
  Ud("(2,\"nothing\",1000)");
  const std::string open = Cp(u8"ファイルオープンエラー");
  ASSERT_EQ(plat::HeadlessBoxLog().size(), 1u);
  EXPECT_EQ(plat::HeadlessBoxLog()[0].caption, open);
  Rec().now = T + 125;
  UpdateGraphicCommand();
  EXPECT_TRUE(AllOf(LAYER_DISPLAY, Mix(kNew, kOld, RuleW(0, 128), 7)));
  // A 100 x 10 picture stretched to 800 x 600: left half 0, right half 255.
  SetUp();
  WriteMask("half.msk", 100, 10, [](int x, int) { return uint8_t(x < 50 ? 0 : 255); });
  Rec().now = T;
  Ud("(2,\"half\",1000)");
  Rec().now = T + 250;
  UpdateGraphicCommand();
  EXPECT_EQ(Px(LAYER_DISPLAY, 0, 300), kNew);  // w = 0
  EXPECT_EQ(Px(LAYER_DISPLAY, 799, 300), Mix(kNew, kOld, 127, 7));
  // The next wipe with a missing picture runs with the previous rule.
  Again();
  Rec().now = T;
  Ud("(2,\"missing\",1000)");
  Rec().now = T + 250;
  UpdateGraphicCommand();
  EXPECT_EQ(Px(LAYER_DISPLAY, 0, 300), kNew);
  EXPECT_EQ(Px(LAYER_DISPLAY, 799, 300), Mix(kNew, kOld, 127, 7));
  // A name that is not a string is reported and the previous rule stays too.
  Again();
  Rec().now = T;
  Ud("(2,7,1000)");
  ASSERT_EQ(plat::HeadlessBoxLog().size(), 1u);
  EXPECT_EQ(plat::HeadlessBoxLog()[0].caption, Cp(u8"デバッグ"));
  EXPECT_EQ(plat::HeadlessBoxLog()[0].text, Cp(u8"udコマンドに不正な引数が渡されました。"));
  EXPECT_EQ(GraphicCommandCode(), 7);
  Rec().now = T + 250;
  UpdateGraphicCommand();
  EXPECT_EQ(Px(LAYER_DISPLAY, 799, 300), Mix(kNew, kOld, 127, 7));
}

}  // namespace
