// Windows, the message queue and the default procedure on the headless backend.
#include "platform/window.h"

#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/input.h"
#include "platform/menu.h"
#include "platform/message.h"
#include "platform/present.h"
#include "platform/resource.h"
#include "platform/thread.h"
#include "support/headless.h"

namespace {

using namespace plat;

// Records every message the window procedure sees; answers from a table.
struct Recorder {
  // The two vectors run in parallel, so params[i] belongs to seen[i] just as long as both are
  // cleared together. Tests that never read params clear seen alone.
  std::vector<UINT> seen;
  std::vector<WPARAM> params;
  // When false, the procedure records the message and answers 0 itself, which keeps the default
  // handling from happening.
  bool passToDefault = true;
};
// The window procedure is a plain function without a context argument, so it finds the current
// test's recorder here. Null means that nothing is recorded.
Recorder* g_rec = nullptr;

LRESULT RecordingProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
  if (g_rec) {
    g_rec->seen.push_back(msg);
    g_rec->params.push_back(wp);
    if (!g_rec->passToDefault) return 0;
  }
  return DefWindowProcA(h, msg, wp, lp);
}

class WindowTest : public HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    // Set before any window exists, because creation already sends messages to the procedure.
    g_rec = &rec;
    WNDCLASSEXA wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = RecordingProc;
    wc.lpszClassName = "Test";
    ASSERT_NE(RegisterClassExA(&wc), 0);
  }
  void TearDown() override {
    // Cut off first, so that messages sent while the base class cleans up are no longer recorded.
    g_rec = nullptr;
    HeadlessTest::TearDown();
  }
  HWND MakeWindow(DWORD style = 0x82CB0000u, HMENU menu = nullptr) {
    return CreateWindowExA(0, "Test", "Velmori", style, 0, 0, 800, 600, nullptr, menu, nullptr, nullptr);
  }
  // Dispatches every queued message.
  void Drain() {
    // Taken from the queue until it is empty, including messages that handlers post while it runs.
    MSG m;
    while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&m);
  }
  Recorder rec;
};

TEST_F(WindowTest, CreationSendsItsMessagesToTheProcedure) {
  WNDCLASSEXA wc{};
  wc.lpfnWndProc = RecordingProc;
  wc.lpszClassName = "test";  // class names ignore letter case
  // The fixture has already registered "Test", so the same name in lower case is refused as a
  // duplicate.
  EXPECT_EQ(RegisterClassExA(&wc), 0);
  HWND h = MakeWindow();
  ASSERT_NE(h, nullptr);
  // These arrive during the call itself; nothing has been taken from the queue yet.
  EXPECT_EQ(rec.seen, (std::vector<UINT>{WM_NCCREATE, WM_CREATE, WM_SIZE}));
  EXPECT_EQ(CreateWindowExA(0, "Nope", "", 0, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr), nullptr);
  char title[32];
  // The returned length leaves out the terminating zero.
  EXPECT_EQ(GetWindowTextA(h, title, sizeof title), 7);
  EXPECT_STREQ(title, "Velmori");
}

TEST_F(WindowTest, OneMessagePerPeekInPostingOrder) {
  HWND h = MakeWindow();
  rec.seen.clear();
  // Posted from another thread too.
  HANDLE t = BeginThreadEx(
      0,
      [](void* p) -> unsigned {
        PostMessageA(static_cast<HWND>(p), WM_USER + 1, 2, 0);
        return 0;
      },
      h, nullptr);
  // Waiting for the thread fixes the order: its message, with parameter 2, is in the queue before
  // the main thread posts 3.
  WaitForSingleObject(t, INFINITE);
  CloseHandle(t);
  PostMessageA(h, WM_USER + 1, 3, 0);
  MSG m;
  // Looking without removing leaves the message in place, so the next peek has to return the same
  // one.
  ASSERT_TRUE(PeekMessageA(&m, nullptr, 0, 0, PM_NOREMOVE));
  EXPECT_EQ(m.wParam, 2u);
  ASSERT_TRUE(PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE));
  DispatchMessageA(&m);
  // Just the message taken out was dispatched; the one with parameter 3 is still waiting.
  EXPECT_EQ(rec.seen, (std::vector<UINT>{WM_USER + 1}));
  ASSERT_TRUE(PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(m.wParam, 3u);
  EXPECT_FALSE(PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE));
  // The exit code travels as the wParam of WM_QUIT.
  PostQuitMessage(5);
  ASSERT_TRUE(PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(m.message, WM_QUIT);
  EXPECT_EQ(m.wParam, 5u);
}

