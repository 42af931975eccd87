#pragma once
// A replay being watched: the moment it stands at, whether it plays and how fast, the
// sounds due since they were last taken, the jumps from goal to goal and the start again
// from the kick-off. The track behind it is built in slices of a few milliseconds each, and
// whatever the player is asked to show, play through or jump to is built first, so what is
// seen and heard at a moment never depends on how fast the device built the rest.
#include <array>
#include <cstdint>
#include <optional>
#include <span>

#include "match/replayTrack.h"

namespace kv {

class Clock;

class ReplayPlayer {
public:
  static constexpr std::array<double, 4> kSpeeds = {0.5, 1, 2, 4};
  static constexpr std::size_t kNormalSpeed = 1;
  // A jump lands this long before the goal, so the move that made it is seen.
  static constexpr double kGoalLeadMs = 3000;
  // "< Goal" pressed again within this long of match time after a jump goes on to the goal
  // before, instead of landing before the same goal once more.
  static constexpr double kAgainMs = 1000;

  explicit ReplayPlayer(Replay replay);

  const ReplayTrack& track() const { return track_; }
  // Steps built between two looks at the clock, and so at least in every slice: the track
  // always moves on, however small the budget (a few dozen microseconds here).
  static constexpr int kStepsBetweenLooks = 32;
  // Builds more of the track for about `budgetMs` of the clock's work time (workMs: the
  // monotonic clock in a window, counted looks headless), kStepsBetweenLooks at least.
  void buildFor(double budgetMs, Clock& clock);

  // Frames from the kick-off; between two frames when slowed down.
  double position() const { return position_; }
  // The frame shown: the one the position is at (or all but at).
  std::int64_t frame() const;
  bool playing() const { return playing_; }
  // On the final picture of a complete track.
  bool atEnd() const;
  std::size_t speed() const { return speed_; }
  void setSpeed(std::size_t index);

  // Plays from where it stands; at the end, from the kick-off again (true then: whatever
  // still sounds of the end is the caller's to stop).
  bool play();
  void pause() { playing_ = false; }
  // Moves on by `elapsedMs` of the watcher's time at the speed, while playing; on the final
  // picture it stops, as the match did.
  void advance(double elapsedMs);
  // To any moment of the match (clamped to it); the sounds of the moment reached are not due.
  void seek(double position);
  // To a few seconds before the first goal after the moment shown; false, standing, when
  // no goal comes after it.
  bool jumpToNextGoal();
  // To a few seconds before the last goal before the moment shown, or the kick-off.
  void jumpToPreviousGoal();

  // The sounds of the frames played through since the last call, in their order. Valid
  // until the track is built further.
  std::span<const TrackSound> takeSounds();

  // The next goal scored within `ms` of match time (up to kGoalLeadMs: built that far
  // ahead) after the moment shown.
  std::optional<TrackGoal> goalWithin(double ms) const;

  // The match time the bar shows at a frame, in whole seconds: the time the match clock
  // had counted at that frame (it shows its time before the frame's tick takes its step),
  // rounded up, so that with a clock counting down (in whole seconds, rounded down) the two
  // always make the match's length.
  static std::int64_t shownSeconds(std::int64_t frame);

private:
  // Builds until the track holds `frame` (or is complete).
  void buildThrough(std::int64_t frame);
  // Builds what showing `position` needs, and a lead beyond it.
  void buildAround(double position);
  double leadFrames(double ms) const;

  ReplayTrack track_;
  double position_ = 0;
  bool playing_ = false;
  std::size_t speed_ = kNormalSpeed;
  std::int64_t dueTo_ = -1;   // sounds of frames up to this one are due
  std::size_t nextSound_ = 0;  // the first sound not yet taken
};

}  // namespace kv
