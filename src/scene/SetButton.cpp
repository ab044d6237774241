/*
 * Handles the set buttons while a button wait runs, for the mouse and for the Up and Down keys.
 * Click and hover walk ButtonTable in index order, test the cursor against each rectangle, and
 * record the outcome in bState, which decides what the next call redraws. A chosen index is stored
 * as the select result, and PND_NONE then ends the wait. The keys change no state and draw
 * nothing; they only move the cursor.
 */
#include "scene/SetButton.h"

#include "game/ZelServices.h"
#include "graphics/ImageDraw.h"
#include "graphics/VirtualScreen.h"
#include "scene/ChoiceTable.h"
#include "scene/DisplayTables.h"
#include "scene/EventInputLinks.h"
#include "scene/EventMode.h"
#include "scene/SceneLinks.h"

namespace zel {

namespace {

constexpr int kDisplayLayer = 3;
constexpr int kSceneLayer = 2;
// Set buttons hold three strip frames: normal, hover, pressed.
constexpr int kButtonFramesLess1 = 2;
constexpr int kMaxButtons = kMaxTableCount;

// Both edges count, matching the inclusive rectangle: x 100 and width 50 hit from 100 to 149. A
// width of 0 puts right one below left, so nothing hits.
bool Hit(const CButtonRecord* b, int x, int y) {
  const RECT r = SetButtonRect(b);
  return x >= r.left && x <= r.right && y >= r.top && y <= r.bottom;
}

bool Reset(const CButtonRecord* b) { return b->image.bState == 3; }

// Up and Down move only between buttons that are not reset and have a size.
bool Eligible(const CButtonRecord* b) { return !Reset(b) && b->image.sWidth != 0 && b->image.sHeight != 0; }

void DrawLabel(const CButtonRecord* b) {
  if (b->szLabel[0])
    DrawShadowText(b->szLabel, b->image.sX + b->sLabelX, b->image.sY + b->sLabelY, kDisplayLayer);
}

// The edges are inclusive, so 1 is added to get back the width and height.
void Present(const CButtonRecord* b) {
  const RECT r = SetButtonRect(b);
  PresentRect(r.left, r.top, r.left, r.top, r.right - r.left + 1, r.bottom - r.top + 1, nullptr);
}

// The button in a strip frame over a clean copy of the plain scene, its label
// over it, presented.
void DrawOverScene(CButtonRecord* b, int stripFrame) {
  DrawImageRecordDimmed(&b->image, b->image.sX, b->image.sY, stripFrame, kButtonFramesLess1, kDisplayLayer,
                        kSceneLayer);
  DrawLabel(b);
  Present(b);
}

int ButtonCount() {
  const int n = TableCount(ButtonTable);
  return n > kMaxButtons ? kMaxButtons : n;
}

// The preset -1 stands if GetMouseXY writes nothing, which misses every button lying at 0 or
// beyond.
void CursorXY(int* x, int* y) {
  *x = -1;
  *y = -1;
  Scene().GetMouseXY(x, y);
}

}  // namespace

RECT SetButtonRect(const CButtonRecord* b) {
  const int x = b->image.sX, y = b->image.sY;
  return RECT{x, y, x + b->image.sWidth - 1, y + ImageFrameHeight(b->image) - 1};
}

int OnSetButtonClick(int press, int probe) {
  if (press == 0) return 1;
  int x, y;
  CursorXY(&x, &y);
  const int n = ButtonCount();
  for (int i = 0; i < n; ++i) {
    CButtonRecord* b = ButtonTable[i];
    if (Reset(b)) continue;
    if (!Hit(b, x, y)) {
      if (b->image.bState == 2) {
        b->image.bState = 0;
        DrawImageRecordOnDisplay(&b->image, b->image.sX, b->image.sY, 0, kButtonFramesLess1);
        DrawLabel(b);
        Present(b);
      }
      continue;
    }
    b->image.bState = 2;
    DrawOverScene(b, 2);
    if (probe == 1) return 1;
    // Reached only without probe. If buttons 2 and 5 overlap under the cursor, 5 overwrites the 2
    // stored here, whereas a probe stops at 2 and draws only that one pressed.
    SetSelectResult(i);
    PendingState = PND_NONE;
  }
  return 0;
}

int SelectCancelButton() {
  const int n = EventInputServices().GetCancelButton();
  if (n == -1) return 0;
  SetSelectResult(n);
  PendingState = PND_NONE;
  return 1;
}

void HoverSetButtons(int x, int y) {
  const int n = ButtonCount();
  for (int i = 0; i < n; ++i) {
    CButtonRecord* b = ButtonTable[i];
    if (Reset(b)) continue;
    if (!Hit(b, x, y)) {
      if (b->image.bState == 1) {
        b->image.bState = 0;
        DrawOverScene(b, 0);
      }
      continue;
    }
    // A pressed button keeps its pressed frame, and the buttons after it are not updated in this
    // call.
    if (b->image.bState == 2) break;
    b->image.bState = 1;
    DrawOverScene(b, 1);
  }
}

int MoveToSetButtonByKey(bool up) {
  int x, y;
  CursorXY(&x, &y);
  // Eligible buttons are counted in table order; under is the ordinal of the
  // first one under the cursor.
  int count = 0, under = -1;
  const int n = ButtonCount();
  for (int i = 0; i < n; ++i) {
    const CButtonRecord* b = ButtonTable[i];
    if (!Eligible(b)) continue;
    // With buttons 0, 1 and 2 where 1 is reset, a cursor on button 2 gives under 1 and count 2, so
    // Down wraps to 0 and Up also gives 0.
    if (under == -1 && Hit(b, x, y)) under = count;
    ++count;
  }
  if (count == 0) return 0;
  int next;
  if (under == -1)
    next = 0;
  else if (up)
    next = under == 0 ? count - 1 : under - 1;
  else
    next = under == count - 1 ? 0 : under + 1;
  for (int i = 0, k = 0; i < n; ++i) {
    const CButtonRecord* b = ButtonTable[i];
    // The short circuit leaves k alone for ineligible buttons, so k counts the same ordinals as
    // the first loop.
    if (!Eligible(b) || k++ != next) continue;
    EventInputServices().WarpCursorTo(b->image.sX + b->image.sWidth / 2,
                                      b->image.sY + ImageFrameHeight(b->image) / 2);
    break;
  }
  return 1;
}

}  // namespace zel
