#pragma once
// Whole matches played computer against computer on the real engine, headless and as
// fast as the machine allows, to see how the modes, venues, balls and qualities play
// (`korvalo simulate`, see simulateCommand.h beside main.cpp). Not to be confused with
// matchSimulator.h, which draws the result of a competition match nobody plays.
#include <cstdint>
#include <string>

namespace kv {

struct SimulationOptions {
  std::string mode = "4-a-side";
  std::string winCondition = "1 minute";
  std::string venue = "neighborhood";
  std::string ball = "old";
  int homeQuality = 3;
  int awayQuality = 3;
  int matches = 10;
  std::uint64_t seed = 1;
  double capMinutes = 30;  // a goal-target match between passive sides stops here
  bool json = false;
};

struct SimulationSummary {
  int matches = 0;
  int homeWins = 0, draws = 0, awayWins = 0;
  long long homeGoals = 0, awayGoals = 0;
  double matchMinutes = 0;  // match time played over all matches
  int capped = 0;           // matches stopped at the cap, counted as they stood
  long long frames = 0;
  double wallSeconds = 0;

  double goalsPerMinute() const { return matchMinutes > 0 ? (homeGoals + awayGoals) / matchMinutes : 0; }
  double meanMatchMinutes() const { return matches > 0 ? matchMinutes / matches : 0; }
  // Match time simulated per second of wall time.
  double speedUp() const { return wallSeconds > 0 ? matchMinutes * 60 / wallSeconds : 0; }
};

struct MatchSetup;
struct MatchControl;
// What each simulated match is built from, as the options say: the benchmarks' anchor steps
// the same matches from these.
MatchSetup simulatedSetup(const SimulationOptions& options);
MatchControl simulatedControl(const SimulationOptions& options);

// Plays the matches one after another from one generator seeded with options.seed, so
// the same options give the same results.
SimulationSummary runSimulation(const SimulationOptions& options);

}  // namespace kv