TEST_F(WindowTest, PaintComesAfterPostedMessagesAndOnce) {
  HWND h = MakeWindow();
  ShowWindow(h, SW_SHOW);
  Drain();  // activation, first erase and paint
  rec.seen.clear();
  // Two invalidations merge into one paint, and that paint waits behind the message posted after
  // them.
  InvalidateRect(h, nullptr, FALSE);
  InvalidateRect(h, nullptr, FALSE);
  PostMessageA(h, WM_USER, 0, 0);
  Drain();
  EXPECT_EQ(rec.seen, (std::vector<UINT>{WM_USER, WM_PAINT}));
  rec.seen.clear();
  InvalidateRect(h, nullptr, TRUE);
  // Goes around the queue for the paint, while the erase asked for by TRUE stays pending until
  // Drain.
  UpdateWindow(h);  // paints at once
  EXPECT_EQ(rec.seen, (std::vector<UINT>{WM_PAINT}));
  Drain();
  // The first entry is still the one from UpdateWindow, as seen was not cleared in between; Drain
  // adds just the erase.
  EXPECT_EQ(rec.seen, (std::vector<UINT>{WM_PAINT, WM_ERASEBKGND}));
}

TEST_F(WindowTest, DefaultProcedure) {
  // One message handed straight to the default procedure, its answer, and the state in which it
  // leaves the window.
  struct Case {
    UINT msg;
    WPARAM wp;
    LRESULT answer;
    bool destroyed;
    bool iconic;
  };
  const Case cases[] = {
      {WM_NCCREATE, 0, TRUE, false, false},
      {WM_ERASEBKGND, 0, 1, false, false},
      {WM_SYSCOMMAND, SC_MINIMIZE, 0, false, true},
      {WM_SYSCOMMAND, SC_CLOSE, 0, true, false},
      {WM_CLOSE, 0, 0, true, false},
      {WM_USER, 0, 0, false, false},
  };
  for (const Case& c : cases) {
    HWND h = MakeWindow();
    // Forgets the creation messages of this round's window.
    rec.seen.clear();
    EXPECT_EQ(DefWindowProcA(h, c.msg, c.wp, 0), c.answer) << c.msg;
    EXPECT_EQ(!IsWindow(h), c.destroyed) << c.msg;
    // A destroyed window has no iconic state to ask about and must not be destroyed again.
    if (!c.destroyed) {
      EXPECT_EQ(IsIconic(h) != 0, c.iconic) << c.msg;
      DestroyWindow(h);
    }
  }
  HWND h = MakeWindow();
  // Despite its name, CloseWindow minimises the window and does not destroy it.
  CloseWindow(h);
  ASSERT_TRUE(IsIconic(h));
  DefWindowProcA(h, WM_SYSCOMMAND, SC_RESTORE, 0);
  EXPECT_FALSE(IsIconic(h));
  SetWindowTextA(h, "ZEL5");
  char title[16];
  GetWindowTextA(h, title, sizeof title);
  EXPECT_STREQ(title, "ZEL5");
}

TEST_F(WindowTest, DestroySendsDestroyAndInvalidatesTheHandle) {
  HMENU menu = LoadMenuA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(102));
  HWND h = MakeWindow(0x82CB0000u, menu);
  rec.seen.clear();
  EXPECT_TRUE(DestroyWindow(h));
  EXPECT_EQ(rec.seen, (std::vector<UINT>{WM_DESTROY, WM_NCDESTROY}));
  EXPECT_FALSE(IsWindow(h));
  EXPECT_FALSE(IsMenu(menu));  // the attached menu goes with the window
  // The stale handle is refused by posting as well as by a second destroy.
  EXPECT_FALSE(PostMessageA(h, WM_USER, 0, 0));
  EXPECT_FALSE(DestroyWindow(h));
  EXPECT_TRUE(headless::EngineWindowGone());
}

