/*
 * Registers the window class, creates the main window and routes its messages to the object.
 * Create stores the object's address in the window's user data; WndProc reads it back and hands
 * the message to the hook list, then to the default procedure if needed.
 */
#include "app/Window.h"

#include "platform/menu.h"
#include "platform/message.h"
#include "platform/window.h"

namespace zel {

HWND MainWindowHandle = nullptr;
int EraseSeen = 0;

namespace {
constexpr int kIconId = 135;
}

CWindow::CWindow() = default;

CWindow::~CWindow() {
  // With the user data cleared, WndProc no longer finds this object and uses the default
  // procedure.
  if (m_hWnd && IsWindow(m_hWnd)) SetWindowLongPtrA(m_hWnd, GWL_USERDATA, 0);
}

int CWindow::Create(const WndCreateParams& block) {
  m_Params = block;
  if (!RegisterWndClass(block)) return 1;
  m_dwStyle = block.dwStyle;
  m_hWnd = CreateWindowExA(block.dwExStyle, block.lpszClass, block.lpszName, block.dwStyle, block.x, block.y,
                           block.nWidth, block.nHeight, block.hwndParent, block.hMenu, block.hInstance,
                           block.lpCreateParams);
  // Stored before the check, so a failed creation leaves the global null.
  MainWindowHandle = m_hWnd;
  if (!m_hWnd) return 2;
  SetWindowLongPtrA(m_hWnd, GWL_USERDATA, reinterpret_cast<LONG_PTR>(this));
  return 0;
}

bool CWindow::RegisterWndClass(const WndCreateParams& block) {
  WNDCLASSEXA wc{};
  wc.cbSize = sizeof wc;
  wc.style = CS_HREDRAW | CS_VREDRAW;
  wc.lpfnWndProc = WndProc;
  wc.cbClsExtra = 0;
  wc.cbWndExtra = 4;
  wc.hInstance = block.hInstance;
  wc.hIcon = LoadIconA(block.hInstance, MAKEINTRESOURCEA(kIconId));
  wc.hIconSm = wc.hIcon;
  wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
  wc.hbrBackground = GetStockBrush(BLACK_BRUSH);
  wc.lpszMenuName = nullptr;
  wc.lpszClassName = block.lpszClass;
  return RegisterClassExA(&wc) != 0;
}

LRESULT CWindow::HandleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  DWORD result = m_HookList.Dispatch(window, message, wParam, lParam);
  // Zero means unhandled, so a hook cannot itself make 0 the final result of a message.
  if (result == 0) return DefWindowProcA(window, message, wParam, lParam);
  return LRESULT(result);
}

LRESULT CWindow::WndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* self = reinterpret_cast<CWindow*>(GetWindowLongPtrA(window, GWL_USERDATA));
  // Messages such as WM_CREATE arrive inside CreateWindowExA, before the address has been stored.
  if (!self) return DefWindowProcA(window, message, wParam, lParam);
  return self->HandleMessage(window, message, wParam, lParam);
}

}  // namespace zel
