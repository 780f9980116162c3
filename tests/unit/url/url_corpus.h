#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace velto::url::testing {

struct CorpusEntry {
  std::string input;
  std::optional<std::string> base;
};

// A deterministic mix of hard URL pieces: the same seed gives the same corpus on
// every machine (the generator uses no library distributions).
std::vector<CorpusEntry> generate_corpus(std::uint64_t seed, std::size_t count);

}  // namespace velto::url::testing
