#include "platform/storage.h"

#include "platform/boundedJson.h"
#include "platform/trace.h"
#ifdef __EMSCRIPTEN__
#include "platform/webPage.h"
#endif

#include <SDL.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace kv {
namespace fs = std::filesystem;

namespace {

// Only a regular file is a document: a FIFO in its place would block open() and read(),
// a device would never end. Opening without blocking lets fstat tell them apart.
std::optional<Json> parseFile(const fs::path& path, long maxBytes) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) return std::nullopt;
  struct stat info {};
  std::string text;
  bool ok = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size <= maxBytes;
  if (ok) {
    char buffer[8192];
    for (;;) {
      const ssize_t n = ::read(fd, buffer, sizeof buffer);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) {
        ok = n == 0;
        break;
      }
      text.append(buffer, static_cast<std::size_t>(n));
      // A file that grows while it is read is damaged all the same.
      if (text.size() > static_cast<std::size_t>(maxBytes)) {
        ok = false;
        break;
      }
    }
  }
  ::close(fd);
  if (!ok) return std::nullopt;
  return parseBoundedJson(text);
}

bool writeAll(int fd, const std::string& text) {
  std::size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;  // a full disk, or a file-size limit (SIGXFSZ is ignored)
    done += static_cast<std::size_t>(n);
  }
  return true;
}

// A whole number from the environment, 0 when unset or not one. Never in the browser,
// which has no environment of its own.
long faultFromEnvironment(const char* name) {
#ifdef __EMSCRIPTEN__
  (void)name;
  return 0;
#else
  const char* value = std::getenv(name);
  if (!value) return 0;
  char* end = nullptr;
  const long n = std::strtol(value, &end, 10);
  return end != value && *end == '\0' && n > 0 ? n : 0;
#endif
}

// Puts `from` at `to`: over whatever stands there, or, when `replace` is false, only where
// nothing does. A hard link cannot land on an existing name; where the file system has no
// links (the browser's, some removable ones) a look first is enough, since one game alone
// holds the documents.
bool putInPlace(const fs::path& from, const fs::path& to, bool replace) {
  if (replace) return std::rename(from.c_str(), to.c_str()) == 0;
#ifndef __EMSCRIPTEN__
  if (::link(from.c_str(), to.c_str()) == 0) {
    ::unlink(from.c_str());
    return true;
  }
  if (errno == EEXIST || errno == ENOENT || errno == ENOSPC || errno == EIO) return false;
#endif
  std::error_code ec;
  // (A missing name may also set ec; the type says it all.)
  if (fs::symlink_status(to, ec).type() != fs::file_type::not_found) return false;
  return std::rename(from.c_str(), to.c_str()) == 0;
}

bool writeAtomically(const fs::path& path, const std::string& text, bool killBeforeRename, bool replace) {
  fs::path tmp = path;
  tmp += kTemporarySuffix;
  // Whatever a killed run left under the temporary's name goes first; O_EXCL then makes
  // sure we write a fresh regular file and never into a FIFO or through a link.
  ::unlink(tmp.c_str());
  const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0644);
  if (fd < 0) return false;
  bool ok = writeAll(fd, text);
  ok = ok && ::fsync(fd) == 0;
  ok = (::close(fd) == 0) && ok;
  if (ok && killBeforeRename) ::raise(SIGKILL);
  if (ok) ok = putInPlace(tmp, path, replace);
  if (!ok) ::unlink(tmp.c_str());
  return ok;
}

}  // namespace

Storage::Storage(std::string documentsDir, std::string resourceDir)
    : documentsDir_(std::move(documentsDir)),
      resourceDir_(std::move(resourceDir)),
      killAtWrite_(faultFromEnvironment("KORVALO_KILL_AT_WRITE")),
      failWritesFrom_(faultFromEnvironment("KORVALO_FAIL_WRITES_FROM")),
      failWritesUntil_(faultFromEnvironment("KORVALO_FAIL_WRITES_UNTIL")) {
  std::error_code ec;
  fs::create_directories(documentsDir_, ec);
}

std::optional<Json> Storage::readDocument(const std::string& name, long maxBytes) const {
  return parseFile(fs::path(documentsDir_) / name, maxBytes);
}

std::optional<Json> readJsonFile(const std::string& path, long maxBytes) { return parseFile(path, maxBytes); }

bool Storage::writeDocument(const std::string& name, const Json& value, int indent) const {
  return write(name, value, indent, true);
}

bool Storage::writeNewDocument(const std::string& name, const Json& value, int indent) const {
  return write(name, value, indent, false);
}

bool Storage::write(const std::string& name, const Json& value, int indent, bool replace) const {
  ++writes_;
  const bool fails =
      failWritesFrom_ > 0 && writes_ >= failWritesFrom_ && (failWritesUntil_ == 0 || writes_ <= failWritesUntil_);
  const fs::path path = fs::path(documentsDir_) / name;
  bool ok = !fails && writeAtomically(path, value.dump(indent) + "\n", writes_ == killAtWrite_, replace);
  if (ok) unflushedFolders_.insert(path.parent_path().string());
  if (!ok) ++failedWrites_;
  trace().write({{"event", "write"}, {"document", name}, {"ok", ok}});
#ifdef __EMSCRIPTEN__
  if (ok) persistDocument((fs::path(documentsDir_) / name).string());  // a page's files outlive it only in IndexedDB
#endif
  return ok;
}

