// The menu bar in full screen: attached while the cursor is on the top row.
#include "app/AppBase.h"
#include "game/MenuBar.h"
#include "platform/menu.h"
#include "platform/window.h"
#include "savedata/SystemSettings.h"
#include "scene/EventMode.h"
#include "scene/SceneLinks.h"

namespace zel {

int32_t UpdateMenuBarVisibility(HWND window, int* x, int* y) {
  if (plat::GetActiveWindow() != window) return 0;
  Scene().GetMouseXY(x, y);
  if (SystemSettings.WindowMode != 0) return 1;
  if (*y < 1 && MenuBarShown == 0) {
    plat::SetMenu(window, MainMenu);
    plat::DrawMenuBar(window);
    MenuBarShown = 1;
    MoveCommentBoxForMenu(1);
  } else if (*y >= 1 && MenuBarShown == 1) {
    plat::SetMenu(window, nullptr);
    plat::DrawMenuBar(window);
    MenuBarShown = 0;
    MoveCommentBoxForMenu(0);
  }
  return 1;
}

}  // namespace zel
