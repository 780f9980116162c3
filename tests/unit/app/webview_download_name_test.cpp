/*
 * Checks webview_download_name, which takes the last path part of the proposed name, else the last
 * segment of the address's path, else "download". Percent-escapes in the address are kept as they
 * are. An empty final segment, an opaque data: address and unparsable text all give the default.
 */
#include "app/invoke/webview_download_hook.h"

#include <gtest/gtest.h>

namespace velto {
namespace {

TEST(WebviewDownloadName, ProposalThenUrlThenDefault) {
  struct Case {
    const char* proposed;
    const char* address;
    const char* expected;
  } cases[] = {
      {"report.pdf", "https://site.test/x/y.bin", "report.pdf"},
      {"/tmp/some/dir/report.pdf", "https://site.test/y.bin", "report.pdf"},
      {"", "https://site.test/files/a%20b.zip?x=1", "a%20b.zip"},
      {"dir/", "https://site.test/files/data.csv", "data.csv"},
      {"", "https://site.test/files/", "download"},
      {"", "https://site.test", "download"},
      {"", "data:text/plain,hello", "download"},
      {"", "not a url", "download"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(webview_download_name(c.proposed, c.address), c.expected) << c.proposed << " " << c.address;
  }
}

}  // namespace
}  // namespace velto
