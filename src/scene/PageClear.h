// Clearing the current window's page: after a page wait and by the paced page
// clears while skipping.
#pragma once

#include "app/common.h"

namespace zel {

constexpr int kScreenWidth = 800;
constexpr int kScreenHeight = 600;

// The current window (when there is one): text cursor to its origin, column
// and line 0, drawn empty (DrawMsgWindow(window, 1, present)).
void ClearCurrentWindowPage(int present);
// The page's text is forgotten (MessageTextBuffer emptied, the text pointers
// back at the start of TextOutBuffer) and the wait that queued the clear ends
// (EndWindowClearWait).
void EndPageClear();
// Presents the whole of DisplayScreen.
void PresentWholeScreen();

}  // namespace zel
