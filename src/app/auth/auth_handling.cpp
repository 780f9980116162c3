#include "app/auth/auth_handling.h"

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <cstdio>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "app/auth/sign_in_dialog.h"
#include "shell/gobject_ptr.h"
#include "shell/signal.h"

namespace velto {

namespace {

AuthMethod method_of(WebKitAuthenticationRequest* request) {
  return webkit_authentication_request_get_scheme(request) == WEBKIT_AUTHENTICATION_SCHEME_HTTP_BASIC
             ? AuthMethod::HttpBasic
             : AuthMethod::Other;
}

// Answers one challenge with the user's entry.  The credential lives for this
// run only: nothing reaches the disk or a keyring, and the next run asks again.
void answer(WebKitAuthenticationRequest* request, const std::optional<SignInEntry>& entry) {
  if (!entry) {
    webkit_authentication_request_cancel(request);
    return;
  }
  WebKitCredential* credential = webkit_credential_new(
      entry->user.c_str(), entry->password.c_str(), WEBKIT_CREDENTIAL_PERSISTENCE_FOR_SESSION);
  if (credential == nullptr) {
    webkit_authentication_request_authenticate(request, nullptr);
    return;
  }
  webkit_authentication_request_authenticate(request, credential);
  webkit_credential_free(credential);
}

gboolean on_authenticate(const AuthSettings& settings, WebKitWebView* view,
                         WebKitAuthenticationRequest* request) {
  const char* host = webkit_authentication_request_get_host(request);
  if (host == nullptr) return FALSE;
  if (answer_sign_in(settings, host, method_of(request)) != SignInAnswer::Prompt) return FALSE;

  const char* realm = webkit_authentication_request_get_realm(request);
  const SignInTexts texts =
      sign_in_texts(host, realm ? std::optional<std::string_view>(realm) : std::nullopt,
                    webkit_authentication_request_is_retry(request));
  GtkWidget* toplevel = gtk_widget_get_toplevel(GTK_WIDGET(view));
  GtkWindow* parent = GTK_IS_WINDOW(toplevel) ? GTK_WINDOW(toplevel) : nullptr;

  // The engine waits for the answer while the prompt is open; when it gives
  // up on the request itself (the page navigates away, the window closes),
  // the prompt goes without answering.
  auto held = shell::GObjectPtr<WebKitAuthenticationRequest>::ref(request);
  GtkWidget* dialog = show_sign_in_dialog(
      parent, texts, [held](std::optional<SignInEntry> entry) { answer(held.get(), entry); });
  const gulong cancelled = shell::connect_signal<void(WebKitAuthenticationRequest*)>(
      request, "cancelled", [dialog](WebKitAuthenticationRequest*) { gtk_widget_destroy(dialog); });
  // However the prompt goes (answered, cancelled, or with its window), the
  // request no longer points at it.
  shell::connect_signal<void(GtkWidget*)>(dialog, "destroy", [held, cancelled](GtkWidget*) {
    g_signal_handler_disconnect(held.get(), cancelled);
  });
  return TRUE;
}

// The certificates already accepted, so a load that fails again with the same
// certificate is left failed instead of being retried for ever.
struct AcceptedCertificates {
  std::vector<std::pair<std::string, shell::GObjectPtr<GTlsCertificate>>> entries;

  bool contains(const std::string& host, GTlsCertificate* certificate) const {
    for (const auto& [known_host, known] : entries) {
      if (known_host == host && g_tls_certificate_is_same(known.get(), certificate)) return true;
    }
    return false;
  }
};

gboolean on_tls_errors(const AuthSettings& settings, AcceptedCertificates& accepted,
                       WebKitWebView* view, const char* failing_uri,
                       GTlsCertificate* certificate) {
  if (failing_uri == nullptr || certificate == nullptr) return FALSE;
  GUri* uri = g_uri_parse(failing_uri, G_URI_FLAGS_NONE, nullptr);
  if (uri == nullptr) return FALSE;
  const char* raw_host = g_uri_get_host(uri);
  const std::string host = raw_host ? raw_host : "";
  g_uri_unref(uri);
  if (!accepts_certificate(settings, host) || accepted.contains(host, certificate)) return FALSE;

  // The exception holds for this certificate and this host only: another
  // host, or another certificate, still has to pass the system's checks.
  webkit_web_context_allow_tls_certificate_for_host(webkit_web_view_get_context(view),
                                                    certificate, host.c_str());
  accepted.entries.emplace_back(host, shell::GObjectPtr<GTlsCertificate>::ref(certificate));
  webkit_web_view_load_uri(view, failing_uri);
  return TRUE;
}

// The widgets and the webview belong to the thread that runs the default main
// context: it may be taken here only when no other thread holds it.
bool on_main_thread() {
  GMainContext* main_context = g_main_context_default();
  if (!g_main_context_acquire(main_context)) return false;
  g_main_context_release(main_context);
  return true;
}

}  // namespace

void install_auth_handling(WebKitWebView* view, const AuthSettings& settings,
                           const std::string& address) {
  if (view == nullptr || settings.host.empty() ||
      (!settings.basic_auth && !settings.ignore_certificate_errors) || address.empty() ||
      !on_main_thread()) {
    std::fputs("[Velto] Failed to configure macOS authentication handling.\n", stderr);
    return;
  }

  shell::connect_signal<gboolean(WebKitWebView*, WebKitAuthenticationRequest*)>(
      view, "authenticate", [settings](WebKitWebView* self, WebKitAuthenticationRequest* request) {
        return on_authenticate(settings, self, request);
      });
  shell::connect_signal<gboolean(WebKitWebView*, gchar*, GTlsCertificate*, GTlsCertificateFlags)>(
      view, "load-failed-with-tls-errors",
      [settings, accepted = std::make_shared<AcceptedCertificates>()](
          WebKitWebView* self, gchar* failing_uri, GTlsCertificate* certificate,
          GTlsCertificateFlags) {
        return on_tls_errors(settings, *accepted, self, failing_uri, certificate);
      });

  webkit_web_view_load_uri(view, address.c_str());
}

}  // namespace velto
