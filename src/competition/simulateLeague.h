#pragma once
// Whole league seasons headless, every match simulated by the results rules (the player's
// team's too), through the same rule functions the league scenes call (`korvalo
// simulate-league`, see simulateLeagueCommand.h beside main.cpp). Each season reports the player's division, place and outcome and the make-up of every
// division; the run stops early when the player's team drops out of the league.
#include "competition/league.h"

#include <cstdint>
#include <string>
#include <vector>

namespace kv {

struct LeagueSimulationOptions {
  int seasons = 10;
  std::uint64_t seed = 1;
  std::string team;  // empty: drawn from the seed
  std::string winCondition = "1 minute";
  std::string resourceDir;  // where data/resetDifficult.json is; empty: the game's own
  bool json = false;
};

struct SimulatedSeason {
  int season = 0;
  int division = 0;  // the division the player's team played in
  int place = 0;
  SeasonOutcome outcome;
  Divisions finalTables;  // each division as ranked at the end of the season
};

struct LeagueSimulation {
  std::string team;
  int quality = 0;
  std::vector<SimulatedSeason> seasons;
};

LeagueSimulation runLeagueSimulation(const LeagueSimulationOptions& options, const Qualities& qualities);

}  // namespace kv
