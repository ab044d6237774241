// Start-up and shut-down of the whole program on the headless backend: the
// state the game systems leave, each start-up failure with its message and an
// orderly end, the hand-over to an installed copy, termination twice.
#include <sys/stat.h>

#include <functional>

#include "app/CArc.h"
#include "game/BlendTables.h"
#include "game/GameEnvironment.h"
#include "game/MenuBar.h"
#include "game_fixture.h"
#include "graphics/Buffer.h"
#include "graphics/ImageLoader.h"
#include "graphics/VirtualScreen.h"
#include "platform/instance.h"
#include "platform/menu.h"
#include "platform/resource.h"
#include "savedata/SystemSettings.h"
#include "scene/GraphicCommandHost.h"
#include "script/ScriptNode.h"
#include "script/ScriptState.h"

namespace {

using namespace ::plat;
using gametest::Boxes;
using gametest::EnginePath;
using gametest::GameTest;
using gametest::TestApp;
using gametest::TestGame;
using gametest::U8;

const std::string kQuitBox = U8(u8"確認|終了してもよろしいですか？");

// Collects the names from head to tail, so comparisons also check the list's order; a null list
// gives an empty vector.
std::vector<std::string> Names(zel::CScriptNode* list) {
  std::vector<std::string> out;
  for (zel::CScriptNode* n = list; n; n = n->m_pNext) out.push_back(n->m_szName);
  return out;
}

// Closes the window with its close box at the given virtual time.
uint64_t CloseAt(void*, uint64_t) {
  // The return value is the time of the next call; UINT64_MAX means there is none.
  plat::headless::CloseButton();
  return UINT64_MAX;
}

// Gives each test a setup file and a start script. A test that needs other settings, registry text
// or desktop mode puts them in place before Start, because Init is what reads them.
class StartupTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    WriteSetupIni("[Reg]\r\nSubKey=Velmori\r\n");
    WriteStartScript();
  }
  // Forgets the windows of an earlier start in this test, and its boxes.
  void Fresh() {
    // Resets the headless state and the desktop but removes no files itself, so a test with
    // several starts has to replace the saved files it cares about.
    plat::headless::Reset();
    plat::SetDesktopMode({1024, 768, 32, 60});
    plat::ClearHeadlessBoxLog();
  }
  // Init of a new application object in the game folder.
  int Start(TestApp* app) { return app->Init(plat::GetModuleHandleA(nullptr), ""); }
};

