// A test on the headless backend: a fresh window system, menus, queue and input
// for each test; virtual time goes on from where it was.
#pragma once

#include <gtest/gtest.h>

#include "platform/backend.h"
#include "platform/headless/control.h"
#include "resources/Resources.h"

class HeadlessTest : public ::testing::Test {
 protected:
  void SetUp() override {
    plat::InstallHeadlessBackend();
    plat::headless::Reset();
    zel::InstallResources();
  }
  void TearDown() override { plat::headless::Reset(); }
};

// Narrow literals are compiled as CP932; UTF-8 expectations use u8 literals.
inline const char* U8(const char8_t* s) { return reinterpret_cast<const char*>(s); }
