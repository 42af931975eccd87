#include "platform/documentsLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>

namespace kv {

DocumentsLock::~DocumentsLock() {
  if (fd_ >= 0) ::close(fd_);
}

DocumentsLock::Result DocumentsLock::take(const std::string& documentsDir) {
#ifdef __EMSCRIPTEN__
  // The page took its Web Lock before the game started (see the header).
  (void)documentsDir;
  return Result::taken;
#else
  if (fd_ >= 0) return Result::taken;
  const std::string path = (std::filesystem::path(documentsDir) / kLockFile).string();
  // Never through a link, and never a FIFO that would block the open.
  const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0644);
  if (fd < 0) return Result::unavailable;
  // flock, not fcntl locks: it belongs to the open file, so nothing else in the process
  // that opens and closes the same file can drop it.
  int rc;
  do rc = ::flock(fd, LOCK_EX | LOCK_NB);
  while (rc != 0 && errno == EINTR);
  if (rc != 0) {
    const bool held = errno == EWOULDBLOCK;
    ::close(fd);
    return held ? Result::heldByAnother : Result::unavailable;
  }
  fd_ = fd;
  return Result::taken;
#endif
}

}  // namespace kv
