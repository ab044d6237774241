// The event tick, every 33 ms: sound fades, one frame of the graphic command,
// the wait icon of the current window, and one present of what changed.
#include "app/CDirtyRect.h"
#include "scene/DisplayTables.h"
#include "scene/EventMode.h"
#include "scene/EventModeHooks.h"
#include "scene/GraphicCommandProcessor.h"
#include "scene/GraphicCommandQueue.h"
#include "scene/PageClear.h"
#include "scene/WaitIcon.h"

namespace zel {

void EventModeTick() {
  const EventModeHooks& hooks = EventModeServices();
  hooks.UpdateSoundFades();
  CDirtyRect dirty;
  if (UpdateGraphicCommand()) dirty.Add(0, 0, 0, 0, kScreenWidth, kScreenHeight);
  CMsgWindowRecord* w = GetCurrentWindowRecord();
  if (w && w->cVisible == 1 && (PendingState == PND_PROMPT || PendingState == PND_FPROMPT)) {
    if (IsSkipping()) {
      // A skipped page is cleared; the frame procedure paces the clears.
      if (PendingState == PND_FPROMPT) SetGraphicCommand(GC_CLEAR_WINDOW, 0);
    } else {
      AnimateWaitIcon(w, PendingState == PND_PROMPT, &dirty);
    }
  }
  dirty.Flush();
}

}  // namespace zel
