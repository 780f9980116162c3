/*
 * A scratch folder for filesystem tests. It is created under the system temp directory with a
 * random name and deleted, contents and all, when the object is destroyed. Helpers give its path
 * and write small files into it.
 */
#pragma once

#include <filesystem>
#include <fstream>
#include <random>
#include <string>

namespace velto::test {

// A fresh folder below the system's temporary folder, removed with the object.
class TempFolder {
 public:
  TempFolder() {
    std::random_device seed;
    path_ = std::filesystem::temp_directory_path() /
            ("velto-util-" + std::to_string(seed()) + std::to_string(seed()));
    std::filesystem::create_directories(path_);
  }
  ~TempFolder() {
    std::error_code ignored;
    // Owner permissions are restored before removal, so folders whose permissions a test changed
    // can still be deleted. The `error_code` overloads keep the destructor from throwing.
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ignored);
    std::filesystem::remove_all(path_, ignored);
  }
  std::string path() const { return path_.string(); }
  std::string file(const std::string& name, const std::string& content = "x") const {
    const auto full = path_ / name;
    // The temporary stream is closed at the end of this statement, so the file is written before
    // its path is returned. A failed write is not reported.
    std::ofstream(full) << content;
    return full.string();
  }

 private:
  std::filesystem::path path_;
};

}  // namespace velto::test
