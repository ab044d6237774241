// Menus: a model of Windows menus (items with ids, texts in CP932, check and grey
// marks, popups). The menu attached to a window is mirrored into the menu bar on
// the desktop; choosing an item posts WM_COMMAND with its id, and check marks
// always follow the model. Commands by id (MF_BYCOMMAND) search the popups too.
#pragma once

#include "platform/wintypes.h"

namespace plat {

HMENU CreateMenu();
HMENU CreatePopupMenu();
// Builds a menu from a menu resource of the module (RT_MENU).
HMENU LoadMenuA(HINSTANCE instance, LPCSTR name);
// Destroys the menu and its popups; a window it was attached to loses it.
BOOL DestroyMenu(HMENU menu);
BOOL IsMenu(HMENU menu);

// flags: MF_STRING, MF_SEPARATOR or MF_POPUP (item = the popup's HMENU), with
// MF_CHECKED and MF_GRAYED.
BOOL AppendMenuA(HMENU menu, UINT flags, UINT_PTR item, LPCSTR text);
BOOL InsertMenuA(HMENU menu, UINT position, UINT flags, UINT_PTR item, LPCSTR text);
// Deletes an item (a popup item destroys its popup).
BOOL DeleteMenu(HMENU menu, UINT position, UINT flags);
// Removes an item without destroying its popup.
BOOL RemoveMenu(HMENU menu, UINT position, UINT flags);
// Both return the previous state (MF_CHECKED or MF_GRAYED bits), or -1 without the item.
DWORD CheckMenuItem(HMENU menu, UINT item, UINT flags);
BOOL EnableMenuItem(HMENU menu, UINT item, UINT flags);
// MF_CHECKED / MF_GRAYED / MF_POPUP / MF_SEPARATOR bits of the item, or -1.
UINT GetMenuState(HMENU menu, UINT item, UINT flags);
HMENU GetSubMenu(HMENU menu, int position);
int GetMenuItemCount(HMENU menu);
UINT GetMenuItemID(HMENU menu, int position);  // -1 for popups and missing items
int GetMenuStringA(HMENU menu, UINT item, LPSTR buffer, int size, UINT flags);

BOOL SetMenu(HWND window, HMENU menu);  // null detaches
HMENU GetMenu(HWND window);
BOOL DrawMenuBar(HWND window);

}  // namespace plat
