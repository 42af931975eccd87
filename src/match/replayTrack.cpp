/*
 * Plays a replay through once and records what each step showed, so that viewing needs only
 * lookups. Construction starts the run, build advances it in slices, and each advance is followed
 * by keepFrame. When the run has nothing more to give, its verdict is taken and the run is
 * dropped, which is what marks the track complete.
 */
#include "match/replayTrack.h"

#include <algorithm>

#include "match/replayRun.h"

namespace kv {

ReplayTrack::ReplayTrack(Replay replay) : replay_(std::move(replay)) {
  // The run keeps a reference to the replay, so it must be given the member, which lives as long
  // as the track.
  run_ = std::make_unique<ReplayRun>(replay_);
  // Both ends count: start 0 and end 3601 make 3602 frames.
  expected_ = replay_.end.step - replay_.start + 1;
  // Room for the whole match at once: the track never moves while it is watched.
  bodies_.reserve(static_cast<std::size_t>(expected_));
}

ReplayTrack::~ReplayTrack() = default;

bool ReplayTrack::build(int steps) {
  for (int i = 0; i < steps && run_; ++i) {
    // The step that ends the match still returns true, so its frame is kept; false comes one call
    // later.
    if (!run_->advance()) {
      agrees_ = verdictOf(replay_, run_->outcome()).agrees();
      run_.reset();
      break;
    }
    keepFrame();
  }
  return run_ != nullptr;
}

void ReplayTrack::buildAll() {
  while (build(4096)) {
  }
}

void ReplayTrack::keepFrame() {
  const MatchEngine& engine = run_->engine();
  const std::int64_t frame = frames();
  MatchBodies b = bodiesOf(engine);
  for (const MatchEvent& e : engine.events()) {
    switch (e.type) {
      case MatchEventType::goal:
        goals_.push_back({frame, e.side});
        b.placed = true;
        break;
      case MatchEventType::kickOffWhistle: b.placed = true; break;
      default: break;
    }
    if (e.type != MatchEventType::goldenGoal && e.type != MatchEventType::showMatchEnd)
      sounds_.push_back({frame, e.type});
  }
  bodies_.push_back(b);
  MatchHeader h = headerOf(engine);
  // Stored only on change, compared with the last one kept.
  if (headers_.empty() || !(headers_.back().second == h)) headers_.emplace_back(frame, h);
}

const MatchHeader& ReplayTrack::header(std::int64_t frame) const {
  // The last change at or before the frame.
  auto it = std::upper_bound(headers_.begin(), headers_.end(), frame,
                             [](std::int64_t f, const auto& change) { return f < change.first; });
  // With changes at frames 0 and 700, frame 699 gives the first and 700 the second. At least one
  // frame must have been built.
  return it == headers_.begin() ? headers_.front().second : std::prev(it)->second;
}

}  // namespace kv
