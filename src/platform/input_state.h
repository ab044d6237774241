// Inside the layer: the key table and the functions through which the backends
// feed the input state. Not for engine code.
#pragma once

#include "platform/wintypes.h"

namespace plat::detail {

struct KeyInfo {
  const char* name;  // GDK key name
  BYTE dik;          // DirectInput scan code
  BYTE vk;           // Windows virtual key
};

// By GDK key name (exact, as gdk_keyval_name spells it); null when unknown.
const KeyInfo* KeyByName(const char* gdkName);
// The DirectInput code of a Linux evdev key code (GDK hardware keycode - 8); 0 when none.
BYTE DikFromEvdev(unsigned evdev);

// A key changed; posts WM_KEYDOWN / WM_KEYUP (WM_SYSKEY* with Alt, for Alt itself
// and F10) to the main window when toMainWindow.
void InputKey(BYTE dik, UINT vk, bool down, bool toMainWindow);
// Button 0 left, 1 right, 2 middle. A press counts only when it lands in the
// picture (inPicture); a release always counts.
void InputButton(int button, bool down, bool inPicture);
// Real pointer motion, screen coordinates.
void InputPointer(int sx, int sy);
// One WM_MOUSEWHEEL with this delta (+120 a notch up).
void InputWheel(int delta);
void InputReleaseAll();
void InputReleaseButtons();
int InputWarpCount();
void InputReset();

}  // namespace plat::detail
