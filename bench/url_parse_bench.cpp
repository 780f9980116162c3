// Parses corpora of URLs many times and prints the cost relative to copying the same
// texts into std::string, measured in the same run (absolute times drift between
// machines; the ratios are what to compare). Run by `make bench`, not by the tests.

#include <chrono>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "url/url.h"

namespace {

const std::vector<std::string> kOrdinary = {
    "https://example.com/",
    "https://www.example.com/path/to/page.html?query=1&other=two#section",
    "http://user:pass@example.com:8080/a/b/../c/./d?x#y",
    "https://EXAMPLE.com/%7Euser/index.html",
    "http://192.168.0.1/status",
    "http://0x7f.1/",
    "http://[2001:db8::1]:443/path",
    "file:///home/user/Documents/report.pdf",
    "file:///C:/Windows/System32/",
    "about:blank",
    "data:text/plain,hello%20world",
    "mailto:someone@example.com",
    "  https://example.com/with spaces and\ttabs  ",
    "https://example.com/a/very/long/path/that/goes/on/and/on/and/on/for/a/while/"
    "so/the/copy/has/something/to/do/index.html?with=a&long=query&string=attached",
};

// Hosts that go through UTS 46 processing (ICU).
const std::vector<std::string> kInternational = {
    "https://bücher.example/straße?q=ü",
    "https://ＥＸＡＭＰＬＥ．ｃｏｍ/",
    "http://日本.jp/",
};

std::size_t sink = 0;

template <typename Fn>
double seconds_for(int rounds, Fn&& fn) {
  auto start = std::chrono::steady_clock::now();
  for (int r = 0; r < rounds; ++r) fn();
  std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
  return took.count();
}

double copy_seconds(const std::vector<std::string>& corpus, int rounds) {
  return seconds_for(rounds, [&] {
    for (const std::string& text : corpus) {
      std::string copied(text);
      sink += copied.size();
      asm volatile("" : : "r"(copied.data()) : "memory");
    }
  });
}

double parse_seconds(const std::vector<std::string>& corpus, int rounds) {
  return seconds_for(rounds, [&] {
    for (const std::string& text : corpus) {
      auto url = velto::url::parse(text);
      sink += url ? url->href().size() : 1;
    }
  });
}

void report(const char* name, const std::vector<std::string>& corpus, int rounds) {
  double copy = copy_seconds(corpus, rounds);
  double parse = parse_seconds(corpus, rounds);
  double inputs = static_cast<double>(rounds) * static_cast<double>(corpus.size());
  std::printf("%-28s copy %8.1f ns   parse %8.1f ns   parse/copy %6.1fx (lower is better)\n", name,
              copy / inputs * 1e9, parse / inputs * 1e9, parse / copy);
}

}  // namespace

int main() {
  std::printf("URL parsing: time per input to parse it, against copying the same string\n");
  std::printf("(parse/copy: how many copies one parse costs; lower is better, and it should stay\n"
              " flat as inputs grow longer)\n");
  report("ordinary URLs", kOrdinary, 20000);
  report("international hosts", kInternational, 5000);

  // The same URL with an ever longer path and query: the ratio must stay flat.
  for (int repeat : {1, 16, 256}) {
    std::string url = "https://example.com";
    for (int i = 0; i < repeat; ++i) url += "/segment/./other/../x%20y";
    url += "?";
    for (int i = 0; i < repeat; ++i) url += "key=value&";
    std::vector<std::string> one = {url};
    char name[64];
    std::snprintf(name, sizeof name, "length %zu bytes", url.size());
    report(name, one, 200000 / repeat);
  }

  auto base = velto::url::parse("https://example.com/a/b/c?q#f");
  const std::vector<std::string> relative = {"../d", "?x", "#y", "//other.example/", "e/f/../g"};
  double took = seconds_for(20000, [&] {
    for (const std::string& text : relative) {
      auto url = velto::url::parse(text, *base);
      sink += url ? url->href().size() : 1;
    }
  });
  std::printf("%-28s parse %8.1f ns (lower is better)\n", "relative against a base", took / (20000.0 * 5) * 1e9);
  std::printf("(checksum %zu)\n", sink);
  return 0;
}
