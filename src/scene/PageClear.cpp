#include "scene/PageClear.h"

#include "app/CDirtyRect.h"
#include "scene/DisplayTables.h"
#include "scene/EventMode.h"
#include "scene/EventModeHooks.h"
#include "scene/GraphicCommandQueue.h"
#include "script/ScriptFrameOps.h"

namespace zel {

void ResetWindowTextCursor(CMsgWindowRecord* window) {
  window->sCursorX = window->sOriginX;
  window->sCursorY = window->sOriginY;
  window->cColumn = 0;
  window->cLine = 0;
}

void ClearCurrentWindowPage(int present) {
  CMsgWindowRecord* w = GetCurrentWindowRecord();
  if (!w) return;
  ResetWindowTextCursor(w);
  EventModeServices().DrawMsgWindow(CurrentWindow, 1, present);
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
