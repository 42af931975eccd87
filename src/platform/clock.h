#pragma once
// The millisecond clock and the repeating timers. The clock is real time in a window and
// a virtual clock (1000/60 ms a frame) in headless runs; timers fire on the main thread,
// each at most once a frame, when the frame loop calls update(). Work spread over frames in
// slices (a replay's track being built) is measured on a clock of its own, workMs().
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace kv {

class Clock {
public:
  double now() const { return now_; }
  void set(double ms) { now_ = ms; }
  void advance(double ms) { now_ += ms; }

  // The clock a slice of work within a frame is measured by, in ms from any origin: the
  // monotonic clock; or, once countWorkInLooks is called (headless runs, whose every frame,
  // screenshot and result must come out the same on any machine), a virtual one that moves on
  // by `msPerLook` each time it is read, so a slice does the same work every run.
  double workMs();
  void countWorkInLooks(double msPerLook) { msPerLook_ = msPerLook; }

private:
  double now_ = 0;
  double msPerLook_ = 0;
  double looked_ = 0;
};

using TimerId = std::uint64_t;

class Timers {
public:
  explicit Timers(const Clock& clock) : clock_(clock) {}
  // Calls fn every periodMs; iterations 0 repeats until cancelled.
  TimerId every(double periodMs, std::function<void()> fn, int iterations = 0);
  TimerId after(double delayMs, std::function<void()> fn) { return every(delayMs, std::move(fn), 1); }
  void cancel(TimerId id);
  bool active(TimerId id) const;
  // Whether any timer is still to fire.
  bool any() const;
  // Fires every due timer once, in the order they were started.
  void update();

private:
  struct Timer {
    TimerId id;
    double period;
    double next;
    int remaining;  // 0: unlimited
    // Held apart from the list, so a callback that starts timers (and so moves the list)
    // keeps running, and firing it copies nothing.
    std::unique_ptr<std::function<void()>> fn;
    bool cancelled = false;
  };
  const Clock& clock_;
  std::vector<Timer> timers_;
  TimerId nextId_ = 1;
};

}  // namespace kv
