// The desktop backend on GTK 3: the main window with its menu bar and 800 x 600
// drawing area, the message queue as a GLib source, toolkit events turned into
// input state and Windows messages, activation, full screen and pointer warps.
#include <gtk/gtk.h>

#include <atomic>
#include <cmath>
#include <cstdio>
#include <map>
#include <mutex>

#include "platform/backend.h"
#include "platform/gtk/gtk_internal.h"
#include "platform/input_state.h"
#include "platform/kernel.h"
#include "platform/msgbox.h"
#include "platform/present.h"
#include "platform/resource.h"
#include "platform/text.h"
#include "platform/thread.h"

namespace plat {
namespace gtk {
namespace {

using detail::PictureGeometry;
using detail::WindowObj;

// Shared by the whole backend. windows, peekDepth, debounce, monitorScale and wheelRest have no
// lock, so they belong to the GTK thread; geometry is copied in and out under geomLock, and the
// atomics can be read or set without it.
struct Desktop {
  std::map<HWND, NativeWindow*> windows;
  std::mutex geomLock;
  std::map<HWND, PictureGeometry> geometry;  // under geomLock
  std::atomic<bool> appActive{false};
  std::atomic<bool> redrawQueued{false};
  std::atomic<int> menuHeight{24};
  int peekDepth = 0;
  guint debounce = 0;
  double monitorScale = 1.0;
  double wheelRest = 0;
};

// Built on first use and kept for the life of the process, so a late callback during exit still
// finds valid state.
Desktop& D() {
  static Desktop* d = new Desktop;
  return *d;
}

// --- the message queue as a GLib source --------------------------------------

gboolean QueuePrepare(GSource*, gint* timeout) {
  *timeout = -1;
  // The timeout of -1 sets no wake-up time of its own, so a sleeping loop learns of a new message
  // through Wakeup(). While PumpEvents runs, peekDepth is above 0 and the source reports nothing
  // ready: that call handles toolkit events without dispatching queued messages from here.
  return D().peekDepth == 0 && detail::QueueHasMessages();
}

// GLib asks again after polling, so a message that arrived during the sleep is dispatched in the
// same iteration.
gboolean QueueCheck(GSource*) { return D().peekDepth == 0 && detail::QueueHasMessages(); }

// Runs only in loops other than the engine's own pump (message boxes, dialogs):
// one queued message per dispatch, as the engine's pump takes them.
gboolean QueueDispatch(GSource*, GSourceFunc, gpointer) {
  detail::DispatchOneQueued();
  return G_SOURCE_CONTINUE;
}

// Prepare, check and dispatch; there is no finalizer because the source holds no data of its own.
GSourceFuncs kQueueFuncs = {QueuePrepare, QueueCheck, QueueDispatch, nullptr, nullptr, nullptr};

// --- picture geometry ----------------------------------------------------------

// The picture inside the drawing area: scaled to fit, centred (letterboxed).
void PictureInArea(int aw, int ah, double* scale, double* ox, double* oy) {
  // The smaller ratio wins so that both sides fit. An area of 1000 x 600 gives 1.25 and 1.0, so
  // the scale is 1.0, with ox = (1000 - 800) / 2 = 100 and oy = 0.
  double s = std::min(aw / double(kPictureWidth), ah / double(kPictureHeight));
  // An area with no width or height would give scale 0, and InPicture divides by the scale.
  if (s <= 0) s = 1.0;
  *scale = s;
  *ox = std::floor((aw - kPictureWidth * s) / 2);
  *oy = std::floor((ah - kPictureHeight * s) / 2);
}

// Records where the picture's top left corner lies in root coordinates, and its scale, for
// Geometry(). Allocation, configure and map all call it, since each can change the origin or the
// size.
void UpdateGeometry(NativeWindow& nw) {
  GdkWindow* gw = gtk_widget_get_window(nw.area);
  // Before the area is realized it has no GDK window and so no origin; any earlier entry stays as
  // it was.
  if (!gw) return;
  int rx = 0, ry = 0;
  gdk_window_get_origin(gw, &rx, &ry);
  GtkAllocation a;
  gtk_widget_get_allocation(nw.area, &a);
  double s, ox, oy;
  PictureInArea(a.width, a.height, &s, &ox, &oy);
  // Locked just for the store; the GTK calls above are done by then, so a reader waits briefly at
  // most.
  std::lock_guard<std::mutex> guard(D().geomLock);
  D().geometry[nw.hwnd] = PictureGeometry{rx + int(ox), ry + int(oy), s};
}

// --- activation ------------------------------------------------------------------

bool AnyToplevelActive() {
  bool active = false;
  GList* list = gtk_window_list_toplevels();
  for (GList* l = list; l; l = l->next) {
    GtkWindow* w = GTK_WINDOW(l->data);
    // Popup windows, such as open menus, are toplevels in GTK's list too; the type test leaves
    // them out.
    if (gtk_window_get_window_type(w) == GTK_WINDOW_TOPLEVEL && gtk_window_is_active(w)) active = true;
  }
  // The list is ours to free, but the windows in it are not.
  g_list_free(list);
  return active;
}

// Moving the focus from the main window to our own message box or dialog
// passes through a moment with no active window; only a state that lasts
// counts as the application's activation change.
gboolean DebouncedActivation(gpointer) {
  // Returning G_SOURCE_REMOVE ends this timer, so its id is cleared first; otherwise
  // ScheduleActivationCheck would try to remove a source that no longer exists.
  D().debounce = 0;
  bool now = AnyToplevelActive();
  if (now != D().appActive.load()) {
    // Stored before the notification, so code that runs from it and asks AppActive() gets the new
    // state.
    D().appActive.store(now);
    detail::OnAppActivated(now);
  }
  return G_SOURCE_REMOVE;
}

// Restarts the 60 ms wait on each call. If the main window loses focus at 0 ms and our dialog
// gains it at 20 ms with another call here, one check runs at about 80 ms, finds an active window
// and reports nothing.
void ScheduleActivationCheck() {
  if (D().debounce) g_source_remove(D().debounce);
  D().debounce = g_timeout_add(60, DebouncedActivation, nullptr);
}

// --- window signals ----------------------------------------------------------------

gboolean OnDelete(GtkWidget*, GdkEvent*, gpointer data) {
  detail::OnCloseRequest(static_cast<NativeWindow*>(data)->hwnd);
  return TRUE;  // the program decides, and destroys the window itself
}

gboolean OnDraw(GtkWidget* widget, cairo_t* cr, gpointer) {
  int aw = gtk_widget_get_allocated_width(widget), ah = gtk_widget_get_allocated_height(widget);
  // Black over the whole area first; what the picture leaves uncovered is the letterbox.
  cairo_set_source_rgb(cr, 0, 0, 0);
  cairo_paint(cr);
  double s, ox, oy;
  PictureInArea(aw, ah, &s, &ox, &oy);
  // The cairo surface wraps the front buffer without copying it, so the lock is held until the
  // surface has been drawn and destroyed.
  std::lock_guard<std::mutex> guard(detail::FrontLock());
  cairo_surface_t* surface = cairo_image_surface_create_for_data(
      reinterpret_cast<unsigned char*>(detail::FrontPixels()), CAIRO_FORMAT_RGB24, kPictureWidth,
      kPictureHeight, kPictureWidth * 4);
  // Translation comes before scaling because ox and oy are in area pixels. Both precede the
  // source, since cairo fixes a source to the transformation in force when it is set.
  cairo_translate(cr, ox, oy);
  cairo_scale(cr, s, s);
  cairo_set_source_surface(cr, surface, 0, 0);
  // At scale 1.0 pixels are copied unchanged; other scales are smoothed.
  cairo_pattern_set_filter(cairo_get_source(cr), s == 1.0 ? CAIRO_FILTER_NEAREST : CAIRO_FILTER_GOOD);
  cairo_rectangle(cr, 0, 0, kPictureWidth, kPictureHeight);
  cairo_fill(cr);
  cairo_surface_destroy(surface);
  return TRUE;
}

// A new size changes scale and offsets, so the geometry is renewed before the window model is told
// of the exposure.
void OnAreaAllocate(GtkWidget*, GdkRectangle*, gpointer data) {
  auto* nw = static_cast<NativeWindow*>(data);
  UpdateGeometry(*nw);
  detail::OnExposedAfterChange(nw->hwnd);
}

gboolean OnConfigure(GtkWidget* widget, GdkEvent*, gpointer data) {
  auto* nw = static_cast<NativeWindow*>(data);
  UpdateGeometry(*nw);
  // A full-screen position is not passed on as a move of the window.
  if (!nw->fullscreen) {
    int x = 0, y = 0;
    gtk_window_get_position(GTK_WINDOW(widget), &x, &y);
    // GTK positions are in logical units and the model's are in device pixels: with a factor of 2,
    // (100, 50) is reported as (200, 100). SyncPosition divides by the same factor.
    double k = D().monitorScale;
    detail::OnMoved(nw->hwnd, int(x * k), int(y * k));
  }
  return FALSE;
}

gboolean OnMap(GtkWidget*, GdkEvent*, gpointer data) {
  auto* nw = static_cast<NativeWindow*>(data);
  UpdateGeometry(*nw);
  InvalidateRect(nw->hwnd, nullptr, TRUE);
  return FALSE;
}

// The window's own activation and focus are reported at once; the application-wide state waits for
// the debounced check.
void OnIsActive(GObject* obj, GParamSpec*, gpointer data) {
  auto* nw = static_cast<NativeWindow*>(data);
  bool active = gtk_window_is_active(GTK_WINDOW(obj));
  detail::OnWindowActivated(nw->hwnd, active);
  detail::OnFocusChanged(nw->hwnd, active);
  ScheduleActivationCheck();
}

gboolean OnWindowState(GtkWidget* widget, GdkEventWindowState* ev, gpointer data) {
  auto* nw = static_cast<NativeWindow*>(data);
  if (ev->changed_mask & GDK_WINDOW_STATE_ICONIFIED) {
    bool iconic = (ev->new_window_state & GDK_WINDOW_STATE_ICONIFIED) != 0;
    // SyncVisibility sets iconicExpected before it asks GTK to iconify, so the resulting event
    // matches the flag and is not reported back. A mismatch means the change came from outside the
    // program.
    if (iconic && !nw->iconicExpected) {
      nw->iconicExpected = true;
      detail::OnIconified(nw->hwnd);
    } else if (!iconic && nw->iconicExpected) {
      // Restored from the task bar: the program hears SC_RESTORE while the
      // window still counts as iconic, and the default procedure restores it.
      detail::OnDeiconified(nw->hwnd);
    }
    if (!iconic) detail::OnExposedAfterChange(nw->hwnd);
  }
  if ((ev->changed_mask & GDK_WINDOW_STATE_MAXIMIZED) &&
      (ev->new_window_state & GDK_WINDOW_STATE_MAXIMIZED)) {
    // The window is never maximised: maximise switches to full screen.
    gtk_window_unmaximize(GTK_WINDOW(widget));
    detail::OnMaximizeRequest(nw->hwnd);
  }
  return FALSE;
}

// --- events before GTK sees them ---------------------------------------------------

NativeWindow* MainNative() { return FindNative(detail::MainWindow()); }

// Compares toplevels, so events on GDK windows nested in the main window count, while those of
// dialogs and message boxes do not.
bool IsMainToplevel(GdkWindow* w) {
  NativeWindow* nw = MainNative();
  if (!nw || !w) return false;
  GdkWindow* top = gtk_widget_get_window(nw->window);
  return top && gdk_window_get_toplevel(w) == top;
}

// Needs the exact GDK window, unlike IsMainToplevel, so a press on the menu bar or on a child
// control with its own window is not taken for the picture.
bool IsAreaWindow(GdkWindow* w) {
  NativeWindow* nw = MainNative();
  return nw && w && w == gtk_widget_get_window(nw->area);
}

// A point of the drawing area lies in the picture (not in the letterbox).
bool InPicture(NativeWindow& nw, double x, double y) {
  GtkAllocation a;
  gtk_widget_get_allocation(nw.area, &a);
  double s, ox, oy;
  PictureInArea(a.width, a.height, &s, &ox, &oy);
  // Reverses the mapping of OnDraw. In an area of 1000 x 600, x = 100 gives px = 0 and is inside,
  // x = 99 gives -1 and x = 900 gives 800, both outside.
  double px = (x - ox) / s, py = (y - oy) / s;
  return px >= 0 && py >= 0 && px < kPictureWidth && py < kPictureHeight;
}

// GDK numbers left, middle, right as 1, 2, 3; the input state takes left, right, middle as 0, 1,
// 2. Other buttons become -1.
int DiButton(guint button) { return button == 1 ? 0 : button == 3 ? 1 : button == 2 ? 2 : -1; }

void HandleKey(GdkEventKey* ev, bool down) {
  // Hardware keycodes lie 8 above the evdev codes; smaller values are passed as 0.
  BYTE dik = detail::DikFromEvdev(ev->hardware_keycode >= 8 ? ev->hardware_keycode - 8u : 0u);
  // Lowered so that a key finds the same table entry with and without Shift.
  const char* name = gdk_keyval_name(gdk_keyval_to_lower(ev->keyval));
  const detail::KeyInfo* k = detail::KeyByName(name);
  // The code from the physical key wins; the one found by key name just fills in when there is
  // none. The virtual key comes from the name alone.
  if (!dik && k) dik = k->dik;
  detail::InputKey(dik, k ? k->vk : 0, down, IsMainToplevel(ev->window));
}

void HandleScroll(GdkEventScroll* ev) {
  if (!IsMainToplevel(ev->window)) return;
  int notches = 0;
  if (ev->direction == GDK_SCROLL_UP)
    notches = 1;
  else if (ev->direction == GDK_SCROLL_DOWN)
    notches = -1;
  else if (ev->direction == GDK_SCROLL_SMOOTH) {
    // Smooth deltas are positive downwards but notches are positive upwards, hence the
    // subtraction. The rest carries over between events: three deltas of -0.4 add up to 1.2, which
    // gives one notch and leaves 0.2.
    D().wheelRest -= ev->delta_y;
    while (D().wheelRest >= 1.0) {
      ++notches;
      D().wheelRest -= 1.0;
    }
    while (D().wheelRest <= -1.0) {
      --notches;
      D().wheelRest += 1.0;
    }
  }
  // One call per notch, so several notches in one event are not merged.
  for (; notches > 0; --notches) detail::InputWheel(WHEEL_DELTA);
  for (; notches < 0; ++notches) detail::InputWheel(-WHEEL_DELTA);
}

// Replaces GTK's own event handler: input state is updated first, then the event goes on to the
// widgets.
void OnGdkEvent(GdkEvent* ev, gpointer) {
  switch (ev->type) {
    case GDK_KEY_PRESS:
      HandleKey(&ev->key, true);
      break;
    case GDK_KEY_RELEASE:
      HandleKey(&ev->key, false);
      break;
    case GDK_BUTTON_PRESS: {
      // Only a press on the picture counts: a press on a menu must not.
      NativeWindow* nw = MainNative();
      bool inside = nw && IsAreaWindow(ev->button.window) && InPicture(*nw, ev->button.x, ev->button.y);
      // The position is set before the button, so the press is handled at the place where it
      // happened.
      if (inside) detail::InputPointer(int(ev->button.x_root), int(ev->button.y_root));
      detail::InputButton(DiButton(ev->button.button), true, inside);
      break;
    }
    case GDK_BUTTON_RELEASE:
      // Not limited to the picture: a button pressed on it may be let go anywhere, and must not
      // stay held.
      detail::InputButton(DiButton(ev->button.button), false, false);
      break;
    case GDK_MOTION_NOTIFY:
      detail::InputPointer(int(ev->motion.x_root), int(ev->motion.y_root));
      break;
    case GDK_LEAVE_NOTIFY:
      // Crossings caused by a grab starting or ending are skipped; they do not mean the pointer
      // moved out.
      if (IsAreaWindow(ev->crossing.window) && ev->crossing.mode == GDK_CROSSING_NORMAL)
        detail::InputPointer(int(ev->crossing.x_root), int(ev->crossing.y_root));
      break;
    case GDK_SCROLL:
      HandleScroll(&ev->scroll);
      break;
    case GDK_GRAB_BROKEN:
      // After a broken grab or a lost focus the release may go to another window, so held buttons
      // are let go here.
      detail::InputReleaseButtons();
      break;
    case GDK_FOCUS_CHANGE:
      if (!ev->focus_change.in) detail::InputReleaseButtons();
      break;
    default:
      break;
  }
  // Every event must be passed on, or widgets would no longer draw, resize or take input.
  gtk_main_do_event(ev);
}

// --- the backend -------------------------------------------------------------------

void WarpNow(int sx, int sy) {
  GdkDisplay* d = gdk_display_get_default();
  if (!d) return;
  GdkSeat* seat = gdk_display_get_default_seat(d);
  GdkDevice* ptr = seat ? gdk_seat_get_pointer(seat) : nullptr;
  if (ptr) gdk_device_warp(ptr, gdk_display_get_default_screen(d), sx, sy);
}

// Carries a warp from another thread to the main loop; WarpIdle frees it.
struct WarpRequest {
  int x, y;
};

gboolean WarpIdle(gpointer data) {
  auto* r = static_cast<WarpRequest*>(data);
  WarpNow(r->x, r->y);
  delete r;
  return G_SOURCE_REMOVE;
}

gboolean RedrawIdle(gpointer) {
  // Cleared before the draw is queued, so a request that comes in meanwhile schedules a new idle
  // call instead of being lost.
  D().redrawQueued.store(false);
  if (NativeWindow* nw = MainNative()) gtk_widget_queue_draw(nw->area);
  return G_SOURCE_REMOVE;
}

void SetIcon(GtkWidget* window) {
  HINSTANCE module = GetModuleHandleA(nullptr);
  HRSRC r = FindResourceA(module, MAKEINTRESOURCEA(135), RT_GROUP_ICON);
  if (!r) return;
  const auto* p = static_cast<const unsigned char*>(LockResource(LoadResource(module, r)));
  DWORD size = SizeofResource(module, r);
  // The data starts with 'Z', 'I', a width byte and a height byte, followed by RGBA rows without
  // padding.
  if (!p || size < 4 || p[0] != 'Z' || p[1] != 'I') return;
  int w = p[2], h = p[3];
  // A 32 x 32 icon needs 4 + 4096 bytes; shorter data is rejected before the pixels are read.
  if (size < 4u + DWORD(w * h * 4)) return;
  GBytes* bytes = g_bytes_new(p + 4, size_t(w * h * 4));
  GdkPixbuf* pb = gdk_pixbuf_new_from_bytes(bytes, GDK_COLORSPACE_RGB, TRUE, 8, w, h, w * 4);
  gtk_window_set_icon(GTK_WINDOW(window), pb);
  g_object_unref(pb);
  g_bytes_unref(bytes);
}

}  // namespace

// Windowed: above the picture; full screen: over its top rows.
void PlaceMenuBar(NativeWindow& nw) {
  if (!nw.menubar) return;
  bool wantOverlay = nw.fullscreen;
  // A freshly built bar has no parent yet, so it gets past this test even when the mode is
  // unchanged.
  if (wantOverlay == nw.menuInOverlay && gtk_widget_get_parent(nw.menubar)) return;
  // Removing the bar from its parent drops the parent's reference, which may be the last one; ours
  // keeps it alive until the new parent holds it.
  g_object_ref(nw.menubar);
  if (GtkWidget* parent = gtk_widget_get_parent(nw.menubar))
    gtk_container_remove(GTK_CONTAINER(parent), nw.menubar);
  if (wantOverlay) {
    gtk_widget_set_valign(nw.menubar, GTK_ALIGN_START);
    gtk_overlay_add_overlay(GTK_OVERLAY(nw.overlay), nw.menubar);
  } else {
    gtk_widget_set_valign(nw.menubar, GTK_ALIGN_FILL);
    gtk_box_pack_start(GTK_BOX(nw.vbox), nw.menubar, FALSE, FALSE, 0);
    gtk_box_reorder_child(GTK_BOX(nw.vbox), nw.menubar, 0);
  }
  nw.menuInOverlay = wantOverlay;
  g_object_unref(nw.menubar);
  gtk_widget_show_all(nw.menubar);
}

namespace {

void ApplyFullScreen(NativeWindow& nw, bool fs) {
  if (fs == nw.fullscreen) return;
  // Set before PlaceMenuBar, which reads it to choose the bar's place.
  nw.fullscreen = fs;
  if (fs)
    gtk_window_fullscreen(GTK_WINDOW(nw.window));
  else
    gtk_window_unfullscreen(GTK_WINDOW(nw.window));
  PlaceMenuBar(nw);
}

class GtkBackend : public detail::Backend {
 public:
  bool IsHeadless() const override { return false; }

