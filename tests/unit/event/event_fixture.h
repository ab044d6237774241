// Set-up shared by the event-mode tests: the headless backend with a main
// window and menu, an application object (clock and pump), fresh event-mode
// words, the recorder in place of the windows, drawers, input, backlog and
// sound, and the interpreter's hand-off pointed at the event-mode words.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "app/AppBase.h"
#include "app/Window.h"
#include "game/MenuBar.h"
#include "platform/menu.h"
#include "platform/message.h"
#include "platform/msgbox.h"
#include "platform/text.h"
#include "platform/window.h"
#include "savedata/SystemSettings.h"
#include "scene/DisplayTables.h"
#include "scene/EventMode.h"
#include "scene/EventModeHooks.h"
#include "scene/GraphicCommandQueue.h"
#include "scene/VsStandIn.h"
#include "script/ScenePresentHooks.h"
#include "script/ScriptExecutor.h"
#include "script/ScriptFrameOps.h"
#include "script/ScriptLoader.h"
#include "script/ScriptServiceHooks.h"
#include "script/ScriptState.h"
#include "support/headless.h"

namespace zel::test {

// The main window's procedure hands every message here when set.
using MessageFn = void (*)(UINT message, WPARAM wParam, LPARAM lParam);
extern MessageFn g_onMessage;

class EventTest : public HeadlessTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  static DWORD Now() { return GetApp()->GetTime(); }
  static bool SkipChecked() {
    return (plat::GetMenuState(MainMenu, kSkipToChoiceMenuItem, MF_BYCOMMAND) & MF_CHECKED) != 0;
  }
  // A table of n windows (made when it has another size) and window 0 current
  // with the given visibility.
  static CMsgWindowRecord& OneWindow(int visibility = 1, int n = 1);
  static std::vector<std::string>& Calls() { return EventModeRecorder().calls; }
  static bool Called(const std::string& call) {
    const auto& c = Calls();
    return std::find(c.begin(), c.end(), call) != c.end();
  }
  static int CountCalls(const std::string& prefix);
  // The root frame's text cursor stands in TextOutBuffer on text (true) or on
  // its end (false); the text start stays at the buffer's start.
  static void SetTextLeft(bool left);
  // Stores the lines (no line reader) after a "::START" label and stands the
  // root frame on the label, so that the first given line runs first.
  static void LoadLines(const std::vector<std::string>& lines);
  // Full-screen presents so far.
  static int WholeScreenPresents();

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
  ScenePresentHooks m_present{};
  DWORD m_dwLastTick = 0;
};

}  // namespace zel::test
