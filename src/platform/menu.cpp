// The menu model. Handles are ids into a table, so a stale handle is refused
// rather than followed.
//
// A menu resource (RT_MENU) is our own text form, one entry a line, nesting by
// two spaces of indent:
//   P text            a popup; its entries follow, indented
//   I id flags text   an item; flags is "-" or letters C (checked) G (greyed)
//   S                 a separator
#include "platform/menu.h"

#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "platform/resource.h"
#include "platform/winmodel.h"

namespace plat {
namespace detail {
namespace {

// The table owns the menus, keyed by the number inside each handle. The counter is not reset when
// menus go, so an old handle does not come to mean a newer menu.
struct Menus {
  std::map<uintptr_t, std::unique_ptr<MenuObj>> table;
  uintptr_t next = 0x20010;
};

// Allocated once and not freed, so the table stays usable while other statics are torn down at
// exit.
Menus& T() {
  static Menus* t = new Menus;
  return *t;
}

// The next number becomes the handle: the first menu gets 0x20010, the second 0x20020. The caller
// holds ModelLock, which guards both the table and the counter.
HMENU NewMenu(bool popup) {
  auto m = std::make_unique<MenuObj>();
  HMENU h = reinterpret_cast<HMENU>(T().next);
  T().next += 0x10;
  m->id = h;
  m->popup = popup;
  T().table[reinterpret_cast<uintptr_t>(h)] = std::move(m);
  return h;
}

// Finds the item by position or by command (searching popups depth first).
bool Locate(HMENU h, UINT item, UINT flags, MenuObj** owner, size_t* index) {
  MenuObj* m = FindMenuObj(h);
  if (!m) return false;
  // By position, just this menu's own items count. A position past the end fails and leaves owner
  // and index untouched, which InsertMenuA relies on.
  if (flags & MF_BYPOSITION) {
    if (item >= m->items.size()) return false;
    *owner = m;
    *index = item;
    return true;
  }
  for (size_t i = 0; i < m->items.size(); ++i) {
    const MenuItem& it = m->items[i];
    // Popup items are stored with id 0 and separators usually have it too, so both are passed
    // over; otherwise a search for command 0 could stop at one of them.
    if (!(it.flags & (MF_POPUP | MF_SEPARATOR)) && it.id == item) {
      *owner = m;
      *index = i;
      return true;
    }
    // The match may lie in a nested popup, so owner can differ from the menu asked about; callers
    // must edit owner, not the handle they were given.
    if ((it.flags & MF_POPUP) && Locate(it.sub, item, flags, owner, index)) return true;
  }
  return false;
}

// Child popups go first, and the backend hears of each menu while its object still exists. Erasing
// a child's entry does not disturb m, since std::map keeps its other elements in place.
void DestroyTree(HMENU h) {
  MenuObj* m = FindMenuObj(h);
  if (!m) return;
  for (MenuItem& it : m->items)
    if (it.flags & MF_POPUP) DestroyTree(it.sub);
  CurrentBackend().MenuDestroyed(*m);
  T().table.erase(reinterpret_cast<uintptr_t>(h));
}

bool MakeItem(UINT flags, UINT_PTR item, LPCSTR text, MenuItem* out) {
  // Drops the bits that describe the call rather than the item, such as MF_BYPOSITION, so
  // GetMenuState can return the stored flags as they are.
  out->flags = flags & (MF_POPUP | MF_SEPARATOR | MF_CHECKED | MF_GRAYED | MF_DISABLED);
  if (flags & MF_POPUP) {
    out->sub = reinterpret_cast<HMENU>(item);
    // A popup item must name an existing menu. Callers test the result before they touch their
    // item list, so a refusal changes nothing.
    if (!FindMenuObj(out->sub)) return false;
    out->id = 0;
  } else {
    out->id = item;
  }
  if (!(flags & MF_SEPARATOR)) out->text = text ? text : "";
  return true;
}

// Returns false at the first malformed line, leaving what was built so far under root for
// LoadMenuA to destroy. After "P File" at depth 0, a line "  I 100 - Open" has indent 2, hence
// depth 1, and goes into the File popup; a following "P Edit" cuts the stack back to root.
bool Parse(std::string_view src, HMENU root) {
  std::vector<HMENU> stack{root};  // stack[d] receives entries of depth d
  HMENU lastPopup = nullptr;
  size_t pos = 0;
  while (pos < src.size()) {
    size_t end = src.find('\n', pos);
    if (end == std::string_view::npos) end = src.size();
    std::string_view line = src.substr(pos, end - pos);
    pos = end + 1;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    size_t indent = 0;
    while (indent < line.size() && line[indent] == ' ') ++indent;
    line.remove_prefix(indent);
    // Skipped before lastPopup is reset, so a blank line may stand between a popup and its first
    // entry.
    if (line.empty()) continue;
    if (indent % 2) return false;
    size_t depth = indent / 2;
    // A line may open one new level at most: with just the root on the stack, depth 1 is allowed
    // and depth 2 refused.
    if (depth + 1 > stack.size() + 1) return false;
    if (depth + 1 == stack.size() + 1) {
      // A deeper line needs a popup as the entry right before it; after an item or a separator it
      // is refused.
      if (!lastPopup) return false;
      stack.push_back(lastPopup);
    }
    // By now depth is below the stack size, so this shortens the stack or leaves it alone, closing
    // the deeper popups.
    stack.resize(depth + 1);
    HMENU parent = stack[depth];
    char kind = line[0];
    std::string_view rest = line.size() > 2 ? line.substr(2) : std::string_view();
    lastPopup = nullptr;
    if (kind == 'S') {
      AppendMenuA(parent, MF_SEPARATOR, 0, nullptr);
    } else if (kind == 'P') {
      HMENU sub = CreatePopupMenu();
      std::string text(rest);
      // Attached before its entries are read, so that a later parse failure destroys it along with
      // root.
      AppendMenuA(parent, MF_POPUP, reinterpret_cast<UINT_PTR>(sub), text.c_str());
      lastPopup = sub;
    } else if (kind == 'I') {
      // The first two spaces divide the line and later ones belong to the text: "I 40 CG Save as"
      // gives id 40, marks "CG" and text "Save as".
      size_t sp1 = rest.find(' ');
      if (sp1 == std::string_view::npos) return false;
      size_t sp2 = rest.find(' ', sp1 + 1);
      if (sp2 == std::string_view::npos) return false;
      std::string idText(rest.substr(0, sp1));
      std::string_view marks = rest.substr(sp1 + 1, sp2 - sp1 - 1);
      std::string text(rest.substr(sp2 + 1));
      UINT flags = MF_STRING;
      for (char c : marks) {
        if (c == 'C') flags |= MF_CHECKED;
        if (c == 'G') flags |= MF_GRAYED;
      }
      AppendMenuA(parent, flags, UINT_PTR(std::strtoul(idText.c_str(), nullptr, 10)), text.c_str());
    } else {
      return false;
    }
  }
  return true;
}

// The menu attached to a window, whose changes must reach the menu bar.
void SyncStructure(MenuObj& m) { CurrentBackend().SyncMenuStructure(m); }

}  // namespace

MenuObj* FindMenuObj(HMENU h) {
  auto it = T().table.find(reinterpret_cast<uintptr_t>(h));
  return it == T().table.end() ? nullptr : it->second.get();
}

// The backend is not told about the menus dropped here. Handles given out earlier are refused from
// now on, as the counter keeps its value.
void ForgetAllMenus() {
  std::lock_guard<std::recursive_mutex> guard(ModelLock());
  T().table.clear();
}

}  // namespace detail

using namespace detail;

HMENU CreateMenu() {
  std::lock_guard<std::recursive_mutex> guard(ModelLock());
  return NewMenu(false);
}

HMENU CreatePopupMenu() {
  std::lock_guard<std::recursive_mutex> guard(ModelLock());
  return NewMenu(true);
}

HMENU LoadMenuA(HINSTANCE instance, LPCSTR name) {
  HRSRC r = FindResourceA(instance, name, RT_MENU);
  if (!r) return nullptr;
  const char* data = static_cast<const char*>(LockResource(LoadResource(instance, r)));
  DWORD size = SizeofResource(instance, r);
  if (!data) return nullptr;
  // The data has a length, not a terminator. Trailing NULs are trimmed because Parse would take
  // them for an entry of unknown kind and refuse the menu.
  std::string_view src(data, size);
  while (!src.empty() && src.back() == '\0') src.remove_suffix(1);
  HMENU menu = CreateMenu();
  if (!Parse(src, menu)) {
    DestroyMenu(menu);
    return nullptr;
  }
  return menu;
}

// Every reference goes before the object does: first the main window's, then popup items in other
// menus, then the menu with its own popups.
BOOL DestroyMenu(HMENU menu) {
  std::vector<HWND> holders;
  {
    std::lock_guard<std::recursive_mutex> guard(ModelLock());
    if (!FindMenuObj(menu)) return FALSE;
    // A window keeps no dangling menu.
    for (HWND h = MainWindow(); h; h = nullptr) {
      WindowObj* w = FindWindowObj(h);
      if (w && w->menu == menu) holders.push_back(h);
    }
    for (HWND h : holders) {
      WindowObj* w = FindWindowObj(h);
      w->menu = nullptr;
      CurrentBackend().SyncMenu(*w);
    }
    // Popups that hold it as an item lose the item.
    for (auto& [id, m] : T().table) {
      auto& items = m->items;
      for (size_t i = 0; i < items.size();) {
        // After an erase the next item has moved to index i, so i stays; a menu that holds the
        // popup twice loses both items.
        if ((items[i].flags & MF_POPUP) && items[i].sub == menu) {
          items.erase(items.begin() + long(i));
          SyncStructure(*m);
        } else {
          ++i;
        }
      }
    }
    DestroyTree(menu);
  }
  return TRUE;
}

BOOL IsMenu(HMENU menu) {
  std::lock_guard<std::recursive_mutex> guard(ModelLock());
  return FindMenuObj(menu) != nullptr;
}

BOOL AppendMenuA(HMENU menu, UINT flags, UINT_PTR item, LPCSTR text) {
  std::lock_guard<std::recursive_mutex> guard(ModelLock());
  MenuObj* m = FindMenuObj(menu);
  MenuItem it;
  if (!m || !MakeItem(flags, item, text, &it)) return FALSE;
  m->items.push_back(it);
  SyncStructure(*m);
  return TRUE;
}

BOOL InsertMenuA(HMENU menu, UINT position, UINT flags, UINT_PTR item, LPCSTR text) {
  std::lock_guard<std::recursive_mutex> guard(ModelLock());
  MenuObj* owner = FindMenuObj(menu);
  // The default is to append. It holds for position -1 and for a by-position index past the end:
  // with 3 items, position 7 inserts at 3. An unknown command id fails instead.
  size_t index = owner ? owner->items.size() : 0;
  if (!owner) return FALSE;
  if (position != UINT(-1)) {
    MenuObj* at;
    // By command, the new item goes before the match, in whichever nested popup holds it.
    if (Locate(menu, position, flags, &at, &index))
      owner = at;
    else if (!(flags & MF_BYPOSITION))
      return FALSE;
  }
  MenuItem it;
  if (!MakeItem(flags & ~MF_BYPOSITION, item, text, &it)) return FALSE;
  owner->items.insert(owner->items.begin() + long(index), it);
  SyncStructure(*owner);
  return TRUE;
}

BOOL DeleteMenu(HMENU menu, UINT position, UINT flags) {
  std::lock_guard<std::recursive_mutex> guard(ModelLock());
  MenuObj* owner;
  size_t index;
  if (!Locate(menu, position, flags, &owner, &index)) return FALSE;
  // Copied because the erase ends the life of the original, and its flags and popup handle are
  // needed afterwards.
  MenuItem it = owner->items[index];
  owner->items.erase(owner->items.begin() + long(index));
  SyncStructure(*owner);
  if (it.flags & MF_POPUP) DestroyTree(it.sub);
  return TRUE;
}

// Unlike DeleteMenu, leaves a popup's handle valid, so the caller can attach it elsewhere or must
// destroy it.
BOOL RemoveMenu(HMENU menu, UINT position, UINT flags) {
  std::lock_guard<std::recursive_mutex> guard(ModelLock());
  MenuObj* owner;
  size_t index;
  if (!Locate(menu, position, flags, &owner, &index)) return FALSE;
  owner->items.erase(owner->items.begin() + long(index));
  SyncStructure(*owner);
  return TRUE;
}

DWORD CheckMenuItem(HMENU menu, UINT item, UINT flags) {
  std::lock_guard<std::recursive_mutex> guard(ModelLock());
  MenuObj* owner;
  size_t index;
  if (!Locate(menu, item, flags, &owner, &index)) return DWORD(-1);
  MenuItem& it = owner->items[index];
  DWORD old = it.flags & MF_CHECKED;
  // One flags argument carries both the lookup mode and the new mark; without MF_CHECKED the mark
  // is cleared. The backend is told of real changes alone.
  it.flags = (it.flags & ~MF_CHECKED) | (flags & MF_CHECKED);
  if (old != (it.flags & MF_CHECKED)) CurrentBackend().SyncMenuItem(*owner, index);
  return old;
}

BOOL EnableMenuItem(HMENU menu, UINT item, UINT flags) {
  std::lock_guard<std::recursive_mutex> guard(ModelLock());
  MenuObj* owner;
  size_t index;
  if (!Locate(menu, item, flags, &owner, &index)) return -1;
  MenuItem& it = owner->items[index];
  // Both bits are replaced together, so passing neither enables the item. Enabling an item with
  // MF_GRAYED set returns MF_GRAYED; doing it again returns 0.
  UINT old = it.flags & (MF_GRAYED | MF_DISABLED);
  it.flags = (it.flags & ~(MF_GRAYED | MF_DISABLED)) | (flags & (MF_GRAYED | MF_DISABLED));
  if (old != (it.flags & (MF_GRAYED | MF_DISABLED))) CurrentBackend().SyncMenuItem(*owner, index);
  return BOOL(old);
}

UINT GetMenuState(HMENU menu, UINT item, UINT flags) {
  std::lock_guard<std::recursive_mutex> guard(ModelLock());
  MenuObj* owner;
  size_t index;
  if (!Locate(menu, item, flags, &owner, &index)) return UINT(-1);
  return owner->items[index].flags;
}

HMENU GetSubMenu(HMENU menu, int position) {
  std::lock_guard<std::recursive_mutex> guard(ModelLock());
  MenuObj* m = FindMenuObj(menu);
  if (!m || position < 0 || size_t(position) >= m->items.size()) return nullptr;
  const MenuItem& it = m->items[size_t(position)];
  return (it.flags & MF_POPUP) ? it.sub : nullptr;
}

int GetMenuItemCount(HMENU menu) {
  std::lock_guard<std::recursive_mutex> guard(ModelLock());
  MenuObj* m = FindMenuObj(menu);
  return m ? int(m->items.size()) : -1;
}

UINT GetMenuItemID(HMENU menu, int position) {
  std::lock_guard<std::recursive_mutex> guard(ModelLock());
  MenuObj* m = FindMenuObj(menu);
  if (!m || position < 0 || size_t(position) >= m->items.size()) return UINT(-1);
  const MenuItem& it = m->items[size_t(position)];
  if (it.flags & MF_POPUP) return UINT(-1);
  return (it.flags & MF_SEPARATOR) ? 0 : UINT(it.id);
}

int GetMenuStringA(HMENU menu, UINT item, LPSTR buffer, int size, UINT flags) {
  std::lock_guard<std::recursive_mutex> guard(ModelLock());
  MenuObj* owner;
  size_t index;
  if (!Locate(menu, item, flags, &owner, &index)) return 0;
  const std::string& t = owner->items[index].text;
  // Without a usable buffer the full length is returned and nothing written. Otherwise at most
  // size - 1 bytes are copied: "Save" with size 3 stores "Sa" and returns 2.
  if (!buffer || size <= 0) return int(t.size());
  size_t n = std::min(t.size(), size_t(size - 1));
  std::memcpy(buffer, t.data(), n);
  buffer[n] = 0;
  return int(n);
}

// Child windows cannot have a menu. The previous menu is detached but not destroyed, so it remains
// the caller's to free.
BOOL SetMenu(HWND window, HMENU menu) {
  std::lock_guard<std::recursive_mutex> guard(ModelLock());
  WindowObj* w = FindWindowObj(window);
  if (!w || (w->style & WS_CHILD)) return FALSE;
  if (menu && !FindMenuObj(menu)) return FALSE;
  if (w->menu == menu) return TRUE;
  w->menu = menu;
  CurrentBackend().SyncMenu(*w);
  return TRUE;
}

HMENU GetMenu(HWND window) {
  std::lock_guard<std::recursive_mutex> guard(ModelLock());
  WindowObj* w = FindWindowObj(window);
  return (w && !(w->style & WS_CHILD)) ? w->menu : nullptr;
}

BOOL DrawMenuBar(HWND window) {
  std::lock_guard<std::recursive_mutex> guard(ModelLock());
  WindowObj* w = FindWindowObj(window);
  if (!w) return FALSE;
  CurrentBackend().SyncMenu(*w);
  return TRUE;
}

}  // namespace plat
