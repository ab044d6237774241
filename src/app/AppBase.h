// The one application object: start-up, the message pump with its pacing, the
// clock, the private heap, message boxes, shut-down, and the first hook of the
// main window (activation, full screen on maximise and on focus loss, repeated
// background erasing, the menu bar in full screen).
#pragma once

#include <string>

#include "app/SingleInstance.h"
#include "app/WinHook.h"
#include "app/common.h"
#include "platform/clock.h"

namespace zel {

class CWindow;
class CDirectDraw;
class CKeyManager;
class CCharaIdCheck;
class CZelBase;
struct WndCreateParams;

// Application state word.
enum AppStateValue : int {
  APP_NOT_STARTED = 0,
  APP_ACTIVE = 1,
  APP_INACTIVE = 2,
  APP_CLOSING = 3,
  APP_QUITTING = 4,
};

class CAppBase : public IWinHook {
 public:
  // The newest application object is the one GetApp answers while it lives.
  CAppBase();
  ~CAppBase() override;
  CAppBase(const CAppBase&) = delete;
  CAppBase& operator=(const CAppBase&) = delete;

  DWORD OnWindowMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override;

  // 1 when the program is ready to run, 0 when it must end.
  int Init(HINSTANCE instance, const char* commandLine);
  // The game object's main loop.
  void Run();
  // Tears down whatever exists, in order; safe after a failed or partial Init.
  void Exit();
  // The exit status after a failed Init: 1 when a failure was shown, 0 for a
  // second copy or a hand-over to the installed program.
  int GetStartupFailureStatus() const;

  // One pass of the message pump with frame pacing; false once the state is 4.
  bool PumpMessage();

  // Milliseconds; callers subtract in u32.
  DWORD GetTime() const;
  // The private heap, or the process heap when there is none.
  HANDLE GetHeap() const;
  int GetState() const { return m_nState; }
  void SetState(int state) { m_nState = state; }
  int IsModalDialog() const { return m_nModalDialog; }
  void SetModalDialog(int flag) { m_nModalDialog = flag; }
  int* GetMmxFlagPtr() { return &m_nMmx; }
  CWindow* GetMainWindow() const { return m_pWindow; }
  HWND GetMainHwnd() const;
  CZelBase* GetZelBase() const { return m_pZelBase; }
  CDirectDraw* GetDirectDraw() const { return m_pDirectDraw; }
  CKeyManager* GetKeyManager() const { return m_pKeyManager; }
  CCharaIdCheck* GetCharaIdCheck() const { return m_pCharaIdCheck; }
  HINSTANCE GetInstance() const { return m_hInstance; }
  const std::string& GetFirstArg() const { return m_strFirstArg; }
  int IsActiveApp() const { return m_nActive; }

  // The cursor, through the key manager (client coordinates): jump there at
  // once, glide there (only with the cursor-movement setting on), and the
  // position recorded by the last input test.
  void WarpCursorTo(int x, int y);
  void GlideCursorTo(int x, int y);
  void GetMouseXY(LONG* x, LONG* y);
  int IsMinimizedFromFullScreen() const { return m_nMinimizedFromFull; }

  // Adds the exclamation icon to icon-less OK, OK/Cancel, Yes/No/Cancel and Yes/No
  // boxes; brings the owner forward and shows the box with caption "ZEL".
  int MessageBox(const char* text, UINT flags, HWND owner);
  static UINT MessageBoxFlags(UINT flags);

  // Places the window for the block's style with a menu, centred on the desktop.
  void CenterWindow(const WndCreateParams& block);
  void DestroyMainWindow();

 protected:
  // The objects start-up makes; virtual so that tests can fail a step.
  virtual CWindow* NewMainWindow();
  virtual CDirectDraw* NewDirectDraw();
  virtual CKeyManager* NewKeyManager();
  virtual CCharaIdCheck* NewCharaIdCheck();
  virtual CZelBase* NewZelBase();
  // The window-mode switch of the game object's menu work.
  virtual void SwitchFullScreen(HWND window, int save);

 private:
  void StoreFirstArg();
  void InitTimer();
  void EndTimer();
  int Fail(const char* text);

  HINSTANCE m_hInstance = nullptr;
  CWindow* m_pWindow = nullptr;
  CSingleInstance m_Instance;
  int m_nTickClock = 0;
  TIMECAPS m_TimeCaps{0, 0};
  int m_nTimerBegun = 0;
  std::string m_strFirstArg;
  int m_nState = APP_NOT_STARTED;
  CDirectDraw* m_pDirectDraw = nullptr;
  CKeyManager* m_pKeyManager = nullptr;
  CZelBase* m_pZelBase = nullptr;
  CCharaIdCheck* m_pCharaIdCheck = nullptr;
  int m_nMmx = 0;
  int m_nModalDialog = 0;
  int m_nActive = 0;
  int m_nMinimizedFromFull = 0;
  HANDLE m_hHeap = nullptr;
  DWORD m_dwLastPump = 0;
  unsigned m_nBoxesAtInit = 0;
  int m_nFailureShown = 0;
  CAppBase* m_pPrevApp = nullptr;
};

CAppBase* GetApp();
// A message box owned by the main window (or by no window before it exists).
int AppMessageBox(const char* text, UINT flags);
// Shows "LastErrorコード No.%d" when the last error is set; 0 when it is not.
int ShowLastError();
// The processor class, probed once: 1 no CPUID, 2 no MMX, 3 MMX without
// conditional moves, 4 MMX and conditional moves.
int CPUClass();
int CPUClassFrom(bool hasCpuid, DWORD edx);
// MMX counts from class 3 on.
int MmxFlagForClass(int cpuClass);

CZelBase* GetZelBase();
CCharaIdCheck* GetCharaIdCheck();
CDirectDraw* GetDirectDraw();
HINSTANCE GetAppInstance();
HWND GetMainHwnd();
void MoveCommentBoxForMenu(int shown);
BOOL EnableMenuItemWrap(HMENU menu, UINT item, UINT flags);

// The program's entry: Init, Run when it succeeded, Exit; the exit status.
int WinMain(HINSTANCE instance, HINSTANCE previous, char* commandLine, int show);

}  // namespace zel
