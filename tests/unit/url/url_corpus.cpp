/*
 * Builds a reproducible corpus of URL strings for testing the URL parser. A seeded splitmix64
 * generator picks pieces from fixed tables and joins them into either absolute URLs or relative
 * references paired with a base, then sometimes adds noise. Every choice is drawn from one Random
 * instance in a fixed order, so the same seed and count always give the same corpus. Adding,
 * removing or reordering table entries, or changing the order of draws, changes every entry from
 * that point on.
 */
#include "url_corpus.h"

#include <array>
#include <span>
#include <string_view>

namespace velto::url::testing {
namespace {

// splitmix64: tiny, fast, and fully specified, so the corpus never drifts.
class Random {
 public:
  // Any seed works, zero included, because the state is advanced by a constant before mixing.
  explicit Random(std::uint64_t seed) : state_(seed) {}
  std::uint64_t next() {
    // Advance the state by a fixed increment, wrapping modulo 2^64, then mix a copy with two
    // xor-shift-multiply rounds and a final xor-shift.
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  // n must be nonzero; the result is in 0..n-1.
  std::size_t below(std::size_t n) { return static_cast<std::size_t>(next() % n); }
  // Draws a value in 0..99 and compares it, so chance(20) is true for about one draw in five and
  // chance(0) never is.
  bool chance(int percent) { return below(100) < static_cast<std::size_t>(percent); }
  // items must be non-empty; each pick uses exactly one draw.
  std::string_view pick(std::span<const std::string_view> items) { return items[below(items.size())]; }

 private:
  std::uint64_t state_;
};

// Each table holds fragments for one URL part, and an empty entry lets that part be absent.
constexpr std::string_view kSchemes[] = {
    "http:", "https:", "HTTP:", "hTtPs:", "file:", "FILE:", "ftp:", "ws:", "wss:", "sc:",
    "data:", "about:", "javascript:", "blob:", "mailto:", "a+b-c.d:", "git+ssh:", "1x:",
    "ht%74p:", "h_t:", "",
};
// Repeated entries weight the draw: "//" is three of the eleven choices.
constexpr std::string_view kSlashes[] = {"", "/", "//", "//", "//", "///", "\\\\", "/\\", "\\/",
                                         "////", "\\"};
// Four of the seventeen entries are empty, so most URLs carry no credentials.
constexpr std::string_view kCredentials[] = {
    "", "", "", "", "user@", "user:pass@", ":pass@", "user:@", "@", "u@s@", "a b:c d@", "%40@",
    "u:p:q@", "üser:päss@", "u/v@", "u%3Ap@", "[u]:^|@",
};
// Hosts cover names, IPv4 in decimal, octal and hex forms and out-of-range values, valid and
// malformed IPv6 literals, non-ASCII and full-width letters, punycode, percent-escapes and
// forbidden characters. "a\x7f" "b" is split in two so the hex escape stops before b.
constexpr std::string_view kHosts[] = {
    "example.com", "EXAMPLE.com", "a.b.c", "localhost", "LocalHost", "127.0.0.1", "0x7f.1",
    "0177.0.0.1", "0x7F.0.0.0x1", "4294967295", "4294967296", "1.2.3", "1.2", "1.2.3.4.",
    "1.2.3.4.5", "0x", "09.1", "1.09", "0xg.1", "256.0.0.1", "1.256", "1.2.65536",
    "999999999999", "foo.0x10", "foo.09", "1.2.3.4..", "[::1]", "[::ffff:1.2.3.4]",
    "[1:2:3:4:5:6:7:8]", "[1::]", "[::1.2.3.4]", "[1:0:0:2::3:0]", "[0:0:1:0:0:0:0:0]",
    "[::1", "[:]", "[g::1]", "[1:2:3:4:5:6:7:8:9]", "[::1.2.3]", "[::1.2.3.04]", "[1::2::3]",
    "[FEDC:BA98::7654:3210]", "[::]", "[1:2:3:4:5:6:1.2.3.4]", "bücher.de", "BÜCHER.de",
    "ＥＸＡＭＰＬＥ.com", "a。b", "ｆａｓｔ．ｃｏｍ", "xn--bcher-kva.de", "XN--BCHER-KVA.DE",
    "xn--", "xn--a.com", "%41.com", "%zz", "%e2%98%83", "ex ample.com", "a<b", "", "a..b",
    "ex%00.com", "faß.de", "straße", "a^b", "a|b", "a%b", "a\x7f" "b", "h%2fx", "\xc2\xad",
    "é.example", "ab--c.com", "-x.com", "x-.com", "日本.jp", "0.0.0.0", "0", "0x100000000",
    "%30x7f.1", "a.0x", "a.b.", ".", "..", "C|", "c:", "ü-x.de", "[::1]x", "a b ", "x%2Ey",
    "ｘ。ｙ", "Ｃ:", "0x7f.1:0", "[0::0:0:0:0:0:0:1]", "[::127.0.0.1]",
};
// Ports include empty ones, default and non-default ports, out-of-range values, leading zeros and
// non-digit forms.
constexpr std::string_view kPorts[] = {
    "", "", "", "", ":", ":80", ":443", ":21", ":8080", ":0", ":65535", ":65536", ":00080",
    ":8a", ":99999999999", ": 1", ":-1",
};
constexpr std::string_view kPaths[] = {
    "", "/", "/", "/a/b", "/a/./b/../c", "/%2e%2E/x", "/.%2e/", "/a/..", "/..", "/../..",
    "/C:/x", "/C|/x", "C|", "C:", "/a b", "/a\\b", "/ä", "/%zz", "/{}`^|", "//x", "/.//x",
    "/a/%2e", "/a/%2e%2e/b", "/./././", "/\"<>'", "/%00\x01", "/a/../../..", "/c:/../..",
    "x/y", "..", ".", "/a/.%2E", "/%2E./b", "/foo/bar/baz/../../qux/", "/🎉", " a b ",
    "/c|/x", "/a/b/../../../c:/d",
};
constexpr std::string_view kQueries[] = {
    "", "", "", "?", "?a=b", "?a b'\"<>`", "?ü", "?%zz", "?a=b&c=d", "?{}|^", "??", "?\\",
};
constexpr std::string_view kFragments[] = {
    "", "", "", "#", "#a b`<>\"", "#ü", "##", "#%zz", "#{}", "#?x",
};
// Relative references are always paired with a base from kBases.
constexpr std::string_view kRelatives[] = {
    "", "?x", "#y", "a", "../a", "./", "..", ".", "//h/p", "/p", "\\\\x\\y", "\\x", "C:/x",
    "C|", "/C:", "file:x", "http:x", "http:/x", "https:x", "sc:x", "sc:/x", "a/../../b",
    "%2e%2e/x", "?", "#", "//", "///", "////x", "/..", "c:\\foo", "//C:/x", "x:y", "//[::1]:0/",
    ":foo", "a:b", "..\\..\\x", "./a/./b/", "///C|/d", "file:///x/../y", "/./.././",
};
// Bases mix special schemes, file URLs with and without drive letters or a host, opaque and
// path-only non-special schemes, and one with credentials and a port.
constexpr std::string_view kBases[] = {
    "http://example.com/a/b?q#f", "https://user:pw@h.com:8080/x/", "file:///C:/dir/file",
    "file://host/share/x", "file:///", "file:///home/user/file.txt", "sc://h/p/q", "sc:opaque",
    "sc:/p/q", "about:blank", "data:text/html,x", "http://[::1]/", "ws://w.example/x/y",
    "sc://h", "file:///C:", "http://example.com",
};
// Each noise token is inserted whole, so the two-byte ü is never split.
constexpr std::string_view kNoise[] = {"\t", "\n", "\r", " ", "\x01", "\x1f", "%", "\\", "/",
                                       "?", "#", "@", ":", "[", "]", ".", "ü", "\x7f"};

// One pick from each table, in URL order. Every table has an empty entry, so even an empty string
// can come out.
std::string absolute_url(Random& random) {
  std::string url(random.pick(kSchemes));
  url += random.pick(kSlashes);
  url += random.pick(kCredentials);
  url += random.pick(kHosts);
  url += random.pick(kPorts);
  url += random.pick(kPaths);
  url += random.pick(kQueries);
  url += random.pick(kFragments);
  return url;
}

// Always one relative piece, then a path, query and fragment with chances of 30, 20 and 20
// percent.
std::string relative_url(Random& random) {
  std::string url(random.pick(kRelatives));
  if (random.chance(30)) url += random.pick(kPaths);
  if (random.chance(20)) url += random.pick(kQueries);
  if (random.chance(20)) url += random.pick(kFragments);
  return url;
}

// Tabs, newlines, controls and stray delimiters inside, spaces and controls around.
void add_noise(Random& random, std::string& url) {
  // About one URL in five gets one noise token.
  if (random.chance(20)) {
    // size + 1 lets the token land at the very end. UTF-8 continuation bytes have the form
    // 10xxxxxx, so the loop below moves at forward to the next lead byte or to the end.
    std::size_t at = random.below(url.size() + 1);
    // Never split a UTF-8 sequence: the corpus must stay valid UTF-8 for JSON.
    while (at < url.size() && (static_cast<unsigned char>(url[at]) & 0xC0) == 0x80) ++at;
    url.insert(at, random.pick(kNoise));
  }
  // About 8 percent get leading junk and 8 percent trailing junk, each half spaces and half C0
  // controls.
  if (random.chance(8)) url.insert(0, random.chance(50) ? "  " : "\x01\t");
  if (random.chance(8)) url += random.chance(50) ? " \n" : "\x1f";
}

}  // namespace

// reserve uses the known count, so the vector does not reallocate while the corpus is filled.
std::vector<CorpusEntry> generate_corpus(std::uint64_t seed, std::size_t count) {
  Random random(seed);
  std::vector<CorpusEntry> corpus;
  corpus.reserve(count);
  for (std::size_t i = 0; i < count; ++i) {
    CorpusEntry entry;
    // About 35 percent of entries are relative references, and each of those gets a base.
    if (random.chance(35)) {
      entry.input = relative_url(random);
      entry.base = std::string(random.pick(kBases));
    } else {
      entry.input = absolute_url(random);
      // About one absolute URL in five also gets a base.
      if (random.chance(20)) entry.base = std::string(random.pick(kBases));
    }
    // Noise is added after the parts are joined, so it can fall inside any part, and it touches
    // only the input, never the base.
    add_noise(random, entry.input);
    corpus.push_back(std::move(entry));
  }
  return corpus;
}

}  // namespace velto::url::testing
