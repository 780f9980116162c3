// Downloads one URL into a folder the way the download command does and
// prints the seconds it took and the process's peak resident memory.
//
//   velto_download_bench <url> <folder>

#include <sys/resource.h>

#include <glib.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <optional>

#include "app/invoke/download_file.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s <url> <folder>\n", argv[0]);
    return 2;
  }
  const std::string folder = argv[2];
  velto::DownloadPage page;
  page.toast = [](const std::string&) {};
  page.cookie_header = [](const velto::url::Url&, std::function<void(std::optional<std::string>)> done) {
    done(std::nullopt);
  };
  page.download_dir = [folder]() -> std::expected<std::string, std::string> { return folder; };

  std::optional<std::expected<std::string, std::string>> outcome;
  const auto start = std::chrono::steady_clock::now();
  velto::run_download(std::move(page), {argv[1], "bench.bin", std::nullopt, std::nullopt, std::nullopt},
                      [&](std::expected<std::string, std::string> result) { outcome = std::move(result); });
  while (!outcome) g_main_context_iteration(nullptr, TRUE);
  const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
  if (!*outcome) {
    std::fprintf(stderr, "download failed: %s\n", outcome->error().c_str());
    return 1;
  }
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  std::printf("%.3f %ld\n", elapsed.count(), usage.ru_maxrss);
  return 0;
}
