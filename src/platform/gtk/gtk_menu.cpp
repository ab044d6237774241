// The menu model mirrored into a GtkMenuBar. The bar is rebuilt from the model
// when items are added or removed (once, when the loop is next idle), and a
// check or grey mark reaches its widget at once. A GtkCheckMenuItem toggles
// itself when chosen; the model decides, so its state is put back before
// WM_COMMAND is posted.
#include <map>
#include <utility>

#include "platform/gtk/gtk_internal.h"
#include "platform/menu.h"
#include "platform/text.h"

namespace plat::gtk {
namespace {

struct Mirror {
  NativeWindow* window = nullptr;  // the window whose bar mirrors the model
  std::map<HMENU, GtkWidget*> shells;
  std::map<std::pair<HMENU, size_t>, GtkWidget*> items;
  bool dirty = false;
  bool inLoop = false;
};

Mirror& M() {
  static Mirror* m = new Mirror;
  return *m;
}

void OnItemActivate(GtkMenuItem* widget, gpointer data);

void PutCheck(GtkWidget* w, bool checked) {
  if (!GTK_IS_CHECK_MENU_ITEM(w)) return;
  g_signal_handlers_block_by_func(w, reinterpret_cast<gpointer>(OnItemActivate), nullptr);
  gtk_check_menu_item_set_active(GTK_CHECK_MENU_ITEM(w), checked);
  g_signal_handlers_unblock_by_func(w, reinterpret_cast<gpointer>(OnItemActivate), nullptr);
}

void OnItemActivate(GtkMenuItem* widget, gpointer) {
  UINT id = GPOINTER_TO_UINT(g_object_get_data(G_OBJECT(widget), "zel-id"));
  HMENU root = M().window ? M().window->mirrored : nullptr;
  UINT state = GetMenuState(root, id, MF_BYCOMMAND);
  PutCheck(GTK_WIDGET(widget), state != UINT(-1) && (state & MF_CHECKED));
  if (state == UINT(-1) || (state & (MF_GRAYED | MF_DISABLED))) return;
  // GTK activates the item before it closes the menu; the program hears the
  // end of the menu loop first, as on Windows.
  if (M().inLoop) {
    M().inLoop = false;
    detail::OnMenuLoop(false);
  }
  detail::OnMenuCommand(id);
}

void OnPopupShow(GtkWidget*, gpointer) {
  if (M().inLoop) return;
  M().inLoop = true;
  detail::OnMenuLoop(true);
}

void OnBarDeactivate(GtkMenuShell*, gpointer) {
  if (!M().inLoop) return;
  M().inLoop = false;
  detail::OnMenuLoop(false);
}

void Fill(GtkWidget* shell, HMENU menu, bool topLevel) {
  std::lock_guard<std::recursive_mutex> guard(detail::ModelLock());
  detail::MenuObj* m = detail::FindMenuObj(menu);
  if (!m) return;
  M().shells[menu] = shell;
  for (size_t i = 0; i < m->items.size(); ++i) {
    const detail::MenuItem& it = m->items[i];
    GtkWidget* w;
    if (it.flags & MF_SEPARATOR) {
      w = gtk_separator_menu_item_new();
    } else if (it.flags & MF_POPUP) {
      w = gtk_menu_item_new_with_label(Cp932ToUtf8(it.text).c_str());
      GtkWidget* sub = gtk_menu_new();
      gtk_menu_item_set_submenu(GTK_MENU_ITEM(w), sub);
      if (topLevel) g_signal_connect(sub, "show", G_CALLBACK(OnPopupShow), nullptr);
      Fill(sub, it.sub, false);
    } else {
      w = gtk_check_menu_item_new_with_label(Cp932ToUtf8(it.text).c_str());
      gtk_check_menu_item_set_active(GTK_CHECK_MENU_ITEM(w), (it.flags & MF_CHECKED) != 0);
      g_object_set_data(G_OBJECT(w), "zel-id", GUINT_TO_POINTER(UINT(it.id)));
      g_signal_connect(w, "activate", G_CALLBACK(OnItemActivate), nullptr);
    }
    gtk_widget_set_sensitive(w, !(it.flags & (MF_GRAYED | MF_DISABLED)));
    M().items[{menu, i}] = w;
    gtk_menu_shell_append(GTK_MENU_SHELL(shell), w);
  }
}

gboolean RebuildIdle(gpointer) {
  if (M().dirty && M().window) {
    NativeWindow* nw = M().window;
    RebuildMenuBar(*nw, nw->mirrored);
    PlaceMenuBar(*nw);
  }
  M().dirty = false;
  return G_SOURCE_REMOVE;
}

}  // namespace

void RebuildMenuBar(NativeWindow& nw, HMENU menu) {
  if (nw.menubar) gtk_widget_destroy(nw.menubar);
  nw.menubar = nullptr;
  nw.menuInOverlay = false;
  nw.mirrored = menu;
  M().shells.clear();
  M().items.clear();
  M().dirty = false;
  M().inLoop = false;
  M().window = &nw;
  if (!menu) return;
  GtkWidget* bar = gtk_menu_bar_new();
  // Over the picture in full screen the bar needs a background of its own.
  gtk_style_context_add_class(gtk_widget_get_style_context(bar), "zel-menubar");
  g_signal_connect(bar, "deactivate", G_CALLBACK(OnBarDeactivate), nullptr);
  Fill(bar, menu, true);
  nw.menubar = bar;
}

void MenuItemChanged(HMENU menu, size_t index) {
  if (M().dirty) return;  // the coming rebuild reads the model
  auto it = M().items.find({menu, index});
  if (it == M().items.end()) return;
  std::lock_guard<std::recursive_mutex> guard(detail::ModelLock());
  detail::MenuObj* m = detail::FindMenuObj(menu);
  if (!m || index >= m->items.size()) return;
  const detail::MenuItem& item = m->items[index];
  PutCheck(it->second, (item.flags & MF_CHECKED) != 0);
  gtk_widget_set_sensitive(it->second, !(item.flags & (MF_GRAYED | MF_DISABLED)));
}

void MenuStructureChanged(HMENU menu) {
  if (!M().shells.count(menu) || M().dirty) return;
  M().dirty = true;
  g_idle_add(RebuildIdle, nullptr);
}

void MenuForgotten(HMENU menu) {
  M().shells.erase(menu);
  if (M().window && M().window->mirrored == menu) M().window->mirrored = nullptr;
}

}  // namespace plat::gtk