  bool CreateNative(WindowObj& w) override {
    if (w.parent) return true;  // child controls build their own widgets
    auto* nw = new NativeWindow;
    nw->hwnd = w.id;
    nw->window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    gtk_window_set_title(GTK_WINDOW(nw->window), Cp932ToUtf8(w.title).c_str());
    SetIcon(nw->window);
    nw->vbox = gtk_box_new(GTK_ORIENTATION_VERTICAL, 0);
    nw->overlay = gtk_overlay_new();
    nw->area = gtk_drawing_area_new();
    // Also the smallest size the area can shrink to, so a window is not made smaller than the
    // unscaled picture.
    gtk_widget_set_size_request(nw->area, kPictureWidth, kPictureHeight);
    gtk_widget_set_can_focus(nw->area, TRUE);
    gtk_widget_add_events(nw->area, GDK_BUTTON_PRESS_MASK | GDK_BUTTON_RELEASE_MASK |
                                        GDK_POINTER_MOTION_MASK | GDK_SCROLL_MASK | GDK_SMOOTH_SCROLL_MASK |
                                        GDK_LEAVE_NOTIFY_MASK | GDK_ENTER_NOTIFY_MASK | GDK_KEY_PRESS_MASK |
                                        GDK_KEY_RELEASE_MASK);
    nw->fixed = gtk_fixed_new();
    gtk_container_add(GTK_CONTAINER(nw->overlay), nw->area);
    gtk_overlay_add_overlay(GTK_OVERLAY(nw->overlay), nw->fixed);
    // The layer of child controls covers the whole picture; without pass-through its empty parts
    // would keep mouse events from the area.
    gtk_overlay_set_overlay_pass_through(GTK_OVERLAY(nw->overlay), nw->fixed, TRUE);
    gtk_box_pack_end(GTK_BOX(nw->vbox), nw->overlay, TRUE, TRUE, 0);
    gtk_container_add(GTK_CONTAINER(nw->window), nw->vbox);
    // The handlers hold nw as a bare pointer, which is why DestroyNative disconnects them before
    // deleting it.
    g_signal_connect(nw->window, "delete-event", G_CALLBACK(OnDelete), nw);
    g_signal_connect(nw->window, "configure-event", G_CALLBACK(OnConfigure), nw);
    g_signal_connect(nw->window, "map-event", G_CALLBACK(OnMap), nw);
    g_signal_connect(nw->window, "window-state-event", G_CALLBACK(OnWindowState), nw);
    g_signal_connect(nw->window, "notify::is-active", G_CALLBACK(OnIsActive), nw);
    g_signal_connect(nw->area, "draw", G_CALLBACK(OnDraw), nw);
    g_signal_connect(nw->area, "size-allocate", G_CALLBACK(OnAreaAllocate), nw);
    // Shows the contents but not the window, which SyncVisibility brings up later.
    gtk_widget_show_all(nw->vbox);
    D().windows[w.id] = nw;
    nw->fullscreen = false;
    return true;
  }

