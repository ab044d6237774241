// setup.ini and the registry: every case, its message and the installation it
// leaves; the CD-ROM search; the voice archive; the save folder.
#include <sys/stat.h>

#include "game_fixture.h"

namespace {

using gametest::Boxes;
using gametest::EnginePath;
using gametest::GameTest;
using gametest::TestGame;
using gametest::U8;

// Both texts are in the "caption|text" form that Boxes() builds, already in UTF-8, so they compare
// directly with its entries.
const std::string kNoIni = U8(u8"ZEL|初期化ファイルが開けませんでした。");
const std::string kBadKey = U8(u8"ZEL|初期化ファイルのレジストリ指定で失敗しました。");
// The heading of a registry text. It ends with a newline so that value lines can simply be
// appended, and its last part is the name that kIni gives as SubKey.
const char kKey[] = "[HKEY_LOCAL_MACHINE\\Software\\Halvaro\\Velmori]\n";
const char kIni[] = "[Reg]\r\nSubKey=Velmori\r\n";

// Replaces each occurrence from left to right. The search resumes behind the inserted text, so a
// replacement that contains the pattern is not expanded again. The pattern must not be empty: it
// would match at every position and the loop would not end.
std::string Replace(std::string text, const std::string& from, const std::string& to) {
  for (size_t at = 0; (at = text.find(from, at)) != std::string::npos; at += to.size())
    text.replace(at, from.size(), to);
  return text;
}

class ConfigTest : public GameTest {
 protected:
  // {dir} is the game folder (UTF-8), {edir} its engine spelling, {other} a
  // second folder.
  std::string Fill(const std::string& text) const {
    // "{dir}" does not occur inside "{edir}", so the two cannot disturb each other. With dir_ =
    // /tmp/g, "{edir}\zel" becomes "\tmp\g\zel" and "{other}/zel" becomes "/tmp/g/inst/zel".
    return Replace(Replace(Replace(text, "{edir}", EnginePath(dir_)), "{dir}", dir_), "{other}",
                   dir_ + "/inst");
  }
};

TEST_F(ConfigTest, SetupIniAndRegistryCases) {
  struct Case {
    const char* what;
    const char* ini;       // null: no setup.ini
    const char* registry;  // values of the key; null: no key
    // "noini" selects kNoIni and any other text kBadKey; null means that no box may appear.
    const char* message;   // expected box, or null
    const char* install;   // install path
    int type;
    // 1 where the install path leads to a program other than the running one. Setup() must then
    // return 0.
    int relaunch;
    const char* installedName;
  };
  // Path and program name are joined as plain text: Path=/tmp/g without a separator gives
  // /tmp/gzel. A value of the wrong registry type counts as absent, so a numeric Path or a textual
  // InstType leaves the defaults, the program's own path and type 1. Only the number 1 for
  // InstType gives type 0.
  const Case cases[] = {
      {"no setup.ini", nullptr, nullptr, "noini", "{edir}\\zel", 1, 0, "zel"},
      {"no SubKey", "[Reg]\r\nOther=1\r\n", nullptr, "badkey", "{edir}\\zel", 1, 0, "zel"},
      {"no Reg section", "[Sys]\r\nSubKey=Velmori\r\n", nullptr, "badkey", "{edir}\\zel", 1, 0, "zel"},
      {"SubKey 0", "[Reg]\r\nSubKey=0\r\n", "Path={dir}/\n", "badkey", "{edir}\\zel", 1, 0, "zel"},
      {"SubKey empty", "[Reg]\r\nSubKey=\r\n", nullptr, "badkey", "{edir}\\zel", 1, 0, "zel"},
      {"key cannot be opened", kIni, nullptr, nullptr, "{edir}\\zel", 1, 0, "zel"},
      {"empty key", kIni, "", nullptr, "{edir}\\zel", 1, 0, "zel"},
      {"Path is this folder", kIni, "Path={dir}/\n", nullptr, "{dir}/zel", 1, 0, "zel"},
      {"Path in the engine's spelling", kIni, "Path={edir}\\\n", nullptr, "{edir}\\zel", 1, 0, "zel"},
      {"Path without its separator", kIni, "Path={dir}\n", nullptr, "{dir}zel", 1, 0, "zel"},
      {"Path to an installed copy", kIni, "Path={other}/\n", nullptr, "{other}/zel", 1, 1, "zel"},
      {"Path to a folder without the program", kIni, "Path={dir}/empty/\n", nullptr, "{dir}/empty/zel", 1, 0,
       "zel"},
      {"Path as a number", kIni, "Path=dword:00000001\n", nullptr, "{edir}\\zel", 1, 0, "zel"},
      {"InstType 0", kIni, "InstType=dword:00000000\n", nullptr, "{edir}\\zel", 1, 0, "zel"},
      {"InstType 1", kIni, "InstType=dword:00000001\n", nullptr, "{edir}\\zel", 0, 0, "zel"},
      {"InstType 2", kIni, "InstType=dword:00000002\n", nullptr, "{edir}\\zel", 1, 0, "zel"},
      {"InstType as text", kIni, "InstType=1\n", nullptr, "{edir}\\zel", 1, 0, "zel"},
      {"Exe names another file", kIni, "Path={other}/\nExe=game.bin\n", nullptr, "{other}/game.bin", 1, 0,
       "game.bin"},
      {"Exe names the installed copy", kIni, "Path={dir}/\nExe=run\n", nullptr, "{dir}/run", 1, 1, "run"},
      {"Exe in another letter case", kIni, "Path={other}/\nExe=ZEL\n", nullptr, "{other}/ZEL", 1, 1, "ZEL"},
      {"Exe keeps only its name", kIni, "Path={dir}/\nExe=sub/zel\n", nullptr, "{dir}/zel", 1, 0, "sub/zel"},
      {"typical installation", kIni, "Path={other}/\nInstType=dword:00000000\nExe=zel\n", nullptr,
       "{other}/zel", 1, 1, "zel"},
  };
  // An installed copy: {other}/zel and {dir}/run are executables.
  mkdir((dir_ + "/inst").c_str(), 0755);
  ASSERT_TRUE(gametest::WriteFile(dir_ + "/inst/zel", "#!/bin/sh\n", 0755));
  // This copy lies in the game folder itself under another name, which shows that a different file
  // name is enough for a relaunch.
  ASSERT_TRUE(gametest::WriteFile(dir_ + "/run", "#!/bin/sh\n", 0755));
  mkdir((dir_ + "/empty").c_str(), 0755);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Removes what the previous case wrote, so a case without setup.ini works at any place in the
    // table.
    unlink(Path("setup.ini").c_str());
    if (c.ini) WriteSetupIni(c.ini);
    // A null registry field gives an empty text, a registry without any key, while an empty field
    // still gives the key's heading, a key without values. The text is never passed as null, which
    // would select the user's own registry file.
    std::string reg = c.registry ? std::string(kKey) + Fill(c.registry) : std::string();
    plat::SetRegistryText(reg.c_str());
    plat::ClearHeadlessBoxLog();
    TestGame game;
    int ready = game.Setup();
    std::vector<std::string> boxes;
    // The list stays empty when no message is expected, so the comparison also catches surplus
    // boxes.
    if (c.message) boxes.push_back(std::string(c.message) == "noini" ? kNoIni : kBadKey);
    EXPECT_EQ(Boxes(), boxes);
    EXPECT_EQ(game.GetInstallPath().c_str(), Fill(c.install));
    EXPECT_EQ(game.GetInstallType(), c.type);
    EXPECT_EQ(game.GetRelaunchFlag(), c.relaunch);
    // A missing or bad setup.ini shows its box but does not stop the start: Setup() still returns
    // 1 there.
    EXPECT_EQ(ready, c.relaunch ? 0 : 1);
    EXPECT_EQ(game.GetInstalledName(), c.installedName);
    // The path of the running program stays the same whatever the registry says about the
    // installation.
    EXPECT_EQ(game.GetExePath().c_str(), ExePath());
  }
}

