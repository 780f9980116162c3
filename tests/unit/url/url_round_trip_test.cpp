// Property: a URL's serialization reads back as the same URL. A page address that is
// saved and restored, or a configured address turned into a pattern, depends on it.

#include <gtest/gtest.h>

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "url/url.h"
#include "url_corpus.h"

namespace velto::url {
namespace {

// What is wrong with `url`'s serialization read back, or "" when it gives `url` again.
std::string round_trip_fault(const Url& url) {
  const std::string href = url.href();
  auto again = parse(href);
  if (!again) return href + " does not parse: " + again.error().message;
  if (again->href() != href) return href + " reads back as " + again->href();
  return "";
}

TEST(UrlRoundTrip, GeneratedCorpusReadsBack) {
  std::size_t parsed = 0;
  for (const auto& entry : testing::generate_corpus(7, 30000)) {
    std::expected<Url, ParseError> url = std::unexpected(ParseError{});
    if (entry.base) {
      auto base = parse(*entry.base);
      if (!base) continue;
      url = parse(entry.input, *base);
    } else {
      url = parse(entry.input);
    }
    if (!url) continue;
    ++parsed;
    std::string fault = round_trip_fault(*url);
    ASSERT_EQ(fault, "") << "input \"" << entry.input << "\"";
  }
  EXPECT_GT(parsed, 10000u);  // the property held for real URLs, not only for failures
}

// Hosts built from the pieces domain-to-ASCII treats specially: hyphens at label ends
// and in the third and fourth place, "xn--" prefixes, symbols, full-width forms and
// ideographic full stops, joiners, right-to-left letters, combining marks, percent
// escapes and long labels.
class HostGenerator {
 public:
  explicit HostGenerator(std::uint64_t seed) : state_(seed) {}

  std::string host() {
    std::string out;
    std::size_t labels = 1 + below(3);
    for (std::size_t i = 0; i < labels; ++i) {
      if (i > 0) out += pick(kSeparators);
      std::size_t pieces = 1 + below(5);
      for (std::size_t k = 0; k < pieces; ++k) out += pick(kPieces);
    }
    return out;
  }

 private:
  static constexpr std::string_view kSeparators[] = {".", ".", ".", "\u3002", "\uff0e", "%2e"};
  static constexpr std::string_view kPieces[] = {
      "a",      "b",          "x",          "0",          "9",          "-",
      "--",     "xn--",       "XN--",       "\u00fc",     "\u00df",     "\u03c2",
      ")",      "(",          "!",          "~",          "_",          "=",
      "\u2603", "\U0001F600", "\uff0d",     "\uff21",     "\uff10",     "\u200d",
      "\u200c", "\u05d0",     "\u0661",     "\u0627",     "\u0301",     "\u00ad",
      "%e2%98%83", "%c3%bc",  "%2d",        "%41",        "%",          "\u0130",
      "\u2126", "\u1e9e",     "\u0660",     "\u06f1",     "1",          "0x",
      std::string_view("aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa"),
  };

  std::uint64_t next() {  // splitmix64
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  std::size_t below(std::size_t n) { return static_cast<std::size_t>(next() % n); }
  std::string_view pick(std::span<const std::string_view> items) {
    return items[below(items.size())];
  }

  std::uint64_t state_;
};

TEST(UrlRoundTrip, GeneratedInternationalHostsReadBack) {
  HostGenerator generator(11);
  std::size_t parsed = 0;
  for (int i = 0; i < 30000; ++i) {
    const std::string host = generator.host();
    for (const std::string& input : {"http://" + host + "/p", "https:" + host, "ws://" + host}) {
      auto url = parse(input);
      if (!url) continue;
      ++parsed;
      std::string fault = round_trip_fault(*url);
      ASSERT_EQ(fault, "") << "input \"" << input << "\"";
    }
  }
  EXPECT_GT(parsed, 20000u);
}

}  // namespace
}  // namespace velto::url
