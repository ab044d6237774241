// Shared set-up of the script engine tests: every test starts from empty
// tables, default host links and an empty box log.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/msgbox.h"
#include "script/ScriptState.h"

namespace zel::test {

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

}  // namespace zel::test
