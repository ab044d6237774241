// The cursor-gliding thread of the key manager: every 33 ms it moves the system
// cursor part of the way towards a target point, so that the cursor eases onto
// a button when a screen opens. Glides happen only while the cursor-movement
// option is on and a window of the program is active.
#pragma once

#include "app/Thread.h"
#include "app/common.h"

namespace zel {

class CMouse : public CThread {
 public:
  static constexpr DWORD kTickMs = 33;

  CMouse() = default;
  // Stops the thread.
  ~CMouse() override;

  // Stores the window whose client coordinates the points are in and starts
  // the thread: 1 when it runs, 0 when it could not start.
  int Start(HWND window);
  using CThread::Start;

  // Starts a glide from where the cursor is now to point (client coordinates);
  // nothing happens while the option is off or no window of the program is active.
  void GlideTo(const POINT& point);
  // The cursor jumps to a client point at once.
  void WarpTo(const POINT& point);
  void WarpToXY(int x, int y);
  // The cursor in client coordinates; FALSE (point untouched) when it cannot be read.
  BOOL ReadCursorPos(POINT* point);

  // The cursor-movement option (CursorMove): 1 on.
  void SetMoveOption(int option) { m_nMoveOption = option; }
  int GetMoveOption() const { return m_nMoveOption; }
  bool IsGliding();

  // One tick of the thread: under the lock, one step of the glide when one is
  // under way, then the cursor is put at the new point. Returns how long the
  // thread waits before the next tick (33 ms less the time taken, at least 1).
  DWORD Tick();
  unsigned Run() override;

  // One axis of a step: 0.466 of the distance in single precision, truncated;
  // under a pixel the point lands on the target.
  static int StepAxis(int current, int target);

 private:
  static DWORD Now();

  HWND m_hWnd = nullptr;
  int m_nGliding = 0;
  int m_nTargetX = 0;
  int m_nTargetY = 0;
  int m_nCurrentX = 0;
  int m_nCurrentY = 0;
  int m_nMoveOption = 1;
};

}  // namespace zel
