// The fade tables, starting programs and opening documents, and the first
// script running through the main loop.
#include <sys/stat.h>
#include <sys/wait.h>

#include "game/BlendTables.h"
#include "game_fixture.h"
#include "platform/process_spawn.h"
#include "platform/resource.h"
#include "platform/shell.h"
#include "script/ScriptNode.h"
#include "script/ScriptState.h"

namespace {

using gametest::Boxes;
using gametest::GameTest;
using gametest::TestApp;
using gametest::TestGame;
using gametest::U8;

// Goes from coarse to fine: picked values, the identities at both ends of the alpha range, then
// all source and destination pairs for five alphas.
TEST(FadeTables, ValuesAndIdentities) {
  // The blend table alone has 256 x 256 x 256 one-byte entries, 16 MiB, too much for a usual
  // stack.
  auto t = std::make_unique<zel::FadeTables>();
  zel::BuildFadeTables(t.get());
  // BlendTable lies right after MulTable.
  EXPECT_EQ(reinterpret_cast<const uint8_t*>(t->blend), &t->mul[0][0] + zel::kBlendTableOffset);
  // An entry is (value * (alpha + 1)) >> 8. For alpha 128 and value 200 that is 200 * 129 = 25800,
  // and 25800 >> 8 = 100.
  const int mul[][3] = {{0, 255, 0}, {127, 255, 127}, {255, 255, 255},
                        {1, 1, 0},   {255, 1, 1},     {128, 200, 100}};
  for (const auto& m : mul) EXPECT_EQ(t->mul[m[0]][m[1]], m[2]) << m[0] << "," << m[1];
  // Rows are alpha, source, destination, result. For 64, 10, 250 the source share is 10 * 65 >> 8
  // = 2 and the destination share, at alpha 191, is 250 * 192 >> 8 = 187, which makes 189. Each
  // share is rounded down before they are added.
  const int blend[][4] = {{128, 200, 100, 150}, {128, 255, 255, 255}, {64, 10, 250, 189},
                          {1, 255, 0, 1},       {254, 0, 255, 1},     {200, 255, 255, 255}};
  for (const auto& b : blend)
    EXPECT_EQ(t->blend[b[0]][b[1]][b[2]], b[3]) << b[0] << "," << b[1] << "," << b[2];
  // Mismatches are counted, so a broken table gives one failure and not thousands.
  int wrong = 0;
  for (int a = 0; a < 256; ++a) {
    wrong += t->mul[a][255] != a;
    for (int v = 0; v < 256; ++v) {
      wrong += t->blend[0][a][v] != v;    // alpha 0: the destination
      wrong += t->blend[255][a][v] != a;  // alpha 255: the source
      wrong += t->mul[a][v] != ((v * (a + 1)) >> 8);
    }
  }
  EXPECT_EQ(wrong, 0);
  // Every entry against the rule, on a sample of alphas.
  for (int a : {3, 100, 128, 201, 254}) {
    for (int s = 0; s < 256; ++s)
      for (int d = 0; d < 256; ++d) {
        // With source and destination both 255 the shares are a and 255 - a, so the sum peaks at
        // 255 and still fits the byte.
        int want = std::min(255, t->mul[a][s] + t->mul[255 - a][d]);
        if (t->blend[a][s][d] != want) ++wrong;
      }
  }
  // The count carries on from the first pass, so a mismatch there fails this check too.
  EXPECT_EQ(wrong, 0);
}

TEST_F(GameTest, GameObjectHandsOutTheTables) {
  TestGame game;
  ASSERT_NE(game.GetMulTable(), nullptr);
  // The object gives out just the start of MulTable; the blend table is reached by the fixed
  // offset, which holds as long as the two lie back to back.
  const uint8_t* blend = game.GetMulTable() + zel::kBlendTableOffset;
  // The flat index is alpha * 65536 + source * 256 + destination. Alpha 255 gives the source, 77,
  // and alpha 0 on the next line gives the destination, 3.
  EXPECT_EQ(blend[255 * 65536 + 77 * 256 + 3], 77);
  EXPECT_EQ(blend[0 * 65536 + 77 * 256 + 3], 3);
}

TEST_F(GameTest, StartingProgramsOnlyRegularExecutables) {
  // A program that writes its working folder into a file there.
  mkdir(Path("inst").c_str(), 0755);
  // The output name is relative, so both the place of started.txt and its text show which working
  // folder the program got.
  ASSERT_TRUE(gametest::WriteFile(Path("inst/run.sh"), "#!/bin/sh\npwd > started.txt\n", 0755));
  // Same kind of script without the execute bit; had it run in its own folder, the file named bad
  // would show it.
  ASSERT_TRUE(gametest::WriteFile(Path("inst/data"), "#!/bin/sh\ntouch bad\n", 0644));
  mkdir(Path("inst/folder").c_str(), 0755);
  struct Case {
    const char* what;
    std::string path;
    bool regular;
  };
  const Case cases[] = {
      {"a script", Path("inst/run.sh"), true},
      {"in another letter case", Path("inst/RUN.SH"), true},
      {"engine spelling", gametest::EnginePath(Path("inst/run.sh")), true},
      {"not executable", Path("inst/data"), false},
      {"a folder", Path("inst/folder"), false},
      {"missing", Path("inst/none"), false},
      {"empty", "", false},
      {"relative with ..", "inst/../inst/run.sh", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(plat::IsRegularExecutable(c.path.c_str()), c.regular);
    if (!c.regular) {
      // Just the refused paths are tried here, so no child process is left to wait for.
      EXPECT_FALSE(plat::SpawnProgram(c.path.c_str(), nullptr));
    }
  }
  EXPECT_FALSE(gametest::Exists(Path("inst/bad")));
  // Started in the folder given, or in its own folder.
  for (const std::string& folder : {Path("inst/folder"), std::string()}) {
    SCOPED_TRACE(folder);
    int pid = 0;
    ASSERT_TRUE(plat::SpawnProgram(Path("inst/run.sh").c_str(), folder.c_str(), &pid));
    int status = 0;
    // Waiting does two jobs: the child is reaped, and started.txt is complete before it is read
    // below.
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    // An empty folder argument stands for the folder of the program itself. The two rounds write
    // to different places, so the second cannot pass on the first one's file.
    std::string where = folder.empty() ? Path("inst") : folder;
    EXPECT_EQ(gametest::ReadFile(where + "/started.txt"), where + "\n");
  }
  // A folder that is not one refuses the start.
  EXPECT_FALSE(plat::SpawnProgram(Path("inst/run.sh").c_str(), Path("inst/data").c_str()));
}

TEST_F(GameTest, SamePathComparesCanonicalFiles) {
  mkdir(Path("a").c_str(), 0755);
  ASSERT_TRUE(gametest::WriteFile(Path("a/zel"), "x"));
  ASSERT_EQ(symlink(Path("a").c_str(), Path("link").c_str()), 0);
  struct Case {
    std::string a, b;
    bool same;
  };
  // Paths that lead to one existing file are the same, whatever the letter case, the doubled slash
  // or the link. Nothing exists under b, so there the spelling decides: equal text matches,
  // another letter case does not.
  const Case cases[] = {
      {Path("a/zel"), Path("a/zel"), true},
      {Path("a/zel"), Path("A/ZEL"), true},
      {Path("a/zel"), gametest::EnginePath(Path("a/zel")), true},
      {Path("a/zel"), Path("link/zel"), true},
      {Path("a//zel"), Path("a/zel"), true},
      {Path("a/zel"), Path("a/other"), false},
      {Path("b/zel"), Path("b/zel"), true},
      {Path("b/zel"), Path("B/zel"), false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(plat::IsSamePath(c.a.c_str(), c.b.c_str()), c.same) << c.a << " " << c.b;
}

TEST_F(GameTest, ShellOpenTakesAddressesAndDocumentsNeverPrograms) {
  plat::ClearHeadlessShellLog();
  ASSERT_TRUE(gametest::WriteFile(Path("readme.txt"), "text"));
  ASSERT_TRUE(gametest::WriteFile(Path("run.sh"), "#!/bin/sh\n", 0755));
  struct Case {
    const char* target;
    const char* record;  // null: refused
  };
  // run.sh lies in the game folder just as readme.txt does, yet it is refused, so being in the
  // folder is not enough. An address with a space in it is refused as well.
  const Case cases[] = {
      {"https://example.com/page", "https://example.com/page"},
      {"http://example.com", "http://example.com"},
      {"readme.txt", "readme.txt"},
      {"https://example.com/a b", nullptr},
      {"file:///etc/passwd", nullptr},
      {"javascript:alert(1)", nullptr},
      {"run.sh", nullptr},
      {"/bin/sh", nullptr},
      {"", nullptr},
  };
  TestGame game;
  std::vector<std::string> opened;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.target);
    // Cleared for each case, so the box check below sees this target's message alone.
    plat::ClearHeadlessBoxLog();
    EXPECT_EQ(game.ShellOpen(c.target, nullptr, nullptr, 1), c.record ? 1 : 0);
    if (c.record) {
      opened.push_back(c.record);
      EXPECT_TRUE(Boxes().empty());
    } else {
      EXPECT_EQ(Boxes(), std::vector<std::string>{
                             U8(u8"ZEL|「") + c.target +
                             U8(u8"」は開けません。\n開けるのは http:// か https:// で始まるアドレスと、"
                                u8"ゲームフォルダの中にある文書ファイルだけです。")});
    }
  }
  // Comparing the whole log at the end proves the order of the openings and that no refused target
  // got into it.
  EXPECT_EQ(plat::HeadlessShellLog(), opened);
  EXPECT_EQ(game.ShellOpen(nullptr, nullptr, nullptr, 1), 0);
}

TEST_F(GameTest, RelaunchStartsOnlyWhenFlagged) {
  struct Case {
    const char* what;
    bool installed;
    int startResult;
    size_t starts;
    size_t boxes;
  };
  // A start that fails still counts as one start, since the attempt is recorded; the box is what
  // tells it from a success.
  const Case cases[] = {
      {"running the installed copy", false, 1, 0, 0},
      {"another copy, started", true, 1, 1, 0},
      {"another copy that will not start", true, 0, 1, 1},
  };
  mkdir(Path("inst").c_str(), 0755);
  ASSERT_TRUE(gametest::WriteFile(Path("inst/zel"), "#!/bin/sh\n", 0755));
  WriteSetupIni("[Reg]\r\nSubKey=Velmori\r\n");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string reg = "[HKEY_LOCAL_MACHINE\\Software\\Halvaro\\Velmori]\n";
    // Without the Path value there is no other copy to hand over to, and the first case expects no
    // start.
    if (c.installed) reg += "Path=" + Path("inst/") + "\n";
    plat::SetRegistryText(reg.c_str());
    plat::ClearHeadlessBoxLog();
    TestGame game;
    game.startResult = c.startResult;
    game.Setup();
    game.RelaunchInstalled();
    EXPECT_EQ(game.started.size(), c.starts);
    if (c.starts) {
      // An entry is the program and its folder joined by a bar; the folder keeps its closing
      // slash.
      EXPECT_EQ(game.started[0], Path("inst/zel") + "|" + Path("inst/"));
    }
    EXPECT_EQ(Boxes().size(), c.boxes);
  }
}

// The first script runs through the main loop: its statements reach the
// global variables, which the shut-down keeps.
uint64_t CloseAt(void*, uint64_t) {
  plat::headless::CloseButton();
  return UINT64_MAX;
}

TEST_F(GameTest, FirstScriptRunsFromTheSecondLineAfterStart) {
  WriteSetupIni("[Reg]\r\nSubKey=Velmori\r\n");
  // The line directly after the label is passed over, so Flag and Last get set while Skipped must
  // not appear in the saved globals.
  WriteStartScript("::START\r\nglobal(%Skipped, 1)\r\nglobal(%Flag, 5)\r\nglobal(%Last, 7)\r\n");
  {
    TestApp app;
    ASSERT_EQ(app.Init(plat::GetModuleHandleA(nullptr), ""), 1);
    EXPECT_EQ(app.game->IsSaveAllowed(), 0);
    plat::headless::SetTimeline(CloseAt, nullptr, plat::headless::Now() + 100);
    app.Run();
    app.Exit();
  }
  EXPECT_EQ(Boxes(), std::vector<std::string>{U8(u8"確認|終了してもよろしいですか？")});
  std::string globals = gametest::ReadFile(Path("save/global.dat"));
  // Names stand in the file with each byte XORed with 0x7F, so F (0x46) is looked for as 0x39. The
  // ending zero byte becomes 0x7F, and including it keeps a longer name that merely begins the
  // same from matching.
  auto has = [&](const char* name) {
    std::string scrambled;
    for (const char* p = name; *p; ++p) scrambled.push_back(char(*p ^ 0x7F));
    return globals.find(scrambled + '\x7F') != std::string::npos;
  };
  EXPECT_TRUE(has("Mode01"));
  EXPECT_TRUE(has("Flag"));
  EXPECT_TRUE(has("Last"));
  EXPECT_FALSE(has("Skipped"));
  // readal.dat marks START,START, as read.
  EXPECT_NE(gametest::ReadFile(Path("save/readal.dat")).find("START,START,"), std::string::npos);
}

}  // namespace
