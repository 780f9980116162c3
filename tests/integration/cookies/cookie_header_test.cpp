// The Cookie header of a download, read from a real WebKit cookie store:
// host names through the store's own matching, IP-address hosts through our
// selection from the whole store.

#include "shell/desktop/webview_cookies.h"

#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <libsoup/soup.h>

#include <chrono>

namespace velto::shell {
namespace {

using namespace std::chrono_literals;

// Fixture for cookie_header_for_url. SetUp builds an ephemeral WebKit context, so cookies stay in
// memory and each test starts empty, plus a web view bound to that context. add() stores one
// cookie through the context's cookie manager, and header_for() asks for the header of a URL. Both
// answer through callbacks, so each one spins the default GLib main context in wait_for until its
// flag is set. The tests compare exact header strings, including the order of cookies.
class CookieHeaderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Without a display, GTK cannot start and the test stops here.
    ASSERT_TRUE(gtk_init_check(nullptr, nullptr)) << "needs the private desktop session";
    context_ = webkit_web_context_new_ephemeral();
    // g_object_ref_sink turns the view's floating reference into the owned one that TearDown
    // releases.
    view_ = WEBKIT_WEB_VIEW(g_object_ref_sink(
        g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", context_, nullptr)));
  }
  void TearDown() override {
    if (view_) g_object_unref(view_);
    if (context_) g_object_unref(context_);
  }

  // Blocks on the default main context for up to 60 s. The ASSERT only leaves this helper, so the
  // caller carries on even after a timeout.
  void wait_for(const std::function<bool()>& condition) {
    const auto deadline = std::chrono::steady_clock::now() + 60s;
    while (!condition() && std::chrono::steady_clock::now() < deadline) {
      g_main_context_iteration(nullptr, TRUE);
    }
    ASSERT_TRUE(condition()) << "timed out";
  }

  void add(const char* name, const char* domain, const char* path, bool secure, int max_age = -1) {
    // A max_age of -1 makes a session cookie, and 0 makes one that has already expired.
    SoupCookie* cookie = soup_cookie_new(name, "v", domain, path, max_age);
    soup_cookie_set_secure(cookie, secure);
    bool added = false;
    webkit_cookie_manager_add_cookie(
        webkit_web_context_get_cookie_manager(context_), cookie, nullptr,
        +[](GObject* source, GAsyncResult* result, gpointer data) {
          webkit_cookie_manager_add_cookie_finish(WEBKIT_COOKIE_MANAGER(source), result, nullptr);
          *static_cast<bool*>(data) = true;
        },
        &added);
    soup_cookie_free(cookie);
    wait_for([&] { return added; });
  }

  std::optional<std::string> header_for(const std::string& address) {
    auto target = url::parse(address);
    EXPECT_TRUE(target) << address;
    bool answered = false;
    std::optional<std::string> header;
    // The callback may run later from the main loop, so the result is stored and the answered flag
    // is set instead of returning directly.
    cookie_header_for_url(view_, *target, [&](std::optional<std::string> value) {
      header = std::move(value);
      answered = true;
    });
    wait_for([&] { return answered; });
    return header;
  }

  WebKitWebContext* context_ = nullptr;
  WebKitWebView* view_ = nullptr;
};

TEST_F(CookieHeaderTest, HostNamesUseTheStoresMatching) {
  add("plain", "site.test", "/", false);
  add("secret", "site.test", "/", true);
  add("other", "elsewhere.test", "/", false);
  EXPECT_EQ(header_for("http://site.test/file.zip"), "plain=v");
  const auto https = header_for("https://site.test/file.zip");
  ASSERT_TRUE(https);
  EXPECT_NE(https->find("plain=v"), std::string::npos) << *https;
  EXPECT_NE(https->find("secret=v"), std::string::npos) << *https;
  // When no cookie matches, the result is nullopt rather than an empty header.
  EXPECT_EQ(header_for("http://nothing.test/"), std::nullopt);
}

TEST_F(CookieHeaderTest, IpHostsPickFromTheWholeStore) {
  add("root", "127.0.0.1", "/", false);
  add("deep", "127.0.0.1", "/files", false);
  add("secure", "127.0.0.1", "/", true);
  add("gone", "127.0.0.1", "/", false, 0);  // expires at once
  add("named", "localhost", "/", false);
  add("other", "127.0.0.2", "/", false);
  EXPECT_EQ(header_for("http://127.0.0.1:8080/files/a.bin"), "deep=v; root=v");
  // /other is outside /files, so only the root cookie remains.
  EXPECT_EQ(header_for("http://127.0.0.1/other"), "root=v");
  const auto https = header_for("https://127.0.0.1/x");
  ASSERT_TRUE(https);
  EXPECT_NE(https->find("secure=v"), std::string::npos) << *https;
  // An IP address with no stored cookies gives nullopt.
  EXPECT_EQ(header_for("http://127.0.0.3/"), std::nullopt);
}

}  // namespace
}  // namespace velto::shell
