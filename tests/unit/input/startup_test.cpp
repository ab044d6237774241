// The key manager's start-up and release: its devices, the shared input
// object, and the messages when a device cannot be created.
#include "input_fixture.h"

namespace inputtest {
namespace {

using headless::DirectInputFault;

TEST_F(InputTest, StartsBothDevicesAndTheCursorThread) {
  ClearHeadlessBoxLog();
  zel::CKeyManager keys;
  headless::MouseMove(30, 40);
  ASSERT_EQ(keys.Init(hwnd_), 1);
  EXPECT_TRUE(HeadlessBoxLog().empty());
  EXPECT_TRUE(keys.GetCursorThread()->IsRunning());
  EXPECT_EQ(zel::CDInputDevice::GetUseCount(), 1);
  // The first cursor position is recorded at once.
  POINT p;
  keys.GetMouseXY(&p);
  EXPECT_EQ(p.x, 30);
  EXPECT_EQ(p.y, 40);
  keys.Release();
  EXPECT_EQ(zel::CDInputDevice::GetUseCount(), 0);
  keys.Release();  // a second release does nothing
  EXPECT_EQ(zel::CDInputDevice::GetUseCount(), 0);
  // Released devices read nothing.
  headless::KeyDown("Return");
  EXPECT_FALSE(keys.IsDown(1));
}

TEST_F(InputTest, ADeviceThatCannotBeCreatedIsReported) {
  struct Case {
    DirectInputFault fault;
    const char8_t* text;
  };
  const Case cases[] = {
      {DirectInputFault::CreateInput, u8"Direct Input Class の作成に失敗しました。"},
      {DirectInputFault::CreateKeyboard, u8"キーボードデバイスの作成に失敗しました。"},
      {DirectInputFault::CreateMouse, u8"マウスデバイスの作成に失敗しました。"},
  };
  for (const Case& c : cases) {
    ClearHeadlessBoxLog();
    headless::SetDirectInputFault(c.fault);
    {
      zel::CKeyManager keys;
      EXPECT_EQ(keys.Init(hwnd_), 0);
      keys.Release();
    }
    headless::SetDirectInputFault(DirectInputFault::NoFault);
    std::vector<BoxRecord> log = HeadlessBoxLog();
    ASSERT_EQ(log.size(), 1u) << U8(c.text);
    EXPECT_EQ(Cp932ToUtf8(log[0].caption), U8(u8"CKeyManagerクラス"));
    EXPECT_EQ(Cp932ToUtf8(log[0].text), U8(c.text));
    EXPECT_EQ(log[0].flags, MB_OK);  // no icon
    EXPECT_EQ(zel::CDInputDevice::GetUseCount(), 0);
  }
}

// A window without a module instance ends the start-up without a message.
TEST_F(InputTest, AWindowWithoutInstanceFailsSilently) {
  zel::CWindow other;
  zel::WndCreateParams block = Block(nullptr);
  block.lpszClass = "ZELINPUT2";
  ASSERT_EQ(other.Create(block), 0);
  ClearHeadlessBoxLog();
  zel::CKeyManager keys;
  EXPECT_EQ(keys.Init(other.GetHandle()), 0);
  EXPECT_TRUE(HeadlessBoxLog().empty());
  keys.Release();
  DestroyWindow(other.GetHandle());
}

// The devices as the key manager drives them: a foreground device reads only
// while its window is active, and has to be acquired again afterwards.
TEST_F(InputTest, ForegroundDevicesFollowTheActivation) {
  ASSERT_TRUE(zel::CDInputDevice::CreateDirectInput(GetModuleHandleA(nullptr)));
  zel::CDInputDevice keyboard;
  EXPECT_EQ(keyboard.Acquire(), REGDB_E_CLASSNOTREG);
  BYTE state[256];
  EXPECT_EQ(keyboard.GetState(state, sizeof state), REGDB_E_CLASSNOTREG);
  ASSERT_TRUE(keyboard.Create(GUID_SysKeyboard, &c_dfDIKeyboard, zel::CKeyManager::kCooperativeFlags, hwnd_));
  EXPECT_EQ(keyboard.GetState(state, sizeof state), DIERR_NOTACQUIRED);
  EXPECT_EQ(keyboard.Acquire(), DI_OK);
  EXPECT_EQ(keyboard.Acquire(), DI_NOEFFECT);
  EXPECT_EQ(keyboard.GetState(state, 255), DIERR_INVALIDPARAM);
  headless::KeyDown("End");
  ASSERT_EQ(keyboard.GetState(state, sizeof state), DI_OK);
  EXPECT_EQ(state[DIK_END], 0x80);

  headless::SetActive(false);
  EXPECT_EQ(keyboard.GetState(state, sizeof state), DIERR_INPUTLOST);
  EXPECT_EQ(state[DIK_END], 0);
  EXPECT_EQ(keyboard.Acquire(), DIERR_OTHERAPPHASPRIO);
  headless::SetActive(true);
  EXPECT_EQ(keyboard.GetState(state, sizeof state), DIERR_NOTACQUIRED);
  EXPECT_EQ(keyboard.Acquire(), DI_OK);
  EXPECT_EQ(keyboard.GetState(state, sizeof state), DI_OK);

  // Formats and cooperative levels that do not fit the device are refused.
  zel::CDInputDevice mouse;
  EXPECT_FALSE(mouse.Create(GUID_SysMouse, &c_dfDIKeyboard, zel::CKeyManager::kCooperativeFlags, hwnd_));
  EXPECT_FALSE(mouse.Create(GUID_SysMouse, &c_dfDIMouse, DISCL_FOREGROUND, hwnd_));
  EXPECT_FALSE(mouse.Create(GUID_SysMouse, &c_dfDIMouse, zel::CKeyManager::kCooperativeFlags, nullptr));
  EXPECT_TRUE(mouse.Create(GUID_SysMouse, &c_dfDIMouse, zel::CKeyManager::kCooperativeFlags, hwnd_));
  keyboard.Release();
  mouse.Release();
  zel::CDInputDevice::ReleaseDirectInput();
  EXPECT_EQ(zel::CDInputDevice::GetUseCount(), 0);
}

}  // namespace
}  // namespace inputtest
