// What event mode calls outside itself: the drawing of message windows and
// their text, the screens and drawers, the message-screen input
// (window buttons, choices, set buttons, hiding the windows), the backlog, the
// sound and movie players and the game object's save and load permissions.
//
// The owners install their functions at start-up (SetEventModeHooks). Until
// then, and in tests, a recorder stands in: it answers as its fields say and
// logs every call, so that a test sees what event mode asked for.
#pragma once

#include <string>
#include <vector>

#include "app/common.h"
#include "graphics/ImageRecord.h"

namespace zel {

struct EventModeHooks {
  // --- Message windows ---
  // DrawMsgWindow(window, source layer, present).
  void (*DrawMsgWindow)(int window, int layer, int present);

  // --- Message text ---
  void (*ClearMessageText)();  // MessageTextBuffer emptied
  void (*ClearNamePlate)();    // NamePlateBuffer emptied
  void (*ResetBracketDepth)();
  // CurrentVoiceName (the voice last started) filled with zeros.
  void (*ClearCurrentVoiceName)();
  // One typewriter step (RunMessageTypewriter).
  void (*RunMessageTypewriter)();
  // The text font's shadow offset in pixels (0 none).
  int (*GetShadowOffset)();

  // --- Screens and drawing ---
  // The four screens cleared to black; DisplayScreen becomes the current screen.
  void (*ClearScreens)();
  void (*SetDisplayScreenCurrent)();
  // CopyScreenRect: the rectangle of ComposeScreen copied onto DisplayScreen.
  void (*CopyComposeToDisplay)(int x, int y, int width, int height);
  // BlitSpriteClipped of the frame picture's part (sx, sy, w, h) onto
  // DisplayScreen at (x, y), alpha 255.
  void (*BlitFramePart)(CImageRecord* frame, int sx, int sy, int width, int height, int x, int y);
  // DrawImageRecord of one strip frame of an icon onto DisplayScreen at (x, y).
  void (*DrawIconFrame)(CImageRecord* icon, int x, int y, int stripFrame);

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
  void (*StopSound)(int channel);
  void (*UpdateSoundFades)();
  // 1 while the voice channel (2) plays nothing (its file name is empty).
  int (*IsVoiceChannelIdle)();
  void (*CloseAviMovie)();

  // --- Game object ---
  void (*EnableSaveMenu)();
  void (*EnableLoadMenu)();
  // The cursor position the key manager recorded at its last poll.
  void (*GetMouseXY)(int* x, int* y);
};

// The functions in use (the recorder until the owners install theirs).
const EventModeHooks& EventModeServices();
// Installs a table; null brings the recorder back.
void SetEventModeHooks(const EventModeHooks* hooks);

// The recorder's answers and its log, one text per call: "DrawMsgWindow 0 1 0",
// "ResetWindowCursor 0", "ClearMessageText", "StopSound 2", "OnChoiceClick 0",
// "CopyComposeToDisplay X Y W H", "DrawIconFrame X Y FRAME", ...
struct EventModeRecord {
  int shadowOffset = 0;
  int windowButtonClick = 0;  // answer of OnWindowButtonClick
  int choiceClick = 0;
  int setButtonClick = 0;
  int cancelButton = 0;
  int toggleWindows = 0;
  int backlogButtonClick = 0;
  int voiceIdle = 1;
  int mouseX = 0, mouseY = 0;
  std::vector<std::string> calls;
};
EventModeRecord& EventModeRecorder();
// Puts the recorder back to its initial values.
void ResetEventModeRecorder();

}  // namespace zel
