#include "shell/window/user_paste.h"

#include <gdk/gdkkeysyms.h>

namespace velto::shell {

namespace {

constexpr const char* kGateKey = "velto-user-paste-gate";

// As long as the page scripts keep a paste key press armed: their fallback
// reads the clipboard when the key comes up.
constexpr gint64 kUserPasteWindowUs = 5 * G_USEC_PER_SEC;

struct PasteGate {
  gint64 allowed_until_us = 0;
};

PasteGate* gate_of(WebKitWebView* view) {
  return static_cast<PasteGate*>(g_object_get_data(G_OBJECT(view), kGateKey));
}

bool is_paste_key(const GdkEventKey* event) {
  const auto state = event->state & gtk_accelerator_get_default_mod_mask();
  const bool control = (state & ~GDK_SHIFT_MASK) == GDK_CONTROL_MASK;
  const bool shift_only = state == GDK_SHIFT_MASK;
  switch (event->keyval) {
    case GDK_KEY_v:
    case GDK_KEY_V:
      return control;
    case GDK_KEY_Insert:
    case GDK_KEY_KP_Insert:
      return shift_only;
    default:
      return false;
  }
}

gboolean on_key_press(GtkWidget* widget, GdkEventKey* event, gpointer) {
  // Only events from the window system reach this handler; a page cannot
  // make one.
  if (is_paste_key(event)) allow_user_paste(WEBKIT_WEB_VIEW(widget));
  return FALSE;  // the key goes on to the page as usual
}

gboolean on_permission_request(WebKitWebView* view, WebKitPermissionRequest* request, gpointer) {
  if (!WEBKIT_IS_CLIPBOARD_PERMISSION_REQUEST(request)) return FALSE;
  PasteGate* gate = gate_of(view);
  const bool allowed = gate != nullptr && g_get_monotonic_time() <= gate->allowed_until_us;
  // One read per paste the user asked for.
  if (gate != nullptr) gate->allowed_until_us = 0;
  if (allowed) {
    webkit_permission_request_allow(request);
  } else {
    webkit_permission_request_deny(request);
  }
  return TRUE;
}

}  // namespace

void guard_clipboard_reads(WebKitWebView* view) {
  if (gate_of(view) != nullptr) return;
  g_object_set_data_full(G_OBJECT(view), kGateKey, new PasteGate{},
                         +[](gpointer data) { delete static_cast<PasteGate*>(data); });
  g_signal_connect(view, "key-press-event", G_CALLBACK(&on_key_press), nullptr);
  g_signal_connect(view, "permission-request", G_CALLBACK(&on_permission_request), nullptr);
}

void allow_user_paste(WebKitWebView* view) {
  if (PasteGate* gate = gate_of(view)) {
    gate->allowed_until_us = g_get_monotonic_time() + kUserPasteWindowUs;
  }
}

}  // namespace velto::shell
