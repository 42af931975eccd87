#pragma once
// A replay played again, headless, on a world of its own: the engine built from the
// recorded set-up with the computer drawing from the recorded seed, and driven exactly as
// the match scene drove it. Each step: the inputs that came at that step, in their order,
// then the tick at the step's time, then the step; after the tick that ends the match the
// world takes no step more.
#include <cstdint>
#include <optional>

#include "match/matchEngine.h"
#include "match/replay.h"
#include "platform/physics.h"
#include "platform/random.h"

namespace kv {

struct ReplayOutcome {
  bool ended = false;  // the match ended (played out, finished or quit) within the recording
  bool quit = false;
  std::int64_t endStep = 0;
  int homeGoals = 0, awayGoals = 0;
  std::uint64_t checksum = 0;
};

class ReplayRun {
public:
  explicit ReplayRun(const Replay& replay);
  ReplayRun(const ReplayRun&) = delete;
  ReplayRun& operator=(const ReplayRun&) = delete;

  // One step of the match: its inputs, its tick and (unless the match ended) the step
  // itself. False, doing nothing, once the run is over. The engine's events of the step
  // (the first step's with the whistle of the start) are there to read until the next call.
  bool advance();
  // Runs to the end.
  ReplayOutcome finish();

  const MatchEngine& engine() const { return *engine_; }
  ReplayOutcome outcome() const;

private:
  void apply(const ReplayInput& input);

  const Replay& replay_;
  Physics physics_;
  Random random_;
  std::optional<MatchEngine> engine_;
  std::size_t next_ = 0;
  bool advanced_ = false;
  bool over_ = false;
};

// Whether playing the replay again comes to what it recorded: score, quit, the step it
// ended at and the final bodies' checksum.
struct ReplayVerdict {
  ReplayOutcome outcome;
  bool scoreAgrees = false;
  bool checksumAgrees = false;  // and the end came at the recorded step
  bool agrees() const { return scoreAgrees && checksumAgrees; }
};
ReplayVerdict verifyReplay(const Replay& replay);
ReplayVerdict verdictOf(const Replay& replay, const ReplayOutcome& outcome);

}  // namespace kv
