/*
 * Compares files and folders by device and inode instead of by spelling, so relative paths and
 * links to one file compare equal. landsInFolder() follows a path to where a write would end up,
 * and documentThatIs() searches a folder and its direct subfolders for a given file.
 */
#include "platform/outputPaths.h"

#include <sys/stat.h>

#include <filesystem>

namespace kv {

namespace fs = std::filesystem;

FileIdentity identityOf(const struct stat& info) { return FileIdentity{info.st_dev, info.st_ino}; }

// Follows symlinks. A failed stat gives nullopt, which equals no identity, so callers' comparisons
// simply fail.
std::optional<FileIdentity> identityOf(const std::string& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) return std::nullopt;
  return identityOf(info);
}

bool landsInFolder(const std::string& path, const std::string& folder) {
  const auto home = identityOf(folder);
  if (!home) return false;
  std::error_code ec;
  fs::path target = path;
  // As many links as the system itself follows before it gives up.
  for (int i = 0; i < 40 && fs::is_symlink(target, ec); ++i) {
    const fs::path link = fs::read_symlink(target, ec);
    if (ec) break;
    // A relative link counts from the folder holding it: /a/b pointing to ../c becomes /a/../c.
    target = link.is_absolute() ? link : target.parent_path() / link;
  }
  // Only the parent is resolved, as the file itself need not exist yet; a bare "out.txt" has an
  // empty parent, meaning the current folder.
  fs::path parent = target.parent_path();
  if (parent.empty()) parent = ".";
  const fs::path real = fs::canonical(parent, ec);
  if (ec) return false;  // no folder to write into: the open fails on its own
  // Climbs until a folder matches: from /a/b/c it tries /a/b/c, /a/b, /a, then the root, which is
  // its own parent.
  for (fs::path p = real;; p = p.parent_path()) {
    if (identityOf(p.string()) == home) return true;
    if (p == p.parent_path()) return false;
  }
}

std::string documentThatIs(const std::string& folder, FileIdentity file) {
  auto same = [&](const fs::directory_entry& entry) {
    std::error_code ec;
    return !entry.is_symlink(ec) && entry.is_regular_file(ec) && identityOf(entry.path().string()) == file;
  };
  auto folderBelow = [](const fs::directory_entry& entry) {
    std::error_code ec;
    return !entry.is_symlink(ec) && entry.is_directory(ec);
  };
  // Never throws: a folder that cannot be listed holds nothing to compare.
  std::error_code ec;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    if (same(*it)) return it->path().filename().string();
    if (!folderBelow(*it)) continue;
    std::error_code inner;
    for (fs::directory_iterator in(it->path(), inner); !inner && in != end; in.increment(inner))
      if (same(*in)) return (it->path().filename() / in->path().filename()).string();
  }
  return {};
}

}  // namespace kv
