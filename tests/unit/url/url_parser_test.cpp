/*
 * Tests for the URL parser's public surface: parse with and without a base, the component
 * accessors, the error texts, origin serialization and same_origin. Most inputs are rows of
 * HardCase that all run through one parameterized test: it parses the optional base first, then
 * the input, and either compares href with the expected string or expects a failure whose message
 * starts with "Invalid URL: ". The remaining tests check what href alone cannot show: null versus
 * empty components, default ports, hosts longer than DNS labels, the exact error texts, and how
 * origins serialize and compare.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "url/url.h"

namespace velto::url {
namespace {

// One URL with every component filled in.
TEST(UrlParser, ParsesAnOrdinaryHttpsUrl) {
  auto url = parse("https://user:pw@Example.COM:8080/a/b?q=1#frag");
  // The message is shown only on failure; ASSERT stops the test before a failed result is
  // dereferenced.
  ASSERT_TRUE(url) << url.error().message;
  // Only scheme and host are lowercased; credentials, path, query and fragment keep their case.
  EXPECT_EQ(url->href(), "https://user:pw@example.com:8080/a/b?q=1#frag");
  EXPECT_EQ(url->scheme(), "https");
  EXPECT_EQ(url->username(), "user");
  EXPECT_EQ(url->password(), "pw");
  EXPECT_EQ(url->host(), "example.com");
  // 8080 is not the https default, so it is kept.
  EXPECT_EQ(url->port(), 8080);
  EXPECT_EQ(url->pathname(), "/a/b");
  EXPECT_EQ(url->search(), "?q=1");
  EXPECT_EQ(url->hash(), "#frag");
  EXPECT_TRUE(url->is_special());
  EXPECT_FALSE(url->has_opaque_path());
  // The origin keeps scheme, host and a non-default port, and drops credentials, path, query and
  // fragment.
  EXPECT_EQ(url->origin(), "https://example.com:8080");
}

// One row: the input, an optional base, and the href the standard gives, or a failure.
struct HardCase {
  // Raw text given to parse, possibly holding control bytes and UTF-8.
  const char* input;
  const char* base;  // nullptr: no base
  const char* href;  // nullptr: the input must fail
};

// gtest's printing hook for parameters: a failing row is named by its input and base rather than
// by a raw byte dump of the struct.
void PrintTo(const HardCase& c, std::ostream* os) {
  *os << '"' << c.input << '"' << (c.base ? std::string(" against \"") + c.base + '"' : "");
}

// A fixture with no state; the rows come from the INSTANTIATE_TEST_SUITE_P lists below.
class UrlHardCases : public ::testing::TestWithParam<HardCase> {};

TEST_P(UrlHardCases, GivesTheStandardsResult) {
  const HardCase& c = GetParam();
  // Starts as an error so the variable exists before either branch assigns it; both branches
  // overwrite this empty ParseError.
  std::expected<Url, ParseError> url = std::unexpected(ParseError{});
  if (c.base) {
    // The base must parse on its own, so a bad base stops the row here rather than passing for an
    // expected input failure.
    auto base = parse(c.base);
    ASSERT_TRUE(base) << base.error().message;
    url = parse(c.input, *base);
  } else {
    url = parse(c.input);
  }
  // A null href means the row expects parse to fail.
  if (!c.href) {
    // The streamed href is built only when the assertion fails, which is exactly when url holds a
    // value.
    ASSERT_FALSE(url) << "parsed as " << url->href();
    // Only the common prefix is checked here; exact texts are tested in ErrorTextsSayWhatIsWrong.
    EXPECT_TRUE(url.error().message.starts_with("Invalid URL: ")) << url.error().message;
    return;
  }
  ASSERT_TRUE(url) << url.error().message;
  // The whole serialization is compared, so case, encoding and path resolution are all checked by
  // this one string.
  EXPECT_EQ(url->href(), c.href);
}

// Leading/trailing controls and spaces, tabs and newlines, scheme case.
INSTANTIATE_TEST_SUITE_P(Cleanup, UrlHardCases, ::testing::Values(
    HardCase{"  \t http://example.com/ \n", nullptr, "http://example.com/"},
    HardCase{"\x01\x1fhttp://example.com/\x7f\x1f", nullptr, "http://example.com/%7F"},
    HardCase{"ht\ttp://ex\nample.com/a\rb", nullptr, "http://example.com/ab"},
    HardCase{"HTTPS://EXAMPLE.COM/PATH", nullptr, "https://example.com/PATH"},
    HardCase{"", nullptr, nullptr},
    HardCase{"  ", nullptr, nullptr},
    HardCase{"http://ex ample.com/", nullptr, nullptr}));

// Schemes: special ones need a host, others may have none; a bad scheme is a path.
INSTANTIATE_TEST_SUITE_P(Schemes, UrlHardCases, ::testing::Values(
    HardCase{"http:example.com/x", nullptr, "http://example.com/x"},
    HardCase{"http:\\\\example.com\\a\\b", nullptr, "http://example.com/a/b"},
    HardCase{"https:////example.com///", nullptr, "https://example.com///"},
    HardCase{"http://", nullptr, nullptr},
    HardCase{"http:///", nullptr, nullptr},
    HardCase{"http://user@/", nullptr, nullptr},
    HardCase{"sc://", nullptr, "sc://"},
    HardCase{"sc:", nullptr, "sc:"},
    HardCase{"sc:/", nullptr, "sc:/"},
    HardCase{"sc:\\a\\b", nullptr, "sc:\\a\\b"},
    HardCase{"sc://host\\path", nullptr, nullptr},
    HardCase{"a+b-c.d:x", nullptr, "a+b-c.d:x"},
    HardCase{"1http://example.com", nullptr, nullptr},
    HardCase{"1http:x", "http://h/a/", "http://h/a/1http:x"},
    HardCase{"ht%74p://example.com", nullptr, nullptr},
    HardCase{"mailto:Someone@Example.com", nullptr, "mailto:Someone@Example.com"},
    HardCase{"javascript:alert(1)", nullptr, "javascript:alert(1)"},
    HardCase{"data:text/plain,a b?c d#e f", nullptr, "data:text/plain,a b?c%20d#e%20f"},
    HardCase{"about:blank", nullptr, "about:blank"}));

// Credentials, ports and the authority.
INSTANTIATE_TEST_SUITE_P(Authority, UrlHardCases, ::testing::Values(
    HardCase{"http://u:p@h/", nullptr, "http://u:p@h/"},
    HardCase{"http://u:@h/", nullptr, "http://u@h/"},
    HardCase{"http://:p@h/", nullptr, "http://:p@h/"},
    HardCase{"http://@h/", nullptr, "http://h/"},
    HardCase{"http://a@b@c/", nullptr, "http://a%40b@c/"},
    HardCase{"http://a:b:c@h/", nullptr, "http://a:b%3Ac@h/"},
    HardCase{"http://ü ser:p\"w@h/", nullptr, "http://%C3%BC%20ser:p%22w@h/"},
    HardCase{"http://u;v=w:x@h/", nullptr, "http://u%3Bv%3Dw:x@h/"},
    HardCase{"http://h:80/", nullptr, "http://h/"},
    HardCase{"https://h:443/", nullptr, "https://h/"},
    HardCase{"https://h:80/", nullptr, "https://h:80/"},
    HardCase{"ws://h:80/", nullptr, "ws://h/"},
    HardCase{"wss://h:443/", nullptr, "wss://h/"},
    HardCase{"ftp://h:21/", nullptr, "ftp://h/"},
    HardCase{"sc://h:80/", nullptr, "sc://h:80/"},
    HardCase{"http://h:0080/", nullptr, "http://h/"},
    HardCase{"http://h:0/", nullptr, "http://h:0/"},
    HardCase{"http://h:65535/", nullptr, "http://h:65535/"},
    HardCase{"http://h:65536/", nullptr, nullptr},
    HardCase{"http://h:99999999999999999999/", nullptr, nullptr},
    HardCase{"http://h:/", nullptr, "http://h/"},
    HardCase{"http://h:8a/", nullptr, nullptr},
    HardCase{"http://h:-1/", nullptr, nullptr},
    HardCase{"http://:80/", nullptr, nullptr},
    HardCase{"sc://:80/", nullptr, nullptr},
    HardCase{"sc://u@/", nullptr, nullptr}));

// Hosts: domains, IPv4 in every form, IPv6, opaque hosts, IDNA.
INSTANTIATE_TEST_SUITE_P(Hosts, UrlHardCases, ::testing::Values(
    HardCase{"http://0x7f.1/", nullptr, "http://127.0.0.1/"},
    HardCase{"http://0177.0.0.1/", nullptr, "http://127.0.0.1/"},
    HardCase{"http://2130706433/", nullptr, "http://127.0.0.1/"},
    HardCase{"http://127.1/", nullptr, "http://127.0.0.1/"},
    HardCase{"http://127.0.1/", nullptr, "http://127.0.0.1/"},
    HardCase{"http://0x/", nullptr, "http://0.0.0.0/"},
    HardCase{"http://0X7F.0x0.00.0x1./", nullptr, "http://127.0.0.1/"},
    HardCase{"http://4294967295/", nullptr, "http://255.255.255.255/"},
    HardCase{"http://4294967296/", nullptr, nullptr},
    HardCase{"http://256.0.0.1/", nullptr, nullptr},
    HardCase{"http://1.2.3.4../", nullptr, "http://1.2.3.4../"},
    HardCase{"http://1.2.3.09/", nullptr, nullptr},
    HardCase{"http://09.1.2.3/", nullptr, nullptr},
    HardCase{"http://1.2.3.4../", nullptr, "http://1.2.3.4../"},
    HardCase{"http://foo.09/", nullptr, nullptr},
    HardCase{"http://foo.0x/", nullptr, nullptr},
    HardCase{"http://foo.0xg/", nullptr, "http://foo.0xg/"},
    HardCase{"http://09.foo/", nullptr, "http://09.foo/"},
    HardCase{"http://%30x7f.1/", nullptr, "http://127.0.0.1/"},
    HardCase{"sc://0x7f.1/", nullptr, "sc://0x7f.1/"},
    HardCase{"http://[::1]/", nullptr, "http://[::1]/"},
    HardCase{"http://[0:0:0:0:0:0:0:1]:8080/", nullptr, "http://[::1]:8080/"},
    HardCase{"http://[1:0:0:2::3:0]/", nullptr, "http://[1::2:0:0:3:0]/"},
    HardCase{"http://[1:0:0:0:2:0:0:0]/", nullptr, "http://[1::2:0:0:0]/"},
    HardCase{"http://[::ffff:192.168.0.1]/", nullptr, "http://[::ffff:c0a8:1]/"},
    HardCase{"http://[::127.0.0.1]/", nullptr, "http://[::7f00:1]/"},
    HardCase{"http://[FEDC:BA98::7654:3210]/", nullptr, "http://[fedc:ba98::7654:3210]/"},
    HardCase{"http://[::]/", nullptr, "http://[::]/"},
    HardCase{"http://[1::]/", nullptr, "http://[1::]/"},
    HardCase{"http://[1:2:3:4:5:6:7:8]/", nullptr, "http://[1:2:3:4:5:6:7:8]/"},
    HardCase{"http://[1:2:3:4:5:6:7:8:9]/", nullptr, nullptr},
    HardCase{"http://[1::2::3]/", nullptr, nullptr},
    HardCase{"http://[::1.2.3]/", nullptr, nullptr},
    HardCase{"http://[::1.2.3.04]/", nullptr, nullptr},
    HardCase{"http://[::1.2.3.256]/", nullptr, nullptr},
    HardCase{"http://[1:2:3:4:5:6:7:1.2.3.4]/", nullptr, nullptr},
    HardCase{"http://[:1]/", nullptr, nullptr},
    HardCase{"http://[1:]/", nullptr, nullptr},
    HardCase{"http://[12345::]/", nullptr, nullptr},
    HardCase{"http://[::1/", nullptr, nullptr},
    HardCase{"http://[::1]x/", nullptr, nullptr},
    HardCase{"sc://[::1]/", nullptr, "sc://[::1]/"},
    HardCase{"sc://ü.example/", nullptr, "sc://%C3%BC.example/"},
    HardCase{"sc://a%zz b/", nullptr, nullptr},
    HardCase{"sc://a%zz/", nullptr, "sc://a%zz/"},
    HardCase{"sc://a<b/", nullptr, nullptr},
    HardCase{"sc://a^b/", nullptr, nullptr},
    HardCase{"sc://a\x01" "b/", nullptr, "sc://a%01b/"},
    HardCase{"http://a\x01" "b/", nullptr, nullptr},
    HardCase{"http://a%b/", nullptr, nullptr},
    HardCase{"http://a%41.com/", nullptr, "http://aa.com/"},
    HardCase{"http://a%2Fb/", nullptr, nullptr},
    HardCase{"http://%ef%bc%85/", nullptr, nullptr},
    HardCase{"http://a..b/", nullptr, "http://a..b/"},
    HardCase{"http://./", nullptr, "http://./"},
    HardCase{"http://bücher.de/", nullptr, "http://xn--bcher-kva.de/"},
    HardCase{"http://BÜCHER.DE/", nullptr, "http://xn--bcher-kva.de/"},
    HardCase{"http://faß.de/", nullptr, "http://xn--fa-hia.de/"},
    HardCase{"http://ＥＸＡＭＰＬＥ．ｃｏｍ/", nullptr, "http://example.com/"},
    HardCase{"http://a。b/", nullptr, "http://a.b/"},
    HardCase{"http://XN--BCHER-KVA.de/", nullptr, "http://xn--bcher-kva.de/"},
    HardCase{"http://xn--/", nullptr, nullptr},
    HardCase{"http://xn--a.com/", nullptr, nullptr},
    HardCase{"http://ab--c.com/", nullptr, "http://ab--c.com/"},
    HardCase{"http://-x.com/", nullptr, "http://-x.com/"},
    HardCase{"http://-ü-.com/", nullptr, "http://xn-----xka.com/"},
    HardCase{"http://xn-----xka.com/", nullptr, "http://xn-----xka.com/"},
    HardCase{"http:-ü", nullptr, "http://xn----eha/"},
    HardCase{"http://xn----eha/", nullptr, "http://xn----eha/"},
    HardCase{"https://%e2%98%83", nullptr, "https://xn--n3h/"},
    HardCase{"http://☃.net/", nullptr, "http://xn--n3h.net/"},
    HardCase{"http://xn--n3h.net/", nullptr, "http://xn--n3h.net/"},
    HardCase{"http://😀.com/", nullptr, "http://xn--e28h.com/"},
    HardCase{"http://ü)/", nullptr, "http://xn--)-dha/"},
    HardCase{"http://0－.k2/", nullptr, "http://0-.k2/"},
    HardCase{"http://a‍b/", nullptr, nullptr},
    HardCase{"http://אa/", nullptr, nullptr},
    HardCase{"http://\xc2\xad/", nullptr, nullptr},
    HardCase{"http://%ff/", nullptr, nullptr},
    HardCase{"http://e\u00fcx%00.com/", nullptr, nullptr},
    HardCase{"http://\u00fc%01.com/", nullptr, nullptr},
    HardCase{"http://\u00fc%25.com/", nullptr, nullptr}));

// Paths: dot segments in all spellings, percent-encoding, backslashes.
INSTANTIATE_TEST_SUITE_P(Paths, UrlHardCases, ::testing::Values(
    HardCase{"http://h/a/./b/../c", nullptr, "http://h/a/c"},
    HardCase{"http://h/a/%2e/b/%2E%2e/c", nullptr, "http://h/a/c"},
    HardCase{"http://h/a/.%2E/b", nullptr, "http://h/b"},
    HardCase{"http://h/a/%2e./b", nullptr, "http://h/b"},
    HardCase{"http://h/a/..", nullptr, "http://h/"},
    HardCase{"http://h/a/.", nullptr, "http://h/a/"},
    HardCase{"http://h/../../..", nullptr, "http://h/"},
    HardCase{"http://h/a/...", nullptr, "http://h/a/..."},
    HardCase{"http://h/a/.x/b/../c", nullptr, "http://h/a/.x/c"},
    HardCase{"http://h/%2e%2", nullptr, "http://h/%2e%2"},
    HardCase{"http://h/a\\b\\..\\c", nullptr, "http://h/a/c"},
    HardCase{"sc://h/a\\b\\..\\c", nullptr, "sc://h/a\\b\\..\\c"},
    HardCase{"http://h/a b\"<>`{}|^'", nullptr, "http://h/a%20b%22%3C%3E%60%7B%7D|%5E'"},
    HardCase{"sc://h/a^b?c^d#e^f", nullptr, "sc://h/a%5Eb?c^d#e^f"},
    HardCase{"sc:a^b", nullptr, "sc:a^b"},
    HardCase{"http://h/ü€😀", nullptr, "http://h/%C3%BC%E2%82%AC%F0%9F%98%80"},
    HardCase{"http://h/%zz%41", nullptr, "http://h/%zz%41"},
    HardCase{"http://h/\x7f", nullptr, "http://h/%7F"},
    HardCase{"http://h/a\xff" "b", nullptr, "http://h/a%EF%BF%BDb"},
    HardCase{"sc://h/..", nullptr, "sc://h/"},
    HardCase{"sc://h/a/..", nullptr, "sc://h/"},
    HardCase{"sc:/a/../..", nullptr, "sc:/"},
    HardCase{"sc:/.//p", nullptr, "sc:/.//p"},
    HardCase{"sc:/..//p", nullptr, "sc:/.//p"},
    HardCase{"sc:/a/..//p", nullptr, "sc:/.//p"},
    HardCase{"sc://h//p", nullptr, "sc://h//p"},
    HardCase{"sc:a/../b", nullptr, "sc:a/../b"},
    HardCase{"sc:a b ", nullptr, "sc:a b"},
    HardCase{"sc:a b  ?q", nullptr, "sc:a b %20?q"},
    HardCase{"sc:a #f", nullptr, "sc:a%20#f"},
    HardCase{"sc:a ?q #f", nullptr, "sc:a%20?q%20#f"},
    HardCase{"sc:\x01x", nullptr, "sc:%01x"}));

// Query and fragment encoding: ' only in special queries, ` only in fragments.
INSTANTIATE_TEST_SUITE_P(QueryAndFragment, UrlHardCases, ::testing::Values(
    HardCase{"http://h/?a b'\"<>`#c d'\"<>`", nullptr,
             "http://h/?a%20b%27%22%3C%3E`#c%20d'%22%3C%3E%60"},
    HardCase{"sc://h/?a b'\"<>`#x", nullptr, "sc://h/?a%20b'%22%3C%3E`#x"},
    HardCase{"http://h/?ü#ü", nullptr, "http://h/?%C3%BC#%C3%BC"},
    HardCase{"http://h/??##", nullptr, "http://h/??##"},
    HardCase{"http://h/?{}|^\\", nullptr, "http://h/?{}|^\\"},
    HardCase{"http://h?", nullptr, "http://h/?"},
    HardCase{"http://h#", nullptr, "http://h/#"},
    HardCase{"sc://h?x", nullptr, "sc://h?x"},
    HardCase{"sc://h#x", nullptr, "sc://h#x"}));

// Relative references against a base.
INSTANTIATE_TEST_SUITE_P(Relative, UrlHardCases, ::testing::Values(
    HardCase{"", "http://h/a/b?q#f", "http://h/a/b?q"},
    HardCase{"?x", "http://h/a/b?q#f", "http://h/a/b?x"},
    HardCase{"#x", "http://h/a/b?q#f", "http://h/a/b?q#x"},
    HardCase{"c", "http://h/a/b?q#f", "http://h/a/c"},
    HardCase{"../c", "http://h/a/b/d", "http://h/a/c"},
    HardCase{"../../../c", "http://h/a/b", "http://h/c"},
    HardCase{".", "http://h/a/b", "http://h/a/"},
    HardCase{"/c", "http://u:p@h:81/a/b", "http://u:p@h:81/c"},
    HardCase{"\\c", "http://h/a/b", "http://h/c"},
    HardCase{"//other/c", "http://h/a/b", "http://other/c"},
    HardCase{"\\\\other\\c", "http://h/a/b", "http://other/c"},
    HardCase{"///other/c", "http://h/a/b", "http://other/c"},
    HardCase{"http:c", "http://h/a/b", "http://h/a/c"},
    HardCase{"http:/c", "http://h/a/b", "http://h/c"},
    HardCase{"https:c", "http://h/a/b", "https://c/"},
    HardCase{"sc:c", "http://h/a/b", "sc:c"},
    HardCase{"c", "sc://h/a/b", "sc://h/a/c"},
    HardCase{"\\c", "sc://h/a/b", "sc://h/a/\\c"},
    HardCase{"//c", "sc://h/a/b", "sc://c"},
    HardCase{"../..", "sc:/a/b", "sc:/"},
    HardCase{"c", "sc:opaque", nullptr},
    HardCase{"", "sc:opaque?q#f", nullptr},
    HardCase{"#x", "sc:opaque?q#f", "sc:opaque?q#x"},
    HardCase{"?x", "about:blank", nullptr},
    HardCase{"a#x", "about:blank", nullptr},
    HardCase{"x", "data:text/html,a", nullptr}));

// File URLs: hosts, localhost, drive letters and their quirks.
INSTANTIATE_TEST_SUITE_P(Files, UrlHardCases, ::testing::Values(
    HardCase{"file:///home/u/f.txt", nullptr, "file:///home/u/f.txt"},
    HardCase{"file:/home/u", nullptr, "file:///home/u"},
    HardCase{"file:home/u", nullptr, "file:///home/u"},
    HardCase{"file:", nullptr, "file:///"},
    HardCase{"file://localhost/etc", nullptr, "file:///etc"},
    HardCase{"file://LOCALHOST/etc", nullptr, "file:///etc"},
    HardCase{"file://server/share/f", nullptr, "file://server/share/f"},
    HardCase{"file://server:80/", nullptr, nullptr},
    HardCase{"file://u@server/", nullptr, nullptr},
    HardCase{"file://0x7f.1/", nullptr, "file://127.0.0.1/"},
    HardCase{"file:\\\\server\\share", nullptr, "file://server/share"},
    HardCase{"file:///C:/a/../..", nullptr, "file:///C:/"},
    HardCase{"file:///C|/a", nullptr, "file:///C:/a"},
    HardCase{"file://C|/a", nullptr, "file:///C:/a"},
    HardCase{"file:C|/a", nullptr, "file:///C:/a"},
    HardCase{"file:///c:", nullptr, "file:///c:"},
    HardCase{"file:///c:/../../d", nullptr, "file:///c:/d"},
    HardCase{"file:///x/c:/../..", nullptr, "file:///"},
    HardCase{"file:///x:y/../..", nullptr, "file:///"},
    HardCase{"file:///C:a", nullptr, "file:///C:a"},
    HardCase{"file://host/C|/a", nullptr, "file://host/C:/a"},
    HardCase{"file:///a/C|/b", nullptr, "file:///a/C|/b"},
    HardCase{"file:///C%3A/a", nullptr, "file:///C%3A/a"},
    HardCase{"x", "file:///C:/dir/f", "file:///C:/dir/x"},
    HardCase{"/x", "file:///C:/dir/f", "file:///C:/x"},
    HardCase{"/D:/x", "file:///C:/dir/f", "file:///D:/x"},
    HardCase{"D|", "file:///C:/dir/f", "file:///D:"},
    HardCase{"..", "file:///C:", "file:///C:/"},
    HardCase{"//h/x", "file:///C:/dir/f", "file://h/x"},
    HardCase{"?q", "file://host/dir/f", "file://host/dir/f?q"},
    HardCase{"x", "file://host/dir/f", "file://host/dir/x"},
    HardCase{"file:x", "file:///dir/f", "file:///dir/x"},
    HardCase{"file:", "file:///dir/f?q#f", "file:///dir/f?q"},
    HardCase{"file:?x", "file:///dir/f?q", "file:///dir/f?x"},
    HardCase{"C|", "file://host/dir/f", "file://host/C:"},
    HardCase{"http://h/", "file:///dir/f", "http://h/"}));

// DNS limits do not apply to URL hosts: a label of 64 or more bytes, also one that only
// becomes that long as Punycode, and a label separator other than '.'.
TEST(UrlParser, AcceptsHostsBeyondDnsLengthLimits) {
  // Sixty-four bytes is one more than a DNS label allows.
  const std::string label(64, 'a');
  // The non-ASCII first character makes the label go through Punycode, where the 71-character
  // label grows to the long "xn--" form expected below.
  const std::string long_unicode = "\u00fc" + std::string(70, 'a');
  const std::pair<std::string, std::string> cases[] = {
      {"http://" + label + "\u3002com/", "http://" + label + ".com/"},
      {"http://" + label + "." + label + "/", "http://" + label + "." + label + "/"},
      {"http://" + long_unicode + ".com/", "http://xn--" + std::string(70, 'a') + "-tgh.com/"},
  };
  // Each pair is an input and its expected href; the first input that fails to parse stops the
  // test.
  for (const auto& [input, href] : cases) {
    auto url = parse(input);
    ASSERT_TRUE(url) << input << ": " << url.error().message;
    EXPECT_EQ(url->href(), href);
  }
}

TEST(UrlParser, AccessorsKeepNullAndEmptyApart) {
  // An opaque URL has no host at all, and its query is present but empty.
  auto no_host = parse("sc:opaque?");
  ASSERT_TRUE(no_host);
  EXPECT_EQ(no_host->host(), std::nullopt);
  EXPECT_TRUE(no_host->has_opaque_path());
  EXPECT_EQ(no_host->pathname(), "opaque");
  EXPECT_EQ(no_host->search(), "");  // an empty query reads as no query
  // href keeps the '?', so only the serialization tells an empty query from none.
  EXPECT_EQ(no_host->href(), "sc:opaque?");

  auto empty_host = parse("file:///tmp/x#");
  ASSERT_TRUE(empty_host);
  // A file URL with three slashes has an empty host, not a missing one.
  EXPECT_EQ(empty_host->host(), "");
  EXPECT_EQ(empty_host->hash(), "");
  // As with the query, hash() is "" for an empty fragment while href keeps the '#'.
  EXPECT_EQ(empty_host->href(), "file:///tmp/x#");

  auto ipv6 = parse("http://[::1]:8080/");
  ASSERT_TRUE(ipv6);
  // An IPv6 host is returned with its brackets.
  EXPECT_EQ(ipv6->host(), "[::1]");
  EXPECT_EQ(ipv6->port(), 8080);

  auto default_port = parse("https://h:443/");
  ASSERT_TRUE(default_port);
  // A port equal to the scheme's default is stored as no port.
  EXPECT_EQ(default_port->port(), std::nullopt);

  // Without the "/." prefix in the serialization, a path "//p" after "sc:" would read back as the
  // host p.
  auto dot_prefix = parse("sc:/.//p");
  ASSERT_TRUE(dot_prefix);
  EXPECT_EQ(dot_prefix->pathname(), "//p");  // the "/." is only in the serialization
}

TEST(UrlParser, ErrorTextsSayWhatIsWrong) {
  // Each row pairs an input with the exact message for its kind of failure.
  const std::pair<const char*, const char*> cases[] = {
      {"no-scheme", "Invalid URL: relative URL without a base"},
      {"http://h:70000/", "Invalid URL: port out of range"},
      {"http://h:x/", "Invalid URL: invalid port"},
      {"http:///", "Invalid URL: empty host"},
      {"http://u@/", "Invalid URL: credentials without a host"},
      {"http://[::1/", "Invalid URL: unclosed IPv6 address"},
      {"http://[::g]/", "Invalid URL: invalid IPv6 address"},
      {"http://1.2.3.999/", "Invalid URL: invalid IPv4 address: part out of range"},
      {"http://a<b/", "Invalid URL: forbidden host code point in host"},
  };
  for (const auto& [input, message] : cases) {
    auto url = parse(input);
    ASSERT_FALSE(url) << input;
    // Unlike the table-driven cases, the whole message must match.
    EXPECT_EQ(url.error().message, message) << input;
  }
}

// An input with the exact origin string it must serialize to.
struct OriginCase {
  const char* input;
  const char* origin;
};

TEST(UrlOrigin, SerializesTupleOriginsAndNull) {
  // Tuple origins drop credentials and default ports; a blob URL takes the origin of an https URL
  // inside it, and every other row here serializes as "null".
  const OriginCase cases[] = {
      {"https://u:p@Example.com:443/a?b#c", "https://example.com"},
      {"http://example.com:8080/", "http://example.com:8080"},
      {"http://[::1]:8080/", "http://[::1]:8080"},
      {"ws://h/", "ws://h"},
      {"wss://h:444/", "wss://h:444"},
      {"ftp://h/", "ftp://h"},
      {"blob:https://h:8/uuid", "https://h:8"},
      {"blob:sc://h/uuid", "null"},
      {"blob:garbage", "null"},
      {"file:///etc", "null"},
      {"sc://h/", "null"},
      {"about:blank", "null"},
      {"data:text/plain,x", "null"},
  };
  for (const OriginCase& c : cases) {
    auto url = parse(c.input);
    ASSERT_TRUE(url) << c.input;
    // Each row fails separately and names its input.
    EXPECT_EQ(url->origin(), c.origin) << c.input;
  }
}

// Two URLs share an origin when scheme, host and port all match.
TEST(UrlOrigin, SameOriginComparesSchemeHostAndPort) {
  auto a = parse("https://example.com/a");
  auto b = parse("https://EXAMPLE.com:443/b?c");
  auto other_port = parse("https://example.com:8443/");
  auto other_scheme = parse("http://example.com/");
  auto other_host = parse("https://www.example.com/");
  auto blob = parse("blob:https://example.com/uuid");
  auto opaque = parse("data:text/plain,x");
  ASSERT_TRUE(a && b && other_port && other_scheme && other_host && blob && opaque);
  // Host case, an explicit default port, path and query make no difference.
  EXPECT_TRUE(a->same_origin(*b));
  // A blob URL compares by the origin of the URL inside it.
  EXPECT_TRUE(a->same_origin(*blob));
  EXPECT_FALSE(a->same_origin(*other_port));
  EXPECT_FALSE(a->same_origin(*other_scheme));
  EXPECT_FALSE(a->same_origin(*other_host));
  // A data URL has an opaque origin, which never equals a tuple origin.
  EXPECT_FALSE(a->same_origin(*opaque));
  EXPECT_FALSE(opaque->same_origin(*opaque));  // each opaque origin is unique
}

}  // namespace
}  // namespace velto::url
