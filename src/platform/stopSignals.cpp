#include "platform/stopSignals.h"

#include <csignal>

namespace kv {

namespace {

volatile std::sig_atomic_t received = 0;

void onStop(int signal) { received = signal; }

}  // namespace

void installStopSignals() {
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

}  // namespace kv
