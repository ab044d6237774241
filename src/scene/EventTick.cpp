// The event tick, every 33 ms: sound fades, one frame of the graphic command,
// the wait icon of the current window, and one present of what changed.
#include "app/CDirtyRect.h"
#include "scene/EventMode.h"
#include "scene/EventModeHooks.h"
#include "scene/GraphicCommandQueue.h"
#include "scene/PageClear.h"
#include "scene/WaitIcon.h"

namespace zel {

void EventModeTick() {
  const EventModeHooks& hooks = EventModeServices();
  hooks.UpdateSoundFades();
  CDirtyRect dirty;
  if (UpdateGraphicCommand()) dirty.Add(0, 0, 0, 0, kScreenWidth, kScreenHeight);
  EventWindowView view;
  if (hooks.GetWindowCount() > 0 && hooks.GetWindowView(CurrentWindow, &view) && view.visibility == 1 &&
      (PendingState == PND_PROMPT || PendingState == PND_FPROMPT)) {
    if (IsSkipping()) {
      // A skipped page is cleared; the frame procedure paces the clears.
      if (PendingState == PND_FPROMPT) SetGraphicCommand(GC_CLEAR_WINDOW, 0);
    } else {
      AnimateWaitIcon(CurrentWindow, PendingState == PND_PROMPT, &dirty);
    }
  }
  dirty.Flush();
}

}  // namespace zel