bool Storage::removeDocument(const std::string& name) const {
  // unlink never takes a folder; a link goes, not what it points at.
  const fs::path path = fs::path(documentsDir_) / name;
  const bool ok = ::unlink(path.c_str()) == 0;
  if (ok) unflushedFolders_.insert(path.parent_path().string());
  trace().write({{"event", "delete"}, {"document", name}, {"ok", ok}});
#ifdef __EMSCRIPTEN__
  if (ok) forgetDocument(path.string());
#endif
  return ok;
}

bool Storage::moveDocument(const std::string& from, const std::string& to) const {
  const fs::path source = fs::path(documentsDir_) / from, target = fs::path(documentsDir_) / to;
  const bool ok = putInPlace(source, target, false);
  if (ok) unflushedFolders_.insert(target.parent_path().string());
  trace().write({{"event", "move"}, {"document", from}, {"to", to}, {"ok", ok}});
#ifdef __EMSCRIPTEN__
  if (ok) {
    persistDocument(target.string());
    forgetDocument(source.string());
  }
#endif
  return ok;
}

bool Storage::makeFolder(const std::string& folder) const {
  std::error_code ec;
  const fs::path path = fs::path(documentsDir_) / folder;
  // (In the browser the page keeps a folder with each document written into it.)
  fs::create_directories(path, ec);
  return fs::symlink_status(path, ec).type() == fs::file_type::directory && !ec;
}

bool Storage::flushFolders() const {
  bool ok = true;
#ifndef __EMSCRIPTEN__
  for (const std::string& folder : unflushedFolders_) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    const bool flushed = fd >= 0 && ::fsync(fd) == 0;
    if (fd >= 0) ::close(fd);
    if (!flushed) trace().write({{"event", "flush"}, {"folder", folder}, {"ok", false}});
    ok = ok && flushed;
  }
#endif
  unflushedFolders_.clear();
  return ok;
}

std::vector<std::string> Storage::documentsIn(const std::string& folder) const {
  std::vector<std::string> names;
  std::error_code ec;
  for (fs::directory_iterator it(fs::path(documentsDir_) / folder, ec), end; !ec && it != end; it.increment(ec)) {
    std::error_code typeError;
    if (!it->is_regular_file(typeError)) continue;
    const std::string file = it->path().filename().string();
    names.push_back(folder.empty() ? file : folder + "/" + file);
  }
  return names;
}

int Storage::clearStaleTemporaries(const std::string& folder, const std::function<bool(std::string_view)>& ours) const {
  const std::string_view suffix = kTemporarySuffix;
  const fs::path path = fs::path(documentsDir_) / folder;
  std::error_code ec;
  // Only the folder itself, never through a link to one elsewhere.
  if (fs::symlink_status(path, ec).type() != fs::file_type::directory || ec) return 0;
  int removed = 0;
  for (fs::directory_iterator it(path, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string file = it->path().filename().string();
    if (!file.ends_with(suffix)) continue;
    const std::string document = file.substr(0, file.size() - suffix.size());
    if (!ours(folder.empty() ? document : folder + "/" + document)) continue;
    // unlink never takes a folder; a link goes, not what it points at.
    if (::unlink(it->path().c_str()) == 0) ++removed;
  }
  return removed;
}

bool Storage::documentExists(const std::string& name) const {
  std::error_code ec;
  return fs::exists(fs::path(documentsDir_) / name, ec);
}

std::optional<Json> Storage::readResourceJson(const std::string& relativePath) const {
  return parseFile(fs::path(resourceDir_) / relativePath, kMaxDocumentBytes);
}

std::string Storage::documentPath(const std::string& name) const {
  return (fs::path(documentsDir_) / name).string();
}

std::string Storage::resourcePath(const std::string& relativePath) const {
  return (fs::path(resourceDir_) / relativePath).string();
}

bool Storage::resourceExists(const std::string& relativePath) const {
  std::error_code ec;
  return fs::exists(fs::path(resourceDir_) / relativePath, ec);
}

std::string Storage::defaultDocumentsDir() {
#ifdef __EMSCRIPTEN__
  return "/documents/";  // mounted on IndexedDB by the page before the game starts
#endif
  char* pref = SDL_GetPrefPath("Korvalo", "Korvalo");
  std::string dir = pref ? pref : "./documents/";
  SDL_free(pref);
  return dir;
}

std::string Storage::defaultResourceDir() {
  if (char* base = SDL_GetBasePath()) {
    std::string dir = base;
    SDL_free(base);
    std::error_code ec;
    if (fs::exists(fs::path(dir) / "data" / "resetDifficult.json", ec)) return dir;
  }
  return KORVALO_SHARE_DIR;
}

}  // namespace kv
