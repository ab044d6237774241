// Inside the desktop backend: what its source files share. Other parts of the
// layer that build GTK widgets on the main window (child controls, dialogs)
// find the window's layers here.
#pragma once

#include <gtk/gtk.h>

#include "platform/winmodel.h"

namespace plat::gtk {

// The widgets of one top-level window:
//   GtkWindow > GtkBox (vertical) > [GtkMenuBar while windowed] GtkOverlay
//   GtkOverlay > GtkDrawingArea (the picture), GtkFixed (child controls),
//                [GtkMenuBar in full screen, over the top rows of the picture]
struct NativeWindow {
  HWND hwnd = nullptr;
  GtkWidget* window = nullptr;
  GtkWidget* vbox = nullptr;
  GtkWidget* overlay = nullptr;
  GtkWidget* area = nullptr;
  GtkWidget* fixed = nullptr;
  GtkWidget* menubar = nullptr;
  HMENU mirrored = nullptr;  // the model menu the menu bar shows
  bool fullscreen = false;   // as applied to GTK
  bool menuInOverlay = false;
  bool shown = false;
  bool iconicExpected = false;  // what the model last asked for
};

NativeWindow* FindNative(HWND h);
// The main window's child-control layer (a GtkFixed over the picture, in
// client coordinates at scale 1), or null.
GtkWidget* ChildLayer(HWND h);
GtkWindow* GtkWindowOf(HWND h);

// Puts the menu bar where the window's mode wants it (gtk_backend.cpp).
void PlaceMenuBar(NativeWindow& nw);

// Menus (gtk_menu.cpp).
void RebuildMenuBar(NativeWindow& nw, HMENU menu);
void MenuItemChanged(HMENU menu, size_t index);
void MenuStructureChanged(HMENU menu);
void MenuForgotten(HMENU menu);

// Message boxes (gtk_msgbox.cpp).
int GtkMessageBox(HWND owner, LPCSTR text, LPCSTR caption, UINT flags);

// UTF-8 text of a u8 literal.
inline const char* U8(const char8_t* s) { return reinterpret_cast<const char*>(s); }

}  // namespace plat::gtk
