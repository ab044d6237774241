// The wait icons of a message window: the page-wait icon at PND_FPROMPT and the
// click-wait icon at PND_PROMPT. An icon's picture holds its frames stacked
// vertically; they are shown from the last to the first, one every 66 ms.
#pragma once

#include "app/CDirtyRect.h"
#include "scene/DisplayTables.h"

namespace zel {

// The strip frame to show now of an icon with framesLess1 + 1 frames:
// framesLess1 - k for k = (now - WaitIconStart) / 66; past the first frame the
// cycle restarts (WaitIconStart := now), so the first tick after a prompt
// (WaitIconStart 0) shows the last frame.
int CurrentWaitIconFrame(int framesLess1, DWORD now);

// One tick of a window's icon (clickIcon: the click-wait icon, else the
// page-wait icon): the scene under it restored, the frame picture put back, the
// current strip frame drawn; its rectangle joins dirty. An icon that is not
// loaded, or whose frames are less than a pixel high, is not drawn.
void AnimateWaitIcon(CMsgWindowRecord* window, bool clickIcon, CDirtyRect* dirty);

// Takes the current window's click-wait icon off the screen and presents its
// rectangle, enlarged right and down by the text shadow when asked.
void EraseClickWaitIcon(bool withShadow);

}  // namespace zel