  void DestroyNative(WindowObj& w) override {
    NativeWindow* nw = FindNative(w.id);
    if (!nw) return;
    // Taken out of both maps first, so anything that runs during the teardown no longer finds the
    // window. Disconnecting comes before gtk_widget_destroy, whose signals would otherwise reach
    // our handlers, and nw is deleted last.
    D().windows.erase(w.id);
    {
      std::lock_guard<std::mutex> guard(D().geomLock);
      D().geometry.erase(w.id);
    }
    g_signal_handlers_disconnect_by_data(nw->window, nw);
    g_signal_handlers_disconnect_by_data(nw->area, nw);
    gtk_widget_destroy(nw->window);
    delete nw;
  }

  void SyncTitle(WindowObj& w) override {
    if (NativeWindow* nw = FindNative(w.id))
      gtk_window_set_title(GTK_WINDOW(nw->window), Cp932ToUtf8(w.title).c_str());
  }

  void SyncVisibility(WindowObj& w) override {
    NativeWindow* nw = FindNative(w.id);
    if (!nw) return;
    if (w.visible && !nw->shown) {
      nw->shown = true;
      // Applied before the window is shown, so it appears in the right mode at once; SyncStyle
      // ignores hidden windows.
      ApplyFullScreen(*nw, detail::IsFullScreenStyle(w.style));
      gtk_widget_show(nw->window);
    } else if (!w.visible && nw->shown) {
      nw->shown = false;
      gtk_widget_hide(nw->window);
    }
    if (w.iconic != nw->iconicExpected) {
      // Set before the GTK call, so OnWindowState recognises the event as our own doing.
      nw->iconicExpected = w.iconic;
      if (w.iconic)
        gtk_window_iconify(GTK_WINDOW(nw->window));
      else
        gtk_window_deiconify(GTK_WINDOW(nw->window));
    }
  }

