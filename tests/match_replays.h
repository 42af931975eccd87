#pragma once
// Replays the match tests play: ends stamped in by playing them, and a short sample match
// (the document tests' replay too).
#include "match/replay.h"
#include "match/replayRun.h"

#include <cstdint>
#include <string>

namespace kv::test {

// The replay with its end stamped in: what playing it to the step limit gives.
inline Replay withPlayedEnd(Replay replay) {
  replay.end.step = kMaxReplaySteps;
  const ReplayOutcome o = ReplayRun(replay).finish();
  replay.end = {o.endStep, o.homeGoals, o.awayGoals, o.quit, o.checksum};
  return replay;
}

// Two computers playing 4-a-side to three goals, Peru against Spain, its end stamped in:
// the far better side scores soon and often, in an order the seed settles.
inline Replay computersToThreeGoals(int homeQuality, int opponentQuality, std::uint64_t seed) {
  Replay replay;
  replay.setup.mode = "4-a-side";
  replay.setup.winCondition = "3 goals";
  replay.setup.homeTeam = "Peru";
  replay.setup.awayTeam = "Spain";
  replay.setup.opponentQuality = opponentQuality;
  replay.homeQuality = homeQuality;
  replay.seed = seed;
  return withPlayedEnd(replay);
}

}  // namespace kv::test

namespace kv::test::detail {

// A short quick-play match: touches, a pause, a launch, and a scripted finish; its end is
// what playing it gives, so it verifies.
inline Replay sampleReplay() {
  Replay r;
  r.game = "1.0.0";
  r.build = std::string(replayBuild());
  r.date = 1767225600;
  r.setup.gameCondition = "normal";
  r.setup.mode = "4-a-side";
  r.setup.winCondition = "1 minute";
  r.setup.venue = "beach";
  r.setup.ball = "golf";
  r.setup.homeTeam = "Peru";
  r.setup.awayTeam = "Spain";
  r.setup.opponentQuality = 4;
  r.seed = 8412;
  using K = ReplayInputKind;
  r.inputs = {{4, K::began, 540, 1250, -1},
              {50, K::ended, 610.5, 700.25, -1},
              {80, K::pause},
              {80, K::resume},
              {90, K::began, 200, 200, -1},
              {95, K::moved, 290, 1320, -1},
              {140, K::ended, 540, 1000, -1},
              {200, K::finish, 2, 1}};
  return withPlayedEnd(r);
}

}  // namespace kv::test::detail
