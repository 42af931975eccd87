// Preloaded into the game (LD_PRELOAD) to stand for a file system without locks, as some
// network file systems are: every flock fails with ENOLCK.
#include <cerrno>

extern "C" int flock(int, int) {
  errno = ENOLCK;
  return -1;
}
