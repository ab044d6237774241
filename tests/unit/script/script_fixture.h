// Shared set-up of the script engine tests: every test starts from empty
// tables, default host links and an empty box log.
#pragma once

#include <fcntl.h>
#include <ftw.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/file.h"
#include "platform/msgbox.h"
#include "script/ScriptState.h"

namespace zel::test {

// Runs before and after each test, so it has to work on empty tables too. Assigning a default
// ScriptHostLink drops any links a test has installed.
inline void ResetScriptEngine() {
  FreeScriptTables();
  FreeNodeList(&GlobalVarList);
  FreeNodeList(&BacklogList);
  FreeNodeList(&ReadMarkList);
  ScriptHost = ScriptHostLink{};
  plat::ClearHeadlessBoxLog();
}

class ScriptTest : public ::testing::Test {
 protected:
  void SetUp() override { ResetScriptEngine(); }
  void TearDown() override {
    // Freeing comes before counting: blocks owned by the engine's tables are gone by then, so what
    // remains was left by the test. A derived fixture must free its own lists before calling this.
    ResetScriptEngine();
    EXPECT_EQ(LiveScriptBlocks(), 0) << "nodes or value blocks left allocated";
  }

  static std::vector<plat::BoxRecord> Boxes() { return plat::HeadlessBoxLog(); }
  // "caption|text" of every box, in order.
  static std::vector<std::string> BoxTexts() {
    std::vector<std::string> out;
    for (const auto& b : plat::HeadlessBoxLog()) out.push_back(b.caption + "|" + b.text);
    return out;
  }
  static void ClearBoxes() { plat::ClearHeadlessBoxLog(); }
};

// A fresh game folder for the loader tests, removed afterwards.
class GameFolderScriptTest : public ScriptTest {
 protected:
  void SetUp() override {
    ScriptTest::SetUp();
    // Read before the folder changes, so that the tear-down can put it back.
    saved_ = plat::GetGameFolder();
    // A writable array, since mkdtemp replaces the X characters in place.
    char tmpl[] = "/tmp/zel-script-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir_ = tmpl;
    ASSERT_TRUE(plat::SetGameFolder(dir_));
  }
  void TearDown() override {
    ScriptTest::TearDown();
    plat::SetGameFolder(saved_);
    // FTW_DEPTH visits the contents before their folder, because remove fails on a folder that is
    // not empty. FTW_PHYS keeps the walk from following symbolic links out of the tree.
    nftw(
        dir_.c_str(), [](const char* p, const struct stat*, int, struct FTW*) { return remove(p); }, 16,
        FTW_DEPTH | FTW_PHYS);
  }
  void Mkdir(const std::string& rel) const { ASSERT_EQ(mkdir((dir_ + "/" + rel).c_str(), 0755), 0) << rel; }
  // Replaces an existing file. Parent folders are not created, so Mkdir has to come first.
  void Put(const std::string& rel, const std::string& bytes) const {
    int fd = open((dir_ + "/" + rel).c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ASSERT_GE(fd, 0) << rel;
    ASSERT_EQ(write(fd, bytes.data(), bytes.size()), ssize_t(bytes.size())) << rel;
    close(fd);
  }

  std::string saved_;
  std::string dir_;
};

}  // namespace zel::test
