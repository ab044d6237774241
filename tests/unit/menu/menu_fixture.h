// The whole program started on the headless backend in a temporary game folder
// (a quiet START script and a TITLE script), with the menu commands' entry
// points replaced by a spy that logs each call and answers as a test says.
#pragma once

#include <string>
#include <vector>

#include "game/GameEnvironment.h"
#include "game/MenuBar.h"
#include "game/MenuCommands.h"
#include "game/game_fixture.h"
#include "platform/menu.h"
#include "platform/message.h"
#include "savedata/SystemSettings.h"
#include "scene/SceneWords.h"

namespace menutest {

using namespace ::plat;
using gametest::TestApp;
using gametest::TestGame;
using gametest::U8;

// What the entry points saw and what they answer.
struct Spy {
  std::vector<std::string> calls;
  int msgDialog = -1;  // RunMsgDialog's answer
  int filterLevel = -1;
  int windowHidden = 0;
  int windowShown = 0;
  int musicNamed = 0;
  int typedAtSpeed = -1;  // TextSpeed seen by RunMessageTypewriter
  // Runs inside the entry point named (a message sent while it is open).
  std::string nestedIn;
  UINT nestedMessage = 0;
  WPARAM nestedWParam = 0;
  LRESULT nestedAnswer = -1;
};
Spy& TheSpy();
void ResetSpy();
const zel::MenuCommandLinks& SpyLinks();

class MenuTest : public gametest::GameTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Starts the program (1 when it is ready); the activation that showing the
  // window queued is handled before the test goes on.
  int Start();
  HWND Window() const;
  TestGame* Game() const { return app_test_ ? app_test_->game : nullptr; }

  // The check and grey marks of an item of the main menu.
  static bool Checked(UINT id);
  static bool Greyed(UINT id);
  // WM_COMMAND through the window's hooks, as the menu bar sends it.
  void Command(UINT id);
  // Every message queued for the window, dispatched.
  void Drain();
  // The queued messages of a kind (taken out of the queue).
  std::vector<MSG> Take(UINT message);
  // The boxes shown so far as "caption|text", in UTF-8.
  static std::vector<std::string> Boxes() { return gametest::Boxes(); }
  // Word 0 of save\system.dat.
  int SavedWindowMode() const;

  TestApp* app_test_ = nullptr;
};

}  // namespace menutest