// Follows one program from Init to the end: what start-up must leave behind, then what the quit
// must take away again.
TEST_F(StartupTest, StartsRunsAndEndsInOrder) {
  TestApp app;
  ASSERT_EQ(Start(&app), 1);
  TestGame* game = app.game;
  // The streamed Boxes()[0] is evaluated just when the check fails, that is, when there is a box
  // to show.
  EXPECT_TRUE(Boxes().empty()) << Boxes()[0];

  // The environment and the files of the save folder.
  EXPECT_EQ(std::string(zel::ProgramDir), EnginePath(dir_));
  EXPECT_STREQ(zel::GameTitle, "Velmori");
  EXPECT_STREQ(zel::EngineVersion, "ZEL5");
  // These hold the desktop's size, not the 800 x 600 of the game picture checked further down.
  EXPECT_EQ(zel::ScreenWidth, 1024);
  EXPECT_EQ(zel::ScreenHeight, 768);
  EXPECT_EQ(gametest::ReadFile(Path("save/system.dat")).size(), zel::SYSTEM_DAT_BYTES);
  // global.dat holds the Mode01 word that start-up copied into the globals.
  const char kMode01[] = "\x32\x10\x1B\x1A\x4F\x4E\x7F\x00\x25\0\0\0\x01\0\0\0RF\0\0";
  // The length is passed because the expected bytes contain zeros, at which a plain C string would
  // end; minus 1 drops the terminator the literal adds.
  EXPECT_EQ(gametest::ReadFile(Path("save/global.dat")), std::string(kMode01, sizeof kMode01 - 1));
  EXPECT_TRUE(gametest::Exists(Path("save/readal.dat")));

  // The game systems.
  EXPECT_TRUE(zel::GameSystemsRunning());
  EXPECT_EQ(zel::GrpArchive, game->GetGrpArchive());
  EXPECT_EQ(zel::ScrArchive, game->GetScrArchive());
  // Start-up succeeds with the voice archive closed, so code that uses it cannot take an open
  // archive for granted.
  EXPECT_FALSE(game->GetVoiceArchive()->IsOpen());
  ASSERT_NE(zel::FileWorkBuffer, nullptr);
  ASSERT_NE(zel::PackedFileBuffer, nullptr);
  const zel::CImageLoaderEnv& loader = zel::GetImageLoaderEnv();
  // The loader works in the game's two buffers, so pointer and size have to agree with the blocks
  // allocated; both pointers are null again after the quit.
  EXPECT_EQ(loader.pLoadBuffer, zel::FileWorkBuffer);
  EXPECT_EQ(loader.dwLoadBufferSize, zel::kLoadBufferSize);
  EXPECT_EQ(loader.pPackedBuffer, zel::PackedFileBuffer);
  EXPECT_EQ(loader.dwPackedBufferSize, zel::kPackedBufferSize);
  ASSERT_NE(zel::RuleMaskTable, nullptr);
  ASSERT_NE(zel::RuleMaskTable[0], nullptr);
  // 800 * 600 = 480000, one byte per pixel, which is why the record also needs a palette.
  EXPECT_EQ(zel::RuleMaskTable[0]->dwPixelBytes, 480000u);
  EXPECT_NE(zel::RuleMaskTable[0]->pPalette, nullptr);
  // The table is closed by a marker pointer and not by null, so a loop over it must compare with
  // ImageTableEnd().
  EXPECT_EQ(static_cast<void*>(zel::RuleMaskTable[1]), zel::ImageTableEnd());
  ASSERT_NE(zel::DisplayScreen, nullptr);
  // The bits pointer is a stored copy of what the screen itself reports, so the two have to be set
  // and cleared together.
  EXPECT_EQ(zel::DisplayScreenBits, zel::vsGetBits(zel::DisplayScreen));
  EXPECT_NE(zel::SceneScreenBits, nullptr);
  EXPECT_EQ(zel::vsGetCurrentScreen(), zel::DisplayScreen);
  ASSERT_NE(game->GetScreenBuffer(), nullptr);
  EXPECT_EQ(game->GetScreenBuffer()->GetWidth(), 800);
  EXPECT_EQ(game->GetScreenBuffer()->GetHeight(), 600);

  // The graphic commands reach the game's words, screens and rule picture.
  const zel::GraphicCommandHost& host = zel::GraphicHost();
  EXPECT_EQ(host.pFramePhase, &zel::FramePhase);
  EXPECT_EQ(host.GetScreenBits(zel::LAYER_DISPLAY), zel::DisplayScreenBits);
  EXPECT_EQ(host.GetScreenBits(zel::LAYER_SETTLED), zel::SettledScreenBits);
  EXPECT_EQ(host.GetRulePictureRecord(), zel::RuleMaskTable[0]);
  EXPECT_EQ(host.GetPictureArchive(), zel::GrpArchive);
  // Writes through the game and reads through the host, then the other way round, which shows both
  // use one flag. It ends at 0, as the run below needs no pending scene.
  game->SetScenePending(1);
  EXPECT_EQ(host.GetScenePending(), 1);
  host.SetScenePending(0);
  EXPECT_EQ(game->GetScenePending(), 0);

  // The script names, the first script, the first frame procedure.
  EXPECT_EQ(Names(zel::ScriptVarList), (std::vector<std::string>{"reg", "dbg", "bgm"}));
  EXPECT_EQ(Names(zel::ScriptCallStack), std::vector<std::string>{"top"});
  // The size is asserted first, because front() and back() on an empty vector are undefined.
  std::vector<std::string> constants = Names(zel::ConstList);
  ASSERT_EQ(constants.size(), 48u);
  EXPECT_EQ(constants.front(), "ALL");
  EXPECT_EQ(constants.back(), "RIGHT");
  EXPECT_STREQ(zel::RootScriptFrame.m_szFileName, "START");
  EXPECT_STREQ(zel::CurrentSection, "START");
  // Init just sets the first frame procedure; event mode's own set-up is left for the main loop to
  // call.
  EXPECT_EQ(zel::FrameProc, zel::EventModeEntries().InitEventMode);
  EXPECT_EQ(zel::ScriptMode, 0);
  EXPECT_EQ(game->IsSaveAllowed(), 0);
  EXPECT_EQ(game->IsLoadAllowed(), 0);
  // FindNode takes the address of the list head, not the head itself.
  zel::CScriptNode* mode01 = zel::FindNode("Mode01", &zel::GlobalVarList);
  ASSERT_NE(mode01, nullptr);
  EXPECT_EQ(zel::NodeInt(mode01), 1);
  EXPECT_EQ(game->GetMode01(), 1);

  // AlphaTable.
  ASSERT_NE(zel::AlphaTable, nullptr);
  // The samples fit a * b / 255 rounded down: 10 * 100 / 255 gives 3. MulTable at the same indexes
  // holds 1100 >> 8 = 4, so one table cannot stand in for the other.
  const int alpha[][3] = {{128, 255, 128}, {255, 128, 128}, {0, 200, 0},
                          {77, 255, 77},   {255, 9, 9},     {10, 100, 3}};
  for (const auto& a : alpha) EXPECT_EQ(zel::AlphaTable[a[0]][a[1]], a[2]) << a[0] << "," << a[1];

  // The menu follows the settings; windowed on this desktop.
  EXPECT_NE(zel::MainMenu, nullptr);
  EXPECT_EQ(zel::SystemSettings.WindowMode, 1);
  EXPECT_EQ(plat::GetMenu(zel::GetMainHwnd()), zel::MainMenu);
  EXPECT_EQ(plat::GetMenuState(zel::MainMenu, zel::kItemFullScreen, plat::MF_BYCOMMAND) & plat::MF_CHECKED,
            0u);
  EXPECT_TRUE(plat::IsWindowVisible(zel::GetMainHwnd()));
  // The cursor glide takes the cursor-movement setting; item 115 shows it.
  EXPECT_EQ(app.keys->GetCursorThread()->GetMoveOption(), 1);
  EXPECT_NE(plat::GetMenuState(zel::MainMenu, 115, plat::MF_BYCOMMAND) & plat::MF_CHECKED, 0u);

  // The close box asks, the default answer quits; the loop ends and terminates.
  plat::headless::SetTimeline(CloseAt, nullptr, plat::headless::Now() + 200);
  app.Run();
  EXPECT_EQ(Boxes(), std::vector<std::string>{kQuitBox});
  EXPECT_EQ(game->IsQuitting(), 1);
  // Read after Run but before Exit: quitting from the loop has already torn the systems down, and
  // the freed pointers are null and not left dangling.
  EXPECT_FALSE(zel::GameSystemsRunning());
  EXPECT_EQ(zel::FileWorkBuffer, nullptr);
  EXPECT_EQ(zel::PackedFileBuffer, nullptr);
  EXPECT_EQ(zel::AlphaTable, nullptr);
  EXPECT_EQ(zel::RuleMaskTable, nullptr);
  EXPECT_EQ(zel::ScriptVarList, nullptr);
  EXPECT_EQ(zel::ScriptTextBuffer, nullptr);
  EXPECT_EQ(zel::MainMenu, nullptr);
  EXPECT_EQ(zel::DisplayScreen, nullptr);
  EXPECT_EQ(zel::DisplayScreenBits, nullptr);
  EXPECT_EQ(zel::MainWindowDC, nullptr);
  EXPECT_EQ(zel::GetImageLoaderEnv().pLoadBuffer, nullptr);
  EXPECT_EQ(game->GetScreenBuffer(), nullptr);
  // The host table no longer points at the game's word, though the word itself, a global, still
  // exists.
  EXPECT_NE(zel::GraphicHost().pFramePhase, &zel::FramePhase);
  // A second termination finds nothing to do.
  game->Term();
  app.Exit();
  // Still the one box from the close button: neither the second Term nor Exit asks again.
  EXPECT_EQ(Boxes().size(), 1u);
}

