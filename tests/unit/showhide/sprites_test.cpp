// chon, choff, bgon, bgoff, cgon, cgoff, mono, readal and bmp, run as script
// lines: the table records they leave, ScenePending, MonoMode, FillColor, the
// pictures loaded, the settled screen and the messages.
#include "game/ZelServices.h"
#include "graphics/ColorFilter.h"
#include "savedata/GlobalVars.h"
#include "scene/SceneLinks.h"
#include "script/CommandTable.h"
#include "showhide_fixture.h"

namespace showhide_test {
namespace {

// Each test gets a table of four empty sprites, of which number 0 is the background that bgon and
// cgon use. The two widths, 300 and 100, give different results in the anchor arithmetic, and "bg"
// has varied pixels. Drawing goes to the fake host, so the tests look at the records and screens
// the commands leave.
class SpritesTest : public ShowHideTest {
 protected:
  void SetUp() override {
    ShowHideTest::SetUp();
    ASSERT_TRUE(CreateSpriteTable(4));
    WriteBmp("w300", Solid(300, 2, 1, 2, 3));
    WriteBmp("w100", Solid(100, 2, 4, 5, 6));
    WriteBmp("bg", Pattern(8, 6));
  }
  // Makes ComposeScreen one colour and SettledScreen another, so that a copy shows.
  static void MarkScreens() {
    vsClear(ComposeScreen, 0x00112233);
    vsClear(SettledScreen, 0x00445566);
  }
  // Compares one pixel in the middle, which is enough because MarkScreens paints each screen in a
  // single colour. Without MarkScreens it would be true from the start, as SetUp clears both
  // screens to 0.
  static bool Settled() { return Pixel(SettledScreen, 400, 300) == Pixel(ComposeScreen, 400, 300); }
};

// Compares the function pointers by command number, so a handler that slips by one slot is caught
// here even if its own tests call it directly.
TEST_F(SpritesTest, CommandTableHoldsTheHandlersAndTheCommandsWithoutEffect) {
  const struct {
    int number;
    CommandHandler handler;
  } cases[] = {
      {196, CmdMono},      {209, CmdReadal},    {226, CmdChon},       {227, CmdChoff},
      {228, CmdBgon},      {229, CmdBgoff},     {230, CmdCgon},       {231, CmdCgoff},
      {240, CmdAnmnum},    {241, CmdBtnset},    {242, CmdBtnreset},   {243, CmdBtnon},
      {244, CmdBtnoff},    {245, CmdBtnenable}, {246, CmdBtndisable}, {247, CmdRbtn},
      {248, CmdGgon},      {249, CmdGgoff},     {250, CmdRaster},     {251, CmdBmp},
      {197, DummyCommand}, {198, DummyCommand}, {199, DummyCommand},
  };
  for (const auto& c : cases) EXPECT_EQ(CommandHandlerTable[size_t(c.number)], c.handler) << c.number;
  for (int n = 232; n <= 239; ++n) EXPECT_EQ(CommandHandlerTable[size_t(n)], DummyCommand) << n;
}

// Needs no fixture, since the result depends on the three arguments alone. LEFT, CENTER and RIGHT
// stand for 200, 400 and 599; anchor 1 then takes off half the width and anchor 2 all of it.
// CENTER with anchor 1 and width 300 gives 400 - 150 = 250, and an odd width of 101 takes off 50.
// Other numbers, even 0xFFF3, are used as they are.
TEST(ShowHideX, ConstantsAndAnchorsGiveThePosition) {
  const struct {
    int x, anchor, width, expected;
  } cases[] = {
      {kPosLeft, 0, 300, 200},   {kPosCenter, 0, 300, 400}, {kPosRight, 0, 300, 599},
      {kPosCenter, 1, 300, 250}, {kPosRight, 2, 300, 299},  {kPosLeft, 1, 101, 150},
      {kPosRight, 1, 80, 559},   {kPosLeft, 2, 50, 150},    {123, 0, 300, 123},
      {123, 1, 300, -27},        {0xFFF3, 0, 300, 0xFFF3},  {-40, 2, 10, -50},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ResolveSpriteX(c.x, c.anchor, c.width), c.expected) << c.x << " " << c.anchor << " " << c.width;
}

TEST_F(SpritesTest, ChonLoadsPlacesAndHoldsTheScene) {
  // The anchor is not an argument of chon; it is read from the record, so it has to be set before
  // the line runs.
  Sprite(1)->bAnchor = 1;
  RunLine("chon(1,\"w300\",CENTER,17,0x101,3)");
  CImageRecord* s = Sprite(1);
  EXPECT_STREQ(s->szName, "w300");
  EXPECT_EQ(s->cFormat, IMG_RGB);
  EXPECT_EQ(s->sWidth, 300);
  // 400 - 300 / 2, so the width of the newly loaded picture is the one that counts.
  EXPECT_EQ(s->sX, 250);
  EXPECT_EQ(s->sY, 17);
  EXPECT_EQ(s->cStripFrame, 1);  // the low byte of 0x101
  EXPECT_EQ(s->cStripFrames, 3);
  // The first stored byte is blue, which Solid was given as 1.
  EXPECT_EQ(s->pPixels[0], 1);
  EXPECT_EQ(Words().scenePending, 1);
  EXPECT_TRUE(Boxes().empty());

  Sprite(2)->bAnchor = 2;
  RunLine("chon(2,\"w100\",RIGHT,0,0,0)");
  // 599 - 100: anchor 2 puts the right edge at the position.
  EXPECT_EQ(Sprite(2)->sX, 499);
}

// A name of the wrong type, a missing name and numbers outside 0 to 3 all give the same single
// message, and no sprite receives a name.
TEST_F(SpritesTest, ChonWithoutAPictureNameOrSpriteChangesNothing) {
  for (const char* line :
       {"chon(1,5,0,0,0,0)", "chon(1)", "chon(9,\"w100\",0,0,0,0)", "chon(-1,\"w100\",0,0,0,0)"}) {
    RunLine(line);
    EXPECT_EQ(Boxes(), std::vector<std::string>{Debug(u8"chonコマンドに不正な引数が渡されました。")}) << line;
    for (int i = 0; i < 4; ++i) EXPECT_STREQ(Sprite(i)->szName, "") << line;
  }
}

// For kind 3 chon only empties the name. The width still being 100, from the first load, shows
// that "w300" was never read.
TEST_F(SpritesTest, ChonOfAKindThreeSpriteHidesIt) {
  RunLine("chon(3,\"w100\",0,0,0,0)");
  Sprite(3)->cKind = 3;
  RunLine("chon(3,\"w300\",5,6,0,0)");
  EXPECT_STREQ(Sprite(3)->szName, "");
  EXPECT_EQ(Sprite(3)->sWidth, 100);  // nothing loaded
}

// The box comes from the loader, not from the argument check of chon. The position is stored
// although the load fails, and the name stays empty, so the sprite is not shown.
TEST_F(SpritesTest, AMissingPictureIsReportedByTheLoader) {
  RunLine("chon(1,\"none\",40,2,0,0)");
  auto boxes = Boxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_NE(boxes[0].find(U8s(u8"ファイルオープンエラー")), std::string::npos);
  EXPECT_STREQ(Sprite(1)->szName, "");
  EXPECT_EQ(Sprite(1)->sX, 40);
}

// A single number hides that sprite; -1 passes over the background and over sprites whose kind is
// not 0, here the one given kind 1.
TEST_F(SpritesTest, ChoffHidesOneSpriteOrEveryNormalSprite) {
  for (int i = 0; i < 4; ++i) SetImageRecordName(Sprite(i), "p");
  Sprite(3)->cKind = 1;
  RunLine("choff(2)");
  EXPECT_STREQ(Sprite(2)->szName, "");
  EXPECT_STREQ(Sprite(1)->szName, "p");
  // The name is put back so that choff(-1) has something to hide here.
  SetImageRecordName(Sprite(2), "p");
  RunLine("choff(-1)");
  EXPECT_STREQ(Sprite(0)->szName, "p");  // the background
  EXPECT_STREQ(Sprite(1)->szName, "");
  EXPECT_STREQ(Sprite(2)->szName, "");
  EXPECT_STREQ(Sprite(3)->szName, "p");  // a system sprite
  EXPECT_EQ(Words().scenePending, 1);
  RunLine("choff(7)");  // outside the table: nothing
  EXPECT_TRUE(Boxes().empty());
}

// Two rules are at work. The hiding commands copy the composition when a sprite that is still
// shown has format IMG_ANIM_FRAMES or IMG_ANIM_BASE, but not for IMG_ANIM_PARTS. The showing
// commands look at the sprite they are about to replace: chon(1) copies when sprite 1 itself holds
// an IMG_ANIM_PARTS picture, but not when sprite 2 does.
TEST_F(SpritesTest, ComposedAnimationsBecomeTheOldSideOfTheNextTransition) {
  const struct {
    const char* line;
    int sprite;    // the shown sprite
    int format;    // its format
    bool settled;  // ComposeScreen copied into SettledScreen
  } cases[] = {
      {"choff(1)", 2, IMG_ANIM_FRAMES, true},
      {"choff(1)", 2, IMG_ANIM_BASE, true},
      {"choff(1)", 2, IMG_ANIM_PARTS, false},
      {"choff(1)", 2, IMG_RGB, false},
      {"bgoff", 1, IMG_ANIM_BASE, true},
      {"cgoff", 1, IMG_ANIM_PARTS, false},
      {"chon(1,\"w100\",0,0,0,0)", 1, IMG_ANIM_PARTS, true},
      {"chon(1,\"w100\",0,0,0,0)", 2, IMG_ANIM_PARTS, false},
      {"bgon(\"bg\",0,0)", 0, IMG_ANIM_PARTS, true},
      {"bgon(\"bg\",0,0)", 1, IMG_ANIM_FRAMES, false},
      {"cgon(\"bg\",0,0)", 0, IMG_ANIM_BASE, true},
  };
  for (const auto& c : cases) {
    // Only the sprite of this case may count as shown, so names left by the case before are
    // removed.
    for (int i = 0; i < 4; ++i) Sprite(i)->szName[0] = 0;
    SetImageRecordName(Sprite(c.sprite), "anim");
    // Only the format number is changed; no animation is loaded behind it.
    Sprite(c.sprite)->cFormat = static_cast<signed char>(c.format);
    // Painted again each time, because a copy in the case before has made the two screens equal.
    MarkScreens();
    RunLine(c.line);
    EXPECT_EQ(Settled(), c.settled) << c.line << " sprite " << c.sprite << " format " << c.format;
    for (int i = 0; i < 4; ++i) {
      Sprite(i)->cFormat = IMG_RGB;  // the next load must not take the fake format's tables
    }
  }
  FreeNodeList(&GlobalVarList);
}

// Unlike cgon, bgon neither adds the picture to the global variables nor asks for them to be
// saved.
TEST_F(SpritesTest, BgonShowsTheBackgroundInBlack) {
  // A colour other than 0, so that the reset to black can be seen.
  FillColor = 0x123456;
  RunLine("bgon(\"bg\",-3,4)");
  CImageRecord* bg = Sprite(0);
  EXPECT_STREQ(bg->szName, "bg");
  EXPECT_EQ(bg->sWidth, 8);
  EXPECT_EQ(bg->sX, -3);
  EXPECT_EQ(bg->sY, 4);
  EXPECT_EQ(FillColor, 0u);
  EXPECT_EQ(Words().scenePending, 1);
  EXPECT_EQ(ScriptServiceRecorder().saveGlobalsCount, 0);
  EXPECT_EQ(GlobalVarList, nullptr);

  RunLine("bgoff");
  EXPECT_STREQ(bg->szName, "");
}

// The name is checked before anything else takes effect: the fill colour keeps its value, nothing
// is marked as seen and no save is asked for.
TEST_F(SpritesTest, BgonAndCgonWithoutAPictureNameChangeNothing) {
  const struct {
    const char* line;
    const char8_t* message;
  } cases[] = {
      {"bgon(1,0,0)", u8"bgonコマンドに不正な引数が渡されました。"},
      {"cgon(1,0,0)", u8"cgonコマンドに不正な引数が渡されました。"},
      {"cgon", u8"cgonコマンドに不正な引数が渡されました。"},
  };
  for (const auto& c : cases) {
    FillColor = 0x00FF00;
    RunLine(c.line);
    EXPECT_EQ(Boxes(), std::vector<std::string>{Debug(c.message)}) << c.line;
    EXPECT_STREQ(Sprite(0)->szName, "") << c.line;
    EXPECT_EQ(FillColor, 0x00FF00u) << c.line;
  }
  EXPECT_EQ(GlobalVarList, nullptr);
  EXPECT_EQ(ScriptServiceRecorder().saveGlobalsCount, 0);
}

// Calls the handler directly with filled argument slots, because RunLine would set up a text
// cursor of its own.
TEST_F(SpritesTest, CgonSkipsTheRestOfTheTextLineAfterItsMessage) {
  char text[] = "rest of it\r\nnext";
  RootScriptFrame.m_pTextCursor = text;
  SetArgs("(1)");
  CmdCgon();
  // "rest of it" is 10 characters long, so the cursor stops on the CR and does not pass the line
  // end.
  EXPECT_EQ(RootScriptFrame.m_pTextCursor, text + 10);
  // Called only to empty the box log.
  Boxes();
  RootScriptFrame.m_pTextCursor = text;
  SetArgs("(\"bg\",0,0)");
  CmdCgon();
  // With a valid name the cursor does not move.
  EXPECT_EQ(RootScriptFrame.m_pTextCursor, text);
  FreeNodeList(&GlobalVarList);
}

// Replaces the recording save hook with one that writes the real file, so that the mark can be
// followed from the command through the list in memory to global.dat and back.
TEST_F(SpritesTest, CgonMarksTheEventPictureSeenAndWritesTheGlobals) {
  ScriptServiceHooks hooks = ScriptServices();
  // Static, because a lambda without captures can reach it only that way. The path is turned into
  // CP932 before the hook uses it.
  static std::string dir;
  dir = plat::Utf8ToCp932(dir_);
  hooks.SaveGlobalVars = [] { SaveGlobalVars(dir.c_str()); };
  SetScriptServiceHooks(&hooks);

  const char text[] = "old";
  // The name already exists as a string variable, so the test shows that cgon changes the type of
  // the node to an integer.
  AppendNode(&GlobalVarList, "ev02", NODE_STRING, text, nullptr);
  FillColor = 0x0000FF;
  RunLine("cgon(\"bg\",1,2)");
  RunLine("cgon(\"ev02\",0,0)");  // a missing picture is still marked seen
  Boxes();
  // hooks is a local variable, so the pointer to it is taken back before the first ASSERT can
  // leave the test.
  SetScriptServiceHooks(nullptr);

  EXPECT_STREQ(Sprite(0)->szName, "bg");
  // The first cgon set 1; the second moved the sprite to 0 although its picture could not be
  // loaded, and the name "bg" stayed.
  EXPECT_EQ(Sprite(0)->sX, 0);
  EXPECT_EQ(FillColor, 0u);
  CScriptNode* seen = FindNode("bg", &GlobalVarList);
  ASSERT_NE(seen, nullptr);
  EXPECT_EQ(seen->m_cType, NODE_INT);
  EXPECT_EQ(NodeInt(seen), 1);
  CScriptNode* was = FindNode("ev02", &GlobalVarList);
  ASSERT_NE(was, nullptr);
  EXPECT_EQ(was->m_cType, NODE_INT);
  EXPECT_EQ(NodeInt(was), 1);

  // The file holds both.
  Bytes file = files_test::ReadBytes(U("save/global.dat"));
  CScriptNode* read = nullptr;
  ASSERT_TRUE(DecodeGlobalVars(file.data(), file.size(), &read));
  CScriptNode* fromFile = FindNode("bg", &read);
  ASSERT_NE(fromFile, nullptr);
  EXPECT_EQ(NodeInt(fromFile), 1);
  EXPECT_NE(FindNode("ev02", &read), nullptr);
  // The decoded list belongs to the test. TearDown frees only the script lists and then counts
  // live nodes, so this one would be reported as a leak.
  FreeNodeList(&read);
  FreeNodeList(&GlobalVarList);
}

// The mode is the argument plus 1, so -1 switches the filter off. The largest integer wraps round
// to INT32_MIN, which is not 0 and therefore still filters.
TEST_F(SpritesTest, MonoSelectsEachFilterAndBakesItIntoTheSprites) {
  WriteBmp("pat", Pattern(5, 3));
  const struct {
    int argument;
    int mode;  // MonoMode, the filter number of the colour filters
  } cases[] = {{-1, 0},
               {0, 1},
               {1, 2},
               {2, 3},
               {3, 4},
               {4, 5},
               {5, 6},
               {6, 7},
               {7, 8},
               {8, 9},
               {0x7FFFFFFF, INT32_MIN}};
  for (const auto& c : cases) {
    // The loader applies the current filter to what it reads, so the mode goes back to 0 first;
    // otherwise the bytes taken as original would already be filtered.
    MonoMode = 0;
    RunLine("chon(1,\"pat\",0,0,0,0)");
    RunLine("chon(2,\"pat\",0,0,0,0)");
    Sprite(2)->cKind = 1;  // system sprites keep their colours
    // 5 x 3 pixels of 4 bytes, 60 bytes in all.
    const Bytes original(Sprite(1)->pPixels, Sprite(1)->pPixels + 5 * 3 * 4);
    Bytes expected = original;
    CBuffer view;
    // The view works on the bytes of expected in place, so the filter call below turns that copy
    // into the result mono should give.
    view.Attach(5, -3, 32, expected.data());
    if (c.mode != 0) ColorFilterRect(view, 0, 0, 5, 3, c.mode);
    if (c.mode != 0) {
      // Makes sure the filter changes this pattern at all; if it did not, the comparisons below
      // would pass even when mono did nothing.
      ASSERT_NE(expected, original) << c.argument;
    }

    // The chon lines have already set the word to 1, so it is cleared to show that mono sets it by
    // itself.
    Words().scenePending = 0;
    RunLine("mono(" + std::to_string(c.argument) + ")");
    EXPECT_EQ(MonoMode, c.mode) << c.argument;
    EXPECT_EQ(Words().scenePending, 1);
    EXPECT_EQ(Bytes(Sprite(1)->pPixels, Sprite(1)->pPixels + original.size()), expected) << c.argument;
    EXPECT_EQ(Bytes(Sprite(2)->pPixels, Sprite(2)->pPixels + original.size()), original) << c.argument;

    // Pictures loaded afterwards get the same filter.
    RunLine("chon(3,\"pat\",0,0,0,0)");
    EXPECT_EQ(Bytes(Sprite(3)->pPixels, Sprite(3)->pPixels + original.size()), expected) << c.argument;
    // Sprite 2 starts the next round as a normal sprite again.
    Sprite(2)->cKind = 0;
  }
  EXPECT_TRUE(Boxes().empty());
}

// The filter overwrites the pixels in memory and no unfiltered copy is kept. mono(-1) only changes
// the mode for later loads, so the colours return when a picture is read again, as sprite 2 shows.
TEST_F(SpritesTest, MonoOffKeepsFilteredPicturesFiltered) {
  WriteBmp("pat", Pattern(5, 3));
  RunLine("chon(1,\"pat\",0,0,0,0)");
  const Bytes plain(Sprite(1)->pPixels, Sprite(1)->pPixels + 60);
  RunLine("mono(4)");  // negative
  const Bytes negative(Sprite(1)->pPixels, Sprite(1)->pPixels + 60);
  ASSERT_NE(negative, plain);
  RunLine("mono(-1)");
  EXPECT_EQ(MonoMode, 0);
  EXPECT_EQ(Bytes(Sprite(1)->pPixels, Sprite(1)->pPixels + 60), negative);
  RunLine("chon(2,\"pat\",0,0,0,0)");
  EXPECT_EQ(Bytes(Sprite(2)->pPixels, Sprite(2)->pPixels + 60), plain);
}

// Any number other than 0 is stored as 1, so -5 gives 1; a missing argument counts as 0.
TEST_F(SpritesTest, ReadalSetsTheReadColourOption) {
  const struct {
    const char* line;
    int option;
  } cases[] = {{"readal(0)", 0}, {"readal(1)", 1}, {"readal(0)", 0}, {"readal(-5)", 1}, {"readal", 0}};
  for (const auto& c : cases) {
    RunLine(c.line);
    EXPECT_EQ(Words().readColorOption, c.option) << c.line;
  }
}

// The writer receives the name with its extension and the file's bytes unchanged, not a picture
// encoded again from pixels.
TEST_F(SpritesTest, BmpHandsThePictureFileToTheWriter) {
  const Bytes file = picenc::EncodeBmp24(Pattern(3, 2));
  WritePicture("shot.bmp", file);
  RunLine("bmp(\"shot\")");
  ASSERT_EQ(WrittenBmps().size(), 1u);
  EXPECT_EQ(WrittenBmps()[0].first, "shot.bmp");
  EXPECT_EQ(WrittenBmps()[0].second, file);
  EXPECT_TRUE(Boxes().empty());

  RunLine("bmp(7)");
  EXPECT_EQ(Boxes(), std::vector<std::string>{Debug(u8"bmpコマンドに不正な引数が渡されました。")});
  RunLine("bmp(\"missing\")");
  EXPECT_EQ(Boxes().size(), 1u);  // the loader's open message
  // Still the one entry from "shot": neither the bad argument nor the missing file reached the
  // writer.
  EXPECT_EQ(WrittenBmps().size(), 1u);
}

TEST_F(SpritesTest, BmpWritesANewFileAndNeverReplacesOne) {
  CImageLoaderEnv env = GetImageLoaderEnv();
  // Replaces the recorder from SetUp, so this test creates real files in the temporary folder.
  env.pfnWriteBmpFile = WriteBmpFile;  // the game object's writer
  SetImageLoaderEnv(env);
  const Bytes first = picenc::EncodeBmp24(Pattern(3, 2));
  const Bytes second = picenc::EncodeBmp24(Solid(2, 2, 9, 9, 9));
  WritePicture("ev01.bmp", first);
  RunLine("bmp(\"ev01\")");
  EXPECT_EQ(files_test::ReadBytes(U("save/bmp/ev01.bmp")), first);
  // The source now differs from the saved copy, so a second bmp that replaced the file would be
  // noticed.
  WritePicture("ev01.bmp", second);
  RunLine("bmp(\"ev01\")");
  EXPECT_EQ(files_test::ReadBytes(U("save/bmp/ev01.bmp")), first);
  // The second call has not saved under another name either.
  EXPECT_EQ(files_test::List(U("save/bmp")), std::vector<std::string>{"ev01.bmp"});
  EXPECT_TRUE(Boxes().empty());
}

// The environment starts with a writer but without a filter, which shows that the installer fills
// in the filter and keeps the writer already set. The rest checks that the scene's links and the
// commands share one FillColor, in both directions.
TEST_F(SpritesTest, TheInstallerGivesTheSceneTheFillColourAndTheLoaderTheFilter) {
  CImageLoaderEnv before;
  before.pfnWriteBmpFile = RecordBmp;
  SetImageLoaderEnv(before);
  InstallShowHide();
  EXPECT_EQ(GetImageLoaderEnv().pnColorFilter, &MonoMode);
  EXPECT_EQ(GetImageLoaderEnv().pfnWriteBmpFile, RecordBmp);

  RunLine("bgon(\"bg\",0,0)");
  RunLine("fill(0x12,0x34,0x56)");  // the message windows' command, through the scene's links
  EXPECT_EQ(FillColor, 0x123456u);
  // fill also takes the background away.
  EXPECT_STREQ(Sprite(0)->szName, "");
  EXPECT_EQ(Scene().GetFillColor(), 0x123456u);
  RunLine("cgon(\"bg\",0,0)");
  EXPECT_EQ(Scene().GetFillColor(), 0u);
  Scene().SetFillColor(0x00FF00);
  EXPECT_EQ(FillColor, 0x00FF00u);

  SetImageRecordName(Sprite(2), "anim");
  // A shown animation is what makes HideBackground copy the composition, so the copy proves that
  // it takes the same steps as bgoff.
  Sprite(2)->cFormat = IMG_ANIM_FRAMES;
  MarkScreens();
  Scene().HideBackground();  // bgoff's own steps
  EXPECT_TRUE(Settled());
  EXPECT_STREQ(Sprite(0)->szName, "");
  Sprite(2)->cFormat = IMG_RGB;
  SetSceneLinks(nullptr);
}

// Sprite 1 serves as the reference: whatever the arguments, its name and position stay and no box
// appears, so scripts that use these commands run on.
TEST_F(SpritesTest, CommandsWithoutEffectLeaveTheScene) {
  RunLine("chon(1,\"w100\",3,4,0,0)");
  for (const char* line : {"ofs(1,2)", "scroll(1)", "move(1,2,3)", "ssset(1)", "ssreset", "sson(1)",
                           "ssoff(1)", "anmon(1)", "anmoff(1)", "anmenable(1)", "anmdisable(1)"}) {
    RunLine(line);
    EXPECT_STREQ(Sprite(1)->szName, "w100") << line;
    EXPECT_EQ(Sprite(1)->sX, 3) << line;
  }
  EXPECT_TRUE(Boxes().empty());
}

}  // namespace
}  // namespace showhide_test
