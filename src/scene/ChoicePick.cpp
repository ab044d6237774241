// Taking a choice by a click, and moving the highlight with Up and Down.
#include <cstring>

#include "graphics/SpriteLayer.h"
#include "scene/ChoiceTable.h"
#include "scene/DisplayTables.h"
#include "scene/EventInputLinks.h"
#include "scene/EventInputScreen.h"
#include "scene/EventMode.h"
#include "scene/GraphicCommandQueue.h"
#include "scene/MessageText.h"
#include "scene/MessageWindow.h"
#include "scene/SceneLinks.h"
#include "script/ScenePresentHooks.h"
#include "script/ScriptState.h"

namespace zel {

namespace {

bool PointIn(const RECT& r, int x, int y) {
  return x >= r.left && x <= r.right && y >= r.top && y <= r.bottom;
}

}  // namespace

int OnChoiceClick(int window) {
  const int chosen = ChoiceHighlight;
  CChoiceItem* item = GetChoiceItem(chosen);
  if (!item) return 1;
  CMsgWindowRecord* w = GetWindowRecord(window);
  RECT r;
  if (!GetChoiceScreenRect(w, chosen, &r)) return 0;
  int x = -1, y = -1;
  Scene().GetMouseXY(&x, &y);
  if (!PointIn(r, x, y)) return 0;

  // The choice taken is logged as the page's text; in mode 2 it closes a page.
  char text[kChoiceLabelSize + 2];
  std::memcpy(text, item->label, kChoiceLabelSize);
  text[kChoiceLabelSize - 1] = 0;
  if (ScriptMode == 2) std::strcat(text, "\\f");
  ScenePresent().AddBacklogText(text);
  ClearMessageText();
  ContinueFlag = 0;

  PendingState = PND_NONE;
  SetSelectResult(chosen);
  ChoiceCount = 0;
  ChoiceHighlight = 0;

  ResetWindowCursor(w);
  DrawMsgWindow(w, 1, 1);
  SetGraphicCommand(GC_CLEAR_WINDOW_QUIET, CurrentWindow);
  NamePlateBuffer[0] = 0;

  // A Ctrl skip goes on past the choice; a skip to the next choice ends here.
  if (SkipMode != SKIP_FORBIDDEN) {
    StopVoiceOnAdvance();
    if (SkipMode != SKIP_CTRL) ChangeSkipMode(SKIP_NORMAL);
  }
  return 0;
}

void MoveChoiceByKey(CMsgWindowRecord* window, bool up) {
  const int n = UsedChoiceCount();
  if (!window || n == 0) return;
  const int h = GetChoiceItem(ChoiceHighlight) ? ChoiceHighlight : -1;
  RECT r;
  if (h == -1) {
    ChoiceHighlight = 0;
    MoveChoiceHighlight(window, n - 1, 0, &r);
  } else if (up) {
    if (h == 0) return;
    MoveChoiceHighlight(window, h, h - 1, &r);
  } else {
    if (h >= n - 1) return;
    MoveChoiceHighlight(window, h, h + 1, &r);
  }
  EventInputServices().WarpCursorTo(r.left + 4, r.bottom - 4);
}

}  // namespace zel
