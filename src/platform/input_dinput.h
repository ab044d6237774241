// DirectInput 7 in the shape the key manager uses: one input object that
// creates the system keyboard and the system mouse; each device takes a data
// format and a cooperative level, is acquired, and is read as a whole state
// (256 key bytes, or a DIMOUSESTATE) from the layer's input state (input.h).
//
// A foreground device can be acquired and read only while its window is the
// active window; a read while it is not loses the acquisition, and reads fail
// until the next Acquire succeeds. Devices belong to the thread that created
// them (the main thread).
#pragma once

#include "platform/input.h"
#include "platform/wintypes.h"

namespace plat {

using HRESULT = LONG;
constexpr bool SUCCEEDED(HRESULT hr) { return hr >= 0; }
constexpr bool FAILED(HRESULT hr) { return hr < 0; }

constexpr HRESULT DI_OK = 0;
constexpr HRESULT DI_NOEFFECT = 1;  // already acquired, or not acquired
constexpr HRESULT DIERR_OTHERAPPHASPRIO = HRESULT(0x80070005);
constexpr HRESULT E_HANDLE = HRESULT(0x80070006);
constexpr HRESULT DIERR_NOTACQUIRED = HRESULT(0x8007000C);
constexpr HRESULT DIERR_OUTOFMEMORY = HRESULT(0x8007000E);
constexpr HRESULT DIERR_INPUTLOST = HRESULT(0x8007001E);
constexpr HRESULT DIERR_INVALIDPARAM = HRESULT(0x80070057);
constexpr HRESULT DIERR_ACQUIRED = HRESULT(0x800700AA);
constexpr HRESULT DIERR_OLDDIRECTINPUTVERSION = HRESULT(0x8007047E);
constexpr HRESULT DIERR_BETADIRECTINPUTVERSION = HRESULT(0x80070481);
constexpr HRESULT REGDB_E_CLASSNOTREG = HRESULT(0x80040154);
constexpr HRESULT DIERR_DEVICENOTREG = REGDB_E_CLASSNOTREG;

constexpr DWORD DIRECTINPUT_VERSION = 0x0700;

constexpr DWORD DISCL_EXCLUSIVE = 0x01;
constexpr DWORD DISCL_NONEXCLUSIVE = 0x02;
constexpr DWORD DISCL_FOREGROUND = 0x04;
constexpr DWORD DISCL_BACKGROUND = 0x08;
constexpr DWORD DISCL_NOWINKEY = 0x10;  // accepted; the desktop keeps its own keys

// The system devices (GUID_SysKeyboard, GUID_SysMouse).
enum class DiDevice { SysKeyboard, SysMouse };
constexpr DiDevice GUID_SysKeyboard = DiDevice::SysKeyboard;
constexpr DiDevice GUID_SysMouse = DiDevice::SysMouse;

// The predefined data formats: which device's state a read returns, and its size.
struct DIDATAFORMAT {
  DiDevice device;
  DWORD dwDataSize;
};
extern const DIDATAFORMAT c_dfDIKeyboard;  // 256 bytes, bit 7 of a key's byte while it is down
extern const DIDATAFORMAT c_dfDIMouse;     // DIMOUSESTATE, 16 bytes

class IDirectInputDevice7A {
 public:
  // The format must be the device's own; not while acquired.
  virtual HRESULT SetDataFormat(const DIDATAFORMAT* format) = 0;
  // One of DISCL_EXCLUSIVE / DISCL_NONEXCLUSIVE and one of DISCL_FOREGROUND /
  // DISCL_BACKGROUND; the window must be a top-level window. Not while acquired.
  virtual HRESULT SetCooperativeLevel(HWND window, DWORD flags) = 0;
  virtual HRESULT Acquire() = 0;
  virtual HRESULT Unacquire() = 0;
  // size must be the format's size. The buffer is zero-filled when the read fails.
  virtual HRESULT GetDeviceState(DWORD size, void* data) = 0;
  virtual ULONG AddRef() = 0;
  virtual ULONG Release() = 0;

 protected:
  virtual ~IDirectInputDevice7A() = default;
};

class IDirectInput7A {
 public:
  virtual HRESULT CreateDeviceEx(DiDevice device, IDirectInputDevice7A** out) = 0;
  virtual ULONG AddRef() = 0;
  virtual ULONG Release() = 0;

 protected:
  virtual ~IDirectInput7A() = default;
};

// The input object for a module instance (null is refused) and a version up to 0x0700.
HRESULT DirectInputCreateEx(HINSTANCE instance, DWORD version, IDirectInput7A** out);

namespace headless {

// Tests: makes every creation at one step fail, as a system without the input
// class, keyboard or mouse would (REGDB_E_CLASSNOTREG), until it is set to NoFault.
enum class DirectInputFault { NoFault, CreateInput, CreateKeyboard, CreateMouse };
void SetDirectInputFault(DirectInputFault fault);

}  // namespace headless

}  // namespace plat
