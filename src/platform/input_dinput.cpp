/*
 * Hands out reference-counted keyboard and mouse objects that copy the layer's input state into a
 * caller's buffer. DirectInputCreateEx makes the input object, and its CreateDeviceEx makes the
 * devices. A device needs a data format before Acquire, and must be acquired before GetDeviceState
 * delivers input; format and cooperative level can change only while it is not acquired. Both
 * creation steps consult one atomic fault switch, which lets a test make them fail.
 */
#include "platform/input_dinput.h"

#include <atomic>
#include <cstring>
#include <new>

#include "platform/window.h"

namespace plat {

const DIDATAFORMAT c_dfDIKeyboard = {DiDevice::SysKeyboard, 256};
const DIDATAFORMAT c_dfDIMouse = {DiDevice::SysMouse, sizeof(DIMOUSESTATE)};

static_assert(sizeof(DIMOUSESTATE) == 16, "a DIMOUSESTATE is 16 bytes");

namespace {

std::atomic<headless::DirectInputFault> g_fault{headless::DirectInputFault::NoFault};

class InputDevice final : public IDirectInputDevice7A {
 public:
  explicit InputDevice(DiDevice device) : device_(device) {}

  HRESULT SetDataFormat(const DIDATAFORMAT* format) override {
    if (acquired_) return DIERR_ACQUIRED;
    if (!format || format->device != device_) return DIERR_INVALIDPARAM;
    // The pointer is kept, not a copy, so the format must outlive the device, as the two static
    // formats above do.
    format_ = format;
    return DI_OK;
  }

  HRESULT SetCooperativeLevel(HWND window, DWORD flags) override {
    if (acquired_) return DIERR_ACQUIRED;
    // Each group must have exactly one bit set: flags 0x06 give mode 0x02 and place 0x04 and pass,
    // while 0x07 gives mode 0x03 and is refused.
    const DWORD mode = flags & (DISCL_EXCLUSIVE | DISCL_NONEXCLUSIVE);
    const DWORD place = flags & (DISCL_FOREGROUND | DISCL_BACKGROUND);
    if (mode == 0 || mode == (DISCL_EXCLUSIVE | DISCL_NONEXCLUSIVE)) return DIERR_INVALIDPARAM;
    if (place == 0 || place == (DISCL_FOREGROUND | DISCL_BACKGROUND)) return DIERR_INVALIDPARAM;
    if (flags &
        ~(DISCL_EXCLUSIVE | DISCL_NONEXCLUSIVE | DISCL_FOREGROUND | DISCL_BACKGROUND | DISCL_NOWINKEY))
      return DIERR_INVALIDPARAM;
    if (!IsWindow(window) || GetParent(window)) return E_HANDLE;
    window_ = window;
    flags_ = flags;
    return DI_OK;
  }

  HRESULT Acquire() override {
    if (!format_) return DIERR_INVALIDPARAM;
    // Tested before acquired_, so a repeated Acquire outside the foreground reports
    // DIERR_OTHERAPPHASPRIO, not DI_NOEFFECT, and leaves the flag set.
    if (!InForeground()) return DIERR_OTHERAPPHASPRIO;
    if (acquired_) return DI_NOEFFECT;
    acquired_ = true;
    return DI_OK;
  }

  HRESULT Unacquire() override {
    if (!acquired_) return DI_NOEFFECT;
    acquired_ = false;
    return DI_OK;
  }

  HRESULT GetDeviceState(DWORD size, void* data) override {
    if (!data || !format_ || size != format_->dwDataSize) return DIERR_INVALIDPARAM;
    // Cleared only once size matches the format; the failures below then leave every key and
    // button up instead of stale input.
    std::memset(data, 0, size);
    if (!acquired_) return DIERR_NOTACQUIRED;
    if (!InForeground()) {
      // The first read after losing the foreground returns DIERR_INPUTLOST, later ones
      // DIERR_NOTACQUIRED, until Acquire succeeds again.
      acquired_ = false;
      return DIERR_INPUTLOST;
    }
    // The layer's state reads as all up while no window of the application is
    // active: a background device sees nothing of other programs' input either.
    if (device_ == DiDevice::SysKeyboard)
      ReadKeyboardState(static_cast<BYTE*>(data));
    else
      ReadMouseState(static_cast<DIMOUSESTATE*>(data));
    return DI_OK;
  }

  ULONG AddRef() override { return ++refs_; }

  ULONG Release() override {
    ULONG left = --refs_;
    if (left == 0) delete this;
    return left;
  }

 private:
  ~InputDevice() override = default;

  bool InForeground() const {
    // A device whose level was never set has flags_ 0 and so passes here like a background one.
    if (!(flags_ & DISCL_FOREGROUND)) return true;
    return window_ && IsWindow(window_) && GetActiveWindow() == window_;
  }

  DiDevice device_;
  const DIDATAFORMAT* format_ = nullptr;
  HWND window_ = nullptr;
  DWORD flags_ = 0;
  bool acquired_ = false;
  // Starts at 1, the creator's own reference, so a single Release without any AddRef deletes the
  // object.
  ULONG refs_ = 1;
};

class DirectInput final : public IDirectInput7A {
 public:
  HRESULT CreateDeviceEx(DiDevice device, IDirectInputDevice7A** out) override {
    if (!out) return DIERR_INVALIDPARAM;
    *out = nullptr;
    const headless::DirectInputFault fault = g_fault.load();
    if ((device == DiDevice::SysKeyboard && fault == headless::DirectInputFault::CreateKeyboard) ||
        (device == DiDevice::SysMouse && fault == headless::DirectInputFault::CreateMouse))
      return DIERR_DEVICENOTREG;
    if (device != DiDevice::SysKeyboard && device != DiDevice::SysMouse) return DIERR_DEVICENOTREG;
    InputDevice* d = new (std::nothrow) InputDevice(device);
    if (!d) return DIERR_OUTOFMEMORY;
    *out = d;
    return DI_OK;
  }

  ULONG AddRef() override { return ++refs_; }

  ULONG Release() override {
    ULONG left = --refs_;
    if (left == 0) delete this;
    return left;
  }

 private:
  ~DirectInput() override = default;
  ULONG refs_ = 1;
};

}  // namespace

HRESULT DirectInputCreateEx(HINSTANCE instance, DWORD version, IDirectInput7A** out) {
  if (!out) return DIERR_INVALIDPARAM;
  *out = nullptr;
  if (!instance) return DIERR_INVALIDPARAM;
  // Accepts 0x0300 to 0x0700 inclusive: 0x0800 counts as too new, 0x0200 as too old.
  if (version > DIRECTINPUT_VERSION) return DIERR_BETADIRECTINPUTVERSION;
  if (version < 0x0300) return DIERR_OLDDIRECTINPUTVERSION;
  if (g_fault.load() == headless::DirectInputFault::CreateInput) return REGDB_E_CLASSNOTREG;
  DirectInput* di = new (std::nothrow) DirectInput;
  if (!di) return DIERR_OUTOFMEMORY;
  *out = di;
  return DI_OK;
}

namespace headless {

void SetDirectInputFault(DirectInputFault fault) { g_fault.store(fault); }

}  // namespace headless

}  // namespace plat
