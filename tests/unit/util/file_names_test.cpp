/*
 * Tests for choosing download file names. `sanitize_download_filename` keeps a usable last name.
 * `next_download_candidate` numbers a path's stem. `check_file_or_append` steps through candidates
 * until one is free on disk.
 */
#include "util/download/file_names.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "temp_folder.h"

namespace velto {
namespace {

// Both `/` and `\` split the name, and surrounding spaces are trimmed. Trailing empty or
// space-only pieces are skipped. When only `.`, `..` or nothing remains, the result is `download`.
TEST(SanitizeDownloadFilename, KeepsTheLastUsablePieceOnly) {
  const std::pair<const char*, const char*> cases[] = {
      {"report.pdf", "report.pdf"},
      {"a/b/../c.txt", "c.txt"},
      {"x\\y.bin", "y.bin"},
      {" .. ", "download"},
      {".", "download"},
      {"", "download"},
      {"   ", "download"},
      {"../../etc/passwd", "passwd"},
      {"..\\..\\secret", "secret"},
      {"dir/", "dir"},
      {"a/ /", "a"},
      {"  spaced name.txt  ", "spaced name.txt"},
      {"../..", "download"},
      {"/", "download"},
      {"名字.txt", "名字.txt"},
  };
  for (const auto& [proposed, expected] : cases) {
    EXPECT_EQ(sanitize_download_filename(proposed), expected) << "proposed: '" << proposed << "'";
  }
}

// The extension is the part after the last dot of the file name only, and a leading dot does not
// start one. An existing `-N` suffix is incremented, and `+3` is read as 3. A suffix that is not a
// number, or that exceeds 32 bits, gets `-1` appended instead.
TEST(NextDownloadCandidate, NumbersTheStemAndKeepsTheExtension) {
  const std::pair<const char*, const char*> cases[] = {
      {"/d/report.pdf", "/d/report-1.pdf"},
      {"/d/report-1.pdf", "/d/report-2.pdf"},
      {"/d/report-7.pdf", "/d/report-8.pdf"},
      {"/d/archive.tar.gz", "/d/archive.tar-1.gz"},
      {"/d/notes", "/d/notes-1"},
      {"/d/memo-", "/d/memo--1"},
      {"/d/.bashrc", "/d/.bashrc-1"},
      {"/d/v-+3.txt", "/d/v-4.txt"},
      {"/d/a-b.txt", "/d/a-b-1.txt"},
      {"/d/x-4294967296", "/d/x-4294967296-1"},  // beyond 32 bits: not a number
      {"/d/odd.", "/d/odd-1."},
      {"/d.dir/plain", "/d.dir/plain-1"},
  };
  for (const auto& [path, expected] : cases) {
    EXPECT_EQ(next_download_candidate(path), expected) << path;
  }
  // At the largest 32-bit value the path comes back unchanged, which signals that no further
  // candidate exists.
  EXPECT_EQ(next_download_candidate("/d/x-4294967295.bin"), "/d/x-4294967295.bin");
}

TEST(CheckFileOrAppend, SkipsEveryTakenName) {
  test::TempFolder folder;
  const std::string wanted = folder.path() + "/report.pdf";
  // With nothing on disk, the wanted path itself is returned.
  EXPECT_EQ(check_file_or_append(wanted), wanted);
  folder.file("report.pdf");
  folder.file("report-1.pdf");
  EXPECT_EQ(check_file_or_append(wanted), folder.path() + "/report-2.pdf");
}

// Anything present counts as taken, including a symlink whose target is missing and a directory.
TEST(CheckFileOrAppend, ADanglingLinkOrAFolderCountsAsTaken) {
  test::TempFolder folder;
  std::filesystem::create_symlink(folder.path() + "/nowhere", folder.path() + "/link.txt");
  std::filesystem::create_directory(folder.path() + "/sub");
  EXPECT_EQ(check_file_or_append(folder.path() + "/link.txt"), folder.path() + "/link-1.txt");
  EXPECT_EQ(check_file_or_append(folder.path() + "/sub"), folder.path() + "/sub-1");
}

TEST(CheckFileOrAppend, StopsWhenTheNumberCannotGrow) {
  test::TempFolder folder;
  const std::string last = folder.file("x-4294967295.bin");
  // The path is returned unchanged even though it exists, so callers cannot assume the result is
  // free.
  EXPECT_EQ(check_file_or_append(last), last);
}

}  // namespace
}  // namespace velto