TEST_F(WindowTest, StylesPositionsAndMetrics) {
  HWND h = MakeWindow();
  EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 1024);
  EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), 768);
  // The expected sizes are built from the reported metrics, so the test does not depend on how
  // thick the frame is.
  int fx = GetSystemMetrics(SM_CXFIXEDFRAME), fy = GetSystemMetrics(SM_CYFIXEDFRAME);
  int cap = GetSystemMetrics(SM_CYCAPTION), menu = GetSystemMetrics(SM_CYMENU);
  RECT r{0, 0, 800, 600};
  // Grows a client rectangle to the outer one: a frame on both sides, plus the caption and the
  // menu bar in height.
  AdjustWindowRect(&r, 0x82CB0000u, TRUE);
  EXPECT_EQ(r.right - r.left, 800 + 2 * fx);
  EXPECT_EQ(r.bottom - r.top, 600 + 2 * fy + cap + menu);
  RECT p{0, 0, 800, 600};
  // A bare popup has no frame, caption or menu, so the rectangle stays as it was.
  AdjustWindowRect(&p, WS_POPUP, FALSE);
  EXPECT_EQ(p.bottom, 600);

  SetWindowPos(h, HWND_NOTOPMOST, 100, 50, r.right - r.left, r.bottom - r.top, 0);
  RECT wr, cr;
  GetWindowRect(h, &wr);
  EXPECT_EQ(wr.left, 100);
  EXPECT_EQ(wr.top, 50);
  GetClientRect(h, &cr);  // no menu attached: taller client
  EXPECT_EQ(cr.right, 800);
  EXPECT_EQ(cr.bottom, 600 + menu);
  EXPECT_EQ(GetWindowLongA(h, GWL_STYLE), LONG(0x82CB0000u));
  ShowWindow(h, SW_SHOW);
  EXPECT_EQ(DWORD(GetWindowLongA(h, GWL_STYLE)) & WS_VISIBLE, WS_VISIBLE);
  // Returns the previous value, which is 0 for a new window.
  EXPECT_EQ(SetWindowLongPtrA(h, GWL_USERDATA, 1234), 0);
  EXPECT_EQ(GetWindowLongPtrA(h, GWL_USERDATA), 1234);

  DisplayMode small{640, 480, 16, 60};
  // From here on the screen metrics and the desktop window follow the new mode.
  SetDesktopMode(small);
  EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 640);
  RECT desk;
  GetClientRect(GetDesktopWindow(), &desk);
  EXPECT_EQ(desk.bottom, 480);
  EXPECT_EQ(GetMonitorMode().width, 1024);  // the real monitor is not changed
}

TEST_F(WindowTest, ClientScreenMappingWindowedAndFullScreen) {
  HMENU menu = LoadMenuA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(102));
  HWND h = MakeWindow(0x82CB0000u, menu);
  SetWindowPos(h, nullptr, 100, 50, 806, 645, 0);
  int menuH = GetSystemMetrics(SM_CYMENU);
  // Downwards the client area starts below the frame, the caption and the menu bar; sideways just
  // the frame lies before it.
  int originY = 50 + GetSystemMetrics(SM_CYFIXEDFRAME) + GetSystemMetrics(SM_CYCAPTION) + menuH;
  int originX = 100 + GetSystemMetrics(SM_CXFIXEDFRAME);
  // A style and menu combination with one point in both coordinate systems; the mapping is checked
  // in both directions.
  struct Case {
    DWORD style;
    bool withMenu;
    POINT client;
    POINT screen;
  };
  const Case cases[] = {
      {0x82CB0000u, true, {0, 0}, {originX, originY}},
      {0x82CB0000u, true, {799, 599}, {originX + 799, originY + 599}},
      {WS_POPUP, false, {10, 20}, {10, 20}},
      // Full screen with the menu bar: the client origin lies under the bar.
      {WS_POPUP, true, {0, 0}, {0, menuH}},
      {WS_POPUP, true, {5, -menuH}, {5, 0}},
  };
  for (const Case& c : cases) {
    // The cases share one window, so style, menu and position are all set anew; the client origin
    // depends on each of them.
    SetWindowLongA(h, GWL_STYLE, LONG(c.style));
    SetMenu(h, c.withMenu ? menu : nullptr);
    if (c.style == WS_POPUP)
      SetWindowPos(h, nullptr, 0, 0, 800, 600, 0);
    else
      SetWindowPos(h, nullptr, 100, 50, 806, 645, 0);
    POINT p = c.client;
    ClientToScreen(h, &p);
    EXPECT_EQ(p.x, c.screen.x);
    EXPECT_EQ(p.y, c.screen.y) << c.style << " " << c.withMenu;
    // Mapping back has to give the starting point exactly, also for the negative client row under
    // the menu bar.
    ScreenToClient(h, &p);
    EXPECT_EQ(p.x, c.client.x);
    EXPECT_EQ(p.y, c.client.y);
  }
}

