// The main loop: the brand logo, then passes of one window message with frame
// pacing, the key dispatch and the frame step, until the window is destroyed.
#include "app/AppBase.h"
#include "app/KeyManager.h"
#include "game/EventModeLink.h"
#include "game/StandIns.h"
#include "game/ZelBase.h"
#include "game/ZelServices.h"
#include "platform/clock.h"
#include "platform/message.h"
#include "platform/window.h"

namespace zel {

void CZelBase::Run() {
  Startup();
  while (PumpMessage()) {
    DispatchKeys();
    StepFrame();
  }
  Term();
}

void CZelBase::Startup() {
  // The name window and the two text cells, on DisplayScreen. The brightness
  // dialog, the one reader of the cells' loaded words, joins when the settings
  // dialogs exist; until then the words stay 0.
  CreateZelNameParts(m_hWnd);
  m_nMsgCellLoaded = 0;
  m_nNameCellLoaded = 0;
  EnableMenus(0);
  standin::RunBrandLogo(this);
  if (m_nQuit) return;
  EnableMenus(1);
}

bool CZelBase::PumpMessage() {
  MSG msg;
  if (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
  DWORD now = GetApp()->GetTime();
  if (!GetActiveWindow())
    Sleep(30);
  else if (now - m_dwLastPump >= kPumpBusyMs)
    Sleep(0);
  else
    Sleep(1);
  m_dwLastPump = GetApp()->GetTime();
  return m_nQuit != 1;
}

bool CZelBase::IsKeyDown(DWORD bit) { return m_pKeyManager && m_pKeyManager->IsDown(bit, nullptr); }

bool CZelBase::AnyWindowShown() { return EventModeEntries().AnyMsgWindowShown(); }

void CZelBase::OnWheel() {
  if (!m_pKeyManager) return;
  EventModeEntries().OnEventWheel(m_pKeyManager->GetWheel());
  m_pKeyManager->ClearWheel();
}

void CZelBase::StepFrame() {
  const EventModeLink& events = EventModeEntries();
  m_nInFrame = 1;
  if (IsKeyDown(KEY_WHEEL)) OnWheel();
  events.OnEventMouseMove(m_hWnd);
  m_nInFrame = 0;
  if (FramePhase != 1) {
    FramePhase = 1;
    return;
  }
  FramePhase = 0;
  do {
    m_nFrameRepeat = 0;
    m_nInFrame = 1;
    if (FrameProc) FrameProc();
    m_nInFrame = 0;
    int state = GetApp()->GetState();
    if (m_nFrameAbort == 1 || state == APP_CLOSING || state == APP_QUITTING) {
      m_nFrameAbort = 0;
      m_nFrameRepeat = 0;
    }
  } while (m_nFrameRepeat == 1);
  if (GetApp()->GetTime() - m_dwLastTick >= kEventTickMs) {
    m_dwLastTick = GetApp()->GetTime();
    events.EventModeTick();
  }
  events.RunTypewriterStep();
}

}  // namespace zel
