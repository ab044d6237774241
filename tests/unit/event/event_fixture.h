// Set-up shared by the event-mode tests: the headless backend with a main
// window and menu, an application object (clock and pump), the four screens,
// fresh event-mode and message-text words, one message window, the recorder in
// place of the parts not built yet (message-screen input, backlog, sound), and
// the interpreter's hand-off and the graphic commands' host pointed at the
// event-mode words and the message windows.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "app/AppBase.h"
#include "app/Window.h"
#include "game/MenuBar.h"
#include "game/ZelBase.h"
#include "graphics/VirtualScreen.h"
#include "platform/menu.h"
#include "platform/message.h"
#include "platform/msgbox.h"
#include "platform/present.h"
#include "platform/text.h"
#include "platform/window.h"
#include "savedata/SystemSettings.h"
#include "scene/DisplayTables.h"
#include "scene/EventMode.h"
#include "scene/EventModeHooks.h"
#include "scene/GraphicCommandHost.h"
#include "scene/GraphicCommandProcessor.h"
#include "scene/GraphicCommandQueue.h"
#include "scene/MessageText.h"
#include "scene/SceneLinks.h"
#include "script/ScenePresentHooks.h"
#include "script/ScriptExecutor.h"
#include "script/ScriptFrameOps.h"
#include "script/ScriptLoader.h"
#include "script/ScriptServiceHooks.h"
#include "script/ScriptState.h"
#include "support/headless.h"
#include "support/script_lines.h"

namespace zel::test {

// One present to the window: where, and when (virtual ms).
struct Present {
  int dx, dy, w, h;
  DWORD at;
};
std::vector<Present>& Presents();

// The main window's procedure hands WM_COMMAND and WM_USER messages here when set.
using MessageFn = void (*)(UINT message, WPARAM wParam, LPARAM lParam);
extern MessageFn g_onMessage;

inline uint32_t& Pixel(VirtualScreen* s, int x, int y) {
  return reinterpret_cast<uint32_t*>(s->bits)[size_t(y) * 800 + x];
}
inline void Fill(VirtualScreen* s, uint32_t colour) {
  std::fill_n(reinterpret_cast<uint32_t*>(s->bits), 800 * 600, colour);
}

class EventTest : public HeadlessTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  static DWORD Now() { return GetApp()->GetTime(); }
  static bool SkipChecked() {
    return (plat::GetMenuState(MainMenu, kSkipToChoiceMenuItem, MF_BYCOMMAND) & MF_CHECKED) != 0;
  }
  // A table of n windows (made when it has another size), window 0 current with
  // the given visibility: at (100, 400), 600 x 150, text from (10, 10), 20
  // columns, 4 lines.
  static CMsgWindowRecord& OneWindow(int visibility = 1, int n = 1);
  static std::vector<std::string>& Calls() { return EventModeRecorder().calls; }
  static bool Called(const std::string& call) {
    const auto& c = Calls();
    return std::find(c.begin(), c.end(), call) != c.end();
  }
  // The root frame's text cursor stands in TextOutBuffer on text (true) or on
  // its end (false); the text start stays at the buffer's start.
  static void SetTextLeft(bool left);
  // Stores the lines (no line reader) after a "::START" label and stands the
  // root frame on the label, so that the first given line runs first.
  static void LoadLines(const std::vector<std::string>& lines);
  // Presents of the whole screen so far.
  static int WholeScreenPresents();
  // The page as typed so far, in UTF-8.
  static std::string Page() { return plat::Cp932ToUtf8(MessageTextBuffer); }

  // One pass of the main loop as the game object runs it: a message with the
  // pacing sleep, then the frame step (frame procedure repeated while the
  // interpreter asks, the tick every 33 ms, the typewriter).
  void Pass();
  void Passes(int n) {
    for (int i = 0; i < n; ++i) Pass();
  }
  // Passes until virtual time has moved on by ms.
  void RunFor(DWORD ms) {
    const DWORD start = Now();
    while (Now() - start < ms) Pass();
  }

  HWND m_hWnd = nullptr;
  CAppBase* m_pApp = nullptr;
  ScriptServiceHooks m_services{};
  SceneLinks m_links{};
  GraphicCommandHost m_host{};
  DWORD m_dwLastTick = 0;
};

}  // namespace zel::test
