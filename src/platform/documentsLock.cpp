#include "platform/documentsLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

namespace kv {

DocumentsLock::~DocumentsLock() { release(); }

void DocumentsLock::release() {
  for (int* fd : {&file_, &folder_}) {
    if (*fd >= 0) ::close(*fd);
    *fd = -1;
  }
}

DocumentsLock::Result DocumentsLock::take(const std::string& documentsDir) {
#ifdef __EMSCRIPTEN__
  // The page took its Web Lock before the game started (see the header).
  (void)documentsDir;
  return Result::taken;
#else
  if (file_ >= 0 || folder_ >= 0) return Result::taken;
  problem_.clear();
  auto note = [this](const char* what, int error) {
    problem_ += (problem_.empty() ? "" : "; ") + std::string(what) + ": " + std::strerror(error);
  };
  // Never blocking: a FIFO in the lock file's place opens at once.
  constexpr int kOpen = O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY;
  const std::string path = documentsDir + "/" + kLockFile;
  file_ = ::open(path.c_str(), O_RDWR | O_CREAT | kOpen, 0644);
  // A file this user may only read, or a folder of that name, locks as well read-only.
  if (file_ < 0 && (errno == EACCES || errno == EPERM || errno == EROFS || errno == EISDIR))
    file_ = ::open(path.c_str(), O_RDONLY | kOpen);
  if (file_ < 0) note(kLockFile, errno);
  // The folder as named, through a link too: it is the folder every game writes in.
  folder_ = ::open(documentsDir.c_str(), O_RDONLY | O_DIRECTORY | (kOpen & ~O_NOFOLLOW));
  if (folder_ < 0) note("the folder", errno);
  bool held = false;
  // flock, not fcntl locks: it belongs to the open file, so nothing else in the process
  // that opens and closes the same file or folder can drop it.
  for (auto [fd, what] : {std::pair{&file_, kLockFile}, std::pair{&folder_, "the folder"}}) {
    if (*fd < 0) continue;
    int rc;
    do rc = ::flock(*fd, LOCK_EX | LOCK_NB);
    while (rc != 0 && errno == EINTR);
    if (rc == 0) continue;
    held = held || errno == EWOULDBLOCK;
    note(what, errno);
    ::close(*fd);
    *fd = -1;
  }
  if (held) {
    release();
    return Result::heldByAnother;
  }
  if (file_ < 0 && folder_ < 0) return Result::unavailable;
  problem_.clear();
  return Result::taken;
#endif
}

}  // namespace kv