TEST_F(StartupTest, SettingsAreSavedAtTheEnd) {
  TestApp app;
  ASSERT_EQ(Start(&app), 1);
  // Changed in memory alone; the test calls no save, so the new values can reach the file just
  // through the shut-down.
  zel::SystemSettings.TextSpeed = 1;
  zel::SystemSettings.MusicVolume = 77;
  plat::headless::SetTimeline(CloseAt, nullptr, plat::headless::Now() + 100);
  app.Run();
  app.Exit();
  std::string bytes = gametest::ReadFile(Path("save/system.dat"));
  // Asserted, since the fixed offsets below would otherwise read past a short file.
  ASSERT_EQ(bytes.size(), zel::SYSTEM_DAT_BYTES);
  // A word takes four bytes with the low one first, so word 10 starts at byte 40 and word 7 at
  // byte 28.
  EXPECT_EQ(uint8_t(bytes[40]), 1);   // TextSpeed, word 10
  EXPECT_EQ(uint8_t(bytes[28]), 77);  // MusicVolume, word 7
}

TEST_F(StartupTest, CancellingTheQuitKeepsTheGameRunning) {
  TestApp app;
  ASSERT_EQ(Start(&app), 1);
  // One answer is queued, so it serves the first box; the second box falls back to the default
  // answer, which quits.
  plat::QueueHeadlessBoxAnswer(plat::IDCANCEL);
  struct Steps {
    int n = 0;
  } steps;
  plat::headless::SetTimeline(
      [](void* ctx, uint64_t now) -> uint64_t {
        auto* s = static_cast<Steps*>(ctx);
        plat::headless::CloseButton();
        // The first call makes n 1 and asks for another 500 later; the second makes it 2 and stops
        // the timeline.
        return ++s->n < 2 ? now + 500 : UINT64_MAX;
      },
      &steps, plat::headless::Now() + 100);
  app.Run();
  EXPECT_EQ(Boxes(), (std::vector<std::string>{kQuitBox, kQuitBox}));
  // The first close comes at 100 or later and the second 500 after it, so reaching 600 shows that
  // the loop went on after the cancel.
  EXPECT_GE(plat::headless::Now(), 600u);
  app.Exit();
}

