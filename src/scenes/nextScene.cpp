/*
 * Turns the answers of the rule code into scene names by pure lookup, with no state kept between
 * calls. In each switch, the cases that only break share the return after it, which also catches a
 * value outside the enumeration. The overloads taking a label or a TournamentNext settle the mode
 * or step first, then hand over to these switches.
 */
#include "scenes/nextScene.h"

namespace kv::scene {

// Each switch names every value of its enumeration, so that a new step without a scene
// shows at compile time.

SceneName matchOf(MatchMode mode) {
  switch (mode) {
    case MatchMode::fourASide: return matchesHandler::standardMatch;
    case MatchMode::twoVsTwo: return matchesHandler::twoVsTwoMatch;
    case MatchMode::halfline: break;
  }
  return matchesHandler::halflineMatch;
}

// The label becomes a mode first, so labels and modes share one table: "2 vs 2" ends at
// twoVsTwoMatch.
SceneName matchOf(std::string_view modeLabel) { return matchOf(modeFromLabel(modeLabel)); }

SceneName sceneOf(TournamentStep step) {
  switch (step) {
    case TournamentStep::hub: break;
    case TournamentStep::groupsView: return tournamentHandler::groupsView;
    case TournamentStep::groupsResult: return tournamentHandler::groupsResult;
    case TournamentStep::groupsResultView: return tournamentHandler::groupsResultView;
    case TournamentStep::knockout: return tournamentHandler::knockout;
    case TournamentStep::knockoutResult: return tournamentHandler::knockoutResult;
    case TournamentStep::knockoutResultView: return tournamentHandler::knockoutResultView;
    case TournamentStep::notQualified: return tournamentHandler::notQualified;
    case TournamentStep::end: return tournamentHandler::END;
    // With the step alone there is no mode to choose by, so this overload answers with the
    // tournament scene.
    case TournamentStep::match: break;  // needs its mode: see below
  }
  return tournamentHandler::tournament;
}

// The mode counts only for a match step: match with fourASide gives standardMatch, while knockout
// gives the knockout scene whatever the mode.
SceneName sceneOf(const TournamentNext& next) {
  return next.step == TournamentStep::match ? matchOf(next.mode) : sceneOf(next.step);
}

SceneName sceneOf(LeagueStep step) {
  switch (step) {
    case LeagueStep::roundResult: return leagueHandler::roundResult;
    case LeagueStep::seasonEnd: return leagueHandler::END;
    case LeagueStep::leagueView: return leagueHandler::leagueView;
    case LeagueStep::endOfSeason: return leagueHandler::endOfSeason;
    case LeagueStep::hub: break;
  }
  return leagueHandler::league;
}

SceneName sceneOf(AfterMatch next) {
  switch (next) {
    case AfterMatch::mainMenu: break;
    case AfterMatch::groupRound: return tournamentHandler::groupsResult;
    case AfterMatch::knockoutRound: return tournamentHandler::knockoutResult;
    case AfterMatch::leagueRound: return leagueHandler::roundResult;
    case AfterMatch::twoPlayerPick: return twoPlayers;
  }
  return mainMenu;
}

}  // namespace kv::scene
