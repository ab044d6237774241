// A temporary game folder on the headless backend, an application object for
// the clock, heap and boxes, and a game object with test seams.
#pragma once

#include <dirent.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "app/AppBase.h"
#include "app/KeyManager.h"
#include "game/GameSystems.h"
#include "game/EventModeLink.h"
#include "game/ZelBase.h"
#include "platform/backend.h"
#include "platform/file.h"
#include "platform/headless/control.h"
#include "platform/msgbox.h"
#include "platform/registry.h"
#include "platform/text.h"
#include "platform/window.h"
#include "resources/Resources.h"
#include "script/ScenePresentHooks.h"
#include "script/ScriptServiceHooks.h"

namespace gametest {

using namespace ::plat;

inline void RemoveTree(const std::string& path) {
  struct stat st;
  if (lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
    unlink(path.c_str());
    return;
  }
  if (DIR* d = opendir(path.c_str())) {
    while (dirent* e = readdir(d)) {
      std::string name = e->d_name;
      if (name == "." || name == "..") continue;
      RemoveTree(path + "/" + name);
    }
    closedir(d);
    rmdir(path.c_str());
  } else {
    unlink(path.c_str());
  }
}

inline bool WriteFile(const std::string& path, const std::string& bytes, mode_t mode = 0644) {
  int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, mode);
  if (fd < 0) return false;
  bool ok = write(fd, bytes.data(), bytes.size()) == ssize_t(bytes.size());
  close(fd);
  return ok;
}

inline std::string ReadFile(const std::string& path) {
  std::string out;
  int fd = open(path.c_str(), O_RDONLY);
  if (fd < 0) return out;
  char buf[4096];
  for (ssize_t n; (n = read(fd, buf, sizeof buf)) > 0;) out.append(buf, size_t(n));
  close(fd);
  return out;
}

inline bool IsDir(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

inline bool Exists(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0;
}

// The engine's spelling of a folder: CP932 with backslashes.
inline std::string EnginePath(std::string utf8) {
  for (char& c : utf8)
    if (c == '/') c = '\\';
  return utf8;
}

// A UTF-8 expectation written as u8"...".
inline std::string U8(const char8_t* text) { return reinterpret_cast<const char*>(text); }

// The boxes shown so far as "caption|text", in UTF-8.
inline std::vector<std::string> Boxes() {
  std::vector<std::string> out;
  for (const auto& b : plat::HeadlessBoxLog())
    out.push_back(plat::Cp932ToUtf8(b.caption) + "|" + plat::Cp932ToUtf8(b.text));
  return out;
}

// A script that starts quietly: two empty lines after the START label, then
// its end.
inline const char kQuietStartScript[] = "::START\r\n\r\n\r\n";

// Key manager whose bits are down by a table the test sets.
class ScriptedKeys : public zel::CKeyManager {
 public:
  int Init(HWND) override { return 1; }
  void Release() override {}
  bool IsDown(DWORD bit, POINT* cursor) override {
    ++queries[bit];
    if (cursor) *cursor = POINT{12, 34};
    if (upFirst.count(bit) && upFirst[bit] > 0) {
      --upFirst[bit];
      return false;
    }
    if (downFor.count(bit)) {
      int& n = downFor[bit];
      if (n == 0) return false;
      if (n > 0) --n;
      return true;
    }
    return false;
  }
  // Passes a bit stays down: the number of IsDown answers that say "down"
  // (-1: for ever).
  std::map<DWORD, int> downFor;
  // Queries that answer "up" before downFor starts.
  std::map<DWORD, int> upFirst;
  std::map<DWORD, int> queries;
  void SetWheel(WPARAM w) { m_nWheel = w; }
};

// The game object with its seams open.
class TestGame : public zel::CZelBase {
 public:
  // Letters that count as CD-ROM drives, with the folder standing for each.
  std::map<char, std::string> cdDrives;
  int failScreenBuffer = 0;
  int startResult = 1;
  std::vector<std::string> started;  // "path|folder"
  int relaunchCalls = 0;

  void RelaunchInstalled() override {
    ++relaunchCalls;
    CZelBase::RelaunchInstalled();
  }
  using CZelBase::StartProgram;

 protected:
  int CdRomDrive(char letter, std::string* drive) override {
    auto it = cdDrives.find(letter);
    if (it == cdDrives.end()) return 0;
    *drive = it->second;
    return 1;
  }
  zel::CBuffer* NewScreenBuffer() override {
    return failScreenBuffer ? nullptr : CZelBase::NewScreenBuffer();
  }
  bool StartProgram(const char* path, const char* directory) override {
    started.push_back(std::string(path) + "|" + directory);
    return startResult != 0;
  }
};

// The application object with the test game and the scripted keys.
class TestApp : public zel::CAppBase {
 public:
  TestGame* game = nullptr;
  ScriptedKeys* keys = nullptr;
  // Runs on the new game object before its Init.
  void (*configure)(TestGame* game, void* ctx) = nullptr;
  void* configureCtx = nullptr;

 protected:
  zel::CZelBase* NewZelBase() override {
    game = new TestGame;
    if (configure) configure(game, configureCtx);
    return game;
  }
  zel::CKeyManager* NewKeyManager() override {
    keys = new ScriptedKeys;
    return keys;
  }
};

// Every test runs in its own game folder with no registry and no boxes yet.
class GameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    plat::InstallHeadlessBackend();
    plat::headless::Reset();
    zel::InstallResources();
    char pattern[] = "/tmp/zel-game-XXXXXX";
    dir_ = mkdtemp(pattern);
    ASSERT_TRUE(plat::SetGameFolder(dir_));
    plat::SetExecutableName("zel");
    plat::SetRegistryText(nullptr);
    plat::SetRegistryText("");
    plat::ClearHeadlessBoxLog();
    plat::SetDesktopMode({1024, 768, 32, 60});
    zel::SetGameBlockFailure(nullptr);
    zel::SetEventModeLink(nullptr);
    zel::SetScenePresentHooks(nullptr);
    zel::ResetScenePresentRecorder();
    zel::ResetScriptServiceRecorder();
    zel::FrameProc = nullptr;
    zel::FramePhase = 0;
    app_ = new zel::CAppBase;
  }
  void TearDown() override {
    delete app_;
    zel::SetGameBlockFailure(nullptr);
    zel::SetEventModeLink(nullptr);
    plat::SetRegistryText(nullptr);
    RemoveTree(dir_);
  }

  std::string Path(const std::string& name) const { return dir_ + "/" + name; }
  // The executable's path as the engine sees it.
  std::string ExePath() const { return EnginePath(dir_) + "\\zel"; }
  void WriteSetupIni(const std::string& text) { ASSERT_TRUE(WriteFile(Path("setup.ini"), text)); }
  void WriteStartScript(const std::string& text = kQuietStartScript) {
    mkdir(Path("txt").c_str(), 0755);
    ASSERT_TRUE(WriteFile(Path("txt/START.TXT"), text));
  }

  std::string dir_;
  zel::CAppBase* app_ = nullptr;
};

}  // namespace gametest