  void SyncStyle(WindowObj& w) override {
    NativeWindow* nw = FindNative(w.id);
    if (!nw || !nw->shown || !w.visible) return;
    ApplyFullScreen(*nw, detail::IsFullScreenStyle(w.style));
  }

  void SyncPosition(WindowObj& w) override {
    NativeWindow* nw = FindNative(w.id);
    if (!nw || nw->fullscreen) return;
    double k = D().monitorScale;
    gtk_window_move(GTK_WINDOW(nw->window), int(w.rect.left / k), int(w.rect.top / k));
  }

  void SyncMenu(WindowObj& w) override {
    NativeWindow* nw = FindNative(w.id);
    if (!nw) return;
    // Nothing to do when the bar already mirrors this menu, or when there is neither menu nor bar.
    if (nw->mirrored == w.menu && (nw->menubar != nullptr) == (w.menu != nullptr)) return;
    RebuildMenuBar(*nw, w.menu);
    PlaceMenuBar(*nw);
  }

  void SyncMenuStructure(detail::MenuObj& m) override { MenuStructureChanged(m.id); }
  void SyncMenuItem(detail::MenuObj& m, size_t index) override { MenuItemChanged(m.id, index); }
  void MenuDestroyed(detail::MenuObj& m) override { MenuForgotten(m.id); }

