/*
 * Turns keyboard and mouse state into answers about single input bits. Init starts the cursor
 * thread, then takes the shared input object and creates both devices; after that IsDown polls the
 * devices at each call, with kKeyBits telling which keys and button feed a bit. The cursor
 * position comes through the cursor thread object into two fields that the button test and the
 * callers share, and two latches freeze it during a press. The wheel is not polled: it arrives by
 * window message and is kept until replaced or cleared.
 */
#include "app/KeyManager.h"

#include "platform/input.h"
#include "platform/window.h"

namespace zel {

namespace {

constexpr char kCaption[] = "CKeyManagerクラス";
constexpr char kNoDirectInput[] = "Direct Input Class の作成に失敗しました。";
constexpr char kNoKeyboard[] = "キーボードデバイスの作成に失敗しました。";
constexpr char kNoMouse[] = "マウスデバイスの作成に失敗しました。";

constexpr LONG kPictureWidth = 800;
constexpr LONG kPictureHeight = 600;

// The sources of each input bit: up to two scan codes and a button (-1 none).
struct KeyBitSource {
  DWORD bit;
  BYTE keys[2];
  int count;
  int button;
};

constexpr KeyBitSource kKeyBits[] = {
    {1, {DIK_RETURN, DIK_NUMPADENTER}, 2, 0},
    {2, {DIK_SPACE, 0}, 1, 1},
    {4, {DIK_UP, DIK_NUMPAD8}, 2, -1},
    {8, {DIK_DOWN, DIK_NUMPAD2}, 2, -1},
    {16, {DIK_LEFT, DIK_NUMPAD4}, 2, -1},
    {32, {DIK_RIGHT, DIK_NUMPAD6}, 2, -1},
    {64, {DIK_RSHIFT, DIK_LSHIFT}, 2, -1},
    {128, {DIK_RCONTROL, DIK_LCONTROL}, 2, -1},
    {256, {DIK_PRIOR, 0}, 1, -1},
    {512, {DIK_NEXT, 0}, 1, -1},
    {1024, {DIK_HOME, 0}, 1, -1},
    {2048, {DIK_END, 0}, 1, -1},
    {0x10000, {DIK_Z, 0}, 1, -1},
    {0x20000, {DIK_X, 0}, 1, -1},
    {0x40000, {DIK_C, 0}, 1, -1},
    {0x80000, {DIK_V, 0}, 1, -1},
};

constexpr DWORD kWheelBit = 4096;

}  // namespace

// --- the devices ---------------------------------------------------------------------

IDirectInput7A* CDInputDevice::s_pDirectInput = nullptr;
int CDInputDevice::s_nUseCount = 0;

CDInputDevice::~CDInputDevice() { Release(); }

bool CDInputDevice::CreateDirectInput(HINSTANCE instance) {
  if (s_pDirectInput) return true;
  IDirectInput7A* di = nullptr;
  if (FAILED(DirectInputCreateEx(instance, DIRECTINPUT_VERSION, &di)) || !di) return false;
  s_pDirectInput = di;
  s_nUseCount = 1;
  return true;
}

void CDInputDevice::ReleaseDirectInput() {
  if (!s_pDirectInput || --s_nUseCount > 0) return;
  s_pDirectInput->Release();
  s_pDirectInput = nullptr;
  s_nUseCount = 0;
}

bool CDInputDevice::Create(DiDevice guid, const DIDATAFORMAT* format, DWORD flags, HWND window) {
  if (!s_pDirectInput) return false;
  // An earlier device goes first, since CreateDeviceEx overwrites the only pointer to it.
  Release();
  if (FAILED(s_pDirectInput->CreateDeviceEx(guid, &m_pDevice)) || !m_pDevice) {
    m_pDevice = nullptr;
    return false;
  }
  // A device that fails here stays in m_pDevice until Release or the next Create.
  return SUCCEEDED(m_pDevice->SetDataFormat(format)) &&
         SUCCEEDED(m_pDevice->SetCooperativeLevel(window, flags));
}

HRESULT CDInputDevice::Acquire() { return m_pDevice ? m_pDevice->Acquire() : REGDB_E_CLASSNOTREG; }

HRESULT CDInputDevice::Unacquire() { return m_pDevice ? m_pDevice->Unacquire() : REGDB_E_CLASSNOTREG; }

HRESULT CDInputDevice::GetState(void* buffer, DWORD size) {
  return m_pDevice ? m_pDevice->GetDeviceState(size, buffer) : REGDB_E_CLASSNOTREG;
}

void CDInputDevice::Release() {
  if (!m_pDevice) return;
  m_pDevice->Unacquire();
  m_pDevice->Release();
  // Cleared so that the destructor finds nothing to release after an explicit Release.
  m_pDevice = nullptr;
}

// --- the key manager -----------------------------------------------------------------

int CKeyManager::Init(HWND window) {
  m_hWnd = window;
  m_MsgBox.SetOwner(window);
  // Comes before the first cursor reading: Start also stores the window that client coordinates
  // are worked out from.
  if (!m_CursorThread.Start(window)) return 0;
  m_hInstance = reinterpret_cast<HINSTANCE>(GetWindowLongPtrA(window, GWL_HINSTANCE));
  if (!m_hInstance) return 0;
  if (!CDInputDevice::CreateDirectInput(m_hInstance)) {
    m_MsgBox.Show(kNoDirectInput, kCaption, MB_OK);
    return 0;
  }
  // Set before the devices are created, so that Release gives up the use even when one of them
  // fails.
  m_nUsesInput = 1;
  if (!m_Keyboard.Create(GUID_SysKeyboard, &c_dfDIKeyboard, kCooperativeFlags, window)) {
    m_MsgBox.Show(kNoKeyboard, kCaption, MB_OK);
    return 0;
  }
  // The result is not checked, because every later reading acquires the device again.
  m_Keyboard.Acquire();
  if (!m_Mouse.Create(GUID_SysMouse, &c_dfDIMouse, kCooperativeFlags, window)) {
    m_MsgBox.Show(kNoMouse, kCaption, MB_OK);
    return 0;
  }
  m_Mouse.Acquire();
  IsMouseInside(1);
  return 1;
}

void CKeyManager::Release() {
  m_Keyboard.Release();
  m_Mouse.Release();
  // Only a manager whose Init reached the input object gives up a use of it.
  if (m_nUsesInput) CDInputDevice::ReleaseDirectInput();
  m_nUsesInput = 0;
}

void CKeyManager::ReadCursor() {
  POINT p;
  // A failed reading keeps the last recorded position.
  if (!m_CursorThread.ReadCursorPos(&p)) return;
  m_nCursorX = p.x;
  m_nCursorY = p.y;
}

bool CKeyManager::IsMouseInside(int refresh) {
  if (refresh == 1) ReadCursor();
  return m_nCursorX >= 0 && m_nCursorX <= kPictureWidth && m_nCursorY >= 0 && m_nCursorY <= kPictureHeight;
}

bool CKeyManager::IsKeyDown(const BYTE* codes, int count) {
  BYTE state[256];
  // A foreground device loses its acquisition when the window goes to the background, so it is
  // taken again before each reading. If that fails, the reading fails too and the keys count as
  // up.
  m_Keyboard.Acquire();
  if (FAILED(m_Keyboard.GetState(state, sizeof state))) return false;
  for (int i = 0; i < count; ++i)
    if (state[codes[i]] & 0x80) return true;
  return false;
}

bool CKeyManager::IsButtonDown(int button) {
  DIMOUSESTATE state;
  m_Mouse.Acquire();
  if (FAILED(m_Mouse.GetState(&state, sizeof state))) return false;
  // Uses the recorded position without a new reading, so a held press is judged where it began.
  return (state.rgbButtons[button] & 0x80) && IsMouseInside(0);
}

bool CKeyManager::IsDown(DWORD bit, POINT* cursor) {
  // The latches hold the results of the previous tests. A press first seen at (100, 50) sets one;
  // dragging to (300, 50) still reports (100, 50), and so does the test that finds the button up.
  // The test after that reads the cursor again.
  if (m_nDecideLatch != 1 && m_nCancelLatch != 1) ReadCursor();
  bool down = false;
  if (bit == kWheelBit) {
    down = m_nWheel != 0;
  } else {
    for (const KeyBitSource& s : kKeyBits) {
      if (s.bit != bit) continue;
      down = IsKeyDown(s.keys, s.count) || (s.button >= 0 && IsButtonDown(s.button));
      break;
    }
  }
  // Only a test of the same bit changes its latch; until then tests of other bits see the frozen
  // position too.
  if (bit == 1) m_nDecideLatch = down ? 1 : 0;
  if (bit == 2) m_nCancelLatch = down ? 1 : 0;
  if (cursor) GetMouseXY(cursor);
  return down;
}

DWORD CKeyManager::OnWindowMessage(HWND, UINT message, WPARAM wParam, LPARAM) {
  // A new message replaces the stored value and does not add to it. One notch down with no keys
  // held stores 0xFF880000, whose high word is -120.
  if (message == WM_MOUSEWHEEL) m_nWheel = LONG(DWORD(wParam));
  return 0;
}

void CKeyManager::GetMouseXY(POINT* point) const {
  if (!point) return;
  point->x = m_nCursorX;
  point->y = m_nCursorY;
}

// Changes the recorded position even while a latch is set, so a held button is then judged at the
// new point.
void CKeyManager::WarpCursorTo(int x, int y) {
  m_nCursorX = x;
  m_nCursorY = y;
  m_CursorThread.WarpToXY(x, y);
}

int CKeyManager::IsButtonDownAsync(int button) {
  // Asks the system and not the device, so it needs no successful Init and ignores where the
  // cursor lies.
  return (GetAsyncKeyState(button == 1 ? VK_LBUTTON : VK_RBUTTON) & 0x8000) ? 1 : 0;
}

}  // namespace zel
