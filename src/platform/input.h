// Keyboard and mouse state, read the way a non-exclusive foreground DirectInput
// device reads it: keys by their DirectInput scan codes, buttons 0 (left) and
// 1 (right), and nothing down while no window of the application is active.
// The state is fed from every key event of the application's windows (also while
// an edit box has the focus); buttons count only when pressed in the picture.
// Everything is released when the application loses the focus.
#pragma once

#include "platform/wintypes.h"

namespace plat {

// DirectInput scan codes (the ones the engine reads, and their neighbours).
constexpr BYTE DIK_ESCAPE = 0x01;
constexpr BYTE DIK_TAB = 0x0F;
constexpr BYTE DIK_RETURN = 0x1C;
constexpr BYTE DIK_LCONTROL = 0x1D;
constexpr BYTE DIK_A = 0x1E;
constexpr BYTE DIK_LSHIFT = 0x2A;
constexpr BYTE DIK_Z = 0x2C;
constexpr BYTE DIK_X = 0x2D;
constexpr BYTE DIK_C = 0x2E;
constexpr BYTE DIK_V = 0x2F;
constexpr BYTE DIK_RSHIFT = 0x36;
constexpr BYTE DIK_LMENU = 0x38;
constexpr BYTE DIK_SPACE = 0x39;
constexpr BYTE DIK_F1 = 0x3B;
constexpr BYTE DIK_F10 = 0x44;
constexpr BYTE DIK_NUMPAD8 = 0x48;
constexpr BYTE DIK_NUMPAD4 = 0x4B;
constexpr BYTE DIK_NUMPAD6 = 0x4D;
constexpr BYTE DIK_NUMPAD2 = 0x50;
constexpr BYTE DIK_F11 = 0x57;
constexpr BYTE DIK_F12 = 0x58;
constexpr BYTE DIK_NUMPADENTER = 0x9C;
constexpr BYTE DIK_RCONTROL = 0x9D;
constexpr BYTE DIK_RMENU = 0xB8;
constexpr BYTE DIK_HOME = 0xC7;
constexpr BYTE DIK_UP = 0xC8;
constexpr BYTE DIK_PRIOR = 0xC9;
constexpr BYTE DIK_LEFT = 0xCB;
constexpr BYTE DIK_RIGHT = 0xCD;
constexpr BYTE DIK_END = 0xCF;
constexpr BYTE DIK_DOWN = 0xD0;
constexpr BYTE DIK_NEXT = 0xD1;

struct DIMOUSESTATE {
  LONG lX;
  LONG lY;
  LONG lZ;
  BYTE rgbButtons[4];
};

// 256 bytes, bit 7 set while the key is down. False (and all zero) while the
// application is not active.
bool ReadKeyboardState(BYTE state[256]);
// Buttons 0 left, 1 right, 2 middle (bit 7 while down); no relative motion.
// False (and all zero) while the application is not active.
bool ReadMouseState(DIMOUSESTATE* state);
SHORT GetAsyncKeyState(int virtualKey);

// The pointer in screen coordinates. After a warp it reads the warped point
// until the next real pointer motion (a logical cursor where the display server
// refuses warping). Both may be called from any thread.
BOOL GetCursorPos(POINT* point);
BOOL SetCursorPos(int x, int y);

}  // namespace plat
