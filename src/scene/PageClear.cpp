/*
 * Empties a message page in two independent parts, the window's cursor and drawing in one and the
 * stored text and the wait in the other, and can present the full screen.
 */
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
  // Without a current window nothing is reset or drawn.
  if (!w) return;
  ResetWindowCursor(w);
  DrawMsgWindow(w, 1, present);
}

void EndPageClear() {
  ClearMessageText();
  ResetFrameTextCursor(true);
  EndWindowClearWait();
}

void PresentWholeScreen() {
  CDirtyRect dirty;
  dirty.Add(0, 0, 0, 0, kScreenWidth, kScreenHeight);
  dirty.Flush();
}

}  // namespace zel
