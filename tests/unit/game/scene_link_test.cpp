// The game's start-up connects the subsystems' tables to each other, and its
// shut-down puts their defaults back and frees what the story made: a table
// left with a stand-in (or a stale one after the shut-down) would make the
// story run against nothing.
#include <sys/stat.h>

#include <cstring>

#include "../../../tools/picenc/PicEncoder.h"
#include "game/MenuCommands.h"
#include "game/StandIns.h"
#include "game/ZelServices.h"
#include "game_fixture.h"
#include "graphics/ImageLoader.h"
#include "platform/resource.h"
#include "scene/ChoiceTable.h"
#include "scene/DisplayTables.h"
#include "scene/EventInputScreen.h"
#include "scene/EventMode.h"
#include "scene/EventModeHooks.h"
#include "scene/GraphicCommandHost.h"
#include "scene/MessageText.h"
#include "scene/SceneLinks.h"
#include "scene/ShowHide.h"
#include "script/ScenePresentHooks.h"
#include "script/ScriptServiceHooks.h"
#include "script/ScriptState.h"
#include "script/SystemCommandHooks.h"

namespace gametest {
namespace {

// What the tables held while the story ran (after the script's first lines).
struct Seen {
  bool graphicWords = false;  // the graphic commands see event mode's words and the archive
  bool typewriter = false;
  bool presentWords = false;  // the interpreter's hand-off answers from event mode's words
  bool choices = false;       // the choices serve the hand-off and the windows' links
  bool showHide = false;      // bgoff and the fill colour are the show and hide commands'
  bool eventInput = false;    // event mode's message-screen slots and the sound stand-ins
  bool frameRepeat = false;   // the interpreter's frame repeat reaches the game object
  bool monochrome = false;    // the return to title's monochrome reset
  bool loader = false;        // the picture loader filters by MonoMode and exports through the game
  bool systemCommands = false;
  int nameWidth = 0;  // the name window made at start-up, with the game's picture
  bool tables = false;
};

uint64_t Probe(void* ctx, uint64_t) {
  auto* seen = static_cast<Seen*>(ctx);
  using namespace zel;
  const GraphicCommandHost& host = GraphicHost();
  seen->graphicWords = host.pPendingState == &PendingState && host.pSkipMode == &SkipMode &&
                       host.pFramePhase == &FramePhase && host.pCurrentWindow == &CurrentWindow &&
                       host.GetPictureArchive() == GrpArchive &&
                       host.GetRulePictureRecord() == RuleMaskTable[0];
  seen->typewriter =
      host.RunTypewriterStep == RunTypewriterStep && host.EndWindowClearWait == EndWindowClearWait;
  const int32_t pending = PendingState;
  PendingState = PND_SLCT;
  seen->presentWords = ScenePresent().GetPendingState() == PND_SLCT;
  PendingState = pending;
  seen->choices = ScenePresent().ShowChoices == ShowChoices && Scene().DrawChoiceList == DrawChoiceList;
  seen->showHide = Scene().HideBackground == HideBackground;
  FillColor = 0x123456;
  seen->showHide = seen->showHide && Scene().GetFillColor() == 0x123456;
  const EventModeHooks& hooks = EventModeServices();
  seen->eventInput = hooks.OnChoiceClick == OnChoiceClick && hooks.ToggleEventWindows == ToggleEventWindows &&
                     hooks.StopSound == standin::StopSound && hooks.IsVoiceChannelIdle() == 1;
  ScriptServices().SetFrameRepeat(1);
  seen->frameRepeat = GameSystemsOwner()->GetFrameRepeat() == 1;
  GameSystemsOwner()->SetFrameRepeat(0);
  MonoMode = 3;
  MenuLinks().ResetMonochromeMode();
  seen->monochrome = MonoMode == 0;
  seen->loader =
      GetImageLoaderEnv().pnColorFilter == &MonoMode && GetImageLoaderEnv().pfnWriteBmpFile == WriteBmpFile;
  ResetSystemCommandRecorder();
  SystemCommandServices().SetMainWindowText("probe");
  seen->systemCommands = SystemCommandRecorder().calls.empty();
  seen->nameWidth = GetNameWndWidth();
  seen->tables = WindowTable && SpriteTable && MessageTextBuffer;
  plat::headless::CloseButton();
  return UINT64_MAX;
}

TEST_F(GameTest, StartUpConnectsTheTablesAndShutDownPutsTheDefaultsBack) {
  WriteSetupIni("[Reg]\r\nSubKey=Velmori\r\n");
  WriteStartScript("::START\r\n\r\nwnd(1)\r\nspr(2)\r\n");
  mkdir(Path("grp").c_str(), 0755);
  ASSERT_TRUE(WriteFile(Path("grp/namewnd1.abm"), [] {
    const picenc::Bytes b = picenc::EncodeAbm32(picenc::RgbaImage(120, 30));
    return std::string(b.begin(), b.end());
  }()));
  Seen seen;
  {
    TestApp app;
    ASSERT_EQ(app.Init(plat::GetModuleHandleA(nullptr), ""), 1);
    plat::headless::SetTimeline(Probe, &seen, plat::headless::Now() + 200);
    app.Run();
    app.Exit();
  }
  EXPECT_TRUE(seen.graphicWords);
  EXPECT_TRUE(seen.typewriter);
  EXPECT_TRUE(seen.presentWords);
  EXPECT_TRUE(seen.choices);
  EXPECT_TRUE(seen.showHide);
  EXPECT_TRUE(seen.eventInput);
  EXPECT_TRUE(seen.frameRepeat);
  EXPECT_TRUE(seen.monochrome);
  EXPECT_TRUE(seen.loader);
  EXPECT_TRUE(seen.systemCommands);
  EXPECT_EQ(seen.nameWidth, 120);
  EXPECT_TRUE(seen.tables);

  // After the shut-down nothing points into the ended game.
  using namespace zel;
  EXPECT_NE(GraphicHost().pPendingState, &PendingState);
  EXPECT_NE(ScenePresent().ShowChoices, &ShowChoices);
  EXPECT_NE(Scene().DrawChoiceList, &DrawChoiceList);
  EXPECT_NE(EventModeServices().OnChoiceClick, &OnChoiceClick);
  EXPECT_EQ(GetImageLoaderEnv().pnColorFilter, nullptr);
  EXPECT_EQ(WindowTable, nullptr);
  EXPECT_EQ(SpriteTable, nullptr);
  EXPECT_EQ(MessageTextBuffer, nullptr);
  FillColor = 0;
}

}  // namespace
}  // namespace gametest
