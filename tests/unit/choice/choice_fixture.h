// The message screen's input on the headless story screen: the scene fixture's
// window, screens and block glyphs, plus the main window handle and menu, the
// cursor as the scene links report it, a recording table in
// place of the screen launchers, backlog and cursor moves, event mode's hooks
// pointed at the message-screen handlers, and pictures made in memory.
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "app/Window.h"
#include "platform/message.h"
#include "scene/ChoiceTable.h"
#include "scene/EventInputLinks.h"
#include "scene/EventInputScreen.h"
#include "scene/EventModeHooks.h"
#include "scene/SetButton.h"
#include "scene/scene_fixture.h"
#include "script/ScriptNode.h"

namespace choicetest {

using namespace zel;
using scenetest::GlyphOnBlack;
using scenetest::Px;
using scenetest::Rgb;

// The window of these tests: at (100, 400), 600 x 150, text origin (20, 10),
// 20 columns of 24-pixel characters, 5 lines.
constexpr int kWinX = 100, kWinY = 400;
constexpr int kOriginX = 20, kOriginY = 10;
constexpr int kColumns = 20;
constexpr int kLine = scenetest::kFont;
constexpr COLORREF kWhite = RGB(255, 255, 255);

// What the recording links were asked, and their answers.
struct LinkLog {
  std::vector<std::string> calls;
  int saveRuns = 1;
  int loadResult = 0;
  int quickSaveResult = 101;
  int quickLoadResult = 0;
  int cancelButton = -1;
  CButtonRecord** backlogButtons = nullptr;
};
LinkLog& Links();

class ChoiceTest : public scenetest::SceneTest {
 public:
  // The cursor where every reader finds it.
  static void Mouse(int x, int y);

 protected:
  void SetUp() override;
  void TearDown() override;

  // The test window, current and shown, with choices laid out as the
  // interpreter lays them out (one line each) but not shown yet.
  CMsgWindowRecord* Window(int visibility = 1);
  // ShowChoices with n choices labelled "あい" (choice 0), "かき", ...
  void ShowN(int n);
  // A solid picture of frames stacked vertically, frame k in colours[k].
  static void SolidPicture(CImageRecord* r, int w, int frameHeight, const std::vector<uint32_t>& colours,
                           const char* name = "pic");
  // A system button appended to the window: 40 x 20 frames at (x, y) within it.
  static CButtonRecord* AddSystemButton(CMsgWindowRecord* w, const char* action, int x, int y);
  // n set buttons of 40 x 20 frames (normal 0x101010, hover 0x202020, pressed 0x303030).
  static void SetButtons(int n);
  static void PlaceSetButton(int i, int x, int y, int state = 0);

  // A choice's sample pixel on the display: its first character.
  static uint32_t ChoicePixel(int i) {
    return Rgb(Px(DisplayScreen, kWinX + kOriginX + 5, kWinY + ChoiceY(i) + 5));
  }
  static int ChoiceY(int i) { return kOriginY + kLine * i; }
  static int ChoiceMidX() { return kWinX + kOriginX + 100; }
  static int ChoiceMidY(int i) { return kWinY + ChoiceY(i) + kLine / 2; }
  static uint32_t Grey() { return GlyphOnBlack(kChoiceGrey); }
  static uint32_t Lit() { return GlyphOnBlack(kWhite); }

  static int RegType() { return ScriptVarList->m_cType; }
  static int32_t RegValue() { return NodeInt(ScriptVarList); }
  static bool Called(const std::vector<std::string>& calls, const std::string& c) {
    return std::find(calls.begin(), calls.end(), c) != calls.end();
  }
  // Messages posted to the main window, as "message wParam".
  std::vector<std::string> Posted();
  bool SkipChecked() const;

  EventModeHooks hooks{};
  SceneLinks sceneLinks{};
};

}  // namespace choicetest
