/*
 * Finds the per-user data folders through GLib and creates them owner-only. make_private_tree
 * narrows an existing tree to its owner: folders become 0700 and files lose their group and other
 * bits. The walk works on open descriptors, never follows links, and skips any entry that changes
 * between being looked at and being opened.
 */
#include "shell/paths.h"

#include <glib.h>
#include <glib/gstdio.h>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace velto::shell {

std::expected<std::string, std::string> user_data_dir() {
  const char* dir = g_get_user_data_dir();
  // An unset or empty base is an error rather than a relative path.
  if (dir == nullptr || *dir == '\0') return std::unexpected("no per-user data folder is known");
  return std::string(dir);
}

static std::expected<std::string, std::string> join_user_data(std::string_view name) {
  auto base = user_data_dir();
  if (!base) return base;
  g_autofree char* joined = g_build_filename(base->c_str(), std::string(name).c_str(), nullptr);
  return std::string(joined);
}

std::expected<std::string, std::string> app_data_dir(std::string_view product_name) {
  return join_user_data(product_name);
}

std::expected<std::string, std::string> app_local_data_dir(std::string_view identifier) {
  return join_user_data(identifier);
}

// The 0700 mode applies only to folders this call creates; a folder that already exists keeps its
// mode.
std::expected<void, std::string> make_dirs(const std::string& path) {
  if (g_mkdir_with_parents(path.c_str(), 0700) != 0) return std::unexpected(std::strerror(errno));
  return {};
}

namespace {

// Deep enough for any store WebKit keeps; a deeper tree is left as it is.
constexpr int kMaxPrivateDepth = 32;

// Opens an entry of a folder without following a link, and only when it
// still is what was seen of it (a folder or a plain file).
int open_entry(int folder, const char* name, const struct stat& seen) {
  // O_NONBLOCK keeps the open from hanging if the entry was swapped for a pipe; the type check
  // below then rejects it.
  const int flags = O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK |
                    (S_ISDIR(seen.st_mode) ? O_DIRECTORY : 0);
  const int fd = openat(folder, name, flags);
  if (fd < 0) return -1;
  struct stat now;
  if (fstat(fd, &now) != 0 || now.st_ino != seen.st_ino || now.st_dev != seen.st_dev ||
      (now.st_mode & S_IFMT) != (seen.st_mode & S_IFMT)) {
    close(fd);
    return -1;
  }
  return fd;
}

void make_entries_private(int folder, int depth) {
  if (depth > kMaxPrivateDepth) return;
  // closedir closes the descriptor fdopendir was given, so it gets a duplicate, and the caller's
  // folder descriptor stays open for the fstatat and openat calls.
  const int listing = dup(folder);
  if (listing < 0) return;
  DIR* dir = fdopendir(listing);
  if (dir == nullptr) {
    close(listing);
    return;
  }
  while (const dirent* entry = readdir(dir)) {
    const char* name = entry->d_name;
    if (std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0) continue;
    struct stat seen;
    if (fstatat(folder, name, &seen, AT_SYMLINK_NOFOLLOW) != 0) continue;
    if (!S_ISDIR(seen.st_mode) && !S_ISREG(seen.st_mode)) continue;  // links, sockets, ...
    const int fd = open_entry(folder, name, seen);
    if (fd < 0) continue;
    // Folders are set to exactly 0700, special bits included, and then walked. A plain file
    // changes only when group or other bits are set, and it keeps its owner bits: 0644 becomes
    // 0600, and 0755 becomes 0700.
    if (S_ISDIR(seen.st_mode)) {
      if ((seen.st_mode & 07777) != 0700) (void)fchmod(fd, 0700);
      make_entries_private(fd, depth + 1);
    } else if ((seen.st_mode & 077) != 0) {
      (void)fchmod(fd, seen.st_mode & 0700);
    }
    close(fd);
  }
  closedir(dir);
}

}  // namespace

std::expected<void, std::string> make_private_tree(const std::string& path) {
  if (auto made = make_dirs(path); !made) return made;
  const int fd = open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return std::unexpected(std::strerror(errno));
  struct stat seen;
  if (fstat(fd, &seen) != 0 || ((seen.st_mode & 07777) != 0700 && fchmod(fd, 0700) != 0)) {
    const int error = errno;
    close(fd);
    return std::unexpected(std::strerror(error));
  }
  // The root's entries are depth 1, so folder contents are fixed down to 32 levels and deeper ones
  // are left as they are.
  make_entries_private(fd, 1);
  close(fd);
  return {};
}

}  // namespace velto::shell
