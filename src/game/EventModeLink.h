// What the main loop and the key dispatch call in event mode, the message
// screen, the backlog and the menu commands. The entries are those parts' own
// functions; a test may install a table of its own (SetEventModeLink), for
// instance to see which handler a key reaches.
#pragma once

#include "app/common.h"

namespace zel {

struct EventModeLink {
  void (*InitEventMode)();
  void (*EventModeTick)();
  void (*RunTypewriterStep)();
  void (*OnEventClick)(int press);
  void (*AdvanceEvent)(int byClick);
  void (*OnEventCancel)();
  void (*OnEventKeyAction)(DWORD bit);
  void (*OnEventKeyRelease)(DWORD bit);
  // The wheel value of the key manager (the backlog's).
  void (*OnEventWheel)(WPARAM wheel);
  void (*OnEventMouseMove)(HWND window);
  void (*OpenSaveScreen)();
  void (*OpenLoadScreen)();
  void (*OpenBacklog)(HWND window);
  void (*SkipToNextChoice)(HWND window);
  // True when some message window of WindowTable is shown (visibility 1).
  bool (*AnyMsgWindowShown)();
};

// The table in use.
const EventModeLink& EventModeEntries();
// Installs a table; null brings the defaults back.
void SetEventModeLink(const EventModeLink* link);
const EventModeLink& DefaultEventModeLink();

}  // namespace zel
