// Services of the game object and of the save data that the interpreter calls.
//
// The owners install their functions at start-up (SetScriptServiceHooks); until then,
// and in tests, a recorder stands in and counts the calls.
#pragma once

#include <vector>

#include "app/common.h"

namespace zel {

struct ScriptServiceHooks {
  // CZelBase::SetFrameRepeat: 1 lets the frame procedure run another line in this pass.
  void (*SetFrameRepeat)(int flag);
  // Forbid the save and load screens from the menu while a message is typed.
  void (*DisableSaveMenu)();
  void (*DisableLoadMenu)();
  // Records the root frame's position as read (read marks).
  void (*MarkCurrentLineRead)();
  // Writes GlobalVarList to global.dat.
  void (*SaveGlobalVars)();
  // PostMessageA to the main window.
  void (*PostMainWindowMessage)(UINT message, WPARAM wparam, LPARAM lparam);
};

const ScriptServiceHooks& ScriptServices();
// Installs a table; null brings the recorder back.
void SetScriptServiceHooks(const ScriptServiceHooks* hooks);

struct PostedMessage {
  UINT message;
  WPARAM wparam;
  LPARAM lparam;
};

struct ScriptServiceRecord {
  int frameRepeat = 0;
  int disableSaveCount = 0;
  int disableLoadCount = 0;
  int markReadCount = 0;
  int saveGlobalsCount = 0;
  std::vector<PostedMessage> posted;
};
ScriptServiceRecord& ScriptServiceRecorder();
void ResetScriptServiceRecorder();

}  // namespace zel
