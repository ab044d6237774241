/*
 * Puts the process-wide event-mode state into a known starting condition for a test and drives the
 * main loop by hand in virtual time. SetUp builds the window, clock, screens and buffers, then
 * points the hook tables at small adapters that work on the message windows and the page. Presents
 * and posted messages run through recorders here, so a test can check what was shown and when.
 * Pass advances the loop one step at a time, and TearDown unhooks before it frees.
 */
#include "event/event_fixture.h"

#include "graphics/ImageDraw.h"
#include "graphics/SpriteLayer.h"
#include "scene/MessageWindow.h"
#include "scene/SceneTextHooks.h"

namespace zel::test {

namespace {

std::vector<Present> g_presents;

void RecordPresent(HWND, int dx, int dy, int w, int h, const void*, int) {
  g_presents.push_back({dx, dy, w, h, GetApp()->GetTime()});
}

// WM_COMMAND lies below WM_USER, so it needs its own test. The callback only observes: the default
// procedure still gets the message afterwards.
LRESULT MainProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (g_onMessage && (message >= WM_USER || message == WM_COMMAND)) g_onMessage(message, wParam, lParam);
  return plat::DefWindowProcA(window, message, wParam, lParam);
}

int WindowCount() { return TableCount(WindowTable); }
// Posting only queues the message; MainProc sees it at a later pump, such as the one that opens
// Pass.
void PostToMainWindow(UINT message, WPARAM wParam, LPARAM lParam) {
  plat::PostMessageA(MainWindowHandle, message, wParam, lParam);
}

// The graphic commands reach the windows, the page and the screens.
DWORD HostTime() { return GetApp()->GetTime(); }
// Gives -1 when there is no such window, which keeps a missing record apart from a hidden one (0).
int HostVisibility(int window) {
  const CMsgWindowRecord* w = GetWindowRecord(window);
  return w ? w->cVisible : -1;
}
void HostSetVisibility(int window, int visibility) {
  if (CMsgWindowRecord* w = GetWindowRecord(window)) w->cVisible = static_cast<signed char>(visibility);
}
void HostResetWindowText(int window) {
  if (CMsgWindowRecord* w = GetWindowRecord(window)) ResetWindowCursor(w);
}
void HostDrawMsgWindow(int window, int layer, int present) {
  DrawMsgWindow(GetWindowRecord(window), layer, present);
}
const char* HostMessageText() { return MessageTextBuffer; }
void HostClearMessageText() { ClearMessageText(); }

}  // namespace

MessageFn g_onMessage = nullptr;

std::vector<Present>& Presents() { return g_presents; }

void EventTest::SetUp() {
  HeadlessTest::SetUp();
  WNDCLASSEXA wc{};
  wc.cbSize = sizeof wc;
  wc.lpfnWndProc = MainProc;
  wc.lpszClassName = "EventMain";
  ASSERT_NE(plat::RegisterClassExA(&wc), 0);
  m_hWnd = plat::CreateWindowExA(0, "EventMain", "", 0x82CB0000u, 0, 0, 800, 600, nullptr, nullptr, nullptr,
                                 nullptr);
  ASSERT_NE(m_hWnd, nullptr);
  plat::ShowWindow(m_hWnd, SW_SHOW);
  MainWindowHandle = m_hWnd;
  // The present recorder, HostTime and Now read the clock through GetApp(), so the application
  // object has to exist before any of them runs.
  m_pApp = new CAppBase;
  MainMenu = plat::CreateMenu();
  plat::AppendMenuA(MainMenu, MF_STRING, kSkipToChoiceMenuItem, "skip");
  plat::SetMenu(m_hWnd, MainMenu);
  MenuBarShown = 0;
  plat::ClearHeadlessBoxLog();
  g_onMessage = nullptr;

  std::memset(&SystemSettings, 0, sizeof SystemSettings);
  SystemSettings.WindowMode = 1;
  SystemSettings.TextSpeed = 2;
  SystemSettings.FontSize = 24;
  SystemSettings.TextFontSize = 24;
  vsSetDC(plat::GetDC(m_hWnd));
  vsSetBitDepth(32);
  for (VirtualScreen** s : {&SceneScreen, &ComposeScreen, &SettledScreen, &DisplayScreen}) {
    *s = vsCreateScreen(800, 600);
    ASSERT_NE(*s, nullptr);
  }
  SceneScreenBits = vsGetBits(SceneScreen);
  ComposeScreenBits = vsGetBits(ComposeScreen);
  SettledScreenBits = vsGetBits(SettledScreen);
  DisplayScreenBits = vsGetBits(DisplayScreen);
  vsSetCurrentScreen(DisplayScreen);
  g_presents.clear();
  plat::SetPresentImpl(RecordPresent);

  PendingState = PND_NONE;
  SkipMode = SKIP_NORMAL;
  WaitStartTime = WaitDuration = 0;
  CurrentWindow = 0;
  AutoDeadline = 0;
  AutoCharCount = 0;
  LastSkipClearTime = 0;
  WaitIconStart = 0;
  EventModeReady = 0;
  SavedPendingState = PND_NONE;
  // With the phase at 1, the first Pass runs the frame procedure instead of spending itself on a
  // held frame.
  FrameProc = EventModeFrame;
  FramePhase = 1;
  ClearGraphicCommands();
  ResetEventModeRecorder();
  SetEventModeHooks(nullptr);
  ASSERT_TRUE(InitMessageTextBuffer());
  ClearMessageText();
  NamePlateBuffer[0] = 0;
  BracketDepth = 0;
  ContinueFlag = 0;
  LastCharTime = 0;
  TextColor = 0xFFFFFF;
  ShadowWord = 0;

  ResetSceneLinkDefaults();
  // Starts from the defaults and swaps only the posting hook, so that posts land in the real
  // window queue.
  m_links = DefaultSceneLinks();
  m_links.PostMainWindowMessage = PostToMainWindow;
  SetSceneLinks(&m_links);

  ResetGraphicHostRecorder();
  SetGraphicCommandHost(nullptr);
  m_host = GraphicHost();
  // The assignments below must follow this call, since they replace entries it may have filled.
  FillEventModeGraphicHost(&m_host);
  m_host.GetTime = HostTime;
  m_host.GetWindowCount = WindowCount;
  m_host.GetWindowVisibility = HostVisibility;
  m_host.SetWindowVisibility = HostSetVisibility;
  m_host.ResetWindowText = HostResetWindowText;
  m_host.DrawMsgWindow = HostDrawMsgWindow;
  m_host.GetMessageText = HostMessageText;
  m_host.ClearMessageText = HostClearMessageText;
  m_host.GetScreenBits = LayerBits;
  SetGraphicCommandHost(&m_host);

  ResetScenePresentRecorder();
  ResetScriptServiceRecorder();
  ASSERT_TRUE(InitScriptBuffers());
  AppendPredefinedScriptNames();
  // Six bytes are the five letters and the terminating null.
  std::memcpy(RootScriptFrame.m_szFileName, "START", 6);
  std::memcpy(CurrentSection, "START", 6);
  CurrentLocalLabel[0] = 0;
  InstallSceneTextHooks();
  m_services = ScriptServices();
  m_services.PostMainWindowMessage = PostToMainWindow;
  SetScriptServiceHooks(&m_services);
  m_dwLastTick = Now();
}

