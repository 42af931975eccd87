/*
 * Plays whole league runs from fixed seeds and checks the chain of seasons they return, then
 * checks the argument parser and the JSON text. Both tests pass runLeagueSimulation the qualities
 * from spread(). The first carries the division from one season's outcome into the next; the
 * second feeds the options it has parsed on into the run.
 */
#include "simulateLeagueCommand.h"

#include <gtest/gtest.h>

#include <set>

namespace kv {
namespace {

Qualities spread() {
  Qualities q;
  // Gives 1, 4, 2, 5, 3 and then repeats, so five neighbouring entries hold five different values.
  for (size_t i = 0; i < q.stars.size(); ++i) q.stars[i] = int(1 + (i * 3) % 5);
  return q;
}

// Many seasons of the pure code end to end: the league keeps its shape whatever happens,
// and the player's division follows the outcomes.
TEST(SimulateLeague, EverySeasonKeepsSeventyNineTeamsInTheirPlaces) {
  for (std::uint64_t seed = 1; seed <= 6; ++seed) {
    LeagueSimulationOptions options;
    options.seasons = 30;
    options.seed = seed;
    options.winCondition = seed % 2 ? "2 minutes" : "3 goals";
    const LeagueSimulation run = runLeagueSimulation(options, spread());
    ASSERT_FALSE(run.seasons.empty());
    int division = run.seasons.front().division;
    for (const SimulatedSeason& s : run.seasons) {
      EXPECT_TRUE(hasLeagueShape(s.finalTables)) << "seed " << seed << " season " << s.season;
      EXPECT_EQ(s.division, division);
      // Places count from 1 and the list from 0, hence the subtraction.
      EXPECT_EQ(s.finalTables.list(s.division)[size_t(s.place - 1)].name, run.team);
      EXPECT_EQ(s.outcome, seasonOutcome(s.division, s.place));
      division = s.outcome.division;
    }
    // A run may stop short of the 30 seasons only when its last outcome is "lost".
    EXPECT_TRUE(int(run.seasons.size()) == options.seasons || run.seasons.back().outcome.outcome == "lost");
  }
}

TEST(SimulateLeague, ArgumentsAreCheckedAndTheSameSeedGivesTheSameRun) {
  LeagueSimulationOptions options;
  std::string error;
  const char* good[] = {"simulate-league", "--seasons", "4", "--seed", "9", "--team", "Costa_Rica", "--json"};
  ASSERT_TRUE(parseSimulateLeagueArguments(8, const_cast<char**>(good), options, error)) << error;
  EXPECT_EQ(options.seasons, 4);
  EXPECT_EQ(options.team, "Costa_Rica");
  EXPECT_TRUE(options.json);
  // The first word stands for the command's name; the row with "--seasons" alone ends before its
  // value.
  for (auto bad : {std::vector<const char*>{"x", "--team", "Atlantis"},
                   {"x", "--seasons", "0"},
                   {"x", "--seasons"},
                   {"x", "--win", "7 goals"},
                   {"x", "--seed", "-3"}}) {
    LeagueSimulationOptions o;
    EXPECT_FALSE(parseSimulateLeagueArguments(int(bad.size()), const_cast<char**>(bad.data()), o, error)) << bad[1];
  }
  const std::string a = formatLeagueSimulationJson(options, runLeagueSimulation(options, spread()));
  EXPECT_EQ(a, formatLeagueSimulationJson(options, runLeagueSimulation(options, spread())));
  EXPECT_NE(a.find("\"team\": \"Costa_Rica\""), std::string::npos);
}

}  // namespace
}  // namespace kv
