#include "platform/clock.h"

#include <algorithm>
#include <chrono>

namespace kv {

double Clock::workMs() {
  if (msPerLook_ > 0) return looked_ += msPerLook_;
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

TimerId Timers::every(double periodMs, std::function<void()> fn, int iterations) {
  TimerId id = nextId_++;
  timers_.push_back(
      {id, periodMs, clock_.now() + periodMs, iterations, std::make_unique<std::function<void()>>(std::move(fn))});
  return id;
}

void Timers::cancel(TimerId id) {
  for (auto& t : timers_)
    if (t.id == id) t.cancelled = true;
}

bool Timers::active(TimerId id) const {
  return std::any_of(timers_.begin(), timers_.end(), [id](const Timer& t) { return t.id == id && !t.cancelled; });
}

bool Timers::any() const {
  return std::any_of(timers_.begin(), timers_.end(), [](const Timer& t) { return !t.cancelled; });
}

void Timers::update() {
  double now = clock_.now();
  // Index loop: a callback may start new timers, which wait for the next frame.
  size_t count = timers_.size();
  for (size_t i = 0; i < count; ++i) {
    if (timers_[i].cancelled || timers_[i].next > now) continue;
    timers_[i].next = std::max(timers_[i].next + timers_[i].period, now);
    if (timers_[i].remaining > 0 && --timers_[i].remaining == 0) timers_[i].cancelled = true;
    // The callback may cancel its own timer (erased only after the loop) or start others.
    std::function<void()>* fn = timers_[i].fn.get();
    (*fn)();
  }
  timers_.erase(std::remove_if(timers_.begin(), timers_.end(), [](const Timer& t) { return t.cancelled; }),
                timers_.end());
}

}  // namespace kv
