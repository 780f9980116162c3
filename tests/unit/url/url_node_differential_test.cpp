// Differential test: our parser against Node's URL (same standard, independent code)
// on a generated corpus. Node runs once over the whole corpus.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <expected>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "url/url.h"
#include "url_corpus.h"

namespace velto::url {
namespace {

using nlohmann::json;
using testing::CorpusEntry;

// The corpus is fixed; VELTO_URL_SEED picks another one when hunting for new cases.
std::uint64_t corpus_seed() {
  // An unset variable keeps the fixed default seed, so every run checks the same inputs; strtoull
  // reads a leading decimal number and gives 0 when there is none.
  const char* seed = std::getenv("VELTO_URL_SEED");
  return seed ? std::strtoull(seed, nullptr, 10) : 20240611;
}
// Every entry goes to Node in one process run and is then compared one by one, so a bigger corpus
// costs one longer Node run rather than more processes.
constexpr std::size_t kCorpusSize = 4000;

// Where Node 20 (its URL parser, ada 2.9) is known to be wrong. Each rule is checked only after a mismatch, and
// must explain it exactly; anything else is a failure.
struct KnownDifference {
  // Printed at the end of the test together with the number of mismatches this rule accounted for.
  const char* reason;
  // Gets the entry, our result and Node's JSON answer (fields "ok", "href", "pathname" and the
  // rest), and returns true only when this rule accounts for the whole mismatch.
  bool (*explains)(const CorpusEntry& entry, const std::expected<Url, ParseError>& ours,
                   const json& node);
};

// A base that fails to parse counts as false, just like a missing base.
bool base_has_opaque_path(const CorpusEntry& entry) {
  if (!entry.base) return false;
  auto base = parse(*entry.base);
  return base && base->has_opaque_path();
}

// Our href with the path replaced, to check that two results differ in the path alone.
std::string with_pathname(const Url& url, std::string_view pathname) {
  std::string href = url.href();
  href.replace(static_cast<std::size_t>(url.pathname().data() - url.href().data()),
               url.pathname().size(), pathname);
  return href;
}

// Built once on first call, so every caller sees the same rules in the same order; the test
// indexes its explained counters by position in this vector.
const std::vector<KnownDifference>& known_differences() {
  static const std::vector<KnownDifference> differences = {
      {"Node accepts a relative input holding a '#' (not at its start) against a base with "
       "an opaque path, e.g. \"a#x\" against \"about:blank\", and makes up a path; such "
       "input has no scheme and the base cannot be a base, so it must fail",
       [](const CorpusEntry& entry, const std::expected<Url, ParseError>& ours, const json& node) {
         // All four must hold: the base has an opaque path, we failed with exactly this message,
         // Node succeeded, and the input holds a '#'.
         return base_has_opaque_path(entry) && !ours &&
                ours.error().message ==
                    "Invalid URL: relative URL against a base with an opaque path" &&
                node.at("ok").get<bool>() && entry.input.find('#') != std::string::npos;
       }},
      {"Node drops the empty segment that a \"..\" segment leaves on an already empty path "
       "of a non-special URL (\"sc://h/..\" gives \"sc://h\"), while it keeps it for "
       "\"sc://h/a/..\"; the path is [\"\"] in both cases, serialized \"/\"",
       [](const CorpusEntry&, const std::expected<Url, ParseError>& ours, const json& node) {
         // Only non-special URLs that both sides parsed can match.
         if (!ours || ours->is_special() || !node.at("ok").get<bool>()) return false;
         if (ours->pathname() != "/" || node.at("pathname") != "") return false;
         return with_pathname(*ours, "") == node.at("href").get<std::string>();
       }},
      {"Node treats a first file path segment that only begins with a drive letter "
       "(\"x:y\") as a drive letter that \"..\" cannot remove; a drive letter segment is "
       "exactly two code points, so \"file:/x:y/c:/../..\" is \"file:///\"",
       [](const CorpusEntry&, const std::expected<Url, ParseError>& ours, const json& node) {
         // Only file URLs that both sides parsed.
         if (!ours || ours->scheme() != "file" || !node.at("ok").get<bool>()) return false;
         std::string theirs = node.at("pathname").get<std::string>();
         std::size_t second_slash = theirs.find('/', 1);
         // Node's path must start "/X:" with a first segment longer than two code points; a second
         // slash at index 3 ("/c:/") is a real drive letter and is rejected. For "/x:y/" the slash
         // is at 4, and the tail "/" must equal our whole path "/".
         if (second_slash == std::string::npos || second_slash < 4 ||
             !std::isalpha(static_cast<unsigned char>(theirs[1])) || theirs[2] != ':' ||
             theirs.substr(second_slash) != ours->pathname()) {
           return false;
         }
         // Putting Node's path into our href must reproduce Node's href, so the path is the only
         // difference.
         return with_pathname(*ours, theirs) == node.at("href").get<std::string>();
       }},
      {"Node leaves \".\" and \"..\" unresolved in a path that holds a segment starting "
       "with '.' and more (\"/a/.x/b/../c\" stays as it is; it is \"/a/.x/c\")",
       [](const CorpusEntry&, const std::expected<Url, ParseError>& ours, const json& node) {
         // Both sides must have parsed.
         if (!ours || !node.at("ok").get<bool>()) return false;
         std::string theirs = node.at("pathname").get<std::string>();
         bool has_dotted_name = false;
         // Visits every "/." and takes the segment after that slash; a segment such as ".x" sets
         // the flag, while "." and ".." alone do not.
         for (std::size_t at = theirs.find("/."); at != std::string::npos;
              at = theirs.find("/.", at + 1)) {
           // When no further slash exists, find returns npos and min turns it into the end of the
           // string.
           std::size_t end = std::min(theirs.find('/', at + 1), theirs.size());
           std::string_view segment = std::string_view(theirs).substr(at + 1, end - at - 1);
           has_dotted_name = has_dotted_name || (segment != "." && segment != "..");
         }
         if (!has_dotted_name) return false;
         // Resolving Node's path with our parser must give our path.
         auto resolved = parse(std::string(ours->scheme()) + "://h" + theirs);
         // "/a/.x/b/../c" from Node must resolve to our "/a/.x/c", and swapping paths must give
         // Node's href.
         return resolved && resolved->pathname() == ours->pathname() &&
                with_pathname(*ours, theirs) == node.at("href").get<std::string>();
       }},
      {"Node keeps a space that ends an opaque path before '?' or '#' (\"sc:a ?q\"); "
       "URLs now write it \"%20\" so the path survives losing the query or fragment",
       [](const CorpusEntry&, const std::expected<Url, ParseError>& ours, const json& node) {
         // Only opaque paths that both sides parsed.
         if (!ours || !ours->has_opaque_path() || !node.at("ok").get<bool>()) return false;
         std::string_view path = ours->pathname();
         if (!path.ends_with("%20")) return false;
         // Drops the three-character "%20" and appends a literal space, e.g. our "a%20" from "sc:a
         // ?q #f" becomes "a ", which must be Node's pathname.
         std::string theirs(path.substr(0, path.size() - 3));
         theirs += ' ';
         return node.at("pathname").get<std::string>() == theirs &&
                with_pathname(*ours, theirs) == node.at("href").get<std::string>();
       }},
      {"Node leaves '^' in paths as it is; URLs now percent-encode it there (\"/a^b\" is "
       "\"/a%5Eb\")",
       [](const CorpusEntry&, const std::expected<Url, ParseError>& ours, const json& node) {
         // Only hierarchical paths; opaque paths keep '^' on both sides.
         if (!ours || ours->has_opaque_path() || !node.at("ok").get<bool>()) return false;
         std::string theirs = node.at("pathname").get<std::string>();
         std::string encoded;
         // Encodes each '^' in Node's path, e.g. "/a^b" becomes "/a%5Eb"; theirs != encoded
         // requires at least one '^'.
         for (char c : theirs) encoded += c == '^' ? std::string("%5E") : std::string(1, c);
         return theirs != encoded && encoded == ours->pathname() &&
                with_pathname(*ours, theirs) == node.at("href").get<std::string>();
       }},
  };
  return differences;
}

// Searches each PATH directory for an executable named node, then /usr/bin/node; nullopt makes the
// test stop at its first assertion.
std::optional<std::string> find_node() {
  if (const char* path = std::getenv("PATH")) {
    std::stringstream dirs(path);
    for (std::string dir; std::getline(dirs, dir, ':');) {
      std::filesystem::path candidate = std::filesystem::path(dir) / "node";
      // Empty PATH entries are skipped, since path("") / "node" is just "node", which access()
      // would look up in the current directory.
      if (!dir.empty() && ::access(candidate.c_str(), X_OK) == 0) return candidate.string();
    }
  }
  if (::access("/usr/bin/node", X_OK) == 0) return "/usr/bin/node";
  return std::nullopt;
}

// Wraps the text in single quotes for the shell; each embedded quote becomes '\'' (close, escaped
// quote, reopen), so "it's" becomes 'it'\''s'.
std::string shell_quote(const std::string& text) {
  std::string out = "'";
  for (char c : text) {
    if (c == '\'') {
      out += "'\\''";
    } else {
      out.push_back(c);
    }
  }
  return out + "'";
}

// Node's answers, one JSON object per corpus entry, in corpus order.
std::vector<json> ask_node(const std::string& node, const std::vector<CorpusEntry>& corpus) {
  // The process id in the name keeps test processes running at the same time from sharing one
  // file.
  std::filesystem::path file = std::filesystem::temp_directory_path() /
                               ("velto-url-corpus-" + std::to_string(::getpid()) + ".jsonl");
  {
    std::ofstream out(file);
    for (const CorpusEntry& entry : corpus) {
      // One JSON object per line; a missing base is written as JSON null.
      json line = {{"input", entry.input}, {"base", entry.base ? json(*entry.base) : json()}};
      out << line.dump() << '\n';
    }
  }
  // Node gets the oracle script and the corpus file as its two arguments, each quoted so spaces or
  // quotes in paths survive the shell.
  std::string command = shell_quote(node) + " " + shell_quote(VELTO_URL_ORACLE_SCRIPT) + " " +
                        shell_quote(file.string());
  std::vector<json> answers;
  if (FILE* pipe = ::popen(command.c_str(), "r")) {
    std::string text;
    char chunk[65536];
    // All output is read before pclose, which waits for Node to exit; reading first keeps Node
    // from blocking on a full pipe.
    for (std::size_t n; (n = std::fread(chunk, 1, sizeof chunk, pipe)) > 0;) text.append(chunk, n);
    int status = ::pclose(pipe);
    // A non-zero exit is only recorded; the lines read so far are still returned, and the size
    // check in the test catches a short answer.
    EXPECT_EQ(status, 0) << "node failed: " << command;
    std::stringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
      // Blank lines are skipped; json::parse throws on a malformed line, which ends the test with
      // an exception.
      if (!line.empty()) answers.push_back(json::parse(line));
    }
  }
  // Runs even when popen failed, in which case no answers are returned.
  std::filesystem::remove(file);
  return answers;
}

// Gives "" when there is no port, and port() is empty for a scheme's default port, matching Node's
// empty port field.
std::string port_text(const Url& url) { return url.port() ? std::to_string(*url.port()) : ""; }

// What differs between our result and Node's, or "" when they agree.
std::expected<Url, ParseError> parse_entry(const CorpusEntry& entry) {
  if (!entry.base) return parse(entry.input);
  auto base = parse(*entry.base);
  // An unparsable base is reported as our failure instead of parsing the input without a base.
  if (!base) return std::unexpected(ParseError{"base did not parse"});
  return parse(entry.input, *base);
}

// Failures are settled first: when both sides fail the result is "", whatever the messages; when
// only one side fails, the other side's href is named.
std::string compare(const std::expected<Url, ParseError>& ours, const json& node) {
  bool node_ok = node.at("ok").get<bool>();
  if (!ours) return node_ok ? "we fail (" + ours.error().message + "), node gives " +
                                  node.at("href").get<std::string>()
                            : "";
  if (!node_ok) return "node fails, we give " + ours->href();

  std::string diff;
  // Each field that differs adds one "field: ours ... node ...;" part, so a single diff lists
  // every differing field.
  auto check = [&diff, &node](const char* field, std::string_view mine) {
    const std::string theirs = node.at(field).get<std::string>();
    if (mine != theirs) {
      diff += std::string(field) + ": ours \"" + std::string(mine) + "\" node \"" + theirs + "\"; ";
    }
  };
  check("href", ours->href());
  check("origin", ours->origin());
  // Node's protocol carries the trailing colon, so one is added to our scheme.
  check("protocol", std::string(ours->scheme()) + ":");
  check("username", ours->username());
  check("password", ours->password());
  // A null host is compared as "", as Node reports hostname.
  check("hostname", ours->host().value_or(""));
  check("port", port_text(*ours));
  check("pathname", ours->pathname());
  check("search", ours->search());
  check("hash", ours->hash());
  return diff;
}

TEST(UrlNodeDifferential, GeneratedCorpusMatchesNode) {
  auto node = find_node();
  ASSERT_TRUE(node) << "node is required for this test (scripts/install-deps installs it)";

  std::vector<CorpusEntry> corpus = testing::generate_corpus(corpus_seed(), kCorpusSize);
  std::vector<json> answers = ask_node(*node, corpus);
  // Answers are matched to inputs by index, so a short list would pair the wrong results.
  ASSERT_EQ(answers.size(), corpus.size()) << "node did not answer every input";

  std::size_t mismatches = 0;
  // One counter per known difference, in the same order as the rules.
  std::vector<std::size_t> explained(known_differences().size());
  for (std::size_t i = 0; i < corpus.size(); ++i) {
    const CorpusEntry& entry = corpus[i];
    auto ours = parse_entry(entry);
    std::string diff = compare(ours, answers[i]);
    if (diff.empty()) continue;
    bool known = false;
    // The first rule that explains the mismatch takes it, so rule order decides which counter
    // grows.
    for (std::size_t k = 0; k < known_differences().size() && !known; ++k) {
      known = known_differences()[k].explains(entry, ours, answers[i]);
      if (known) ++explained[k];
    }
    if (known) continue;
    json shown = {{"input", entry.input}, {"base", entry.base ? json(*entry.base) : json()}};
    ADD_FAILURE() << shown.dump() << "\n  " << diff;
    // Stops after 40 unexplained mismatches to keep output readable; later entries are not checked
    // in that run.
    if (++mismatches >= 40) break;
  }
  // Prints every rule's count, zero included.
  for (std::size_t k = 0; k < explained.size(); ++k) {
    std::printf("%zu of %zu inputs differ from Node as known: %s\n", explained[k], corpus.size(),
                known_differences()[k].reason);
  }
}

}  // namespace
}  // namespace velto::url
