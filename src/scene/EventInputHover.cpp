// Hover on every frame pass: the system buttons of the current window at the
// prompts and selections, the choice highlight, the set buttons of a button
// wait and the backlog's buttons.
#include "app/CDirtyRect.h"
#include "graphics/ImageDraw.h"
#include "graphics/VirtualScreen.h"
#include "scene/ChoiceTable.h"
#include "scene/DisplayTables.h"
#include "scene/EventInputLinks.h"
#include "scene/EventInputScreen.h"
#include "scene/EventMode.h"
#include "scene/MessageWindow.h"
#include "scene/SetButton.h"

namespace zel {

namespace {

// Window and backlog buttons hold three strip frames: normal, hover, pressed.
constexpr int kButtonFramesLess1 = 2;
constexpr int kBacklogButtonFrames = 3;

struct ButtonArea {
  int x, y, w, h;
};

ButtonArea WindowButtonArea(const CMsgWindowRecord* w, const CButtonRecord* b) {
  return ButtonArea{w->sX + b->image.sX, w->sY + b->image.sY, b->image.sWidth, ImageFrameHeight(b->image)};
}

bool Holds(const ButtonArea& a, int x, int y) {
  return x >= a.x && x < a.x + a.w && y >= a.y && y < a.y + a.h;
}

// The second picture is gone: its area comes back from ComposeScreen and the
// frame picture is repaired under it.
void HideSecondPicture(CMsgWindowRecord* w, const CImageRecord* pic, CDirtyRect* dirty) {
  const int x = w->sX + pic->sX, y = w->sY + pic->sY;
  const int width = pic->sWidth, height = ImageFrameHeight(*pic);
  BYTE* display = vsGetBits(DisplayScreen);
  const RECT area = {x, y, x + width - 1, y + height - 1};
  CopyScreenRect(w, display, vsGetBits(ComposeScreen), &area, 0, 0, 0, nullptr);
  const int fx = x - w->sX - w->frame.sX, fy = y - w->sY - w->frame.sY;
  const RECT inFrame = {fx, fy, fx + width, fy + height};
  RestoreWindowBackground(display, &inFrame, POINT{x, y});
  dirty->Add(x, y, x, y, width, height);
}

void HoverWindowButtons(CMsgWindowRecord* w, int x, int y) {
  int guard = 0;
  CButtonRecord* hovered = nullptr;
  for (CButtonRecord* b = w->pButtons; b && guard < kMaxTableCount; b = b->pNext, ++guard)
    if (b->image.bState != 3 && Holds(WindowButtonArea(w, b), x, y)) hovered = b;

  CDirtyRect dirty;
  guard = 0;
  for (CButtonRecord* b = w->pButtons; b && guard < kMaxTableCount; b = b->pNext, ++guard) {
    if (b->image.bState == 3 || b == hovered) continue;
    const ButtonArea a = WindowButtonArea(w, b);
    DrawImageRecordOnDisplay(&b->image, a.x, a.y, 0, kButtonFramesLess1);
    dirty.Add(a.x, a.y, a.x, a.y, a.w, a.h);
    if (b->pHover) HideSecondPicture(w, b->pHover, &dirty);
  }
  if (hovered) {
    const ButtonArea a = WindowButtonArea(w, hovered);
    DrawImageRecordOnDisplay(&hovered->image, a.x, a.y, hovered->cPressed == 2 ? 2 : 1, kButtonFramesLess1);
    dirty.Add(a.x, a.y, a.x, a.y, a.w, a.h);
    if (CImageRecord* pic = hovered->pHover) {
      const int px = w->sX + pic->sX, py = w->sY + pic->sY;
      DrawImageRecord(pic, px, py, DisplayScreen, 0, 0, 255, 0, 0);
      dirty.Add(px, py, px, py, pic->sWidth, ImageFrameHeight(*pic));
    }
  }
  dirty.Flush();
}

void HoverChoices(CMsgWindowRecord* w, int x, int y) {
  const int over = FindChoiceAt(w, x, y);
  if (over != ChoiceHighlight) MoveChoiceHighlight(w, ChoiceHighlight, over, nullptr);
}

// A backlog button takes part once it has a picture; the cursor must lie
// strictly inside it.
void HoverBacklogButtons(int x, int y) {
  CButtonRecord** table = EventInputServices().GetBacklogButtons();
  for (int i = 0; table && i < kMaxTableCount && !IsTableEnd(table[i]); ++i) {
    CButtonRecord* b = table[i];
    if (!b || !b->image.szName[0]) continue;
    const int bx = b->image.sX, by = b->image.sY, bw = b->image.sWidth;
    const int bh = b->image.sHeight / kBacklogButtonFrames;
    const bool inside = bx < x && x < bx + bw && by < y && y < by + bh;
    if (!inside)
      b->image.bState = 0;
    else if (b->image.bState != 2)
      b->image.bState = 1;
    DrawImageRecordOnDisplay(&b->image, bx, by, b->image.bState, kButtonFramesLess1);
    PresentRect(bx, by, bx, by, bw, bh, nullptr);
  }
  EventInputServices().OnBacklogMouseMove(x, y);
}

}  // namespace

void OnEventMouseMove(HWND window) {
  int x = -1, y = -1;
  if (!UpdateMenuBarVisibility(window, &x, &y)) return;
  CMsgWindowRecord* w = GetCurrentWindowRecord();
  const int state = PendingState;
  if ((state == PND_FPROMPT || state == PND_PROMPT || state == PND_SLCT) && w && w->cVisible == 1)
    HoverWindowButtons(w, x, y);
  if (state == PND_SLCT && w && w->cVisible != 0) HoverChoices(w, x, y);
  if (state == PND_BUTTON) HoverSetButtons(x, y);
  if (state == PND_BACKLOG) HoverBacklogButtons(x, y);
}

}  // namespace zel
