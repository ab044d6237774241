// The system buttons of a message window (save, load, backlog, skip, quick save,
// quick load), the screens they open and the voice stop on advance.
#include <cstring>

#include "app/Window.h"
#include "graphics/ImageDraw.h"
#include "graphics/VirtualScreen.h"
#include "platform/message.h"
#include "savedata/SystemSettings.h"
#include "scene/ChoiceTable.h"
#include "scene/DisplayTables.h"
#include "scene/EventInputLinks.h"
#include "scene/EventInputScreen.h"
#include "scene/EventMode.h"
#include "scene/EventModeHooks.h"
#include "scene/SceneLinks.h"
#include "scene/SetButton.h"

namespace zel {

namespace {

constexpr int kVoiceChannel = 2;
constexpr int kQuickDone = 101;
// System buttons hold three strip frames: normal, hover, pressed.
constexpr int kButtonFramesLess1 = 2;

bool IsAction(const CButtonRecord* b, const char* name) {
  return std::strncmp(b->szCommand, name, kCommandNameSize) == 0;
}

// The system button under the cursor: the first one, not reset, whose frame
// rectangle (relative to the window) holds it.
CButtonRecord* FindWindowButtonAt(const CMsgWindowRecord* w, int x, int y, RECT* out) {
  int guard = 0;
  for (CButtonRecord* b = w->pButtons; b && guard < kMaxTableCount; b = b->pNext, ++guard) {
    if (b->image.bState == 3) continue;
    const int left = w->sX + b->image.sX, top = w->sY + b->image.sY;
    const RECT r = {left, top, left + b->image.sWidth - 1, top + ImageFrameHeight(b->image) - 1};
    if (x < r.left || x > r.right || y < r.top || y > r.bottom) continue;
    if (out) *out = r;
    return b;
  }
  return nullptr;
}

}  // namespace

int OnWindowButtonClick(int press, int probe) {
  CMsgWindowRecord* w = GetCurrentWindowRecord();
  if (!w) return 0;
  int x = -1, y = -1;
  Scene().GetMouseXY(&x, &y);
  RECT r;
  CButtonRecord* b = FindWindowButtonAt(w, x, y, &r);
  if (!b) return 0;
  if (press == 0) return 1;

  DrawImageRecordOnDisplay(&b->image, r.left, r.top, 2, kButtonFramesLess1);
  PresentRect(r.left, r.top, r.left, r.top, r.right - r.left + 1, r.bottom - r.top + 1, nullptr);
  b->cPressed = 2;
  if (probe == 1) return 1;

  // A load replaces the window and its buttons: the click ends there.
  if (IsAction(b, kSaveMenuAction)) {
    OpenSaveScreen();
  } else if (IsAction(b, kLoadMenuAction)) {
    if (OpenLoadScreen()) return 1;
  } else if (IsAction(b, kCallLogAction)) {
    plat::PostMessageA(MainWindowHandle, WM_MOUSEWHEEL, kWheelUpWord, 0);
  } else if (IsAction(b, kStartSkipAction)) {
    plat::PostMessageA(MainWindowHandle, WM_COMMAND, kSkipToChoiceMenuItem, 0);
  } else if (IsAction(b, kQuickSaveAction)) {
    QuickSaveFromEvent();
  } else if (IsAction(b, kQuickLoadAction)) {
    if (QuickLoadFromEvent()) return 1;
  }
  b->cPressed = 0;
  return 1;
}

void OpenSaveScreen() {
  if (EventInputServices().RunSaveMode()) RestoreChoiceCursor();
}

int OpenLoadScreen() {
  const int loaded = EventInputServices().RunLoadMode();
  RestoreChoiceCursor();
  return loaded ? 1 : 0;
}

void QuickSaveFromEvent() { EventInputServices().QuickSave(); }

int QuickLoadFromEvent() { return EventInputServices().QuickLoad() == kQuickDone ? 1 : 0; }

void StopVoiceOnAdvance() {
  if (SystemSettings.StopVoiceOnClick == 1) EventModeServices().StopSound(kVoiceChannel);
}

void FillEventInputHooks(EventModeHooks* hooks) {
  hooks->OnWindowButtonClick = OnWindowButtonClick;
  hooks->OnChoiceClick = OnChoiceClick;
  hooks->OnSetButtonClick = OnSetButtonClick;
  hooks->SelectCancelButton = SelectCancelButton;
  hooks->ToggleEventWindows = ToggleEventWindows;
  hooks->StopVoiceOnAdvance = StopVoiceOnAdvance;
}

void InstallEventInputHooks() {
  // The table must outlive the installation: it is the one in use.
  static EventModeHooks hooks;
  hooks = EventModeServices();
  FillEventInputHooks(&hooks);
  SetEventModeHooks(&hooks);
}

}  // namespace zel