void EventTest::TearDown() {
  SetScenePresentHooks(nullptr);
  SetScriptServiceHooks(nullptr);
  SetSceneLinks(nullptr);
  SetGraphicCommandHost(nullptr);
  SetEventModeHooks(nullptr);
  EndAllMacroFrames();
  FreeScriptTables();
  FreeNodeList(&ReadMarkList);  // kept by the script tables across a script change
  FreeDisplayTables();
  FreeMessageTextBuffer();
  g_onMessage = nullptr;
  // DisplayScreen was made current in SetUp, so it is deselected before the loop deletes it.
  vsResetCurrentScreen();
  for (VirtualScreen** s : {&DisplayScreen, &SettledScreen, &ComposeScreen, &SceneScreen}) {
    vsDeleteScreen(*s);
    *s = nullptr;
  }
  SceneScreenBits = ComposeScreenBits = SettledScreenBits = DisplayScreenBits = nullptr;
  vsReleaseDC();
  // The menu is detached before it is destroyed, so the window is not left holding a dead handle.
  plat::SetMenu(m_hWnd, nullptr);
  plat::DestroyMenu(MainMenu);
  MainMenu = nullptr;
  delete m_pApp;
  m_pApp = nullptr;
  MainWindowHandle = nullptr;
  HeadlessTest::TearDown();
}

// A table that already has n windows is reused, so fields not set here, and windows other than 0,
// keep what an earlier call left. Cursor and origin are set equal, which puts typing back at the
// start of the page.
CMsgWindowRecord& EventTest::OneWindow(int visibility, int n) {
  if (TableCount(WindowTable) != n) {
    // EXPECT rather than ASSERT, because a fatal assertion cannot be used in a function that
    // returns a value.
    EXPECT_TRUE(CreateWindowTable(n));
  }
  CurrentWindow = 0;
  CMsgWindowRecord* w = GetWindowRecord(0);
  w->sX = 100;
  w->sY = 400;
  w->sWidth = 600;
  w->sHeight = 150;
  w->sOriginX = w->sCursorX = 10;
  w->sOriginY = w->sCursorY = 10;
  w->cColumns = 20;
  w->cLines = 4;
  w->cVisible = static_cast<signed char>(visibility);
  return *w;
}

void EventTest::SetTextLeft(bool left) {
  std::strcpy(TextOutBuffer, "\x82\xa0\\p\x82\xa2");
  RootScriptFrame.m_pTextStart = TextOutBuffer;
  // The text is a two-byte character, the two bytes of \p and another two-byte character. Offset 4
  // is thus the second character, just past the \p, and the length 6 is the terminating null.
  RootScriptFrame.m_pTextCursor = left ? TextOutBuffer + 4 : TextOutBuffer + std::strlen(TextOutBuffer);
}

void EventTest::LoadLines(const std::vector<std::string>& stored) { StoreScriptLines(stored); }

int EventTest::WholeScreenPresents() {
  return int(std::count_if(g_presents.begin(), g_presents.end(), [](const Present& p) {
    return p.dx == 0 && p.dy == 0 && p.w == 800 && p.h == 600;
  }));
}

// A frame that leaves FramePhase at 0 costs the next pass: that one only pumps and sets 1, and the
// pass after it runs the frame again. A frame procedure that sets 1 itself runs again on the very
// next pass.
void EventTest::Pass() {
  m_pApp->PumpMessage();
  if (FramePhase != 1) {
    FramePhase = 1;
    return;
  }
  FramePhase = 0;
  do {
    // Cleared before each call, so an old request cannot keep the loop going; only a request made
    // during this call repeats it.
    ScriptServiceRecorder().frameRepeat = 0;
    FrameProc();
  } while (ScriptServiceRecorder().frameRepeat == 1);
  // The unsigned difference stays right when the clock wraps. The last tick becomes the present
  // time, so missed ticks are not made up: with ticks 33 ms apart, a pass 40 ms after the last one
  // ticks once, and the next is due 33 ms later.
  if (Now() - m_dwLastTick >= kEventTickMs) {
    m_dwLastTick = Now();
    EventModeTick();
  }
  RunTypewriterStep();
}

}  // namespace zel::test