// Writes a settings file with the game's own encoder, starting from the defaults so that the
// fields not under test hold valid values. A failed ASSERT in here returns from this helper alone;
// the calling test goes on.
void WriteSettings(const std::string& path, int windowMode, int width, int height) {
  zel::SystemSettingsWords s;
  zel::SetDefaultSystemSettings(&s, {1024, 768, 20});
  s.WindowMode = windowMode;
  s.WindowedWidth = width;
  s.WindowedHeight = height;
  std::vector<BYTE> bytes = zel::EncodeSystemSettings(s);
  ASSERT_TRUE(gametest::WriteFile(path, std::string(bytes.begin(), bytes.end())));
}

TEST_F(StartupTest, WindowedStartSelectsTheSavedListedMode) {
  struct Case {
    const char* what;
    int width, height;
    int desktopWidth, desktopHeight;
    int checkedItem;  // 0: none
  };
  // Item 301 goes with 800 x 600 and item 302 with 1024 x 768. The unlisted 1000 x 700 leaves the
  // desktop at 1024 x 768, so 302 is the one checked.
  const Case cases[] = {
      {"listed 800 x 600", 800, 600, 800, 600, 301},
      {"the desktop's own size", 1024, 768, 1024, 768, 302},
      {"not listed", 1000, 700, 1024, 768, 302},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Fresh();
    // From the second round on the folder exists already and mkdir fails, which does no harm here.
    mkdir(Path("save").c_str(), 0755);
    WriteSettings(Path("save/system.dat"), 1, c.width, c.height);
    TestApp app;
    ASSERT_EQ(Start(&app), 1);
    // Even a windowed start switches the desktop: Fresh set 1024 x 768, and the first case expects
    // 800 x 600 after Init.
    plat::DisplayMode m = plat::GetDesktopMode();
    EXPECT_EQ(m.width, c.desktopWidth);
    EXPECT_EQ(m.height, c.desktopHeight);
    // Both items are looked at, so an old check mark left beside the new one also fails.
    for (UINT id : {301u, 302u})
      EXPECT_EQ((plat::GetMenuState(zel::MainMenu, id, plat::MF_BYCOMMAND) & plat::MF_CHECKED) != 0,
                id == UINT(c.checkedItem))
          << id;
    EXPECT_EQ(plat::GetMenu(zel::GetMainHwnd()), zel::MainMenu);
    app.Exit();
  }
}

