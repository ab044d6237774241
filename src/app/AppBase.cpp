/*
 * Brings the program up, keeps its messages moving and takes it down again. WinMain runs Init,
 * then the game object's loop if that succeeded, and Exit in either case, so a half-finished Init
 * leaves its objects in the members for Exit to release. The application object is also a hook of
 * its own main window: OnWindowMessage turns activation, system commands and destruction into
 * changes of m_nState, and PumpMessage reports the quitting state to its caller. Free functions
 * reach the current object through GetApp.
 */
#include "app/AppBase.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <new>

#include "app/KeyManager.h"
#include "app/Window.h"
#include "game/MenuBar.h"
#include "game/ZelBase.h"
#include "graphics/DirectDraw.h"
#include "platform/cpu.h"
#include "platform/heap.h"
#include "platform/menu.h"
#include "platform/message.h"
#include "platform/msgbox.h"
#include "platform/process.h"
#include "platform/resource.h"
#include "platform/window.h"
#include "resources/Resources.h"
#include "savedata/SystemSettings.h"
#include "sound/CharaIdCheck.h"

namespace zel {

namespace {

constexpr char kMutexName[] = "_Z_E_L_1_4_";
constexpr DWORD kMainStyle = 0x82CB0000u;  // WS_POPUP | WS_CLIPCHILDREN | caption, system menu, boxes
constexpr int kMenuId = 102;

// The application object GetApp answers (the newest one alive).
std::atomic<CAppBase*> g_app{nullptr};

}  // namespace

// The exchange publishes this object and fetches the one it displaces in a single atomic step; the
// destructor puts that one back.
CAppBase::CAppBase() : m_pPrevApp(g_app.exchange(this)) {}

// The exchange succeeds only while this object is still the current one, so destroying an older
// object does not displace a newer one.
CAppBase::~CAppBase() {
  m_Instance.Release();
  CAppBase* self = this;
  g_app.compare_exchange_strong(self, m_pPrevApp);
}

// These factories use nothrow new, so running out of memory gives null, which Init checks and
// reports, instead of an exception.
CWindow* CAppBase::NewMainWindow() { return new (std::nothrow) CWindow; }
CDirectDraw* CAppBase::NewDirectDraw() { return new (std::nothrow) CDirectDraw; }
CKeyManager* CAppBase::NewKeyManager() { return new (std::nothrow) CKeyManager; }
CCharaIdCheck* CAppBase::NewCharaIdCheck() { return new (std::nothrow) CCharaIdCheck; }
CZelBase* CAppBase::NewZelBase() { return new (std::nothrow) CZelBase; }
void CAppBase::SwitchFullScreen(HWND window, int save) { ToggleFullScreen(window, save); }

// Both clocks count milliseconds in 32 bits and wrap after about 49.7 days; an unsigned difference
// stays right across the wrap.
DWORD CAppBase::GetTime() const { return m_nTickClock ? GetTickCount() : timeGetTime(); }

HANDLE CAppBase::GetHeap() const { return m_hHeap ? m_hHeap : GetProcessHeap(); }

HWND CAppBase::GetMainHwnd() const { return m_pWindow ? m_pWindow->GetHandle() : nullptr; }

void CAppBase::WarpCursorTo(int x, int y) {
  if (m_pKeyManager) m_pKeyManager->WarpCursorTo(x, y);
}

void CAppBase::GlideCursorTo(int x, int y) {
  if (m_pKeyManager) m_pKeyManager->GlideCursorXY(x, y);
}

void CAppBase::GetMouseXY(LONG* x, LONG* y) {
  POINT p{0, 0};
  if (m_pKeyManager) m_pKeyManager->GetMouseXY(&p);
  if (x) *x = p.x;
  if (y) *y = p.y;
}

// The low four bits select the buttons and the next four the icon. MB_YESNO (0x04) becomes 0x34,
// while a box that already has an icon, or has other buttons such as retry/cancel, keeps its
// flags.
UINT CAppBase::MessageBoxFlags(UINT flags) {
  UINT buttons = flags & 0x0F;
  if ((flags & 0xF0) == 0 &&
      (buttons == MB_OK || buttons == MB_OKCANCEL || buttons == MB_YESNOCANCEL || buttons == MB_YESNO))
    flags |= MB_ICONEXCLAMATION;
  return flags;
}

int CAppBase::MessageBox(const char* text, UINT flags, HWND owner) {
  flags = MessageBoxFlags(flags);
  SetForegroundWindow(owner);
  SetFocus(owner);
  return MessageBoxA(owner, text, "ZEL", flags);
}

// Returns 0 so that Init can pass the result straight on. The flag is what later makes
// GetStartupFailureStatus answer 1.
int CAppBase::Fail(const char* text) {
  m_nFailureShown = 1;
  MessageBox(text, 0, GetMainHwnd());
  return 0;
}

void CAppBase::StoreFirstArg() { m_strFirstArg = GetArg(1); }

// A timer no finer than 10 ms gains nothing over GetTickCount, so that clock is used. Otherwise
// the finest period is requested, for example 1 ms, and timeGetTime is read.
void CAppBase::InitTimer() {
  timeGetDevCaps(&m_TimeCaps, sizeof m_TimeCaps);
  if (m_TimeCaps.wPeriodMin >= 10) {
    m_nTickClock = 1;
  } else {
    m_nTickClock = 0;
    timeBeginPeriod(m_TimeCaps.wPeriodMin);
    m_nTimerBegun = 1;
  }
}

// Windows requires the same period value here as in timeBeginPeriod. Clearing the flag keeps a
// second call from ending the period twice.
void CAppBase::EndTimer() {
  if (!m_nTimerBegun) return;
  timeEndPeriod(m_TimeCaps.wPeriodMin);
  m_nTimerBegun = 0;
}

int CAppBase::Init(HINSTANCE instance, const char*) {
  // Counted before any step runs, so boxes that the game object shows without going through Fail
  // are noticed too.
  m_nBoxesAtInit = MessageBoxCount();
  m_nFailureShown = 0;
  // 1. A second copy ends here, silently.
  if (!m_Instance.Acquire(kMutexName)) return 0;
  // 2.-6.
  StoreFirstArg();
  m_hInstance = instance;
  InitTimer();
  m_nMmx = MmxFlagForClass(CPUClass());
  // Failed allocations from this heap raise an exception instead of returning null; the zero
  // maximum size lets it grow.
  m_hHeap = HeapCreate(HEAP_GENERATE_EXCEPTIONS, 0, 0);
  // 7. The application object is the window's first hook, before the window exists.
  m_pWindow = NewMainWindow();
  if (!m_pWindow) return Fail("Window Class の作成に失敗しました");
  m_pWindow->GetHookList()->Add(this);
  // 8.
  WndCreateParams block{nullptr,   instance, LoadMenuA(instance, MAKEINTRESOURCEA(kMenuId)),
                        nullptr,   600,      800,
                        0,         0,        kMainStyle,
                        "Velmori", "ZEL",    0};
  // Nonzero means failure. No window has taken over the menu then, so it must be destroyed here.
  if (m_pWindow->Create(block) != 0) {
    if (block.hMenu) DestroyMenu(block.hMenu);
    return Fail("ウィンドウの作成に失敗しました。");
  }
  CenterWindow(block);
  HWND hwnd = GetMainHwnd();
  // 9.
  m_pDirectDraw = NewDirectDraw();
  if (!m_pDirectDraw) return Fail("DirectDrawクラスの作成に失敗しました。");
  if (!m_pDirectDraw->Init(hwnd)) return Fail("DirectDrawクラスの初期化に失敗しました。");
  m_pDirectDraw->SetMode(1);
  // 10.
  m_pKeyManager = NewKeyManager();
  if (!m_pKeyManager) return Fail("キーマネージャークラスの作成に失敗しました。");
  if (!m_pKeyManager->Init(hwnd)) return Fail("キーマネージャークラスの初期化に失敗しました。");
  // 11.
  m_pCharaIdCheck = NewCharaIdCheck();
  if (!m_pCharaIdCheck) return Fail("キャラ識別チェッククラスの作成に失敗しました。");
  // 12. The game object reports its own failures.
  m_pZelBase = NewZelBase();
  if (!m_pZelBase) return Fail("ZELクラスの作成に失敗しました。");
  if (!m_pZelBase->Init(hwnd, instance, m_pKeyManager)) return 0;
  // 13.
  m_pWindow->GetHookList()->Add(m_pZelBase);
  m_pWindow->GetHookList()->Add(m_pKeyManager);
  // 14.
  m_pWindow->Show(SW_SHOW);
  m_pWindow->SetForeground();
  m_pWindow->SetFocus();
  WINNLSEnableIME(hwnd, FALSE);
  // Activation messages sent while the window was being shown were ignored because the state was
  // still APP_NOT_STARTED, so the state is set by hand.
  m_nState = APP_ACTIVE;
  return 1;
}

// A hand-over wins over any box shown. A second copy also gives 0, since it stopped before Fail or
// any box.
int CAppBase::GetStartupFailureStatus() const {
  if (m_pZelBase && m_pZelBase->GetRelaunchFlag()) return 0;
  return (m_nFailureShown || MessageBoxCount() != m_nBoxesAtInit) ? 1 : 0;
}

void CAppBase::Run() {
  if (m_pZelBase) m_pZelBase->Run();
}

// Pointers are cleared as their objects go, so steps that Init never reached, or a repeated call,
// do nothing.
void CAppBase::Exit() {
  delete m_pWindow;
  m_pWindow = nullptr;
  if (m_pDirectDraw) {
    m_pDirectDraw->Release();
    delete m_pDirectDraw;
    m_pDirectDraw = nullptr;
  }
  if (m_pKeyManager) {
    m_pKeyManager->Release();
    delete m_pKeyManager;
    m_pKeyManager = nullptr;
  }
  // The lock goes before the game object, which may start the installed copy.
  m_Instance.Release();
  if (m_pZelBase) {
    m_pZelBase->RelaunchInstalled();
    delete m_pZelBase;
    m_pZelBase = nullptr;
  }
  delete m_pCharaIdCheck;
  m_pCharaIdCheck = nullptr;
  EndTimer();
  // The heap goes last because destroying it frees every block still in it; from here on GetHeap
  // answers the process heap.
  if (m_hHeap) {
    HeapDestroy(m_hHeap);
    m_hHeap = nullptr;
  }
}

// Handles at most one message, then waits: 30 ms when the thread has no active window, 1 ms when
// the last pass ended under 34 ms ago, otherwise it just yields. With the last pass at 1000, a
// time of 1020 sleeps 1 ms and 1040 yields. WM_QUIT is not looked at; the loop ends through
// m_nState.
bool CAppBase::PumpMessage() {
  MSG msg;
  if (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
  DWORD now = GetTime();
  if (!GetActiveWindow())
    Sleep(30);
  else if (now - m_dwLastPump < 34)
    Sleep(1);
  else
    Sleep(0);
  // Read again after the sleep, so the next interval starts at the end of this pass.
  m_dwLastPump = GetTime();
  return m_nState != APP_QUITTING;
}

void CAppBase::CenterWindow(const WndCreateParams& block) {
  RECT r{block.x, block.y, block.x + block.nWidth, block.y + block.nHeight};
  // The block gives the client size; this grows it by borders, caption and menu, and can make left
  // and top negative, hence the differences below.
  AdjustWindowRect(&r, block.dwStyle, TRUE);
  int w = r.right - r.left, h = r.bottom - r.top;
  RECT desk{0, 0, 0, 0};
  GetClientRect(GetDesktopWindow(), &desk);
  int dw = desk.right - desk.left, dh = desk.bottom - desk.top;
  // If the outer size came to 806 by 645 on a 1920 by 1080 desktop, the corner would be 557, 217.
  // For a window larger than the desktop, max gives 1 and 1 / 2 is 0, so the corner stays on
  // screen.
  if (m_pWindow) m_pWindow->SetPos(HWND_NOTOPMOST, std::max(1, dw - w) / 2, std::max(1, dh - h) / 2, w, h, 0);
}

void CAppBase::DestroyMainWindow() { DestroyWindow(GetMainHwnd()); }

DWORD CAppBase::OnWindowMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  (void)lParam;
  switch (message) {
    case WM_DESTROY:
      ShowWindow(window, SW_HIDE);
      SetWindowLongA(window, GWL_STYLE, LONG(WS_POPUP));
      SetWindowPos(window, HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE);
      PostQuitMessage(0);
      m_nState = APP_QUITTING;
      return 0;
    case WM_ACTIVATE: {
      if (m_nState == APP_NOT_STARTED) return 0;
      // Once closing or quitting has begun, activation must not set the state back, or the
      // shutdown would be lost.
      bool closing = m_nState == APP_CLOSING || m_nState == APP_QUITTING;
      switch (LOWORD(wParam)) {
        case WA_INACTIVE:
          if (!closing) m_nState = APP_INACTIVE;
          break;
        case WA_ACTIVE:
          // A nonzero high word means the window is still minimised, so the return to full screen
          // waits. The flag is cleared first because OpenIcon can bring further activation
          // messages, which would switch again.
          if (m_nMinimizedFromFull == 1 && HIWORD(wParam) == 0) {
            m_nMinimizedFromFull = 0;
            OpenIcon(window);
            SwitchFullScreen(window, 0);
          }
          if (!closing) m_nState = APP_ACTIVE;
          break;
        case WA_CLICKACTIVE:
          if (!closing) m_nState = APP_ACTIVE;
          break;
      }
      return 0;
    }
    case WM_ACTIVATEAPP:
      if (m_nState == APP_NOT_STARTED || m_nState == APP_QUITTING) return 0;
      if (wParam) {
        m_nActive = 1;
      } else {
        m_nActive = 0;
        // Losing the focus in full screen leaves that mode and minimises the window; CloseWindow
        // minimises and does not destroy. An open modal dialog or a shutdown in progress prevents
        // this.
        if (SystemSettings.WindowMode == 0 && !m_nModalDialog && m_nState != APP_CLOSING) {
          SwitchFullScreen(window, 0);
          CloseWindow(window);
          Sleep(100);
          InvalidateRect(nullptr, nullptr, TRUE);
          // Set after the switch and the minimising, so activation messages they cause do not find
          // it newly set and switch back.
          m_nMinimizedFromFull = 1;
        }
      }
      return 0;
    case WM_ERASEBKGND:
      if (!EraseSeen) {
        EraseSeen = 1;
        return 0;
      }
      return 1;
    case WM_NCLBUTTONDOWN:
    case WM_NCLBUTTONDBLCLK:
      return LPARAM(wParam) == HTSYSMENU ? 1 : 0;
    case WM_SYSCOMMAND:
      switch (wParam) {
        case SC_MAXIMIZE:
        case SC_MAXIMIZE2:
          // An explicit maximise replaces the pending return to full screen, so the next
          // activation must not switch once more.
          m_nMinimizedFromFull = 0;
          SwitchFullScreen(window, 1);
          return 1;
        case SC_RESTORE:
          if (IsIconic(window) && m_nMinimizedFromFull == 1 && m_nState != APP_NOT_STARTED) {
            // Cleared before switching, so the WA_ACTIVE that comes with the restore does not run
            // the switch a second time.
            m_nMinimizedFromFull = 0;
            SwitchFullScreen(window, 1);
          }
          return 0;
        case SC_SCREENSAVE:
          return 1;
      }
      return 0;
    // The wait pumps messages, so this hook can be re-entered from inside it. It ends when the
    // button is up, the program is quitting or there is no key manager.
    case WM_EXITMENULOOP:
      // The click that closed a menu never reaches the game.
      while (PumpMessage() && m_pKeyManager && m_pKeyManager->IsDown(1, nullptr)) {
      }
      return 0;
    case WM_SYSKEYUP:
      if (wParam == VK_MENU && SystemSettings.WindowMode == 0 && MenuBarShown == 0) {
        ::plat::SetMenu(window, MainMenu);
        DrawMenuBar(window);
        MenuBarShown = 1;
        MoveCommentBoxForMenu(1);
      }
      return 0;
  }
  return 0;
}

// The fallback object registers itself in its constructor, so later calls return at the first
// line. The static makes it once even if threads race here.
CAppBase* GetApp() {
  if (CAppBase* app = g_app.load()) return app;
  static CAppBase* app = new CAppBase;  // the process's own; outlives every user
  return app;
}

int AppMessageBox(const char* text, UINT flags) {
  CAppBase* app = GetApp();
  return app->MessageBox(text, flags, app->GetMainHwnd());
}

int ShowLastError() {
  // Read before anything else, since later system calls may overwrite the code.
  DWORD code = GetLastError();
  if (code == 0) return 0;
  char text[64];
  std::snprintf(text, sizeof text, "LastErrorコード No.%d", int(code));
  return AppMessageBox(text, 0);
}

// In CPUID leaf 1, bit 23 of EDX is MMX and bit 15 conditional moves. 0x00800000 gives 3 and
// 0x00808000 gives 4, but 0x00008000 alone gives 2, as bit 15 counts only with MMX.
int CPUClassFrom(bool hasCpuid, DWORD edx) {
  if (!hasCpuid) return 1;
  if (!(edx & (1u << 23))) return 2;
  if (!(edx & (1u << 15))) return 3;
  return 4;
}

int MmxFlagForClass(int cpuClass) { return cpuClass >= 3 ? 1 : 0; }

int CPUClass() {
  // Zero can mean "not probed yet" because real classes start at 1.
  static int cached = 0;
  if (cached) return cached;
  Sleep(10);
  DWORD regs[4] = {0, 0, 0, 0};
  bool has = Cpuid(1, regs);
  cached = CPUClassFrom(has, regs[3]);
  return cached;
}

// The object getters answer null until Init has made the object and again after Exit, so callers
// must check, as MoveCommentBoxForMenu does.
CZelBase* GetZelBase() { return GetApp()->GetZelBase(); }
CCharaIdCheck* GetCharaIdCheck() { return GetApp()->GetCharaIdCheck(); }
CDirectDraw* GetDirectDraw() { return GetApp()->GetDirectDraw(); }
HINSTANCE GetAppInstance() { return GetApp()->GetInstance(); }
HWND GetMainHwnd() { return GetApp()->GetMainHwnd(); }

void MoveCommentBoxForMenu(int shown) {
  if (CZelBase* z = GetZelBase()) z->MoveCommentBoxForMenu(shown);
}

BOOL EnableMenuItemWrap(HMENU menu, UINT item, UINT flags) { return EnableMenuItem(menu, item, flags); }

int WinMain(HINSTANCE instance, HINSTANCE, char* commandLine, int) {
  InstallResources();
  CAppBase* app = GetApp();
  int status = 0;
  if (app->Init(instance, commandLine))
    app->Run();
  else
    status = app->GetStartupFailureStatus();
  app->Exit();
  return status;
}

}  // namespace zel
