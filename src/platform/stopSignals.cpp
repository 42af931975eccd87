#include "platform/stopSignals.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

namespace kv {

namespace {

volatile std::sig_atomic_t received = 0;
// The handler writes a byte here, so a wait that polls the other end wakes even when the
// signal came between its check of the flag and its poll.
int wakeUp[2] = {-1, -1};

void onStop(int signal) {
  received = signal;
  const int saved = errno;
  if (wakeUp[1] >= 0 && ::write(wakeUp[1], "", 1) < 0) {
    // A full pipe already holds a byte that wakes every wait.
  }
  errno = saved;
}

}  // namespace

void installStopSignals() {
#ifndef __EMSCRIPTEN__  // the page has no FIFOs to wait on, and no signals from outside
  if (wakeUp[0] < 0 && ::pipe2(wakeUp, O_NONBLOCK | O_CLOEXEC) != 0) wakeUp[0] = wakeUp[1] = -1;
#endif
  struct sigaction stop {};
  stop.sa_handler = onStop;
  sigemptyset(&stop.sa_mask);
  stop.sa_flags = SA_RESTART;  // a write in progress goes on rather than failing with EINTR
  sigaction(SIGTERM, &stop, nullptr);
  sigaction(SIGINT, &stop, nullptr);
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  sigaction(SIGXFSZ, &ignore, nullptr);
}

int stopSignal() { return received; }

bool waitUnlessStopped(int fd, short events, int timeoutMs) {
  pollfd waits[2] = {{fd, events, 0}, {wakeUp[0], POLLIN, 0}};
  for (;;) {
    if (received) return false;
    // poll is never restarted after a handler ran: EINTR comes back, and the flag says why.
    const int n = ::poll(waits, 2, timeoutMs);
    if (n < 0 && errno == EINTR) continue;
    if (received) return false;
    return true;  // ready, timed out, or poll itself failed: the caller's next call tells
  }
}

}  // namespace kv