TEST_F(StartupTest, FullScreenStart) {
  mkdir(Path("save").c_str(), 0755);
  // The window size saved here is 1024 x 768, yet the desktop must go to 800 x 600: full screen
  // does not use the saved size.
  WriteSettings(Path("save/system.dat"), 0, 1024, 768);
  TestApp app;
  ASSERT_EQ(Start(&app), 1);
  HWND window = zel::GetMainHwnd();
  // The menu is taken off the window but not destroyed, so its items can still be queried through
  // MainMenu below.
  EXPECT_EQ(plat::GetMenu(window), nullptr);
  EXPECT_NE(plat::GetMenuState(zel::MainMenu, zel::kItemFullScreen, plat::MF_BYCOMMAND) & plat::MF_CHECKED,
            0u);
  // Just the bits in the mask are compared, and WS_POPUP must be the one bit set among them; style
  // bits outside the mask may vary.
  EXPECT_EQ(DWORD(plat::GetWindowLongA(window, plat::GWL_STYLE)) & 0x80CB0000u, plat::WS_POPUP);
  plat::DisplayMode m = plat::GetDesktopMode();
  EXPECT_EQ(m.width, 800);
  EXPECT_EQ(m.height, 600);
  // The resolution items are greyed.
  for (UINT id : {301u, 302u})
    EXPECT_NE(plat::GetMenuState(zel::MainMenu, id, plat::MF_BYCOMMAND) & plat::MF_GRAYED, 0u) << id;
  plat::headless::SetTimeline(CloseAt, nullptr, plat::headless::Now() + 100);
  app.Run();
  // Quitting restores the desktop.
  m = plat::GetDesktopMode();
  // Checked before Exit, so it is the quit in the main loop that brings the desktop back.
  EXPECT_EQ(m.width, 1024);
  EXPECT_EQ(m.height, 768);
  app.Exit();
}

TEST_F(StartupTest, DesktopExactly800WideStartsInFullScreen) {
  // No settings file exists yet, so the window mode comes from the defaults, which depend on the
  // desktop: 0 here, but 1 on the 1024 x 768 desktop of the first test.
  plat::SetDesktopMode({800, 600, 32, 60});
  TestApp app;
  ASSERT_EQ(Start(&app), 1);
  EXPECT_EQ(zel::SystemSettings.WindowMode, 0);
  EXPECT_EQ(plat::GetMenu(zel::GetMainHwnd()), nullptr);
  app.Exit();
}

// Block sizes whose allocation the failure cases below refuse.
size_t g_failSize = 0;
// The hook receives nothing but the size, so the wanted size comes through a global. It refuses
// every block of exactly that size, whatever the block is for.
bool FailBlockOfSize(size_t bytes) { return bytes == g_failSize; }

