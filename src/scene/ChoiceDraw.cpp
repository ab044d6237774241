// Drawing the choices of a selection and moving their highlight.
#include "graphics/ImageDraw.h"
#include "graphics/SpriteLayer.h"
#include "graphics/VirtualScreen.h"
#include "scene/ChoiceTable.h"
#include "scene/DisplayTables.h"
#include "scene/EventInputLinks.h"
#include "scene/EventMode.h"
#include "scene/MessageText.h"
#include "scene/MessageWindow.h"

namespace zel {

namespace {

// A window the player hid is shown and drawn before anything goes on it.
void ShowHiddenWindow(CMsgWindowRecord* w, int layer, int present) {
  if (w->cVisible != 0) return;
  w->cVisible = 1;
  DrawMsgWindow(w, layer, present);
}

// The label of choice i laid out at its slot in the given colour; the window's
// line counter counts the choices from 0.
void LayOutChoice(CMsgWindowRecord* w, int i, COLORREF colour) {
  const CChoiceItem& item = ChoiceTable[i];
  SetWindowCursor(w, item.x, item.y, 0, i);
  const COLORREF saved = TextColor;
  TextColor = colour;
  LayoutWindowText(w, item.label);
  TextColor = saved;
}

// Choice i's rectangle back to its clean background: the scene from
// ComposeScreen, then the window's frame picture over it, cut to the picture.
void RestoreChoiceBackground(CMsgWindowRecord* w, const RECT& r) {
  BYTE* display = vsGetBits(DisplayScreen);
  CopyScreenRect(w, display, vsGetBits(ComposeScreen), &r, 0, 0, 0, nullptr);
  if (!HasFramePicture(w)) return;
  const CImageRecord& frame = w->frame;
  const int fx = w->sX + frame.sX, fy = w->sY + frame.sY;
  int left = r.left, top = r.top;
  int right = r.right + 1, bottom = r.bottom + 1;
  if (left < fx) left = fx;
  if (top < fy) top = fy;
  if (right > fx + frame.sWidth) right = fx + frame.sWidth;
  if (bottom > fy + frame.sHeight) bottom = fy + frame.sHeight;
  if (right <= left || bottom <= top) return;
  BlitSpriteClipped(&frame, left - fx, top - fy, right - left, bottom - top, left, top, display, 255);
}

void PresentInclusive(const RECT& r) {
  PresentRect(r.left, r.top, r.left, r.top, r.right - r.left + 1, r.bottom - r.top + 1, nullptr);
}

}  // namespace

void DrawChoiceList(int layer, int present, BYTE*, CMsgWindowRecord* window) {
  if (!window) return;
  ShowHiddenWindow(window, layer, present);
  const COLORREF text = TextColor;
  const int n = UsedChoiceCount();
  for (int i = 0; i < n; ++i) LayOutChoice(window, i, i == ChoiceHighlight ? text : kChoiceGrey);
  TextColor = text;
}

void MoveChoiceHighlight(CMsgWindowRecord* window, int oldChoice, int newChoice, RECT* out) {
  if (!window) return;
  ShowHiddenWindow(window, 1, 1);
  const COLORREF text = TextColor;
  RECT oldRect, newRect;
  const bool hasOld = GetChoiceScreenRect(window, oldChoice, &oldRect);
  const bool hasNew = GetChoiceScreenRect(window, newChoice, &newRect);
  if (hasOld) {
    RestoreChoiceBackground(window, oldRect);
    LayOutChoice(window, oldChoice, kChoiceGrey);
  }
  if (hasNew) {
    RestoreChoiceBackground(window, newRect);
    LayOutChoice(window, newChoice, text);
  }
  if (hasOld) PresentInclusive(oldRect);
  if (hasNew) PresentInclusive(newRect);
  // A choice outside the open selection counts as none.
  ChoiceHighlight = hasNew ? newChoice : -1;
  if (out && hasNew) *out = newRect;
}

void MoveCursorToFirstChoice() {
  const CMsgWindowRecord* w = GetCurrentWindowRecord();
  if (!w) return;
  const CChoiceItem& first = ChoiceTable[0];
  EventInputServices().GlideCursorTo(w->sX + first.x + 4, w->sY + first.y + first.height - 5);
}

void RestoreChoiceCursor() {
  if (PendingState == PND_SLCT) MoveCursorToFirstChoice();
}

}  // namespace zel
