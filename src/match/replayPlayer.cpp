#include "match/replayPlayer.h"

#include <algorithm>
#include <cmath>

#include "platform/clock.h"

namespace kv {

ReplayPlayer::ReplayPlayer(Replay replay) : track_(std::move(replay)) { buildAround(0); }

void ReplayPlayer::buildFor(double budgetMs, Clock& clock) {
  const double until = clock.workMs() + budgetMs;
  while (track_.build(kStepsBetweenLooks) && clock.workMs() < until) {
  }
}

void ReplayPlayer::buildThrough(std::int64_t frame) {
  while (!track_.complete() && track_.frames() <= frame)
    track_.build(static_cast<int>(std::min<std::int64_t>(frame + 1 - track_.frames(), 1 << 20)));
}

void ReplayPlayer::buildAround(double position) {
  // The frame after it too (a slowed-down picture lies between the two), and the goals
  // coming within a lead, which goalWithin tells of.
  buildThrough(static_cast<std::int64_t>(std::floor(position)) + 1 +
               static_cast<std::int64_t>(std::ceil(leadFrames(kGoalLeadMs))));
}

double ReplayPlayer::leadFrames(double ms) const { return ms / stepTimeMs(1); }

// The watcher's frame times do not add up exactly: a frame all but reached is reached.
std::int64_t ReplayPlayer::frame() const { return static_cast<std::int64_t>(std::floor(position_ + 1e-6)); }

bool ReplayPlayer::atEnd() const {
  return track_.complete() && position_ >= static_cast<double>(track_.frames() - 1);
}

void ReplayPlayer::setSpeed(std::size_t index) { speed_ = std::min(index, kSpeeds.size() - 1); }

bool ReplayPlayer::play() {
  const bool again = atEnd();
  if (again) {
    position_ = 0;
    dueTo_ = -1;
    nextSound_ = 0;
  }
  playing_ = true;
  dueTo_ = std::max(dueTo_, frame());
  return again;
}

void ReplayPlayer::advance(double elapsedMs) {
  if (!playing_) return;
  const double wanted = position_ + std::max(0.0, elapsedMs) / stepTimeMs(1) * kSpeeds[speed_];
  buildAround(wanted);
  position_ = std::min(wanted, static_cast<double>(track_.frames() - 1));
  dueTo_ = std::max(dueTo_, frame());
  if (atEnd()) playing_ = false;
}

void ReplayPlayer::seek(double position) {
  const double last = static_cast<double>(track_.expectedFrames() - 1);
  const double wanted = std::clamp(position, 0.0, std::max(0.0, last));
  buildAround(wanted);
  position_ = std::min(wanted, static_cast<double>(track_.frames() - 1));
  dueTo_ = frame();
  const auto& sounds = track_.sounds();
  nextSound_ = static_cast<std::size_t>(
      std::upper_bound(sounds.begin(), sounds.end(), dueTo_,
                       [](std::int64_t f, const TrackSound& s) { return f < s.frame; }) -
      sounds.begin());
}

bool ReplayPlayer::jumpToNextGoal() {
  const double lead = leadFrames(kGoalLeadMs);
  for (std::size_t i = 0;; ++i) {
    // The goals are found as the track is built: build on until the next one or the end.
    while (i >= track_.goals().size() && !track_.complete()) buildThrough(track_.frames() + 600);
    if (i >= track_.goals().size()) return false;
    const double to = static_cast<double>(track_.goals()[i].frame) - lead;
    if (to > position_ + 1) {
      seek(std::max(0.0, to));
      return true;
    }
  }
}

void ReplayPlayer::jumpToPreviousGoal() {
  const double lead = leadFrames(kGoalLeadMs);
  // (A goal up to the lead after the moment shown may be the one to land before: built.)
  const auto& goals = track_.goals();
  for (auto it = goals.rbegin(); it != goals.rend(); ++it) {
    const double to = static_cast<double>(it->frame) - lead;
    if (to < position_ - leadFrames(kAgainMs)) {
      seek(std::max(0.0, to));
      return;
    }
  }
  seek(0);
}

std::span<const TrackSound> ReplayPlayer::takeSounds() {
  const auto& sounds = track_.sounds();
  const std::size_t from = nextSound_;
  while (nextSound_ < sounds.size() && sounds[nextSound_].frame <= dueTo_) ++nextSound_;
  return {sounds.data() + from, nextSound_ - from};
}

std::optional<TrackGoal> ReplayPlayer::goalWithin(double ms) const {
  const double until = position_ + leadFrames(ms);
  for (const TrackGoal& g : track_.goals())
    if (static_cast<double>(g.frame) > position_) {
      if (static_cast<double>(g.frame) <= until) return g;
      break;
    }
  return std::nullopt;
}

std::int64_t ReplayPlayer::shownSeconds(std::int64_t frame) {
  // Steps of 1/60 s: the clock had counted frame - 1 of them (none at the kick-off).
  const std::int64_t counted = std::max<std::int64_t>(0, frame - 1);
  constexpr auto kStepsPerSecond = static_cast<std::int64_t>(1000 / StepClock::kStepMs + 0.5);
  return (counted + kStepsPerSecond - 1) / kStepsPerSecond;
}

}  // namespace kv