TEST_F(WindowTest, FrontBufferTakesClippedPresents) {
  HMENU menu = LoadMenuA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(102));
  HWND h = MakeWindow(0x82CB0000u, menu);
  std::vector<uint32_t> block(20 * 10, 0x00112233u);
  // The block covers columns 790 to 809 and rows -5 to 4; what remains is columns 790 to 799 and
  // rows 0 to 4. The pitch is in bytes.
  PresentToWindow(h, 790, -5, 20, 10, block.data(), 20 * 4);
  std::vector<uint32_t> shown(800 * 600);
  ReadFrontBuffer(shown.data());
  EXPECT_EQ(shown[0 * 800 + 790], 0x00112233u);
  EXPECT_EQ(shown[4 * 800 + 799], 0x00112233u);
  // One row below and one column to the left of the visible part, to show that nothing spills
  // over.
  EXPECT_EQ(shown[5 * 800 + 790], 0u);
  EXPECT_EQ(shown[0 * 800 + 789], 0u);
  // Full screen with the menu: client row 0 is picture row SM_CYMENU.
  SetWindowLongA(h, GWL_STYLE, LONG(WS_POPUP));
  uint32_t px = 0x00ABCDEFu;
  PresentToWindow(h, 0, 0, 1, 1, &px, 4);
  ReadFrontBuffer(shown.data());
  // The menu is still attached, so the pixel for client (0, 0) appears below the bar, in the first
  // column.
  EXPECT_EQ(shown[size_t(GetSystemMetrics(SM_CYMENU)) * 800], 0x00ABCDEFu);

  // The process id keeps test processes running side by side from sharing a file.
  std::string path = std::string(testing::TempDir()) + "zel-front-" + std::to_string(getpid()) + ".bmp";
  ASSERT_TRUE(headless::SaveFrontBufferBmp(path.c_str()));
  std::FILE* f = std::fopen(path.c_str(), "rb");
  ASSERT_NE(f, nullptr);
  // A 14-byte file header and a 40-byte info header make 54. A row of 800 * 3 = 2400 bytes is
  // already a multiple of four and needs no padding.
  std::vector<unsigned char> bmp(54 + 2400 * 600);
  ASSERT_EQ(std::fread(bmp.data(), 1, bmp.size(), f), bmp.size());
  // Nothing may follow the pixels, so the file has exactly this length.
  EXPECT_EQ(std::fgetc(f), EOF);
  std::fclose(f);
  std::remove(path.c_str());
  EXPECT_EQ(bmp[0], 'B');
  EXPECT_EQ(bmp[28], 24);                            // bits per pixel
  EXPECT_EQ(bmp[18] | (bmp[19] << 8), 800);          // width
  EXPECT_EQ(bmp[22] | (bmp[23] << 8), 600);          // height, bottom-up
  const unsigned char* top = &bmp[54 + 2400 * 599];  // picture row 0
  EXPECT_EQ(top[790 * 3 + 0], 0x33);                 // blue
  EXPECT_EQ(top[790 * 3 + 2], 0x11);                 // red
}

TEST_F(WindowTest, ActivationFocusAndIconify) {
  HWND h = MakeWindow();
  EXPECT_EQ(GetActiveWindow(), h);  // active from the start
  ShowWindow(h, SW_SHOW);
  SetFocus(h);
  EXPECT_EQ(GetFocus(), h);
  // Active window and focus have already changed, but their messages still wait in the queue;
  // clearing drops just what was sent directly.
  rec.seen.clear();
  rec.params.clear();
  Drain();
  // Gaining activation tells the application first and the window second; the deactivation below
  // runs the other way round.
  EXPECT_EQ(rec.seen, (std::vector<UINT>{WM_ACTIVATEAPP, WM_ACTIVATE, WM_ERASEBKGND, WM_PAINT}));
  rec.seen.clear();
  rec.params.clear();
  headless::SetActive(false);
  EXPECT_EQ(GetActiveWindow(), nullptr);
  EXPECT_EQ(GetFocus(), nullptr);
  Drain();
  EXPECT_EQ(rec.seen, (std::vector<UINT>{WM_ACTIVATE, WM_ACTIVATEAPP}));
  // Index 0 belongs to WM_ACTIVATE and index 1 to WM_ACTIVATEAPP, whose 0 says that the
  // application is losing activation.
  EXPECT_EQ(rec.params[0], WA_INACTIVE);
  EXPECT_EQ(rec.params[1], 0u);
  headless::SetActive(true);
  rec.seen.clear();
  rec.params.clear();
  // Minimised, then restored from the task bar: SC_RESTORE while still iconic.
  CloseWindow(h);
  EXPECT_EQ(GetActiveWindow(), nullptr);
  headless::RestoreFromTaskbar();
  // From here the procedure swallows everything, so the queued restore command arrives without
  // taking effect.
  rec.passToDefault = false;
  MSG m;
  while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
    // The command must come while the window is still minimised, so that a procedure can react
    // before the restore happens.
    if (m.message == WM_SYSCOMMAND) {
      EXPECT_TRUE(IsIconic(h));
    }
    DispatchMessageA(&m);
  }
  EXPECT_TRUE(IsIconic(h));  // nothing passed it to the default procedure
  // Handing the command on by hand performs the restore, which also makes the window active again.
  DefWindowProcA(h, WM_SYSCOMMAND, SC_RESTORE, 0);
  EXPECT_FALSE(IsIconic(h));
  EXPECT_EQ(GetActiveWindow(), h);
}

}  // namespace
