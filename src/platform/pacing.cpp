#include "platform/pacing.h"

#include <algorithm>
#include <cmath>

namespace kv {

void FramePacer::start(double nowMs) {
  origin_ = nowMs;
  index_ = 0;
  learnt_ = 0;
  lastLearnt_ = -1;
  early_ = 0;
  displayPaces_ = true;
}

double FramePacer::beginFrame(double nowMs) {
  const long ahead = static_cast<long>(std::floor((nowMs - origin_) / period_)) + 1;
  // While learning, presents may not wait for anything: the clock follows real time.
  if (learning()) {
    if (ahead > index_) index_ = ahead;
    return static_cast<double>(index_) * period_;
  }
  ++index_;
  // Past its deadline already: show it at the next period boundary still ahead.
  if (index_ < ahead) index_ = ahead;
  // Called faster than the display period (a host that paces frames at a higher rate than
  // we know of): the clock never runs more than a period ahead of real time.
  if (index_ > ahead + 1) index_ = ahead + 1;
  return static_cast<double>(index_) * period_;
}

void FramePacer::presented(double nowMs, bool presentedRightAway) {
  if (learning()) {
    if (!presentedRightAway) {
      lastLearnt_ = -1;
      return;
    }
    if (lastLearnt_ >= 0) intervals_[static_cast<std::size_t>(learnt_++)] = nowMs - lastLearnt_;
    lastLearnt_ = nowMs;
    if (!learning()) {
      // Presents that wait for the display come about one period apart; presents that do
      // not come as fast as the frames can be drawn. The median, because the first frames
      // of a screen load its images and are slow either way.
      auto middle = intervals_.begin() + kLearnFrames / 2;
      std::nth_element(intervals_.begin(), middle, intervals_.end());
      displayPaces_ = *middle >= 0.8 * period_;
      if (!displayPaces_) origin_ = nowMs - static_cast<double>(index_) * period_;
    }
    return;
  }
  if (!displayPaces_) return;
  // The present returned at the display's refresh: follow its phase slowly, so the
  // deadlines of frames that present nothing stay in step with it. Presents that keep
  // returning well before their deadline were not waiting for the display after all.
  const double drift = nowMs - deadline();
  early_ = drift < -period_ / 4 ? early_ + 1 : 0;
  if (early_ >= kLearnFrames) {
    displayPaces_ = false;
    return;
  }
  if (std::fabs(drift) < period_ / 2) origin_ += drift * 0.1;
}

int StepClock::advance(double shownMs) {
  double clock = std::max(now_, shownMs - leftOut_);
  long due = static_cast<long>(std::ceil(clock / kStepMs - 1e-4));
  if (due - steps_ > kMaxStepsPerFrame) {
    // Late: the game goes on from its last step as if the frame had come on time.
    const long late = due - steps_ - kMaxStepsPerFrame;
    leftOut_ += static_cast<double>(late) * kStepMs;
    clock -= static_cast<double>(late) * kStepMs;
    due = steps_ + kMaxStepsPerFrame;
  }
  const int taken = static_cast<int>(std::max(0L, due - steps_));
  steps_ = std::max(steps_, due);
  now_ = clock;
  return taken;
}

double StepClock::drawnFraction() const {
  const double ahead = static_cast<double>(steps_) * kStepMs - now_;
  return ahead <= 1e-3 ? 1.0 : std::clamp(1.0 - ahead / kStepMs, 0.0, 1.0);
}

}  // namespace kv
