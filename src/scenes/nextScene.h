#pragma once
// Where the rule code's answers lead: the scene of each thing that can come next in a
// tournament, a league or after a match.
#include "competition/league.h"
#include "competition/tournamentSteps.h"
#include "match/matchResult.h"
#include "match/modes.h"
#include "scenes/sceneNames.h"

#include <string_view>

namespace kv::scene {

// The match scene of a mode, and of a mode's label (any label but "4-a-side" and "2 vs 2"
// plays halfline).
SceneName matchOf(MatchMode mode);
SceneName matchOf(std::string_view modeLabel);

SceneName sceneOf(TournamentStep step);
// TournamentStep::match: the match scene of its mode.
SceneName sceneOf(const TournamentNext& next);
SceneName sceneOf(LeagueStep step);
SceneName sceneOf(AfterMatch next);

}  // namespace kv::scene
