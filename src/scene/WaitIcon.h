// The wait icons of a message window: the page-wait icon at PND_FPROMPT and the
// click-wait icon at PND_PROMPT. An icon's picture holds its frames stacked
// vertically; they are shown from the last to the first, one every 66 ms.
#pragma once

#include "app/CDirtyRect.h"
#include "scene/EventModeHooks.h"

namespace zel {

// The strip of an icon as it is drawn. An icon without pixels or with no width
// or height counts as not loaded; its frame count is at least 1, so the frame
// height never divides by zero.
struct WaitIconStrip {
  bool loaded;
  int framesLess1;  // 0..127
  int frameHeight;  // height / (framesLess1 + 1); at least 1 when loaded
};
WaitIconStrip GetWaitIconStrip(const CImageRecord* icon);

// The strip frame to show now (framesLess1 - k for k = (now - WaitIconStart) / 66);
// past the last one the cycle restarts (WaitIconStart := now).
int CurrentWaitIconFrame(const WaitIconStrip& strip, DWORD now);

// One tick of the icon of window (clickIcon: the click-wait icon, else the
// page-wait icon): the scene under it restored, the frame picture put back,
// the current strip frame drawn; its rectangle joins dirty.
void AnimateWaitIcon(int window, bool clickIcon, CDirtyRect* dirty);

// Takes the click-wait icon of the current window off the screen and presents
// its rectangle, enlarged right and down by the text shadow when asked.
void EraseClickWaitIcon(bool withShadow);

}  // namespace zel
