#pragma once
// A match in its context, where the match scenes meet the competitions: what a
// competition's record gives the match set-up, the player's team the match-end overlay
// names, and the match end's recording of the played result, the one place that writes a
// played score into a round document. Quick play passes through: its set-up comes from the
// session's settings and its match end counts only in the progress record.
#include "match/matchSetup.h"

#include <optional>
#include <string>
#include <string_view>

namespace kv {

class Session;
class Storage;

// The record's choices and the frozen quality table of the competition the context names
// ("tournament group", "tournament knockout", "tournament Final", "league"); nothing in
// quick play. A record that is missing or damaged gives empty choices member by member,
// which the set-up replaces with its defaults.
std::optional<CompetitionChoices> competitionChoices(const Storage& storage, std::string_view gameCondition);

// The set-up of the match the session's context names (see settleMatchSetup).
MatchSetup resolveMatchSetup(const Storage& storage, Session& session);

// The player's team in the context: the competition record's team, quick play's `homeTeam`.
std::string playerTeamOf(const Storage& storage, const Session& session);

// The match end, the moment its overlay appears. The played score (`homeGoals` the
// player's, `awayGoals` the opponent's, `wonInGoldenGoal`) replaces the placeholder of the
// player's match in the round document of the context (`gameCondition`), and the match is
// counted in the progress record's star bucket of `lastMatchDifficult`. A timed knockout
// uses up the golden-goal mark.
void recordMatchEnd(const Storage& storage, Session& session);

}  // namespace kv
