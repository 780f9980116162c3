// Parses a corpus of URLs many times and prints the cost relative to copying the
// same texts into std::string, measured in the same run.

#include <chrono>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "url/url.h"

namespace {

const std::vector<std::string_view> kCorpus = {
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
    "https://bücher.example/straße?q=ü",
    "  https://example.com/with spaces and\ttabs  ",
    "https://example.com/" "a/very/long/path/that/goes/on/and/on/and/on/for/a/while/"
    "so/the/copy/has/something/to/do/index.html?with=a&long=query&string=attached",
};

template <typename Fn>
double seconds_for(int rounds, Fn&& fn) {
  auto start = std::chrono::steady_clock::now();
  for (int r = 0; r < rounds; ++r) fn();
  std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
  return took.count();
}

}  // namespace

int main() {
  constexpr int kRounds = 20000;
  std::size_t sink = 0;

  double copy = seconds_for(kRounds, [&] {
    for (std::string_view text : kCorpus) {
      std::string copied(text);
      sink += copied.size();
      asm volatile("" : : "r"(copied.data()) : "memory");
    }
  });
  double parse = seconds_for(kRounds, [&] {
    for (std::string_view text : kCorpus) {
      auto url = velto::url::parse(text);
      sink += url ? url->href().size() : 1;
    }
  });

  auto base = velto::url::parse("https://example.com/a/b/c?q#f");
  double relative = seconds_for(kRounds, [&] {
    for (std::string_view text : {"../d", "?x", "#y", "//other.example/", "e/f/../g"}) {
      auto url = velto::url::parse(text, *base);
      sink += url ? url->href().size() : 1;
    }
  });

  const double inputs = static_cast<double>(kRounds) * static_cast<double>(kCorpus.size());
  std::printf("url_parse: %zu inputs x %d rounds\n", kCorpus.size(), kRounds);
  std::printf("  std::string copy : %8.1f ns per input\n", copy / inputs * 1e9);
  std::printf("  url::parse       : %8.1f ns per input (%.1fx copy)\n", parse / inputs * 1e9,
              parse / copy);
  std::printf("  url::parse + base: %8.1f ns per input\n", relative / (kRounds * 5.0) * 1e9);
  std::printf("  (checksum %zu)\n", sink);
  return 0;
}