TEST_F(ConfigTest, RegistryIsOnlyReadNeverCreated) {
  WriteSetupIni(kIni);
  plat::SetRegistryText(nullptr);  // the stand-in file of the user's configuration
  std::string file = plat::RegistryFilePath();
  // The file may or may not exist on the machine that runs the test, so its state is noted before
  // Setup() and compared afterwards.
  bool existed = !file.empty() && gametest::Exists(file);
  TestGame game;
  game.Setup();
  EXPECT_EQ(gametest::Exists(file), existed);
  // An existing file has unknown contents, so the install path can be predicted only without one:
  // it is then the program's own.
  if (!existed) {
    EXPECT_EQ(game.GetInstallPath().c_str(), ExePath());
  }
}

// With the "Software\Halvaro\" prefix of 17 characters this name would make a path of 267. It is
// reported like a missing SubKey, and Setup() still returns 1.
TEST_F(ConfigTest, SubKeyTooLongForARegistryKey) {
  WriteSetupIni("[Reg]\r\nSubKey=" + std::string(250, 'k') + "\r\n");
  TestGame game;
  EXPECT_EQ(game.Setup(), 1);
  EXPECT_EQ(Boxes(), std::vector<std::string>{kBadKey});
}

TEST_F(ConfigTest, SetupIniOnCdRom) {
  // Drive E is a CD-ROM whose folder holds a setup.ini naming the key.
  mkdir(Path("cd").c_str(), 0755);
  ASSERT_TRUE(gametest::WriteFile(Path("cd/setup.ini"), "[Reg]\r\nSubKey=Disc\r\n"));
  // The two keys hold opposite InstType values, so the install type reveals which setup.ini was
  // followed: Disc gives 0, Velmori gives 1.
  plat::SetRegistryText(("[HKEY_LOCAL_MACHINE\\Software\\Halvaro\\Disc]\nInstType=dword:00000001\n" +
                         std::string(kKey) + "InstType=dword:00000000\n")
                            .c_str());
  std::string cd = EnginePath(Path("cd"));
  {
    SCOPED_TRACE("only on the disc");
    TestGame game;
    // The drive must be registered before Setup(), which does the searching.
    game.cdDrives['E'] = cd;
    game.Setup();
    EXPECT_EQ(game.GetSetupIniPath(), cd + "\\setup.ini");
    EXPECT_EQ(game.GetInstallType(), 0);
    EXPECT_TRUE(Boxes().empty());
  }
  {
    SCOPED_TRACE("on the disc and beside the program: the program's own wins");
    // Written only now, because the first block needs a game folder without a setup.ini.
    WriteSetupIni(kIni);
    TestGame game;
    game.cdDrives['E'] = cd;
    game.Setup();
    EXPECT_EQ(game.GetSetupIniPath(), EnginePath(dir_) + "\\setup.ini");
    EXPECT_EQ(game.GetInstallType(), 1);
  }
}

