/*
 * Checks two pieces of the offline page. is_unreachable_error decides from a GError's domain and
 * code whether a failed load means the network gave no answer. offline_page_html fills a page from
 * an app name, a site name, a retry address and a fourth field that is left empty here. The first
 * test walks a table of errors and expects true only for resolver failures and for refused, timed
 * out or unreachable connections. The other two render pages and search the text for fragments
 * that must or must not appear.
 */
#include <gtest/gtest.h>
#include <webkit2/webkit2.h>

#include <string>

#include "shell/window/offline_page.h"

namespace velto::shell {
namespace {

// One row of the table: an error domain and code, and whether is_unreachable_error should call it
// unreachable.
struct ErrorCase {
  GQuark domain;
  int code;
  bool unreachable;
};

TEST(OfflinePage, TakesOnlyAnUnansweredNetworkForOffline) {
  const ErrorCase cases[] = {
      {G_RESOLVER_ERROR, G_RESOLVER_ERROR_NOT_FOUND, true},
      {G_RESOLVER_ERROR, G_RESOLVER_ERROR_TEMPORARY_FAILURE, true},
      {G_IO_ERROR, G_IO_ERROR_CONNECTION_REFUSED, true},
      {G_IO_ERROR, G_IO_ERROR_TIMED_OUT, true},
      {G_IO_ERROR, G_IO_ERROR_NETWORK_UNREACHABLE, true},
      {G_IO_ERROR, G_IO_ERROR_HOST_UNREACHABLE, true},
      {G_IO_ERROR, G_IO_ERROR_CANCELLED, false},
      {G_IO_ERROR, G_IO_ERROR_PERMISSION_DENIED, false},
      {WEBKIT_NETWORK_ERROR, WEBKIT_NETWORK_ERROR_CANCELLED, false},
      {WEBKIT_NETWORK_ERROR, WEBKIT_NETWORK_ERROR_UNKNOWN_PROTOCOL, false},
      {WEBKIT_POLICY_ERROR, WEBKIT_POLICY_ERROR_FRAME_LOAD_INTERRUPTED_BY_POLICY_CHANGE, false},
      {G_TLS_ERROR, G_TLS_ERROR_BAD_CERTIFICATE, false},
  };
  for (const ErrorCase& c : cases) {
    // The message text plays no part in the check; g_autoptr frees the error at the end of each
    // pass.
    g_autoptr(GError) error = g_error_new_literal(c.domain, c.code, "x");
    // The domain name and code are streamed so a failing row names itself.
    EXPECT_EQ(is_unreachable_error(error), c.unreachable)
        << g_quark_to_string(c.domain) << " " << c.code;
  }
  // A null error counts as not unreachable.
  EXPECT_FALSE(is_unreachable_error(nullptr));
}

TEST(OfflinePage, NamesTheAppAndTheSiteWithATryAgainButton) {
  const std::string page = offline_page_html(
      {"Lumen Yard", "lumenyard.app", "https://lumenyard.app/", ""});
  EXPECT_NE(page.find("<title>Lumen Yard</title>"), std::string::npos);
  EXPECT_NE(page.find("can't reach lumenyard.app"), std::string::npos);
  EXPECT_NE(page.find(">Try Again</button>"), std::string::npos);
  // The retry address is embedded as a quoted JavaScript string in a script variable.
  EXPECT_NE(page.find("var retryUrl = \"https://lumenyard.app/\";"), std::string::npos);
  EXPECT_EQ(page.find("<img"), std::string::npos);  // no icon given, none shown
  // No double-brace placeholder may survive substitution.
  EXPECT_EQ(page.find("{{"), std::string::npos);
}

TEST(OfflinePage, TextFromTheAddressCannotBecomeMarkupOrScript) {
  const std::string page = offline_page_html(
      {"A <b>&</b> {{SITE}}", "x\"><script>", "https://h/</script><script>alert(1)//\"", ""});
  // Each field gets HTML entity escaping, and the literal {{SITE}} inside the name stays as text,
  // so inserted values are not substituted again.
  EXPECT_NE(page.find("A &lt;b&gt;&amp;&lt;/b&gt; {{SITE}}"), std::string::npos);
  EXPECT_NE(page.find("x&quot;&gt;&lt;script&gt;"), std::string::npos);
  EXPECT_EQ(page.find("</script><script>alert"), std::string::npos);
  EXPECT_NE(page.find("\\u003c/script\\u003e\\u003cscript\\u003ealert(1)//\\\""),
            std::string::npos);
}

}  // namespace
}  // namespace velto::shell
