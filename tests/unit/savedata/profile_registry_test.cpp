// setup.ini reads and the registry stand-in that the start-up configuration uses.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "platform/profile.h"
#include "platform/registry.h"
#include "save_folder.h"

namespace {

using plat::BYTE;
using plat::DWORD;
using plat::LONG;
using plat::UINT;

// Suits single values only. The count is compared with strlen, which would stop at the first zero
// inside a list of names.
std::string Lookup(const std::string& text, const char* section, const char* key, const char* def) {
  char buf[4096];
  DWORD n = plat::GetProfileStringFromText(text, section, key, def, buf, sizeof buf);
  EXPECT_EQ(n, std::strlen(buf));
  return buf;
}

// Each row looks up one key in its own text, always with the default "0". An expected "0"
// therefore means not found, whereas an empty string means the key was there with nothing after
// the '='. Several rows use two-byte characters whose second byte equals an ASCII character: 0x5D
// is ']' and must not close the section name, and 0x61 and 0x41 must not be matched as 'a' and
// 'A'. In the "first section wins" row the second [Reg] is not searched even though the first
// lacks the key.
TEST(Profile, StringLookupFollowsTheProfileRules) {
  struct Case {
    const char* what;
    const char* text;
    const char* section;
    const char* key;
    const char* expect;
  };
  const Case cases[] = {
      {"plain", "[Reg]\nSubKey=Velmori\n", "Reg", "SubKey", "Velmori"},
      {"names ignore case, blanks trimmed", "[reg]\n  subkey =  abc  \n", "Reg", "SubKey", "abc"},
      {"section name trimmed", "[ Reg ]\nSubKey=a\n", "Reg", "SubKey", "a"},
      {"double quotes removed", "[Reg]\nSubKey=\" a b \"\n", "Reg", "SubKey", " a b "},
      {"single quotes removed", "[Reg]\nSubKey='x'\n", "Reg", "SubKey", "x"},
      {"unmatched quote kept", "[Reg]\nSubKey=\"x\n", "Reg", "SubKey", "\"x"},
      {"missing key gives the default", "[Reg]\nOther=1\n", "Reg", "SubKey", "0"},
      {"missing section gives the default", "[Sys]\nSubKey=1\n", "Reg", "SubKey", "0"},
      {"empty value is a value", "[Reg]\nSubKey=\n", "Reg", "SubKey", ""},
      {"key before any section ignored", "SubKey=a\n[Reg]\n", "Reg", "SubKey", "0"},
      {"line without '=' ignored", "[Reg]\nSubKey\nSubKey=b\n", "Reg", "SubKey", "b"},
      {"comment line ignored", "[Reg]\n;SubKey=a\nSubKey=b\n", "Reg", "SubKey", "b"},
      {"first key wins", "[Reg]\nSubKey=a\nSubKey=b\n", "Reg", "SubKey", "a"},
      {"first section wins", "[Reg]\nX=1\n[Reg]\nSubKey=b\n", "Reg", "SubKey", "0"},
      {"other sections skipped", "[A]\nSubKey=x\n[Reg]\nSubKey=y\n[B]\nSubKey=z\n", "Reg", "SubKey", "y"},
      {"CR LF lines", "[Reg]\r\nSubKey=v\r\n", "Reg", "SubKey", "v"},
      {"byte-order mark", "\xEF\xBB\xBF[Reg]\nSubKey=v\n", "Reg", "SubKey", "v"},
      {"no final newline", "[Reg]\nSubKey=v", "Reg", "SubKey", "v"},
      {"value keeps its bytes", "[Reg]\nSubKey=\x83\x5C\x95\\\n", "Reg", "SubKey", "\x83\x5C\x95\\"},
      {"']' as a trail byte", "[\x83\x5D]\nK=v\n", "\x83\x5D", "K", "v"},
      {"trail bytes keep their case", "[\x83\x61]\nK=v\n", "\x83\x41", "K", "0"},
      {"'=' in the value", "[Reg]\nSubKey=a=b\n", "Reg", "SubKey", "a=b"},
  };
  for (const auto& c : cases) EXPECT_EQ(Lookup(c.text, c.section, c.key, "0"), c.expect) << c.what;
  // A null default behaves like an empty one, and trailing blanks are removed from the default
  // before it is returned.
  EXPECT_EQ(Lookup("", "Reg", "SubKey", nullptr), "");
  EXPECT_EQ(Lookup("", "Reg", "SubKey", "0 \t"), "0");
}

TEST(Profile, ValuesAreCutToTheBufferAndListsEndWithTwoZeros) {
  std::string text = "[Reg]\nSubKey=" + std::string(5000, 'v') + "\nB=1\n[Sys]\n";
  char buf[4096];
  // A cut value still ends with a zero, so a buffer of 4096 holds 4095 characters, and that is the
  // returned count. The 4-byte buffer below is filled with 'x' beforehand so that a missing
  // terminator would show.
  EXPECT_EQ(plat::GetProfileStringFromText(text, "Reg", "SubKey", "0", buf, sizeof buf), 4095u);
  EXPECT_EQ(std::strlen(buf), 4095u);
  char small[4] = {'x', 'x', 'x', 'x'};
  EXPECT_EQ(plat::GetProfileStringFromText("[Reg]\nK=abcdef\n", "Reg", "K", "", small, 4), 3u);
  EXPECT_STREQ(small, "abc");

  char list[64];
  // A null key lists the key names of the section, and a null section lists the section names.
  // Each name ends with a zero and one more zero closes the list. The count leaves out the last
  // two zeros: "SubKey", a zero and "B" make 8, so n + 2 covers all 10 bytes. The explicit lengths
  // keep the expected strings from ending at their first zero.
  DWORD n = plat::GetProfileStringFromText(text, "Reg", nullptr, "", list, sizeof list);
  EXPECT_EQ(std::string(list, n + 2), std::string("SubKey\0B\0\0", 10));
  n = plat::GetProfileStringFromText(text, nullptr, nullptr, "", list, sizeof list);
  EXPECT_EQ(std::string(list, n + 2), std::string("Reg\0Sys\0\0", 9));
  char cut[6];
  // Six bytes leave four for names once the two closing zeros are set aside. "Reg" and its zero
  // fill them, nothing of "Sys" fits, and the count is the size minus 2.
  n = plat::GetProfileStringFromText(text, nullptr, nullptr, "", cut, sizeof cut);
  EXPECT_EQ(n, 4u);
  EXPECT_EQ(std::string(cut, 6), std::string("Reg\0\0\0", 6));
}

TEST(Profile, IntegerValues) {
  // The default 99 is used only for an empty value; text without leading digits gives 0. Reading
  // stops at the first character that is no digit, so "7x" is 7, and a negative number wraps into
  // the unsigned result.
  const std::pair<const char*, UINT> cases[] = {{"12", 12}, {" 0x1F ", 31}, {"-3", UINT(-3)}, {"+4", 4},
                                                {"7x", 7},  {"abc", 0},     {"", 99}};
  for (const auto& [value, expect] : cases) EXPECT_EQ(plat::ProfileValueToInt(value, 99), expect) << value;
}

TEST(Profile, ReadsTheFileWithAnyLetterCaseOfItsName) {
  savetest::SaveFolder folder;
  folder.Write("Setup.INI",
               std::vector<unsigned char>{'[', 'R', 'e', 'g', ']', '\n', 'S', 'u', 'b', 'K', 'e',
                                          'y', '=', 'V', 'e', 'l', '\n', 'N', '=', '4', '2', '\n'});
  // The path differs from the written file both in letter case and in its backslash separators, so
  // the lookup has to bridge both.
  std::string path = std::string(folder.ProgramDir()) + "\\save\\setup.ini";
  char buf[4096];
  EXPECT_EQ(plat::GetPrivateProfileStringA("Reg", "SubKey", "0", buf, sizeof buf, path.c_str()), 3u);
  EXPECT_STREQ(buf, "Vel");
  EXPECT_EQ(plat::GetPrivateProfileIntA("Reg", "N", 5, path.c_str()), 42u);
  EXPECT_EQ(plat::GetPrivateProfileIntA("Reg", "M", 5, path.c_str()), 5u);
  std::string missing = std::string(folder.ProgramDir()) + "\\save\\none.ini";
  // A missing file is treated like a missing key: the default is copied and its length, 1, is
  // returned.
  EXPECT_EQ(plat::GetPrivateProfileStringA("Reg", "SubKey", "0", buf, sizeof buf, missing.c_str()), 1u);
  EXPECT_STREQ(buf, "0");
}

class Registry : public ::testing::Test {
 protected:
  void SetUp() override {
    // Supplies the registry contents from memory, one bracketed line per key with its values below
    // it. Passing nullptr in TearDown withdraws this text, so that it does not reach tests that
    // expect the registry file to be read.
    plat::SetRegistryText(
        "[HKEY_LOCAL_MACHINE\\Software\\Halvaro\\Velmori]\n"
        "Path=/games/velmori/\n"
        "InstType=dword:00000001\n"
        "Exe=velmori\n"
        "Bad=dword:xyz\n");
  }
  void TearDown() override { plat::SetRegistryText(nullptr); }
};

// Key paths match without regard to case. A path above a listed key opens although it has no
// bracketed line of its own, and any access that includes writing is denied even where the key
// exists.
TEST_F(Registry, OpensExistingKeysForReadingOnly) {
  struct Case {
    const char* subKey;
    plat::REGSAM access;
    LONG expect;
  };
  const Case cases[] = {
      {"Software\\Halvaro\\Velmori", plat::KEY_QUERY_VALUE, plat::REG_ERROR_SUCCESS},
      {"software\\HALVARO\\velmori", plat::KEY_READ, plat::REG_ERROR_SUCCESS},
      {"Software\\Halvaro", plat::KEY_QUERY_VALUE, plat::REG_ERROR_SUCCESS},  // a key above one
      {"Software\\Halvaro\\Other", plat::KEY_QUERY_VALUE, plat::REG_ERROR_FILE_NOT_FOUND},
      {"Software\\Halvaro\\Velmori", plat::KEY_ALL_ACCESS, plat::REG_ERROR_ACCESS_DENIED},
      {"Software\\Halvaro\\Velmori", plat::KEY_SET_VALUE, plat::REG_ERROR_ACCESS_DENIED},
  };
  for (const auto& c : cases) {
    plat::HKEY key = nullptr;
    EXPECT_EQ(plat::RegOpenKeyExA(plat::HKEY_LOCAL_MACHINE, c.subKey, 0, c.access, &key), c.expect)
        << c.subKey;
    // The handle starts as null in every pass, so this also checks that a refused open leaves it
    // null.
    EXPECT_EQ(key != nullptr, c.expect == plat::REG_ERROR_SUCCESS) << c.subKey;
    if (key) {
      EXPECT_EQ(plat::RegCloseKey(key), plat::REG_ERROR_SUCCESS);
    }
  }
  plat::HKEY key = nullptr;
  // One path component of 256 characters exceeds the registry's limit of 255 for a key name, so
  // the call is rejected as invalid instead of reporting that nothing was found.
  std::string longName = "Software\\" + std::string(256, 'a');
  EXPECT_EQ(plat::RegOpenKeyExA(plat::HKEY_LOCAL_MACHINE, longName.c_str(), 0, plat::KEY_QUERY_VALUE, &key),
            plat::REG_ERROR_INVALID_PARAMETER);
  EXPECT_EQ(plat::RegOpenKeyExA(plat::HKEY_CURRENT_USER, "Software\\Halvaro\\Velmori", 0,
                                plat::KEY_QUERY_VALUE, &key),
            plat::REG_ERROR_FILE_NOT_FOUND);
}

TEST_F(Registry, QueriesStringsAndNumbers) {
  plat::HKEY key = nullptr;
  ASSERT_EQ(plat::RegOpenKeyExA(plat::HKEY_LOCAL_MACHINE, "Software\\Halvaro\\Velmori", 0,
                                plat::KEY_QUERY_VALUE, &key),
            plat::REG_ERROR_SUCCESS);
  BYTE buf[261];
  // size goes in as the buffer's capacity and comes back as the length of the data, so it has to
  // be set again before each query. For a string the length includes the closing zero: 15
  // characters give 16.
  DWORD type = 0, size = sizeof buf;
  EXPECT_EQ(plat::RegQueryValueExA(key, "path", nullptr, &type, buf, &size), plat::REG_ERROR_SUCCESS);
  EXPECT_EQ(type, plat::REG_SZ);
  EXPECT_EQ(size, 16u);
  EXPECT_STREQ(reinterpret_cast<char*>(buf), "/games/velmori/");

  DWORD number = 0;
  size = sizeof number;
  EXPECT_EQ(plat::RegQueryValueExA(key, "InstType", nullptr, &type, reinterpret_cast<BYTE*>(&number), &size),
            plat::REG_ERROR_SUCCESS);
  EXPECT_EQ(type, plat::REG_DWORD);
  EXPECT_EQ(size, 4u);
  EXPECT_EQ(number, 1u);

  size = sizeof buf;
  // "dword:xyz" has no valid number after its prefix, so the value is handed out as a plain string
  // instead of failing.
  EXPECT_EQ(plat::RegQueryValueExA(key, "Bad", nullptr, &type, buf, &size), plat::REG_ERROR_SUCCESS);
  EXPECT_EQ(type, plat::REG_SZ);

  BYTE small[4];
  size = sizeof small;
  // "velmori" needs 8 bytes with its zero. A buffer of 4 fails but still reports 8, and a query
  // without a buffer succeeds and reports the same, so a caller can ask for the size first.
  EXPECT_EQ(plat::RegQueryValueExA(key, "Exe", nullptr, &type, small, &size), plat::REG_ERROR_MORE_DATA);
  EXPECT_EQ(size, 8u);
  size = 0;
  EXPECT_EQ(plat::RegQueryValueExA(key, "Exe", nullptr, nullptr, nullptr, &size), plat::REG_ERROR_SUCCESS);
  EXPECT_EQ(size, 8u);
  size = sizeof buf;
  EXPECT_EQ(plat::RegQueryValueExA(key, "Missing", nullptr, &type, buf, &size),
            plat::REG_ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(plat::RegQueryValueExA(key, "Exe", nullptr, &type, buf, nullptr),
            plat::REG_ERROR_INVALID_PARAMETER);
  EXPECT_EQ(plat::RegCloseKey(key), plat::REG_ERROR_SUCCESS);
}

// Uses no fixture, so that the registry is read from disk and not from text set in memory.
TEST(RegistryFile, LivesInTheConfigurationFolderAndIsOnlyRead) {
  savetest::SaveFolder folder;
  std::string config = folder.Path("config");
  setenv("XDG_CONFIG_HOME", config.c_str(), 1);
  EXPECT_EQ(plat::RegistryFilePath(), config + "/zel/registry.ini");

  plat::HKEY key = nullptr;
  EXPECT_EQ(plat::RegOpenKeyExA(plat::HKEY_LOCAL_MACHINE, "Software\\Halvaro\\Velmori", 0,
                                plat::KEY_QUERY_VALUE, &key),
            plat::REG_ERROR_FILE_NOT_FOUND);
  EXPECT_FALSE(folder.Exists("config"));  // nothing was created

  folder.MakeFolder("config");
  folder.MakeFolder("config/zel");
  const std::string text = "[HKEY_LOCAL_MACHINE\\Software\\Halvaro\\Velmori]\nExe=v\n";
  folder.Write("config/zel/registry.ini", std::vector<unsigned char>(text.begin(), text.end()));
  // The same open failed before the file existed. Succeeding now shows that the earlier miss was
  // not remembered.
  ASSERT_EQ(plat::RegOpenKeyExA(plat::HKEY_LOCAL_MACHINE, "Software\\Halvaro\\Velmori", 0,
                                plat::KEY_QUERY_VALUE, &key),
            plat::REG_ERROR_SUCCESS);
  plat::RegCloseKey(key);

  unsetenv("XDG_CONFIG_HOME");
  const char* home = std::getenv("HOME");
  // Copied because the pointer from getenv may no longer be valid once setenv changes HOME. The
  // null check on home further down tells an unset variable from an empty one when it is put back.
  std::string savedHome = home ? home : "";
  setenv("HOME", "/home/someone", 1);
  EXPECT_EQ(plat::RegistryFilePath(), "/home/someone/.config/zel/registry.ini");
  if (home)
    setenv("HOME", savedHome.c_str(), 1);
  else
    unsetenv("HOME");
}

}  // namespace
