// The key manager: answers whether an input bit is down right now by reading
// the keyboard and mouse devices, records the cursor position (client
// coordinates) as it goes, keeps the last mouse-wheel message for the frame
// step, and owns the cursor-gliding thread.
//
// Input bits (a bit is down when any of its sources is):
//   1 Enter, keypad Enter or the left button     2 Space or the right button
//   4 up or keypad 8      8 down or keypad 2     16 left or keypad 4    32 right or keypad 6
//   64 Shift   128 Ctrl   256 Page Up   512 Page Down   1024 Home   2048 End
//   4096 the stored wheel value is not 0
//   0x10000 Z   0x20000 X   0x40000 C   0x80000 V
// Any other value, a combination of bits included, is never down. The buttons
// count only while the cursor lies in the picture: x 0 to 800 and y 0 to 600,
// both ends included.
#pragma once

#include "app/Mouse.h"
#include "app/MsgBox.h"
#include "app/WinHook.h"
#include "app/common.h"
#include "platform/input_dinput.h"

namespace zel {

// One DirectInput device; all devices share one input object with a use count.
class CDInputDevice {
 public:
  CDInputDevice() = default;
  ~CDInputDevice();
  CDInputDevice(const CDInputDevice&) = delete;
  CDInputDevice& operator=(const CDInputDevice&) = delete;

  // Creates the shared input object when none exists (use count 1); true when one exists.
  static bool CreateDirectInput(HINSTANCE instance);
  // Drops one use of the shared input object; it is released at 0.
  static void ReleaseDirectInput();
  static int GetUseCount() { return s_nUseCount; }

  // Creates the device, sets its data format and cooperative level; true when all three succeed.
  bool Create(DiDevice guid, const DIDATAFORMAT* format, DWORD flags, HWND window);
  // Each answers REGDB_E_CLASSNOTREG when the device does not exist.
  HRESULT Acquire();
  HRESULT Unacquire();
  HRESULT GetState(void* buffer, DWORD size);
  void Release();
  bool Exists() const { return m_pDevice != nullptr; }

 private:
  IDirectInputDevice7A* m_pDevice = nullptr;

  // The process-wide input object shared by every device.
  static IDirectInput7A* s_pDirectInput;
  static int s_nUseCount;
};

class CKeyManager : public IWinHook {
 public:
  static constexpr DWORD kCooperativeFlags = DISCL_NONEXCLUSIVE | DISCL_FOREGROUND | DISCL_NOWINKEY;  // 0x16

  CKeyManager() = default;
  // The cursor thread stops with it.
  ~CKeyManager() override = default;

  // Starts the cursor thread and creates both devices; 1 when they are ready.
  // A device that cannot be created shows its message (caption "CKeyManagerクラス").
  // Init and Release are virtual so that start-up can be tested with fakes.
  virtual int Init(HWND window);
  // Unacquires and releases both devices, then one use of the input object.
  virtual void Release();
  // True while the bit is down. Unless a latch is set the cursor position is
  // read first; it is copied into cursor when one is given. While bit 1 (or 2)
  // was down at its last test, the position stays where the press began.
  virtual bool IsDown(DWORD bit, POINT* cursor = nullptr);
  // With refresh 1 the cursor position is read first; true when it lies in the picture.
  bool IsMouseInside(int refresh);

  // WM_MOUSEWHEEL stores its whole wParam; every message answers 0.
  DWORD OnWindowMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override;
  // The stored wheel word: high word the signed delta (+120 a notch up), 0 when consumed.
  LONG GetWheel() const { return m_nWheel; }
  void ClearWheel() { m_nWheel = 0; }

  // The cursor position recorded by the last test.
  void GetMouseXY(POINT* point) const;
  // The cursor point, and setting it (which moves the cursor there too).
  void GetCursorPoint(POINT* point) const { GetMouseXY(point); }
  void SetCursorPoint(const POINT& point) { WarpCursorTo(point.x, point.y); }
  // Stores the point as the cursor point and moves the cursor there at once,
  // whatever the cursor-movement option.
  void WarpCursorTo(int x, int y);
  // Glides the cursor to a client point (see CMouse::GlideTo).
  void GlideCursorTo(const POINT& point) { m_CursorThread.GlideTo(point); }
  void GlideCursorXY(int x, int y) { GlideCursorTo(POINT{x, y}); }
  // The cursor thread; the game object hands it the cursor-movement option.
  CMouse* GetCursorThread() { return &m_CursorThread; }

  // The left (button 1) or right (any other) button by the asynchronous state.
  int IsButtonDownAsync(int button);

 protected:
  bool IsKeyDown(const BYTE* codes, int count);
  bool IsButtonDown(int button);
  void ReadCursor();

  HWND m_hWnd = nullptr;
  HINSTANCE m_hInstance = nullptr;
  CDInputDevice m_Keyboard;
  CDInputDevice m_Mouse;
  CMouse m_CursorThread;
  LONG m_nCursorX = 0;
  LONG m_nCursorY = 0;
  int m_nDecideLatch = 0;
  int m_nCancelLatch = 0;
  LONG m_nWheel = 0;
  CMsgBox m_MsgBox;
  int m_nUsesInput = 0;  // Init reached the shared input object
};

}  // namespace zel
