// What event mode calls in the message-screen input (window buttons, choices,
// set buttons, hiding the windows; FillEventInputHooks), the backlog and the
// sound and movie players. They reach event mode through this table, so that
// it does not depend on their headers.
//
// The owners install their functions at start-up (SetEventModeHooks). Until
// then, and in tests, a recorder stands in: it answers as its fields say and
// logs every call, so that a test sees what event mode asked for.
#pragma once

#include <string>
#include <vector>

#include "app/common.h"

namespace zel {

struct EventModeHooks {
  // --- Message-screen input ---
  int (*OnWindowButtonClick)(int press, int probe);
  int (*OnChoiceClick)(int window);
  int (*OnSetButtonClick)(int press, int probe);
  int (*SelectCancelButton)();
  int (*ToggleEventWindows)(int showOnly, int byClick);
  void (*StopVoiceOnAdvance)();

  // --- Backlog ---
  // 1 when a backlog button took the click.
  int (*OnBacklogButtonClick)(int press);
  void (*OnBacklogVoiceClick)();
  void (*CloseBacklog)();

  // --- Sound and movie ---
  // CurrentVoiceName (the voice last started) filled with zeros.
  void (*ClearCurrentVoiceName)();
  void (*StopSound)(int channel);
  void (*UpdateSoundFades)();
  // 1 while the voice channel (2) plays nothing (its file name is empty).
  int (*IsVoiceChannelIdle)();
  void (*CloseAviMovie)();
};

// The functions in use (the recorder until the owners install theirs).
const EventModeHooks& EventModeServices();
// Installs a table; null brings the recorder back.
void SetEventModeHooks(const EventModeHooks* hooks);

// The recorder's answers and its log, one text per call: "StopSound 2",
// "OnChoiceClick 0", "ToggleEventWindows 1 1", ...
struct EventModeRecord {
  int windowButtonClick = 0;  // answer of OnWindowButtonClick
  int choiceClick = 0;
  int setButtonClick = 0;
  int cancelButton = 0;
  int toggleWindows = 0;
  int backlogButtonClick = 0;
  int voiceIdle = 1;
  std::vector<std::string> calls;
};
EventModeRecord& EventModeRecorder();
// Puts the recorder back to its initial values.
void ResetEventModeRecorder();

}  // namespace zel
