// The system commands' link into the running game: the caption, the check mark
// of item 106, the save switch and the return to event mode act on the game;
// once the game systems have shut down every entry does nothing.
#include <cstring>

#include "game/EventModeLink.h"
#include "game/MenuBar.h"
#include "game_fixture.h"
#include "platform/menu.h"
#include "platform/resource.h"
#include "script/ScriptState.h"
#include "script/SystemCommandHooks.h"

namespace gametest {
namespace {

struct LinkProbe {
  std::string caption;   // the window's caption after SetMainWindowText
  std::string readBack;  // GetMainWindowText into 4 bytes
  int readLength = -1;
  UINT checkState = 0;     // item 106 after CheckMainMenuItem(MF_CHECKED)
  int saveAllowed = -1;    // after DisableSaveMenu
  bool restarted = false;  // FrameProc after RestartEventMode
};

uint64_t ProbeLink(void* ctx, uint64_t) {
  auto* probe = static_cast<LinkProbe*>(ctx);
  const zel::SystemCommandHooks& sys = zel::SystemCommandServices();
  sys.SetMainWindowText("caption");
  char text[64] = {};
  GetWindowTextA(GetActiveWindow(), text, sizeof text);
  probe->caption = text;
  char small[4];
  probe->readLength = sys.GetMainWindowText(small, sizeof small);
  probe->readBack = small;
  sys.CheckMainMenuItem(106, MF_BYCOMMAND | MF_CHECKED);
  probe->checkState = GetMenuState(zel::MainMenu, 106, MF_BYCOMMAND);
  zel::ScriptMode = 0;
  sys.DisableSaveMenu();
  probe->saveAllowed = zel::GameSystemsOwner()->IsSaveAllowed();
  zel::FrameProc = nullptr;
  sys.RestartEventMode();
  probe->restarted = zel::FrameProc == zel::EventModeEntries().InitEventMode;
  plat::headless::CloseButton();
  return UINT64_MAX;
}

TEST_F(GameTest, SystemCommandsReachTheRunningGameAndNothingAfterIt) {
  WriteSetupIni("[Reg]\r\nSubKey=Velmori\r\n");
  WriteStartScript();
  LinkProbe probe;
  {
    TestApp app;
    ASSERT_EQ(app.Init(plat::GetModuleHandleA(nullptr), ""), 1);
    app.game->SetSaveAllowed(1);
    plat::headless::SetTimeline(ProbeLink, &probe, plat::headless::Now() + 50);
    app.Run();
    app.Exit();
  }
  EXPECT_EQ(probe.caption, "caption");
  EXPECT_EQ(probe.readLength, 3);
  EXPECT_EQ(probe.readBack, "cap");
  EXPECT_EQ(probe.checkState & MF_CHECKED, MF_CHECKED);
  EXPECT_EQ(probe.saveAllowed, 0);
  EXPECT_TRUE(probe.restarted);

  // The window is gone: the shut-down has put the recording defaults back,
  // so the entries reach nothing of the ended game and do not fail.
  const zel::SystemCommandHooks& sys = zel::SystemCommandServices();
  sys.SetMainWindowText("later");
  sys.PostMainWindowMessage(WM_CLOSE, 0, 0);
  sys.DisableSaveMenu();
  sys.SetMode01Var();
  char text[16] = "stale";
  EXPECT_EQ(sys.GetMainWindowText(text, sizeof text), 5);
  EXPECT_STREQ(text, "later");
}

}  // namespace
}  // namespace gametest
