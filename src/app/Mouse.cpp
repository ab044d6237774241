/*
 * Moves the system cursor towards a target in steps taken on a thread of its own. GlideTo stores
 * the target and the starting point under the lock; Run calls Tick until a stop is requested, and
 * each Tick takes a step and answers the wait before the next.
 */
#include "app/Mouse.h"

#include <cstdint>

#include "app/AppBase.h"
#include "platform/clock.h"
#include "platform/input.h"
#include "platform/window.h"

namespace zel {

CMouse::~CMouse() { Stop(); }

int CMouse::Start(HWND window) {
  m_hWnd = window;
  // A thread that did not start is reported, so that glides do not vanish unseen.
  return CThread::Start() == 0 ? 1 : 0;
}

void CMouse::GlideTo(const POINT& point) {
  if (m_nMoveOption != 1 || !GetActiveWindow()) return;
  CAutoLock lock(GetLock());
  m_nTargetX = point.x;
  m_nTargetY = point.y;
  POINT now;
  // If the reading fails, the glide starts from the point last stored.
  if (ReadCursorPos(&now)) {
    m_nCurrentX = now.x;
    m_nCurrentY = now.y;
  }
  m_nGliding = 1;
}

void CMouse::WarpTo(const POINT& point) { WarpToXY(point.x, point.y); }

void CMouse::WarpToXY(int x, int y) {
  POINT p{x, y};
  if (!ClientToScreen(m_hWnd, &p)) return;
  SetCursorPos(p.x, p.y);
}

BOOL CMouse::ReadCursorPos(POINT* point) {
  if (!point) return FALSE;
  POINT p;
  if (!GetCursorPos(&p) || !ScreenToClient(m_hWnd, &p)) return FALSE;
  *point = p;
  return TRUE;
}

bool CMouse::IsGliding() {
  CAutoLock lock(GetLock());
  return m_nGliding == 1;
}

int CMouse::StepAxis(int current, int target) {
  // The distance is taken in 64 bits so that far-apart points cannot overflow.
  const float step = float(int64_t(target) - int64_t(current)) * 0.466f;
  // From 0 to 100 the first step is 46.6, giving 46, and the next 25.16, giving 71. At distance 2
  // the step is 0.932, so the target is returned.
  if (step >= 1.0f || step <= -1.0f) return int(int64_t(current) + int64_t(step));
  return target;
}

DWORD CMouse::Tick() {
  CAutoLock lock(GetLock());
  const DWORD start = Now();
  if (m_nGliding == 1) {
    m_nCurrentX = StepAxis(m_nCurrentX, m_nTargetX);
    m_nCurrentY = StepAxis(m_nCurrentY, m_nTargetY);
    // The last step still warps below, after the flag is cleared.
    if (m_nCurrentX == m_nTargetX && m_nCurrentY == m_nTargetY) m_nGliding = 0;
    WarpToXY(m_nCurrentX, m_nCurrentY);
  }
  DWORD elapsed = Now() - start;
  // Keeps the unsigned subtraction below from wrapping.
  if (elapsed > kTickMs) elapsed = kTickMs;
  DWORD wait = kTickMs - elapsed;
  return wait < 1 ? 1 : wait;
}

unsigned CMouse::Run() {
  while (!WaitStop(Tick())) {
  }
  return 0;
}

DWORD CMouse::Now() {
  CAppBase* app = GetApp();
  return app ? app->GetTime() : timeGetTime();
}

}  // namespace zel