  void Raise(WindowObj& w) override {
    NativeWindow* nw = FindNative(w.id);
    if (nw && nw->shown) gtk_window_present(GTK_WINDOW(nw->window));
  }

  void Focus(WindowObj& w) override {
    if (NativeWindow* nw = FindNative(w.id)) gtk_widget_grab_focus(nw->area);
  }

  // Returns a copy. A window with no recorded geometry gets origin 0, 0 and scale 1.
  PictureGeometry Geometry(HWND h) override {
    std::lock_guard<std::mutex> guard(D().geomLock);
    auto it = D().geometry.find(h);
    if (it != D().geometry.end()) return it->second;
    return PictureGeometry{0, 0, 1.0};
  }

  void RequestRedraw(HWND) override {
    // exchange returns the previous value, so a burst of requests queues a single idle call. That
    // call does the GTK work on the main loop, whichever thread asked.
    if (!D().redrawQueued.exchange(true)) g_idle_add(RedrawIdle, nullptr);
  }

  void Wakeup() override { g_main_context_wakeup(nullptr); }

  void WarpPointer(int sx, int sy) override {
    if (IsMainThread())
      WarpNow(sx, sy);
    else
      g_idle_add(WarpIdle, new WarpRequest{sx, sy});
  }

  bool AppActive() override { return D().appActive.load(); }

