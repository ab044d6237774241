// A headless main window with the key manager on its hook list, as start-up
// leaves them, for the input tests.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/KeyManager.h"
#include "app/Window.h"
#include "platform/backend.h"
#include "platform/headless/control.h"
#include "platform/input_dinput.h"
#include "platform/input_state.h"
#include "platform/message.h"
#include "platform/msgbox.h"
#include "platform/resource.h"
#include "platform/text.h"

namespace inputtest {

using namespace plat;

inline const char* U8(const char8_t* s) { return reinterpret_cast<const char*>(s); }

class InputTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    static bool installed = false;
    if (!installed) plat::InstallHeadlessBackend();
    installed = true;
  }

  void SetUp() override {
    plat::headless::Reset();
    plat::headless::SetDirectInputFault(plat::headless::DirectInputFault::NoFault);
    window_ = std::make_unique<zel::CWindow>();
    ASSERT_EQ(window_->Create(Block(plat::GetModuleHandleA(nullptr))), 0);
    hwnd_ = window_->GetHandle();
  }

  // In the order of the shut-down: the window goes before the key manager.
  void TearDown() override {
    if (hwnd_) plat::DestroyWindow(hwnd_);
    window_.reset();
    if (keys_) {
      keys_->Release();
      keys_.reset();
    }
    plat::headless::SetDirectInputFault(plat::headless::DirectInputFault::NoFault);
    plat::headless::Reset();
  }

  // The main window's creation block (800 x 600, caption, system menu, boxes).
  static zel::WndCreateParams Block(HINSTANCE instance) {
    return zel::WndCreateParams{nullptr, instance, nullptr,     nullptr,   600,        800,
                                0,       0,        0x82CB0000u, "Velmori", "ZELINPUT", 0};
  }

  // A started key manager on the window's hook list.
  zel::CKeyManager* Keys() {
    if (!keys_) {
      keys_ = std::make_unique<zel::CKeyManager>();
      EXPECT_EQ(keys_->Init(hwnd_), 1);
      window_->GetHookList()->Add(keys_.get());
    }
    return keys_.get();
  }

  // Dispatches everything posted so far.
  static void Pump() {
    plat::MSG msg;
    while (plat::PeekMessageA(&msg, nullptr, 0, 0, plat::PM_REMOVE)) plat::DispatchMessageA(&msg);
  }

  // Puts the pointer and releases every key and button; the latches clear at
  // the next tests of bits 1 and 2.
  void ReleaseAllAt(int x, int y) {
    plat::detail::InputReleaseAll();
    plat::headless::MouseMove(x, y);
    Keys()->IsDown(1);
    Keys()->IsDown(2);
  }

  std::unique_ptr<zel::CWindow> window_;
  HWND hwnd_ = nullptr;
  std::unique_ptr<zel::CKeyManager> keys_;
};

// Every input bit, in the order of the key dispatch.
inline constexpr DWORD kAllBits[] = {1,   2,    4,    8,    16,      32,      64,      128,    256,
                                     512, 1024, 2048, 4096, 0x10000, 0x20000, 0x40000, 0x80000};

}  // namespace inputtest
