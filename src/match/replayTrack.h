#pragma once
// A replay made ready to watch: its match played again once, keeping the picture of every
// step (about a hundred bytes a step, 3.5 MB for ten minutes), the header each time it
// changed, the sounds at their steps and the goals. Any moment is then a lookup, so
// scrubbing, speeds and jumps cost nothing; the one price is playing the match once, which
// takes about a hundredth of its length and is spread over the first frames.
#include <cstdint>
#include <memory>
#include <vector>

#include "match/matchEngine.h"
#include "match/matchPicture.h"
#include "match/replay.h"

namespace kv {

class ReplayRun;

// A sound of the match at its frame, as the match scene played it.
struct TrackSound {
  std::int64_t frame = 0;
  MatchEventType type = MatchEventType::hit;
};

struct TrackGoal {
  std::int64_t frame = 0;
  Side scorer = Side::home;
};

class ReplayTrack {
public:
  explicit ReplayTrack(Replay replay);
  ~ReplayTrack();
  ReplayTrack(const ReplayTrack&) = delete;
  ReplayTrack& operator=(const ReplayTrack&) = delete;

  // Plays up to `steps` more steps of the match into the track; false once it is complete.
  bool build(int steps);
  void buildAll();
  bool complete() const { return !run_; }

  const Replay& replay() const { return replay_; }
  // Frame k is the match as shown after its k-th step from the whistle: frame 0 the
  // kick-off, the last one the final whistle (or the quit).
  std::int64_t frames() const { return static_cast<std::int64_t>(bodies_.size()); }
  // Frames the finished track will hold, known from the replay before it is built.
  std::int64_t expectedFrames() const { return expected_; }
  const MatchBodies& bodies(std::int64_t frame) const { return bodies_[static_cast<std::size_t>(frame)]; }
  const MatchHeader& header(std::int64_t frame) const;
  // Match time at a frame, in milliseconds from the whistle (pauses leave no trace).
  static double timeMs(std::int64_t frame) { return stepTimeMs(frame); }

  const std::vector<TrackSound>& sounds() const { return sounds_; }
  const std::vector<TrackGoal>& goals() const { return goals_; }
  // Whether playing it again came out as recorded (once complete).
  bool agrees() const { return agrees_; }

private:
  void keepFrame();

  Replay replay_;
  std::unique_ptr<ReplayRun> run_;
  std::int64_t expected_ = 0;
  std::vector<MatchBodies> bodies_;
  std::vector<std::pair<std::int64_t, MatchHeader>> headers_;  // from each frame on
  std::vector<TrackSound> sounds_;
  std::vector<TrackGoal> goals_;
  bool agrees_ = false;
};

}  // namespace kv
