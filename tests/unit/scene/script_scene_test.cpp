// From script to screen: the window commands and a text line run by the
// interpreter through event mode's frame procedure, with the scene installed
// as the game's start-up installs it; the typewriter then types the message
// into the window, and the graphic commands clear it after the page.
#include <gtest/gtest.h>

#include "game/ZelServices.h"
#include "scene/GraphicCommandHost.h"
#include "scene/SceneInstall.h"
#include "scene/WindowTextCommands.h"
#include "scene_fixture.h"
#include "script/ScenePresentHooks.h"
#include "script/ScriptLoader.h"
#include "script/ScriptServiceHooks.h"
#include "support/script_lines.h"

namespace scenetest {
namespace {

class ScriptSceneTest : public SceneTest {
 protected:
  void SetUp() override {
    SceneTest::SetUp();
    ResetScenePresentRecorder();
    ResetScriptServiceRecorder();
    SetScenePresentHooks(nullptr);
    SetGraphicCommandHost(nullptr);
    InstallScenePresentation();
    present = ScenePresent();
    SetScenePresentHooks(&present);
    host = GraphicHost();
    FillEventModeGraphicHost(&host);
    SetGraphicCommandHost(&host);
    std::strcpy(RootScriptFrame.m_szFileName, "START");
    std::strcpy(CurrentSection, "START");
    CurrentLocalLabel[0] = 0;
    FrameProc = EventModeFrame;
  }
  void TearDown() override {
    SetScenePresentHooks(nullptr);
    SetGraphicCommandHost(nullptr);
    FreeNodeList(&ScriptLineList);
    FreeNodeList(&SectionLabelList);
    SceneTest::TearDown();
  }
  static void Lines(const std::vector<std::string>& stored) { zel::test::StoreScriptLines(stored); }
  // Main-loop passes as the frame step makes them, 10 ms apart.
  void Passes(int n) {
    for (int i = 0; i < n; ++i) {
      plat::headless::AdvanceTime(10);
      if (FramePhase != 1) {
        FramePhase = 1;
      } else {
        FramePhase = 0;
        do {
          ScriptServiceRecorder().frameRepeat = 0;
          FrameProc();
        } while (ScriptServiceRecorder().frameRepeat == 1);
        EventModeTick();
      }
      RunTypewriterStep();
    }
  }
  bool Typed(int col, int line) {
    return Rgb(Px(DisplayScreen, 100 + 20 + col * kFont + 12, 400 + 10 + line * (kFont + 4) + 12)) != 0;
  }

  ScenePresentHooks present{};
  GraphicCommandHost host{};
};

TEST_F(ScriptSceneTest, WindowCommandsAndATextLineReachTheScreen) {
  SystemSettings.TextSpeed = 2;
  Lines({"wnd(1)", "wnd(0,POS,100,400)", "wnd(0,SIZE,600,150)", "wnd(0,TXT,20,10,4,0,3,20)",
         Cp(u8"[太郎]こんにちは\\nさようなら"), "", Cp(u8"次のページ")});
  Passes(200);
  ASSERT_EQ(TableCount(WindowTable), 1);
  CMsgWindowRecord* w = GetWindowRecord(0);
  EXPECT_EQ(w->sX, 100);
  EXPECT_EQ(w->cColumns, 20);
  // The empty line after the message made it end with a page wait.
  EXPECT_EQ(PendingState, PND_FPROMPT);
  EXPECT_STREQ(NamePlateBuffer, Cp(u8"太郎").c_str());
  for (int c = 0; c < 4; ++c) EXPECT_TRUE(Typed(c, 0)) << c;  // 【太郎】
  for (int c = 0; c < 5; ++c) EXPECT_TRUE(Typed(c, 1)) << c;  // こんにちは
  EXPECT_FALSE(Typed(5, 1));
  for (int c = 0; c < 5; ++c) EXPECT_TRUE(Typed(c, 2)) << c;  // さようなら
  EXPECT_EQ(w->cVisible, 1);
  EXPECT_TRUE(Boxes().empty());

  // A click clears the page; the next message is typed from the top.
  AdvanceEvent(1);
  Passes(100);
  EXPECT_EQ(PendingState, PND_PROMPT);
  EXPECT_TRUE(Typed(0, 0));
  EXPECT_TRUE(Typed(4, 0));
  EXPECT_FALSE(Typed(0, 1));  // the earlier page is gone
  EXPECT_EQ(std::string(MessageTextBuffer), Cp(u8"次のページ\\n"));
}

TEST_F(ScriptSceneTest, TheGraphicCommandsSeeTheScene) {
  CreateSpriteTable(2);
  EXPECT_EQ(GraphicHost().GetSpriteTable(), SpriteTable);
  SetArgs({255, 0, 0});
  CmdFill();
  EXPECT_EQ(GraphicHost().GetFillColor(), RGB(255, 0, 0));  // scripts write 0xRRGGBB
  OneWindow(0, 0, 100, 100, 0, 0, 10, 2);
  EXPECT_EQ(GraphicHost().GetWindowCount(), 1);
  GraphicHost().SetWindowVisibility(0, 2);
  EXPECT_EQ(GraphicHost().GetWindowVisibility(0), 2);
  EXPECT_EQ(GraphicHost().GetWindowVisibility(5), 2);  // no such window: closed
  EXPECT_EQ(GetImageLoaderEnv().pfnWriteBmpFile, &WriteBmpFile);
}

}  // namespace
}  // namespace scenetest
