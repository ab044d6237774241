#include "scene/PageClear.h"

#include "app/CDirtyRect.h"
#include "graphics/SpriteLayer.h"
#include "scene/DisplayTables.h"
#include "scene/EventMode.h"
#include "scene/GraphicCommandQueue.h"
#include "scene/MessageText.h"
#include "scene/MessageWindow.h"
#include "script/ScriptFrameOps.h"

namespace zel {

void ClearCurrentWindowPage(int present) {
  CMsgWindowRecord* w = GetCurrentWindowRecord();
  if (!w) return;
  ResetWindowCursor(w);
  DrawMsgWindow(w, 1, present);
}

void EndPageClear() {
  ClearMessageText();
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
