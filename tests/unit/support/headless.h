// A test on the headless backend: a fresh window system, menus, queue and input
// for each test; virtual time goes on from where it was. Each test has a game
// folder of its own (with a setup.ini naming the registry sub-key and a quiet
// first script, and no registry), so a program start in it shows no box and
// leaves its save folder there.
#pragma once

#include <dirent.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/backend.h"
#include "platform/file.h"
#include "platform/headless/control.h"
#include "platform/registry.h"
#include "resources/Resources.h"

class HeadlessTest : public ::testing::Test {
 protected:
  void SetUp() override {
    plat::InstallHeadlessBackend();
    plat::headless::Reset();
    zel::InstallResources();
    previousGameFolder_ = plat::GetGameFolder();
    char pattern[] = "/tmp/zel-headless-XXXXXX";
    if (mkdtemp(pattern)) {
      gameFolder_ = pattern;
      WriteText("setup.ini", "[Reg]\r\nSubKey=Velmori\r\n");
      mkdir((gameFolder_ + "/txt").c_str(), 0755);
      WriteText("txt/START.TXT", "::START\r\n\r\n\r\n");
      plat::SetGameFolder(gameFolder_);
    }
    plat::SetRegistryText("");
  }
  void TearDown() override {
    plat::headless::Reset();
    plat::SetRegistryText(nullptr);
    plat::SetGameFolder(previousGameFolder_);
    if (!gameFolder_.empty()) RemoveTree(gameFolder_);
  }

 private:
  void WriteText(const char* name, const char* text) {
    if (FILE* f = std::fopen((gameFolder_ + "/" + name).c_str(), "wb")) {
      std::fputs(text, f);
      std::fclose(f);
    }
  }
  static void RemoveTree(const std::string& path) {
    if (DIR* d = opendir(path.c_str())) {
      while (dirent* e = readdir(d)) {
        std::string name = e->d_name;
        if (name != "." && name != "..") RemoveTree(path + "/" + name);
      }
      closedir(d);
      rmdir(path.c_str());
    } else {
      unlink(path.c_str());
    }
  }
  std::string previousGameFolder_;
  std::string gameFolder_;
};

// Narrow literals are compiled as CP932; UTF-8 expectations use u8 literals.
inline const char* U8(const char8_t* s) { return reinterpret_cast<const char*>(s); }
