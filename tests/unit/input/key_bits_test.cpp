// Keys, buttons and positions read as input bits; focus loss; the wheel.
#include <vector>

#include "input_fixture.h"

namespace inputtest {
namespace {

// Every input bit is tested with exactly one source held: that bit, and only
// that bit, reads as down.
void ExpectOnlyBit(zel::CKeyManager* keys, DWORD want, const std::string& what) {
  for (DWORD bit : kAllBits) {
    if (bit == 4096) continue;  // the wheel has no key
    EXPECT_EQ(keys->IsDown(bit), bit == want) << what << ", bit " << bit;
  }
}

TEST_F(InputTest, EachScanCodeSetsItsBitAlone) {
  struct Case {
    BYTE dik;
    DWORD bit;  // 0: no bit
  };
  // The last six are keys of no bit: A, Escape, Tab, Alt, keypad 7 and keypad 1.
  const Case cases[] = {
      {0x1C, 1},    {0x9C, 1},       {0x39, 2},       {0xC8, 4},       {0x48, 4},       {0xD0, 8},
      {0x50, 8},    {0xCB, 16},      {0x4B, 16},      {0xCD, 32},      {0x4D, 32},      {0x36, 64},
      {0x2A, 64},   {0x9D, 128},     {0x1D, 128},     {0xC9, 256},     {0xD1, 512},     {0xC7, 1024},
      {0xCF, 2048}, {0x2C, 0x10000}, {0x2D, 0x20000}, {0x2E, 0x40000}, {0x2F, 0x80000}, {0x1E, 0},
      {0x01, 0},    {0x0F, 0},       {0x38, 0},       {0x47, 0},       {0x4F, 0},
  };
  auto* keys = Keys();
  for (const Case& c : cases) {
    ReleaseAllAt(400, 300);
    detail::InputKey(c.dik, 0, true, false);
    ExpectOnlyBit(keys, c.bit, "scan code " + std::to_string(c.dik));
    detail::InputKey(c.dik, 0, false, false);
    ExpectOnlyBit(keys, 0, "released " + std::to_string(c.dik));
  }
}

// The scenario's key names, as the harness hands them on (press, down, up).
TEST_F(InputTest, ScenarioKeyNamesReachTheEngineAsBits) {
  struct Case {
    const char* name;
    DWORD bit;
  };
  const Case cases[] = {
      {"Return", 1},      {"KP_Enter", 1},  {"space", 2},       {"Up", 4},       {"KP_8", 4},
      {"KP_Up", 4},       {"Down", 8},      {"KP_2", 8},        {"Left", 16},    {"KP_4", 16},
      {"Right", 32},      {"KP_6", 32},     {"Shift_L", 64},    {"Shift_R", 64}, {"Control_L", 128},
      {"Control_R", 128}, {"Page_Up", 256}, {"Page_Down", 512}, {"Home", 1024},  {"End", 2048},
      {"z", 0x10000},     {"x", 0x20000},   {"c", 0x40000},     {"v", 0x80000},  {"a", 0},
      {"Escape", 0},      {"Tab", 0},       {"F1", 0},          {"F12", 0},      {"BackSpace", 0},
  };
  auto* keys = Keys();
  for (const Case& c : cases) {
    ReleaseAllAt(400, 300);
    ASSERT_TRUE(headless::KeyDown(c.name)) << c.name;
    Pump();
    ExpectOnlyBit(keys, c.bit, c.name);
    ASSERT_TRUE(headless::KeyUp(c.name)) << c.name;
    Pump();
    ExpectOnlyBit(keys, 0, std::string("released ") + c.name);
  }
}

// The desktop backend's road: a GDK hardware keycode is the evdev code + 8.
TEST_F(InputTest, EvdevCodesOfTheDesktopReachTheirBits) {
  struct Case {
    unsigned evdev;
    DWORD bit;
  };
  const Case cases[] = {
      {28, 1},       {96, 1},       {57, 2},    {103, 4},    {72, 4},     {108, 8},      {80, 8},
      {105, 16},     {75, 16},      {106, 32},  {77, 32},    {42, 64},    {54, 64},      {29, 128},
      {97, 128},     {104, 256},    {109, 512}, {102, 1024}, {107, 2048}, {44, 0x10000}, {45, 0x20000},
      {46, 0x40000}, {47, 0x80000}, {30, 0},    {1, 0},      {56, 0},
  };
  auto* keys = Keys();
  for (const Case& c : cases) {
    ReleaseAllAt(400, 300);
    BYTE dik = detail::DikFromEvdev(c.evdev);
    detail::InputKey(dik, 0, true, false);
    ExpectOnlyBit(keys, c.bit, "evdev " + std::to_string(c.evdev));
    detail::InputKey(dik, 0, false, false);
  }
}

TEST_F(InputTest, CombinedAndUnknownBitsAreNeverDown) {
  auto* keys = Keys();
  headless::MouseMove(400, 300);
  // Everything held at once: every key the bits read, both buttons, a wheel message.
  for (const char* name : {"Return", "space", "Up", "Down", "Left", "Right", "Shift_L", "Control_L",
                           "Page_Up", "Page_Down", "Home", "End", "z", "x", "c", "v", "a"})
    headless::KeyDown(name);
  headless::MouseButton(1, true);
  headless::MouseButton(3, true);
  headless::Wheel(1);
  Pump();
  for (DWORD bit : kAllBits) EXPECT_TRUE(keys->IsDown(bit)) << bit;
  for (DWORD bit : {0u, 3u, 5u, 0x30000u, 4096u | 1u, 8192u, 0x8000u, 0x100000u, 0xFFFFFFFFu})
    EXPECT_FALSE(keys->IsDown(bit)) << bit;
}

// The picture holds the buttons from (0, 0) to (800, 600), both ends included.
TEST_F(InputTest, ButtonsCountOnlyInsideThePicture) {
  struct Case {
    int x, y;
    bool inside;
  };
  const Case cases[] = {
      {0, 0, true},      {800, 600, true},  {800, 0, true}, {0, 600, true}, {400, 300, true},
      {801, 300, false}, {300, 601, false}, {-1, 0, false}, {0, -1, false}, {1200, 900, false},
  };
  auto* keys = Keys();
  for (const Case& c : cases) {
    for (int button : {1, 3}) {
      const DWORD bit = button == 1 ? 1 : 2;
      ReleaseAllAt(c.x, c.y);
      EXPECT_EQ(keys->IsMouseInside(1), c.inside) << c.x << "," << c.y;
      headless::MouseButton(button, true);
      POINT at{-7, -7};
      EXPECT_EQ(keys->IsDown(bit, &at), c.inside) << "button " << button << " at " << c.x << "," << c.y;
      EXPECT_EQ(at.x, c.x);
      EXPECT_EQ(at.y, c.y);
      headless::MouseButton(button, false);
    }
  }
}

// While bit 1 (or 2) is held the reported position stays where the press began;
// the test after the release still reports it, the next one reads afresh.
TEST_F(InputTest, AHeldButtonFreezesTheCursorPosition) {
  auto* keys = Keys();
  for (int button : {1, 3}) {
    const DWORD bit = button == 1 ? 1 : 2;
    ReleaseAllAt(100, 120);
    headless::MouseButton(button, true);
    POINT p;
    ASSERT_TRUE(keys->IsDown(bit, &p));
    headless::MouseMove(500, 520);
    EXPECT_TRUE(keys->IsDown(bit, &p));
    EXPECT_EQ(p.x, 100);
    EXPECT_EQ(p.y, 120);
    keys->IsDown(4, &p);  // another bit does not refresh it either
    EXPECT_EQ(p.x, 100);
    // Dragged out of the picture, the press still counts where it began.
    headless::MouseMove(900, 120);
    EXPECT_TRUE(keys->IsDown(bit, &p));
    headless::MouseMove(500, 520);
    headless::MouseButton(button, false);
    EXPECT_FALSE(keys->IsDown(bit, &p));
    EXPECT_EQ(p.x, 100);
    EXPECT_FALSE(keys->IsDown(bit, &p));
    EXPECT_EQ(p.x, 500);
    EXPECT_EQ(p.y, 520);
  }
  // A held key latches the position as well.
  ReleaseAllAt(10, 20);
  headless::KeyDown("Return");
  ASSERT_TRUE(keys->IsDown(1));
  headless::MouseMove(30, 40);
  POINT p;
  keys->IsDown(8, &p);
  EXPECT_EQ(p.x, 10);
  EXPECT_EQ(p.y, 20);
}

TEST_F(InputTest, FocusLossReleasesEverything) {
  auto* keys = Keys();
  headless::MouseMove(400, 300);
  for (const char* name : {"Return", "Shift_L", "Control_R", "Up", "z"}) headless::KeyDown(name);
  headless::MouseButton(1, true);
  headless::MouseButton(3, true);
  Pump();
  for (DWORD bit : {1u, 2u, 4u, 64u, 128u, 0x10000u}) ASSERT_TRUE(keys->IsDown(bit)) << bit;

  headless::SetActive(false);
  Pump();
  for (DWORD bit : kAllBits) EXPECT_FALSE(keys->IsDown(bit)) << "inactive, bit " << bit;
  // A key that goes down while another program is active is not seen either.
  detail::InputKey(0x1C, 0, true, false);
  EXPECT_FALSE(keys->IsDown(1));
  detail::InputKey(0x1C, 0, false, false);

  headless::SetActive(true);
  Pump();
  for (DWORD bit : kAllBits) EXPECT_FALSE(keys->IsDown(bit)) << "active again, bit " << bit;
  headless::KeyDown("space");
  EXPECT_TRUE(keys->IsDown(2));
}

// The wheel: the whole wParam of the last WM_MOUSEWHEEL, until the frame step
// consumes it.
TEST_F(InputTest, WheelKeepsTheLastMessageUntilCleared) {
  auto* keys = Keys();
  EXPECT_FALSE(keys->IsDown(4096));
  headless::Wheel(1);
  Pump();
  EXPECT_TRUE(keys->IsDown(4096));
  EXPECT_EQ(HIWORD(DWORD(keys->GetWheel())), WHEEL_DELTA);
  EXPECT_GT(keys->GetWheel(), 0);
  // A second message before the frame step replaces the first.
  headless::Wheel(-1);
  Pump();
  EXPECT_EQ(SHORT(HIWORD(DWORD(keys->GetWheel()))), -WHEEL_DELTA);
  EXPECT_LT(keys->GetWheel(), 0);
  keys->ClearWheel();
  EXPECT_FALSE(keys->IsDown(4096));
  EXPECT_EQ(keys->GetWheel(), 0);

  // The engine's own messages: one step up opens the backlog, one step down pages forward.
  PostMessageA(hwnd_, WM_MOUSEWHEEL, 0x10000, 0);
  Pump();
  EXPECT_EQ(keys->GetWheel(), 0x10000);
  PostMessageA(hwnd_, WM_MOUSEWHEEL, 0xFFFF0000u, 0);
  Pump();
  EXPECT_EQ(keys->GetWheel(), LONG(0xFFFF0000u));
  EXPECT_TRUE(keys->IsDown(4096));
  // The key manager never handles a message itself.
  EXPECT_EQ(keys->OnWindowMessage(hwnd_, WM_MOUSEWHEEL, 0x780000, 0), 0u);
  EXPECT_EQ(keys->OnWindowMessage(hwnd_, WM_KEYDOWN, 0x0D, 0), 0u);
}

}  // namespace
}  // namespace inputtest
