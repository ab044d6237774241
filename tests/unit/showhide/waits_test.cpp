// anmnum and raster: the pumped waits, their ticks and the ways they end, on
// a fake clock that moves 1 ms with every pass of the pump.
#include "showhide_fixture.h"

namespace showhide_test {
namespace {

// Runs anmnum and raster lines on a fake host and checks how long each one pumped and what it left
// behind. Record 1 shows a sprite with three animations; the tests steer the wait through the
// host's keys, the pass at which its pump ends and a tick callback that plays the part of the
// drawing. The host, the sprite and Words() carry over between the rows of a table, so the loops
// set them again before each line runs, the host first because replacing it also drops the
// callback.
class WaitsTest : public ShowHideTest {
 protected:
  void SetUp() override {
    ShowHideTest::SetUp();
    ASSERT_TRUE(CreateSpriteTable(3));
    // Three animations: frames 0 1 2, frames 2 0, frame 1.
    WriteAnimation("anim", 3, {{0, 1, 2}, {2, 0}, {1}});
    WriteBmp("still", Solid(4, 4, 1, 1, 1));
    RunLine("chon(1,\"anim\",0,0,0,0)");
    ASSERT_EQ(Sprite(1)->wGroups, 3);
    // A pending scene makes anmnum switch at once, as the row "scene held" shows, so the flag is
    // cleared for the waits to take place.
    Words().scenePending = 0;
  }
  // Each tick shows the next frame of the sprite's animation, as the drawing does.
  static void AnimateOnTick() {
    Host().onTick = [] {
      CImageRecord* s = Sprite(1);
      s->wCurFrame = WORD((s->wCurFrame + 1) % GetAnimRecordCount(s, s->wAnimNo));
    };
  }
};

TEST_F(WaitsTest, AnmnumSwitchesSeamlesslyOrAtOnce) {
  // The wait ends when the running animation reaches the frame that the new one begins with.
  // Animation 1 begins with frame 2, two ticks into animation 0; 99 becomes animation 2, which
  // begins with frame 1, so one tick is enough. A switch sets the position back to 0.
  const struct {
    const char* what;
    const char* line;
    int skip;  // SkipMode
    int scenePending;
    DWORD keys;    // keys held
    bool animate;  // the ticks advance the frame
    // The ticks fall on passes 1 and 34, so an end at pass 20 leaves one tick done, frame 1 and
    // the old animation.
    int pumpEndsAt;
    int aborted;
    int animNo;  // afterwards
    int frame;
    int ticks;
    // Separates a switch without any wait from one that entered the pump and left before its first
    // tick, as with Ctrl held: both count 0 ticks.
    bool pumped;
  } cases[] = {
      {"waits two ticks for frame 2", "anmnum(1,1)", 1, 0, 0, true, -1, 0, 1, 0, 2, true},
      {"a number past the groups takes the last", "anmnum(1,99)", 1, 0, 0, true, -1, 0, 2, 0, 1, true},
      {"the low 16 bits", "anmnum(1,0x10001)", 1, 0, 0, true, -1, 0, 1, 0, 2, true},
      {"the running animation", "anmnum(1,0)", 1, 0, 0, true, -1, 0, 0, 0, 0, false},
      {"Ctrl held", "anmnum(1,1)", 1, 0, 128, true, -1, 0, 1, 0, 0, true},
      {"Ctrl skip", "anmnum(1,1)", 4, 0, 0, true, -1, 0, 1, 0, 0, false},
      {"menu skip", "anmnum(1,1)", 8, 0, 0, true, -1, 0, 1, 0, 0, false},
      {"scene held", "anmnum(1,1)", 1, 1, 0, true, -1, 0, 1, 0, 0, false},
      {"never the frame", "anmnum(1,1)", 1, 0, 0, false, -1, 0, 1, 0, 151, true},
      {"the program ends", "anmnum(1,1)", 1, 0, 0, true, 1, 0, 0, 0, 0, true},
      {"the program ends later", "anmnum(1,1)", 1, 0, 0, true, 20, 0, 0, 1, 1, true},
      {"the frame was aborted", "anmnum(1,1)", 1, 0, 0, true, -1, 1, 0, 0, 0, true},
      {"no such sprite", "anmnum(7,1)", 1, 0, 0, true, -1, 0, 0, 0, 0, false},
  };
  for (const auto& c : cases) {
    Sprite(1)->wAnimNo = 0;
    Sprite(1)->wCurFrame = 0;
    Host() = FakeHost();
    if (c.animate) AnimateOnTick();
    Host().keys = c.keys;
    Host().pumpEndsAt = c.pumpEndsAt;
    // The new host starts its clock over, so a tick time kept from the row before could lie ahead
    // of it; 0 makes a tick due on the first pass.
    Words().lastTickTime = 0;
    Words().frameAborted = c.aborted;
    SkipMode = c.skip;
    Words().scenePending = c.scenePending;
    RunLine(c.line);
    EXPECT_EQ(Sprite(1)->wAnimNo, c.animNo) << c.what;
    EXPECT_EQ(Sprite(1)->wCurFrame, c.frame) << c.what;
    EXPECT_EQ(Host().ticks, c.ticks) << c.what;
    EXPECT_EQ(Host().pumps > 0, c.pumped) << c.what;
  }
  EXPECT_TRUE(Boxes().empty());
}

TEST_F(WaitsTest, AnmnumTicksEvery33Ms) {
  AnimateOnTick();
  RunLine("anmnum(1,1)");
  ASSERT_EQ(Host().ticks, 2);
  // The first tick at once (the last one was long ago), the second 33 passes later.
  EXPECT_EQ(Words().lastTickTime, 1001u + 33u);
  // The match is noticed when the next tick falls due: frame 2 is up at 1034, and the line returns
  // at 1067 without a third tick.
  EXPECT_EQ(Host().now, 1001u + 66u);
}

TEST_F(WaitsTest, AnmnumOnAPictureWithoutAnimationGroupsDoesNothing) {
  RunLine("chon(2,\"still\",0,0,0,0)");
  ASSERT_EQ(Sprite(2)->wGroups, 0);
  RunLine("anmnum(2,1)");
  RunLine("anmnum(2,0)");
  EXPECT_EQ(Sprite(2)->wAnimNo, 0);
  EXPECT_EQ(Host().pumps, 0);
  Sprite(0)->szName[0] = 0;
  RunLine("anmnum(0,3)");  // an empty record: no groups either
  EXPECT_EQ(Host().pumps, 0);
}

TEST_F(WaitsTest, AnmnumGivesUpWhenThePictureChangesDuringTheWait) {
  // No frame advances here, so the wait would run to its limit of 151 ticks; the new picture ends
  // it at tick 3, and as that picture has no animation 1, the number must not reach its record.
  Host().onTick = [] {
    if (Host().ticks == 3) ShowCharacterSprite(1, "still", 0, 0, 0, 0);
  };
  RunLine("anmnum(1,1)");
  EXPECT_EQ(Host().ticks, 3);
  EXPECT_EQ(Sprite(1)->wAnimNo, 0);
  EXPECT_STREQ(Sprite(1)->szName, "still");
}

TEST_F(WaitsTest, RasterStartsAndStops) {
  const struct {
    const char* what;
    const char* line;
    bool background;
    int skip;
    int fadesAfter;  // ticks until the wave has faded out; 0 never
    int pumpEndsAt;
    int state, kind;  // afterwards
    // A stop resets the wave once for a missing background and once for skipping, so the row with
    // both counts 2.
    int resets;
    int ticks;
  } cases[] = {
      {"rows", "raster(1)", true, 1, 0, -1, 1, 0, 0, 0},
      {"bands", "raster(2)", true, 1, 0, -1, 1, 1, 0, 0},
      {"the kind set last", "raster(5)", true, 1, 0, -1, 1, 1, 0, 0},
      {"the kind set last", "raster(-1)", true, 1, 0, -1, 1, 1, 0, 0},
      {"stop without a background", "raster(0)", false, 1, 0, -1, 3, 1, 1, 0},
      {"stop", "raster(0)", true, 1, 3, -1, 0, 1, 0, 3},
      {"stop that never fades", "raster", true, 1, 0, -1, 3, 1, 0, 151},
      {"stop while skipping", "raster(0)", true, 4, 1, -1, 0, 1, 1, 1},
      {"stop while skipping to a choice", "raster(0)", false, 8, 1, -1, 3, 1, 2, 0},
      {"the program ends", "raster(0)", true, 1, 3, 50, 3, 1, 0, 2},
  };
  Words().rasterKind = 1;
  for (const auto& c : cases) {
    if (c.background)
      SetImageRecordName(Sprite(0), "bg");
    else
      Sprite(0)->szName[0] = 0;
    Host() = FakeHost();
    Host().pumpEndsAt = c.pumpEndsAt;
    const int fades = c.fadesAfter;
    Host().onTick = [fades] {
      if (fades && Host().ticks == fades) Words().rasterState = 0;
    };
    // No row expects 2, so the state checked below has to come from the line or the tick callback.
    Words().rasterState = 2;
    Words().lastTickTime = 0;
    SkipMode = c.skip;
    RunLine(c.line);
    EXPECT_EQ(Words().rasterState, c.state) << c.what << " " << c.line;
    EXPECT_EQ(Words().rasterKind, c.kind) << c.what << " " << c.line;
    EXPECT_EQ(Host().rasterResets, c.resets) << c.what << " " << c.line;
    EXPECT_EQ(Host().ticks, c.ticks) << c.what << " " << c.line;
    if (!c.background) {
      EXPECT_EQ(Host().pumps, 0) << c.what;
    }
  }
  EXPECT_TRUE(Boxes().empty());
}

TEST_F(WaitsTest, TheWaveAtRestIsTheComposeBuffersOwn) {
  CBuffer* compose = vsGetComposeBuffer();
  ASSERT_NE(compose, nullptr);
  for (int i = 0; i < 3; ++i) compose->RasterWaveH(*compose, 1, 1);
  ASSERT_NE(compose->GetWaveAmplitude(), 0);
  DefaultShowHideLinks().ResetRaster();
  EXPECT_EQ(compose->GetWaveAmplitude(), 0);
  EXPECT_EQ(compose->GetWavePhase(), 0);
}

}  // namespace
}  // namespace showhide_test
