// Resources linked into the program (menus, glyph bitmaps, particle pictures,
// icon) from src/resources/, looked up the way FindResource does.
#pragma once

#include <cstddef>

#include "platform/wintypes.h"

namespace plat {

inline LPCSTR const RT_BITMAP = MAKEINTRESOURCEA(2);
inline LPCSTR const RT_MENU = MAKEINTRESOURCEA(4);
inline LPCSTR const RT_DIALOG = MAKEINTRESOURCEA(5);
inline LPCSTR const RT_RCDATA = MAKEINTRESOURCEA(10);
inline LPCSTR const RT_GROUP_ICON = MAKEINTRESOURCEA(14);

// One resource: type and name are integer ids (MAKEINTRESOURCEA) or strings,
// compared without regard to letter case.
struct ResourceEntry {
  LPCSTR type;
  LPCSTR name;
  const void* data;
  size_t size;
};

// The program's module: its instance handle owns the resources.
HINSTANCE GetModuleHandleA(LPCSTR name);
// Adds resources to the module (tables are kept, not copied).
void RegisterModuleResources(const ResourceEntry* table, size_t count);

HRSRC FindResourceA(HINSTANCE module, LPCSTR name, LPCSTR type);
HGLOBAL LoadResource(HINSTANCE module, HRSRC resource);
LPVOID LockResource(HGLOBAL data);
DWORD SizeofResource(HINSTANCE module, HRSRC resource);

}  // namespace plat
