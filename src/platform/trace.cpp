#include "platform/trace.h"

#include "platform/boundedJson.h"
#include "platform/stopSignals.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>

namespace kv {

Trace& trace() {
  static Trace instance;
  return instance;
}

bool Trace::open(const std::string& path) {
  close();
  int fd = -1;
  for (;;) {
    // Without blocking, so a FIFO no one reads yet fails at once (ENXIO) instead of waiting
    // in open(), deaf to the stop signals; it is tried again every 50 ms.
    fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_NONBLOCK | O_CLOEXEC | O_NOCTTY, 0644);
    if (fd >= 0 || errno != ENXIO) break;
    if (!waitUnlessStopped(-1, 0, 50)) return false;
  }
  if (fd < 0) return false;
  // Lines are then written whole, however slowly a FIFO's reader takes them.
  const int flags = ::fcntl(fd, F_GETFL);
  if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
  file_ = ::fdopen(fd, "w");
  if (!file_) ::close(fd);
  return file_ != nullptr;
}

void Trace::startAfresh() {
  struct stat info {};
  if (file_ && ::fstat(fileno(file_), &info) == 0 && S_ISREG(info.st_mode) && ::ftruncate(fileno(file_), 0) != 0) {
    // A file that cannot be emptied is written over from its start.
  }
}

void Trace::close() {
  if (file_) std::fclose(file_);
  file_ = nullptr;
}

void Trace::write(nlohmann::json event) {
  if (!file_) return;
  // The event is merged last, so a "t" of its own replaces this stamp.
  nlohmann::json line = {{"t", now_ ? std::round(now_() * 1000) / 1000 : 0.0}};
  line.update(event);
  std::string text = jsonText(line);
  std::fprintf(file_, "%s\n", text.c_str());
  std::fflush(file_);
}

}  // namespace kv
