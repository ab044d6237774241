// The screens on the headless backend: a shown main window with its DC given
// to the library, the four game screens, and helpers for pixels and the
// window's front buffer.
#pragma once

#include <cstdint>
#include <cstring>
#include <vector>

#include "app/AppBase.h"
#include "game/MenuBar.h"
#include "graphics/VirtualScreen.h"
#include "platform/menu.h"
#include "platform/msgbox.h"
#include "platform/present.h"
#include "platform/window.h"
#include "savedata/SystemSettings.h"
#include "support/headless.h"

namespace screenstest {

using namespace plat;

constexpr DWORD kWindowedStyle = 0x82CB0000u;
constexpr int kW = 800;
constexpr int kH = 600;

inline uint32_t& Px(zel::VirtualScreen* s, int x, int y) {
  return reinterpret_cast<uint32_t*>(s->bits)[size_t(y) * kW + x];
}

// Every pixel a different value (all four bytes used).
inline uint32_t Pattern(int x, int y, uint32_t seed) {
  uint32_t v = uint32_t(x) * 0x9E3779B1u ^ uint32_t(y) * 0x85EBCA77u ^ seed;
  return v ^ (v >> 13);
}

inline void FillPattern(zel::VirtualScreen* s, uint32_t seed) {
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) Px(s, x, y) = Pattern(x, y, seed);
}

inline std::vector<uint32_t> Pixels(zel::VirtualScreen* s) {
  const auto* p = reinterpret_cast<const uint32_t*>(s->bits);
  return std::vector<uint32_t>(p, p + kW * kH);
}

// What the window shows (bytes B, G, R, 0).
inline std::vector<uint32_t> Front() {
  std::vector<uint32_t> out(size_t(kW) * kH);
  ReadFrontBuffer(out.data());
  return out;
}

class ScreensTest : public HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    ClearHeadlessBoxLog();
    WNDCLASSEXA wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = DefWindowProcA;
    wc.lpszClassName = "ScreensTest";
    ASSERT_NE(RegisterClassExA(&wc), 0);
    window = CreateWindowExA(0, "ScreensTest", "", kWindowedStyle, 0, 0, 800, 600, nullptr, nullptr, nullptr,
                             nullptr);
    ASSERT_NE(window, nullptr);
    ShowWindow(window, SW_SHOW);
    zel::SystemSettings.WindowMode = 1;
    zel::MenuBarShown = 0;
    zel::vsSetDC(GetDC(window));
    zel::vsSetBitDepth(32);
    for (zel::VirtualScreen** s : {&scene, &compose, &settled, &display}) {
      *s = zel::vsCreateScreen(kW, kH);
      ASSERT_NE(*s, nullptr);
    }
    zel::vsSetCurrentScreen(display);
  }
  void TearDown() override {
    zel::vsResetCurrentScreen();
    for (zel::VirtualScreen* s : {display, settled, compose, scene}) zel::vsDeleteScreen(s);
    zel::vsReleaseDC();
    zel::SystemSettings.WindowMode = 1;
    zel::MenuBarShown = 0;
    HeadlessTest::TearDown();
  }

  // Full screen with the menu bar shown, as the window and the words say it.
  void EnterFullScreenWithMenu() {
    SetWindowLongA(window, GWL_STYLE, LONG(WS_POPUP | WS_VISIBLE));
    menu = CreateMenu();
    AppendMenuA(menu, MF_STRING, 300, "x");
    SetMenu(window, menu);
    zel::SystemSettings.WindowMode = 0;
    zel::MenuBarShown = 1;
  }

  zel::CAppBase app;  // the MMX flag word
  HWND window = nullptr;
  HMENU menu = nullptr;
  zel::VirtualScreen* scene = nullptr;
  zel::VirtualScreen* compose = nullptr;
  zel::VirtualScreen* settled = nullptr;
  zel::VirtualScreen* display = nullptr;
};

}  // namespace screenstest
