/*
 * Plays computer-against-computer matches back to back and adds up their scores, lengths and
 * frames. Each match gets a new engine, while one physics object and one random generator serve
 * the whole run. The generator is not reseeded between matches, so a match's course depends on the
 * draws of those before it.
 */
#include "match/engineSimulation.h"

#include <chrono>

#include "match/computerOpponent.h"
#include "match/matchEngine.h"
#include "match/touchControl.h"
#include "platform/physics.h"
#include "platform/random.h"

namespace kv {

namespace {

constexpr double kFrameMs = 1000.0 / kFramesPerSecond;

struct MatchOutcome {
  int homeGoals = 0, awayGoals = 0;
  double minutes = 0;
  long long frames = 0;
  bool capped = false;
};

MatchOutcome playOne(Physics& physics, const SimulationOptions& options, Random& random) {
  MatchEngine engine(physics, simulatedSetup(options), random, simulatedControl(options));
  const double capMs = options.capMinutes * kMsPerMinute;
  double now = 0;
  MatchOutcome outcome;
  engine.start(now);
  while (!engine.over()) {
    // Tested before the tick, so a cap of 0 stops the match with no frame played; 30 minutes stops
    // it once 1,800,000 ms are played.
    if (engine.playedMs() >= capMs) {
      outcome.capped = true;
      break;
    }
    // The clock moves on before the tick: start saw 0, so the first tick already counts a whole
    // frame.
    now += kFrameMs;
    engine.tick(now);
    physics.step();
    // Nobody reads the events here, but the engine's buffer holds 16 and drops later ones until
    // cleared.
    engine.clearEvents();
    ++outcome.frames;
  }
  // A capped match counts as it stood; a finished one as its result says.
  const auto& result = engine.result();
  outcome.homeGoals = result ? result->homeGoals : engine.homeGoals();
  outcome.awayGoals = result ? result->awayGoals : engine.awayGoals();
  outcome.minutes = engine.playedMs() / kMsPerMinute;
  return outcome;
}

}  // namespace

MatchSetup simulatedSetup(const SimulationOptions& options) {
  MatchSetup setup;
  setup.mode = options.mode;
  setup.winCondition = options.winCondition;
  setup.venue = options.venue;
  setup.ball = options.ball;
  setup.opponentQuality = options.awayQuality;
  return setup;
}

MatchControl simulatedControl(const SimulationOptions& options) {
  MatchControl control;
  // At 0 or below the engine makes no home computer, and the home side launches nothing.
  control.homeComputerQuality = options.homeQuality;
  control.hits = false;  // the figures count goals, not sounds
  return control;
}

SimulationSummary runSimulation(const SimulationOptions& options) {
  SimulationSummary summary;
  Random random(options.seed);
  Physics physics;
  physics.setDrawnBetweenSteps(false);  // nothing is drawn
  const auto began = std::chrono::steady_clock::now();
  for (int i = 0; i < options.matches; ++i) {
    const MatchOutcome outcome = playOne(physics, options, random);
    ++summary.matches;
    summary.homeGoals += outcome.homeGoals;
    summary.awayGoals += outcome.awayGoals;
    if (outcome.homeGoals > outcome.awayGoals)
      ++summary.homeWins;
    else if (outcome.homeGoals < outcome.awayGoals)
      ++summary.awayWins;
    else
      ++summary.draws;
    summary.matchMinutes += outcome.minutes;
    summary.frames += outcome.frames;
    if (outcome.capped) ++summary.capped;
  }
  summary.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
  return summary;
}

}  // namespace kv
