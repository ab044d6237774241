// The set buttons of ButtonTable during a button wait (PND_BUTTON, from
// btnenable 0): a click on one stores its index in reg, a right click takes the
// game object's right-click button; hover, Up and Down move between them.
// Button states: 0 normal, 1 hover, 2 pressed, 3 reset (ignored).
#pragma once

#include "app/common.h"

namespace zel {

struct CButtonRecord;

// The button's rectangle on the screen, inclusive: x to x + width - 1, y to
// y + frame height - 1.
RECT SetButtonRect(const CButtonRecord* b);

// At PND_BUTTON. press 0 (auto advance): 1, nothing else (a button wait never
// advances by itself). Otherwise every button not reset is walked: a pressed
// one the cursor has left is drawn normal again; the one under the cursor is
// drawn pressed and, unless probe is 1 (the press: 1 at once), becomes the
// result (reg := its index, PND_NONE); the walk goes on, so of overlapping
// buttons the last wins. 0 after the walk.
int OnSetButtonClick(int press, int probe);
// The right click at PND_BUTTON: the right-click button (CZelBase::
// GetCancelButton) becomes the result; -1 does nothing (0). 1 when it ended the wait.
int SelectCancelButton();

// Hover at PND_BUTTON: a hovered button the cursor left is drawn normal; the
// one under the cursor is drawn in its hover frame (a pressed one ends the walk).
void HoverSetButtons(int x, int y);

// Up (up true) or Down at PND_BUTTON: among the buttons not reset and of
// non-zero size, the one before (after) the button under the cursor, wrapping
// at both ends; the first one when the cursor is over none. The cursor jumps to
// its centre. 0 when no button is eligible.
int MoveToSetButtonByKey(bool up);

}  // namespace zel