  void PumpEvents() override {
    ++D().peekDepth;
    // Takes what is pending without blocking, 16 iterations at most, so a steady stream of events
    // cannot hold the caller. The depth is a count, not a flag, so a nested call does not switch
    // the queue source back on too early.
    for (int i = 0; i < 16 && g_main_context_pending(nullptr); ++i) g_main_context_iteration(nullptr, FALSE);
    --D().peekDepth;
  }

  int MenuBarHeight() override { return D().menuHeight.load(); }

  DisplayMode MonitorMode() override {
    GdkDisplay* d = gdk_display_get_default();
    GdkMonitor* m = d ? gdk_display_get_primary_monitor(d) : nullptr;
    if (!m && d) m = gdk_display_get_monitor(d, 0);
    if (!m) return DisplayMode{1024, 768, 32, 60};
    GdkRectangle g;
    gdk_monitor_get_geometry(m, &g);
    // Logical size times scale factor gives pixels: 1920 x 1080 at factor 2 is 3840 x 2160. The
    // rate is in millihertz, so 59940 becomes 59; an unknown rate of 0 becomes 60.
    int k = gdk_monitor_get_scale_factor(m);
    int hz = gdk_monitor_get_refresh_rate(m) / 1000;
    return DisplayMode{g.width * k, g.height * k, 32, hz > 0 ? hz : 60};
  }
};

GtkBackend& G() {
  static GtkBackend* b = new GtkBackend;
  return *b;
}

// Builds a throwaway bar with one item and asks for its natural height, which follows the user's
// theme and font; 24 stands in if GTK gives nothing.
int MeasureMenuBar() {
  GtkWidget* bar = gtk_menu_bar_new();
  GtkWidget* item = gtk_menu_item_new_with_label(U8(u8"システム"));
  gtk_menu_shell_append(GTK_MENU_SHELL(bar), item);
  // A new widget has a floating reference; taking it makes the bar ours, so it survives the
  // destroy call until the final unref.
  g_object_ref_sink(bar);
  gtk_widget_show_all(bar);
  int minimum = 0, natural = 0;
  gtk_widget_get_preferred_height(bar, &minimum, &natural);
  gtk_widget_destroy(bar);
  g_object_unref(bar);
  return natural > 0 ? natural : 24;
}

// Check items whose mark is off show no empty box, as plain Windows items do.
void InstallStyle() {
  GtkCssProvider* css = gtk_css_provider_new();
  gtk_css_provider_load_from_data(
      css,
      "menuitem check:not(:checked) { -gtk-icon-source: none; background: none; border-color: transparent; "
      "box-shadow: none; }"
      ".zel-menubar { background-color: @theme_bg_color; }",
      -1, nullptr);
  gtk_style_context_add_provider_for_screen(gdk_screen_get_default(), GTK_STYLE_PROVIDER(css),
                                            GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
  // The screen keeps its own reference to the provider.
  g_object_unref(css);
}

}  // namespace

// Child controls have no entry, since CreateNative returns early for them, so they give null just
// as destroyed windows do.
NativeWindow* FindNative(HWND h) {
  auto it = D().windows.find(h);
  return it == D().windows.end() ? nullptr : it->second;
}

GtkWidget* ChildLayer(HWND h) {
  NativeWindow* nw = FindNative(h);
  return nw ? nw->fixed : nullptr;
}

GtkWindow* GtkWindowOf(HWND h) {
  NativeWindow* nw = FindNative(h);
  return nw ? GTK_WINDOW(nw->window) : nullptr;
}

}  // namespace gtk

// Call on the thread that will run the GTK loop, before windows are created. When the display
// cannot be opened it returns false with no backend set.
bool InstallGtkBackend(int* argc, char*** argv) {
  g_set_prgname("zel");
  gdk_set_program_class("ZEL");
  if (!gtk_init_check(argc, argv)) {
    std::fprintf(stderr, "zel: cannot open the display\n");
    return false;
  }
  detail::SetMainThread();
  detail::SetBackend(&gtk::G());
  detail::InstallFrontBuffer();
  detail::SetInstanceLockPlace(false, nullptr);
  SetMessageBoxImpl(gtk::GtkMessageBox);
  GSource* source = g_source_new(&gtk::kQueueFuncs, sizeof(GSource));
  g_source_set_priority(source, G_PRIORITY_DEFAULT);
  // A message dispatched from the source may open a message box, whose loop
  // must go on dispatching the queue.
  g_source_set_can_recurse(source, TRUE);
  // The default context takes its own reference, so ours can be dropped right after.
  g_source_attach(source, nullptr);
  g_source_unref(source);
  // Has to follow gtk_init_check, which installs GTK's own handler and would otherwise replace
  // this one.
  gdk_event_handler_set(gtk::OnGdkEvent, nullptr, nullptr);
  gtk::D().menuHeight.store(gtk::MeasureMenuBar());
  GdkDisplay* d = gdk_display_get_default();
  GdkMonitor* m = d ? gdk_display_get_primary_monitor(d) : nullptr;
  if (!m && d) m = gdk_display_get_monitor(d, 0);
  gtk::D().monitorScale = m ? gdk_monitor_get_scale_factor(m) : 1;
  gtk::InstallStyle();
  return true;
}

}  // namespace plat
