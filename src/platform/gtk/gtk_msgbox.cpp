// Message boxes as modal GTK dialogs with Japanese button labels (GTK's own
// labels follow the user's locale). The dialog's loop keeps dispatching the
// window message queue, as a Windows modal loop does.
#include <gtk/gtk.h>

#include "platform/gtk/gtk_internal.h"
#include "platform/kernel.h"
#include "platform/msgbox.h"
#include "platform/text.h"
#include "platform/thread.h"

namespace plat::gtk {
namespace {

struct Button {
  const char8_t* label;
  int id;
};

// The buttons of each button set, left to right.
int Buttons(UINT flags, Button out[3]) {
  const Button ok{u8"OK", IDOK}, cancel{u8"キャンセル", IDCANCEL}, yes{u8"はい", IDYES}, no{u8"いいえ", IDNO},
      abort{u8"中止", IDABORT}, retry{u8"再試行", IDRETRY}, ignore{u8"無視", IDIGNORE};
  switch (flags & 0x0F) {
    case MB_OKCANCEL:
      out[0] = ok, out[1] = cancel;
      return 2;
    case MB_ABORTRETRYIGNORE:
      out[0] = abort, out[1] = retry, out[2] = ignore;
      return 3;
    case MB_YESNOCANCEL:
      out[0] = yes, out[1] = no, out[2] = cancel;
      return 3;
    case MB_YESNO:
      out[0] = yes, out[1] = no;
      return 2;
    case MB_RETRYCANCEL:
      out[0] = retry, out[1] = cancel;
      return 2;
  }
  out[0] = ok;
  return 1;
}

// The close button: Cancel where there is one, OK for an OK box, otherwise the
// answer that does nothing (No, Abort).
int CloseAnswer(UINT flags) {
  switch (flags & 0x0F) {
    case MB_OK:
      return IDOK;
    case MB_YESNO:
      return IDNO;
    case MB_ABORTRETRYIGNORE:
      return IDABORT;
  }
  return IDCANCEL;
}

GtkMessageType TypeFor(UINT flags) {
  switch (flags & 0xF0) {
    case MB_ICONERROR:
      return GTK_MESSAGE_ERROR;
    case MB_ICONQUESTION:
      return GTK_MESSAGE_QUESTION;
    case MB_ICONWARNING:
      return GTK_MESSAGE_WARNING;
    case MB_ICONINFORMATION:
      return GTK_MESSAGE_INFO;
  }
  return GTK_MESSAGE_OTHER;
}

int ShowOnMainThread(HWND owner, LPCSTR text, LPCSTR caption, UINT flags) {
  GtkWindow* parent = GtkWindowOf(owner);
  if (parent && !gtk_widget_get_visible(GTK_WIDGET(parent))) parent = nullptr;
  std::string body = Cp932ToUtf8(text ? text : "");
  GtkWidget* dialog =
      gtk_message_dialog_new(parent, GtkDialogFlags(GTK_DIALOG_MODAL | GTK_DIALOG_DESTROY_WITH_PARENT),
                             TypeFor(flags), GTK_BUTTONS_NONE, "%s", body.c_str());
  gtk_window_set_title(GTK_WINDOW(dialog), Cp932ToUtf8(caption ? caption : "").c_str());
  if (!parent) gtk_window_set_position(GTK_WINDOW(dialog), GTK_WIN_POS_CENTER);
  gtk_window_set_keep_above(GTK_WINDOW(dialog), TRUE);
  Button buttons[3];
  int n = Buttons(flags, buttons);
  for (int i = 0; i < n; ++i)
    gtk_dialog_add_button(GTK_DIALOG(dialog), reinterpret_cast<const char*>(buttons[i].label), buttons[i].id);
  int def = int((flags >> 8) & 0x0F);
  if (def >= n) def = 0;
  gtk_dialog_set_default_response(GTK_DIALOG(dialog), buttons[def].id);
  int r = gtk_dialog_run(GTK_DIALOG(dialog));
  gtk_widget_destroy(dialog);
  if (r <= 0) r = CloseAnswer(flags);
  return r;
}

struct Request {
  HWND owner;
  LPCSTR text;
  LPCSTR caption;
  UINT flags;
  int result;
  HANDLE done;
};

gboolean ShowRequest(gpointer data) {
  auto* r = static_cast<Request*>(data);
  r->result = ShowOnMainThread(r->owner, r->text, r->caption, r->flags);
  SetEvent(r->done);
  return G_SOURCE_REMOVE;
}

}  // namespace

int GtkMessageBox(HWND owner, LPCSTR text, LPCSTR caption, UINT flags) {
  if (IsMainThread()) return ShowOnMainThread(owner, text, caption, flags);
  // GTK belongs to the main thread: another thread's box is shown there.
  Request r{owner, text, caption, flags, IDOK, CreateEventA(nullptr, TRUE, FALSE, nullptr)};
  g_main_context_invoke(nullptr, ShowRequest, &r);
  WaitForSingleObject(r.done, INFINITE);
  CloseHandle(r.done);
  return r.result;
}

}  // namespace plat::gtk