TEST_F(ConfigTest, CdRomSearchOrderAndLastCandidate) {
  mkdir(Path("d").c_str(), 0755);
  mkdir(Path("f").c_str(), 0755);
  ASSERT_TRUE(gametest::WriteFile(Path("f/CV.PKA"), "x"));
  TestGame game;
  char out[zel::kPathBufferSize] = {};
  // No drive at all: nothing found, out untouched.
  EXPECT_EQ(game.FindFileOnCdRom(out, "%s\\CV.PKA"), 0);
  EXPECT_STREQ(out, "");
  // D first (no file), then F (the file): F's path.
  game.cdDrives['F'] = EnginePath(Path("f"));
  game.cdDrives['D'] = EnginePath(Path("d"));
  EXPECT_EQ(game.FindFileOnCdRom(out, "%s\\CV.PKA"), 1);
  EXPECT_EQ(std::string(out), EnginePath(Path("f")) + "\\CV.PKA");
  // Only D: not found, out holds D's candidate.
  game.cdDrives.erase('F');
  // out still holds F's path from the call before, so finding D's path in it proves that a failed
  // search writes its candidate too.
  EXPECT_EQ(game.FindFileOnCdRom(out, "%s\\CV.PKA"), 0);
  EXPECT_EQ(std::string(out), EnginePath(Path("d")) + "\\CV.PKA");
}

TEST_F(ConfigTest, VoiceArchivePath) {
  mkdir(Path("disc").c_str(), 0755);
  ASSERT_TRUE(gametest::WriteFile(Path("disc/CV.PKA"), "x"));
  WriteSetupIni(kIni);
  struct Case {
    const char* what;
    const char* registry;
    bool disc;
    std::string expect;
  };
  // For an installed game the path is derived from the install folder alone: no CV.PKA exists in
  // either folder, yet the path is set. Type 0 searches the discs instead, and a failed search
  // leaves the path empty.
  const Case cases[] = {
      {"installed here", "", false, EnginePath(dir_) + "\\CV.PKA"},
      {"installed elsewhere", "Path=/opt/game/\n", false, "/opt/game/CV.PKA"},
      {"left on the disc", "InstType=dword:00000001\n", true, EnginePath(Path("disc")) + "\\CV.PKA"},
      {"left on a disc that is not there", "InstType=dword:00000001\n", false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    plat::SetRegistryText((std::string(kKey) + c.registry).c_str());
    TestGame game;
    if (c.disc) game.cdDrives['Q'] = EnginePath(Path("disc"));
    game.Setup();
    // Needs Setup() first, since the install path and type decide where to look.
    game.LocateVoiceArchive();
    EXPECT_EQ(game.GetVoiceArchivePath(), c.expect);
  }
}

TEST_F(ConfigTest, SaveFolder) {
  TestGame game;
  game.Setup();
  // Setup() found no setup.ini and showed a box for it; clearing the log leaves only the boxes of
  // the folder calls below.
  plat::ClearHeadlessBoxLog();
  // Created when missing, found when present, with its sub-folder.
  EXPECT_EQ(game.CreateSaveFolder(nullptr), 1);
  EXPECT_TRUE(gametest::IsDir(Path("save")));
  EXPECT_EQ(game.CreateSaveFolder(nullptr), 1);
  // Null asks for the save folder itself, a name for a folder inside it.
  EXPECT_EQ(game.CreateSaveFolder("bmp"), 1);
  EXPECT_TRUE(gametest::IsDir(Path("save/bmp")));
  EXPECT_TRUE(Boxes().empty());
  // A folder of another letter case serves.
  gametest::RemoveTree(Path("save"));
  mkdir(Path("Save").c_str(), 0755);
  EXPECT_EQ(game.CreateSaveFolder(nullptr), 1);
  EXPECT_TRUE(Boxes().empty());
  // Save has to go before the plain file is made, or the search that ignores letter case could
  // still find a usable folder.
  gametest::RemoveTree(Path("Save"));
  // A plain file named save is no folder.
  ASSERT_TRUE(gametest::WriteFile(Path("save"), "not a folder"));
  // Failure returns 0 and shows one box that names the folder in the engine's spelling.
  EXPECT_EQ(game.CreateSaveFolder(nullptr), 0);
  EXPECT_EQ(Boxes(), std::vector<std::string>{U8(u8"ZEL|指定のフォルダ ") + EnginePath(dir_) +
                                              U8(u8"\\save が作成できません。")});
}

}  // namespace