TEST_F(StartupTest, EachStartupFailureEndsInOrder) {
  const std::string kMemory = U8(u8"ZEL|作業用メモリの確保に失敗しました。");
  const std::string kScreen = U8(u8"ZEL|仮想スクリーンの生成に失敗しました。");
  const std::string kBuffer = U8(u8"ZEL|各モードのセカンダリサーフェース生成に失敗しました");
  struct Case {
    const char* what;
    size_t failSize;
    int failScreenBuffer;
    std::vector<std::string> boxes;
  };
  // The sizes pick the failing step: 800 * 600 * 4 = 1920000 is a screen, 800 * 600 = 480000 the
  // rule mask. The screen buffer has no size to refuse, so 0 turns the hook off and a flag in the
  // game object fails it.
  const Case cases[] = {
      {"a screen", 800 * 600 * 4, 0, {kScreen}},
      {"the whole-file work buffer", zel::kLoadBufferSize, 0, {kMemory}},
      {"the packed buffer", zel::kPackedBufferSize, 0, {kMemory}},
      {"the rule mask", 800 * 600, 0, {kMemory}},
      {"an AlphaTable row", 256, 0, {kMemory}},
      {"the screen buffer", 0, 1, {kBuffer}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Fresh();
    g_failSize = c.failSize;
    zel::SetGameBlockFailure(c.failSize ? FailBlockOfSize : nullptr);
    int failScreenBuffer = c.failScreenBuffer;
    TestApp app;
    // The lambda captures nothing and gets the flag through the context pointer, so
    // failScreenBuffer has to stay alive until Start has run.
    app.configure = [](TestGame* g, void* ctx) { g->failScreenBuffer = *static_cast<int*>(ctx); };
    app.configureCtx = &failScreenBuffer;
    EXPECT_EQ(Start(&app), 0);
    EXPECT_EQ(Boxes(), c.boxes);
    // Status 1 marks a failed start. Init also returns 0 for the hand-over to an installed copy,
    // where the status is 0.
    EXPECT_EQ(app.GetStartupFailureStatus(), 1);
    // Termination ran: nothing of the game systems is left.
    EXPECT_FALSE(zel::GameSystemsRunning());
    EXPECT_EQ(zel::FileWorkBuffer, nullptr);
    EXPECT_EQ(zel::AlphaTable, nullptr);
    EXPECT_EQ(zel::SceneScreen, nullptr);
    EXPECT_EQ(zel::DisplayScreen, nullptr);
    EXPECT_EQ(app.game->GetScreenBuffer(), nullptr);
    app.Exit();
    // The hook is global and outlives the application object, so it is taken out before the next
    // start.
    zel::SetGameBlockFailure(nullptr);
    // The settings were saved; no read mark without a script position.
    EXPECT_EQ(gametest::ReadFile(Path("save/system.dat")).size(), zel::SYSTEM_DAT_BYTES);
    // A mark is written as START,START, so an empty script name and section would show up as two
    // commas in a row.
    EXPECT_EQ(gametest::ReadFile(Path("save/readal.dat")).find(",,"), std::string::npos);
  }
  // After all that the program starts normally.
  Fresh();
  // A normal start in the same process shows that the failed ones left no global state that blocks
  // it.
  TestApp app;
  EXPECT_EQ(Start(&app), 1);
  EXPECT_TRUE(Boxes().empty());
  app.Exit();
  EXPECT_FALSE(zel::GameSystemsRunning());
}

TEST_F(StartupTest, EightBitDesktopLoadsNothing) {
  plat::SetDesktopMode({1024, 768, 8, 60});
  TestApp app;
  EXPECT_EQ(Start(&app), 0);
  EXPECT_EQ(Boxes(), std::vector<std::string>{U8(u8"中止|65536色以上のカラーモードでお楽しみ下さい。")});
  // Asserted because the next line indexes the log; the flags are not part of the text that
  // Boxes() gives.
  ASSERT_EQ(plat::HeadlessBoxLog().size(), 1u);
  EXPECT_EQ(plat::HeadlessBoxLog()[0].flags, plat::MB_OK);
  // The save folder was made; the settings, globals and read marks were not read.
  EXPECT_TRUE(gametest::IsDir(Path("save")));
  EXPECT_FALSE(gametest::Exists(Path("save/system.dat")));
  EXPECT_FALSE(gametest::Exists(Path("save/global.dat")));
  EXPECT_FALSE(gametest::Exists(Path("save/readal.dat")));
  EXPECT_FALSE(zel::GameSystemsRunning());
  app.Exit();
  // Exit must not save either: the settings were not loaded, and writing them now would put unread
  // values over a player's file.
  EXPECT_FALSE(gametest::Exists(Path("save/system.dat")));
}

struct RelaunchSeen {
  std::vector<std::string> started;
  bool lockFree = false;
};
// Kept outside the game object so that the test can read the record after Exit, when it no longer
// relies on that object.
RelaunchSeen g_relaunch;

class RelaunchGame : public TestGame {
 protected:
  bool StartProgram(const char* path, const char* directory) override {
    g_relaunch.started.push_back(std::string(path) + "|" + directory);
    // The running copy's lock is already released: the new copy would get it.
    HANDLE lock = plat::AcquireInstanceLock("_Z_E_L_1_4_");
    // A non-null handle means that the lock was free at the moment of the start. It is given back
    // at once so that later starts can take it.
    g_relaunch.lockFree = lock != nullptr;
    if (lock) plat::ReleaseInstanceLock(lock);
    return true;
  }
};

class RelaunchApp : public TestApp {
 protected:
  // Stores the same object in game that it returns, so the test can reach the game the application
  // runs.
  zel::CZelBase* NewZelBase() override {
    game = new RelaunchGame;
    return game;
  }
};

TEST_F(StartupTest, HandsOverToTheInstalledCopy) {
  mkdir(Path("inst").c_str(), 0755);
  ASSERT_TRUE(gametest::WriteFile(Path("inst/zel"), "#!/bin/sh\n", 0755));
  plat::SetRegistryText(
      ("[HKEY_LOCAL_MACHINE\\Software\\Halvaro\\Velmori]\nPath=" + dir_ + "/inst/\n").c_str());
  // The record is global, so what an earlier run left in it is cleared first.
  g_relaunch = RelaunchSeen();
  RelaunchApp app;
  // Init returns 0 without a message: the hand-over ends this copy early but is not a failure, as
  // the status below shows.
  EXPECT_EQ(Start(&app), 0);
  EXPECT_TRUE(Boxes().empty());
  EXPECT_EQ(app.GetStartupFailureStatus(), 0);
  EXPECT_EQ(app.game->GetRelaunchFlag(), 1);
  // Nothing of the game was built.
  EXPECT_FALSE(zel::GameSystemsRunning());
  EXPECT_FALSE(gametest::Exists(Path("save")));
  // Init just sets the flag. The program is started in Exit, once the lock is released; a start
  // before that would find the lock still held.
  EXPECT_TRUE(g_relaunch.started.empty());
  app.Exit();
  EXPECT_EQ(g_relaunch.started, std::vector<std::string>{dir_ + "/inst/zel|" + dir_ + "/inst/"});
  EXPECT_TRUE(g_relaunch.lockFree);
}

TEST_F(StartupTest, NoHandOverToACopyThatCannotStart) {
  struct Case {
    const char* what;
    const char* file;  // what stands at inst/zel
    mode_t mode;
  };
  // A null file leaves inst/zel absent, an empty string makes it a folder, and other text becomes
  // the content of a file with the given mode.
  const Case cases[] = {
      {"missing", nullptr, 0},
      {"not executable", "data", 0644},
      {"a folder", "", 0755},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Clears what the round before put at inst/zel, since a file left there would keep mkdir from
    // making the folder.
    gametest::RemoveTree(Path("inst"));
    mkdir(Path("inst").c_str(), 0755);
    if (c.file && *c.file) {
      ASSERT_TRUE(gametest::WriteFile(Path("inst/zel"), c.file, c.mode));
    } else if (c.file) {
      mkdir(Path("inst/zel").c_str(), c.mode);
    }
    plat::SetRegistryText(
        ("[HKEY_LOCAL_MACHINE\\Software\\Halvaro\\Velmori]\nPath=" + dir_ + "/inst/\n").c_str());
    Fresh();
    TestApp app;
    // An unusable copy is passed over in silence: this copy starts as usual, with the relaunch
    // flag at 0 and no box.
    EXPECT_EQ(Start(&app), 1);
    EXPECT_EQ(app.game->GetRelaunchFlag(), 0);
    app.Exit();
    EXPECT_TRUE(Boxes().empty());
  }
}

}  // namespace
