#include "scene/PageClear.h"

#include "app/CDirtyRect.h"
#include "scene/EventMode.h"
#include "scene/EventModeHooks.h"
#include "scene/GraphicCommandQueue.h"
#include "script/ScriptFrameOps.h"

namespace zel {

void ClearCurrentWindowPage(int present) {
  const EventModeHooks& hooks = EventModeServices();
  EventWindowView view;
  if (!hooks.GetWindowView(CurrentWindow, &view)) return;
  hooks.ResetWindowCursor(CurrentWindow);
  hooks.DrawMsgWindow(CurrentWindow, 1, present);
}

void EndPageClear() {
  EventModeServices().ClearMessageText();
  ResetFrameTextCursor(true);
  EndWindowClearWait();
}

void RunWindowClear(int32_t code) {
  ClearCurrentWindowPage(code == GC_CLEAR_WINDOW ? 1 : 0);
  RemoveGraphicCommand(0);
  EndPageClear();
}

void PresentWholeScreen() {
  CDirtyRect dirty;
  dirty.Add(0, 0, 0, 0, kScreenWidth, kScreenHeight);
  dirty.Flush();
}

}  // namespace zel
