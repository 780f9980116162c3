/*
 * Tests for `resolve_download_dir`, which turns a configured value into an absolute folder and
 * creates that folder. The download-folder and home lookups are passed in as functions, so each
 * test controls what they return or how they fail.
 */
#include "util/download/download_dir.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "temp_folder.h"

namespace velto {
namespace {

// A lookup that always succeeds with `folder`. The string is captured by value, so the lambda
// outlives the argument.
FolderLookup returns(std::string folder) {
  return [folder] { return std::expected<std::string, std::string>(folder); };
}
// A lookup that always fails with `message`, for checking that the lookup's text reaches the
// caller unchanged.
FolderLookup fails(std::string message) {
  return [message] { return std::expected<std::string, std::string>(std::unexpected(message)); };
}

// An empty value uses the download folder. `~` and `~/` give the home folder. `~/` paths are
// joined without normalising, so `..` stays in the result. Every result must exist as a directory
// afterwards.
TEST(ResolveDownloadDir, PlacesOfTheConfiguredValue) {
  test::TempFolder root;
  const std::string downloads = root.path() + "/Downloads";
  const std::string home = root.path() + "/home";
  struct Case {
    std::string configured;
    std::string expected;
  } cases[] = {
      {"", downloads},
      {"~", home},
      {"~/", home},
      {"~/Files/new", home + "/Files/new"},
      {"~/../outside", home + "/../outside"},
      {root.path() + "/abs/deep", root.path() + "/abs/deep"},
  };
  for (const auto& c : cases) {
    auto dir = resolve_download_dir(c.configured, returns(downloads), returns(home));
    ASSERT_TRUE(dir) << c.configured << ": " << dir.error();
    EXPECT_EQ(*dir, c.expected) << c.configured;
    EXPECT_TRUE(std::filesystem::is_directory(*dir)) << c.configured;
  }
}

// The lookups here are never needed, since no value in this list is empty. The NUL case is built
// with an explicit length of 8 so the embedded `\0` stays in the string.
TEST(ResolveDownloadDir, RefusedValuesWithTheirMessages) {
  const std::string relative_to_home =
      "Download directory after ~/ must be relative to the home directory";
  const std::string absolute = "Download directory must be an absolute path or ~/path";
  const std::pair<std::string, std::string> cases[] = {
      {"~//etc", relative_to_home},
      {"relative/dir", absolute},
      {"~alice/files", absolute},
      {"./here", absolute},
      {std::string("/tmp/a\0b", 8), absolute},
  };
  for (const auto& [configured, message] : cases) {
    auto dir = resolve_download_dir(configured, fails("no downloads"), returns("/home/u"));
    ASSERT_FALSE(dir) << configured;
    EXPECT_EQ(dir.error(), message) << configured;
  }
}

TEST(ResolveDownloadDir, LookupFailuresPassTheirText) {
  EXPECT_EQ(resolve_download_dir("", fails("no download folder"), returns("/h")).error(),
            "no download folder");
  EXPECT_EQ(resolve_download_dir("~/x", returns("/d"), fails("no home")).error(), "no home");
}

// A regular file in the way makes creation fail. The message must have the fixed prefix followed
// by a non-empty reason.
TEST(ResolveDownloadDir, AFolderThatCannotBeCreatedIsReported) {
  test::TempFolder root;
  const std::string blocker = root.file("file-not-folder");
  auto dir = resolve_download_dir(blocker + "/sub", returns("/d"), returns("/h"));
  ASSERT_FALSE(dir);
  EXPECT_TRUE(dir.error().starts_with("Cannot create download directory " + blocker + "/sub: "))
      << dir.error();
  EXPECT_GT(dir.error().size(), ("Cannot create download directory " + blocker + "/sub: ").size());
}

}  // namespace
}  // namespace velto
