/*
 * Keeps one shared state of keys, mouse buttons and pointer, and turns key and wheel events into
 * messages for the main window. The Input functions feed the state; ReadKeyboardState,
 * ReadMouseState, GetAsyncKeyState and GetCursorPos read it back. Keys are stored by DirectInput
 * scan code, with 0x80 for down. One non-recursive lock guards the state and is not held while a
 * message is posted or the backend is called.
 */
#include "platform/input.h"

#include <cstring>
#include <mutex>

#include "platform/input_state.h"
#include "platform/message.h"
#include "platform/winmodel.h"

namespace plat {
namespace detail {
namespace {

// GDK key names, their DirectInput scan codes and virtual keys. Keypad keys
// appear under both of their names (with and without NumLock).
const KeyInfo kKeys[] = {
    {"Escape", 0x01, VK_ESCAPE},
    {"1", 0x02, '1'},
    {"2", 0x03, '2'},
    {"3", 0x04, '3'},
    {"4", 0x05, '4'},
    {"5", 0x06, '5'},
    {"6", 0x07, '6'},
    {"7", 0x08, '7'},
    {"8", 0x09, '8'},
    {"9", 0x0A, '9'},
    {"0", 0x0B, '0'},
    {"minus", 0x0C, VK_OEM_MINUS},
    {"equal", 0x0D, VK_OEM_PLUS},
    {"BackSpace", 0x0E, VK_BACK},
    {"Tab", 0x0F, VK_TAB},
    {"q", 0x10, 'Q'},
    {"w", 0x11, 'W'},
    {"e", 0x12, 'E'},
    {"r", 0x13, 'R'},
    {"t", 0x14, 'T'},
    {"y", 0x15, 'Y'},
    {"u", 0x16, 'U'},
    {"i", 0x17, 'I'},
    {"o", 0x18, 'O'},
    {"p", 0x19, 'P'},
    {"Return", 0x1C, VK_RETURN},
    {"Control_L", 0x1D, VK_CONTROL},
    {"a", 0x1E, 'A'},
    {"s", 0x1F, 'S'},
    {"d", 0x20, 'D'},
    {"f", 0x21, 'F'},
    {"g", 0x22, 'G'},
    {"h", 0x23, 'H'},
    {"j", 0x24, 'J'},
    {"k", 0x25, 'K'},
    {"l", 0x26, 'L'},
    {"semicolon", 0x27, VK_OEM_1},
    {"Shift_L", 0x2A, VK_SHIFT},
    {"z", 0x2C, 'Z'},
    {"x", 0x2D, 'X'},
    {"c", 0x2E, 'C'},
    {"v", 0x2F, 'V'},
    {"b", 0x30, 'B'},
    {"n", 0x31, 'N'},
    {"m", 0x32, 'M'},
    {"comma", 0x33, VK_OEM_COMMA},
    {"period", 0x34, VK_OEM_PERIOD},
    {"slash", 0x35, VK_OEM_2},
    {"Shift_R", 0x36, VK_SHIFT},
    {"KP_Multiply", 0x37, VK_MULTIPLY},
    {"Alt_L", 0x38, VK_MENU},
    {"space", 0x39, VK_SPACE},
    {"Caps_Lock", 0x3A, VK_CAPITAL},
    {"F1", 0x3B, VK_F1},
    {"F2", 0x3C, VK_F1 + 1},
    {"F3", 0x3D, VK_F1 + 2},
    {"F4", 0x3E, VK_F1 + 3},
    {"F5", 0x3F, VK_F1 + 4},
    {"F6", 0x40, VK_F1 + 5},
    {"F7", 0x41, VK_F1 + 6},
    {"F8", 0x42, VK_F1 + 7},
    {"F9", 0x43, VK_F1 + 8},
    {"F10", 0x44, VK_F10},
    {"KP_7", 0x47, VK_NUMPAD0 + 7},
    {"KP_Home", 0x47, VK_HOME},
    {"KP_8", 0x48, VK_NUMPAD0 + 8},
    {"KP_Up", 0x48, VK_UP},
    {"KP_9", 0x49, VK_NUMPAD0 + 9},
    {"KP_Page_Up", 0x49, VK_PRIOR},
    {"KP_Subtract", 0x4A, VK_SUBTRACT},
    {"KP_4", 0x4B, VK_NUMPAD0 + 4},
    {"KP_Left", 0x4B, VK_LEFT},
    {"KP_5", 0x4C, VK_NUMPAD0 + 5},
    {"KP_6", 0x4D, VK_NUMPAD0 + 6},
    {"KP_Right", 0x4D, VK_RIGHT},
    {"KP_Add", 0x4E, VK_ADD},
    {"KP_1", 0x4F, VK_NUMPAD0 + 1},
    {"KP_End", 0x4F, VK_END},
    {"KP_2", 0x50, VK_NUMPAD0 + 2},
    {"KP_Down", 0x50, VK_DOWN},
    {"KP_3", 0x51, VK_NUMPAD0 + 3},
    {"KP_Page_Down", 0x51, VK_NEXT},
    {"KP_0", 0x52, VK_NUMPAD0},
    {"KP_Insert", 0x52, VK_INSERT},
    {"KP_Decimal", 0x53, VK_DECIMAL},
    {"KP_Delete", 0x53, VK_DELETE},
    {"F11", 0x57, VK_F1 + 10},
    {"F12", 0x58, VK_F12},
    {"KP_Enter", 0x9C, VK_RETURN},
    {"Control_R", 0x9D, VK_CONTROL},
    {"KP_Divide", 0xB5, VK_DIVIDE},
    {"Alt_R", 0xB8, VK_MENU},
    {"ISO_Level3_Shift", 0xB8, VK_MENU},
    {"Home", 0xC7, VK_HOME},
    {"Up", 0xC8, VK_UP},
    {"Page_Up", 0xC9, VK_PRIOR},
    {"Prior", 0xC9, VK_PRIOR},
    {"Left", 0xCB, VK_LEFT},
    {"Right", 0xCD, VK_RIGHT},
    {"End", 0xCF, VK_END},
    {"Down", 0xD0, VK_DOWN},
    {"Page_Down", 0xD1, VK_NEXT},
    {"Next", 0xD1, VK_NEXT},
    {"Insert", 0xD2, VK_INSERT},
    {"Delete", 0xD3, VK_DELETE},
    {"Super_L", 0xDB, VK_LWIN},
    {"Super_R", 0xDC, VK_RWIN},
};

// evdev codes whose DirectInput code differs (the extended keys and the
// Japanese keys); below 0x59 the two agree.
struct EvdevDik {
  unsigned evdev;
  BYTE dik;
};
const EvdevDik kExtended[] = {
    {89, 0x73},  {92, 0x79},  {93, 0x70},  {94, 0x7B},  {96, 0x9C},  {97, 0x9D},  {98, 0xB5},  {99, 0xB7},
    {100, 0xB8}, {102, 0xC7}, {103, 0xC8}, {104, 0xC9}, {105, 0xCB}, {106, 0xCD}, {107, 0xCF}, {108, 0xD0},
    {109, 0xD1}, {110, 0xD2}, {111, 0xD3}, {119, 0xC5}, {124, 0x7D}, {125, 0xDB}, {126, 0xDC}, {127, 0xDD},
};

// Buttons are ordered left, right, middle. The pointer is in screen coordinates and stays at (-1,
// -1) until it is first moved; warps counts SetCursorPos calls, not moves that come from input.
struct InputState {
  std::mutex lock;
  BYTE keys[256] = {};
  BYTE buttons[4] = {};
  POINT pointer{-1, -1};
  int warps = 0;
};

InputState& S() {
  static InputState* s = new InputState;
  return *s;
}

// The caller must already hold the lock, which cannot be taken twice. Either Shift (0x2A, 0x36) or
// either Control (0x1D, 0x9D) sets its flag.
WPARAM KeyFlagsLocked() {
  InputState& s = S();
  WPARAM f = 0;
  if (s.buttons[0] & 0x80) f |= MK_LBUTTON;
  if (s.buttons[1] & 0x80) f |= MK_RBUTTON;
  if (s.buttons[2] & 0x80) f |= MK_MBUTTON;
  if ((s.keys[0x2A] | s.keys[0x36]) & 0x80) f |= MK_SHIFT;
  if ((s.keys[0x1D] | s.keys[0x9D]) & 0x80) f |= MK_CONTROL;
  return f;
}

}  // namespace

// The match is exact and case-sensitive. The result points into the static table, so it stays
// valid and is not to be freed.
const KeyInfo* KeyByName(const char* name) {
  if (!name) return nullptr;
  for (const KeyInfo& k : kKeys)
    if (std::strcmp(k.name, name) == 0) return &k;
  return nullptr;
}

BYTE DikFromEvdev(unsigned evdev) {
  for (const EvdevDik& e : kExtended)
    if (e.evdev == evdev) return e.dik;
  // For example 28 passes through as 0x1C, 97 was found above as 0x9D, and 90 is in neither range
  // and gives 0, which InputKey does not record.
  if (evdev > 0 && evdev < 0x59) return BYTE(evdev);
  return 0;
}

void InputKey(BYTE dik, UINT vk, bool down, bool toMainWindow) {
  bool wasDown, alt;
  {
    std::lock_guard<std::mutex> guard(S().lock);
    // Read before the new state is stored: a press of a key already down is an auto-repeat and is
    // marked so in the message.
    wasDown = (S().keys[dik] & 0x80) != 0;
    if (dik) S().keys[dik] = down ? 0x80 : 0;
    // Read after the update, so pressing Alt counts as Alt held and releasing it does not. The
    // test for VK_MENU below still makes that release a WM_SYSKEYUP.
    alt = ((S().keys[0x38] | S().keys[0xB8]) & 0x80) != 0;
  }
  // The key state has been recorded by now even when no message follows.
  if (!toMainWindow || !vk) return;
  HWND main = MainWindow();
  if (!main) return;
  bool sys = alt || vk == VK_MENU || vk == VK_F10;
  UINT msg = down ? (sys ? WM_SYSKEYDOWN : WM_KEYDOWN) : (sys ? WM_SYSKEYUP : WM_KEYUP);
  // Packs the fields of a Windows key message: repeat count 1, scan code from bit 16, extended key
  // in bit 24, Alt in bit 29, previously down in bit 30, release in bit 31. Pressing Up (0xC8)
  // without Alt gives 0x01480001, and releasing it gives 0xC1480001.
  LPARAM lp = 1 | (LPARAM(dik & 0x7F) << 16);
  if (dik & 0x80) lp |= LPARAM(1) << 24;
  if (alt) lp |= LPARAM(1) << 29;
  if (wasDown || !down) lp |= LPARAM(1) << 30;
  if (!down) lp |= LPARAM(1) << 31;
  // The cast to 32 bits keeps the release bit from spreading into the upper half where LPARAM is
  // wider.
  PostMessageA(main, msg, vk, LPARAM(uint32_t(lp)));
}

void InputButton(int button, bool down, bool inPicture) {
  if (button < 0 || button > 3) return;
  std::lock_guard<std::mutex> guard(S().lock);
  // Only a press depends on the place. A release counts anywhere, or a button pressed in the
  // picture and let go outside would stay down.
  if (down && !inPicture) return;
  S().buttons[button] = down ? 0x80 : 0;
}

void InputPointer(int sx, int sy) {
  std::lock_guard<std::mutex> guard(S().lock);
  S().pointer = POINT{sx, sy};
}

void InputWheel(int delta) {
  WPARAM flags;
  POINT p;
  {
    // Flags and position are copied under one lock, so they belong to the same moment.
    std::lock_guard<std::mutex> guard(S().lock);
    flags = KeyFlagsLocked();
    p = S().pointer;
  }
  HWND main = MainWindow();
  if (!main) return;
  // The notch goes into the high word as 16 bits: -120 becomes 0xFF88, and its sign does not spill
  // over the key flags in the low word.
  WPARAM wp = (WPARAM(WORD(SHORT(delta))) << 16) | flags;
  // The position is in screen coordinates, one 16-bit half each; a negative one keeps its two's
  // complement form, so -1 is 0xFFFF.
  LPARAM lp = LPARAM((DWORD(WORD(p.x))) | (DWORD(WORD(p.y)) << 16));
  PostMessageA(main, WM_MOUSEWHEEL, wp, lp);
}

// Clears the state only; no key-up messages are posted for the keys let go here.
void InputReleaseAll() {
  std::lock_guard<std::mutex> guard(S().lock);
  std::memset(S().keys, 0, sizeof S().keys);
  std::memset(S().buttons, 0, sizeof S().buttons);
}

void InputReleaseButtons() {
  std::lock_guard<std::mutex> guard(S().lock);
  std::memset(S().buttons, 0, sizeof S().buttons);
}

int InputWarpCount() {
  std::lock_guard<std::mutex> guard(S().lock);
  return S().warps;
}

void InputReset() {
  std::lock_guard<std::mutex> guard(S().lock);
  std::memset(S().keys, 0, sizeof S().keys);
  std::memset(S().buttons, 0, sizeof S().buttons);
  S().pointer = POINT{-1, -1};
  S().warps = 0;
}

}  // namespace detail

using namespace detail;

bool ReadKeyboardState(BYTE state[256]) {
  if (!state) return false;
  if (!CurrentBackend().AppActive()) {
    // The buffer is cleared as well, so a caller that ignores the result sees no key held.
    std::memset(state, 0, 256);
    return false;
  }
  std::lock_guard<std::mutex> guard(S().lock);
  std::memcpy(state, S().keys, 256);
  return true;
}

bool ReadMouseState(DIMOUSESTATE* state) {
  if (!state) return false;
  // Only the buttons are filled in afterwards; the movement fields stay zero.
  std::memset(state, 0, sizeof *state);
  if (!CurrentBackend().AppActive()) return false;
  std::lock_guard<std::mutex> guard(S().lock);
  std::memcpy(state->rgbButtons, S().buttons, 4);
  return true;
}

SHORT GetAsyncKeyState(int vk) {
  std::lock_guard<std::mutex> guard(S().lock);
  bool down = false;
  if (vk == int(VK_LBUTTON))
    down = S().buttons[0] & 0x80;
  else if (vk == int(VK_RBUTTON))
    down = S().buttons[1] & 0x80;
  else if (vk == int(VK_MBUTTON))
    down = S().buttons[2] & 0x80;
  else
    for (const KeyInfo& k : kKeys)
      if (k.vk == vk && (S().keys[k.dik] & 0x80)) down = true;
  return down ? SHORT(0x8000) : 0;
}

BOOL GetCursorPos(POINT* point) {
  if (!point) return FALSE;
  std::lock_guard<std::mutex> guard(S().lock);
  *point = S().pointer;
  return TRUE;
}

BOOL SetCursorPos(int x, int y) {
  {
    std::lock_guard<std::mutex> guard(S().lock);
    S().pointer = POINT{x, y};
    ++S().warps;
  }
  // Called after the lock is released, since a backend that reports the move through InputPointer
  // would otherwise block on it. The stored position is already new, so GetCursorPos agrees at
  // once.
  CurrentBackend().WarpPointer(x, y);
  return TRUE;
}

}  // namespace plat
