/*
 * Plays league seasons in memory, with one generator made from the seed serving the whole run. The
 * divisions are built once; after that each season's end supplies the standings, fixture order and
 * division that the next one starts from.
 */
#include "competition/simulateLeague.h"

#include "app/catalogue.h"
#include "platform/random.h"

namespace kv {

LeagueSimulation runLeagueSimulation(const LeagueSimulationOptions& options, const Qualities& qualities) {
  Random random(options.seed);
  LeagueSimulation run;
  run.team =
      options.team.empty() ? std::string(kTeams[size_t(random.integer(0, int(kTeams.size()) - 1))]) : options.team;
  run.quality = qualities.of(run.team);
  const NewLeague league = createDivisions(qualities, run.team);
  Divisions standings = league.standings;
  Divisions order = shuffledFixtureOrder(standings, random);
  int division = league.playerDivision;
  for (int season = 1; season <= options.seasons; ++season) {
    for (int round = 1; round <= kRoundsInSeason; ++round)
      applyRound(standings, computeRound(order, qualities, options.winCondition, round, "", random).round, round + 1);
    SimulatedSeason played;
    played.season = season;
    played.division = division;
    for (int n = 1; n <= kDivisions; ++n) played.finalTables.list(n) = ranked(standings.list(n), qualities);
    played.finalTables.noDivision = standings.noDivision;
    SeasonEnd end = endSeason(standings, qualities, run.team, division, random);
    played.place = end.place;
    played.outcome = end.player;
    run.seasons.push_back(std::move(played));
    // Tests `end` because `played` has been moved from. The losing season is already in the list,
    // so a run stopped here still reports it and may hold fewer seasons than asked for.
    if (end.player.outcome == "lost") break;  // the league ends for the player
    standings = std::move(end.standings);
    order = std::move(end.fixtureOrder);
    division = end.player.division;
  }
  return run;
}

}  // namespace kv
