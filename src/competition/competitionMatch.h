#pragma once
// A match in its context, where the match scenes meet the competitions: what a
// competition's record gives the match set-up, the player's team the match-end overlay
// names, and the match end's recording of the played result, the one place that writes a
// played score into a round document. Quick play passes through: its set-up comes from the
// session's settings and its match end counts only in the progress record. A two-player
// match takes its set-up as quick play does and counts nowhere.
#include "competition/standings.h"
#include "match/matchSetup.h"

#include <optional>
#include <string>
#include <string_view>

namespace kv {

class Session;
class Storage;

// The record's choices and the frozen quality table of the competition the context names
// (gameCondition.h: a tournament group, knockout or final, the league); nothing in
// quick play. A record that is missing or damaged gives empty choices member by member,
// which the set-up replaces with its defaults.
std::optional<CompetitionChoices> competitionChoices(const Storage& storage, std::string_view gameCondition);

// The set-up of the match the session's context names (see settleMatchSetup).
MatchSetup resolveMatchSetup(const Storage& storage, Session& session);

// The player's team in the context: the competition record's team, quick play's `homeTeam`.
std::string playerTeamOf(const Storage& storage, const Session& session);

// A match as the match end records it, taken from the session once, and how far its
// recording got, so a recording a failed write cut short can be taken up again.
struct PlayedMatch {
  std::string condition;  // `gameCondition`
  PlayedScore score;      // `homeGoals` the player's, `awayGoals` the opponent's, `wonInGoldenGoal`
  int stars = 1;          // `lastMatchDifficult`
  bool scoreStored = false;
  bool marked = false;  // the round document took the score and its count mark
  bool counted = false;
};
// A timed knockout uses up the session's golden-goal mark.
PlayedMatch takePlayedMatch(const Storage& storage, Session& session);
// Records what is left of it: the played score replaces the placeholder of the player's
// match in the round document of the context, with the count mark beside it, then the
// match is counted in the progress record's star bucket, through the mark where the round
// took one. True once all of it is stored; false when a write failed, and it may be called
// again once there is space, counting nothing twice.
bool recordPlayedMatch(const Storage& storage, PlayedMatch& match);
// Both at once (the match-end overlay takes the match and records it in two calls, so that
// its button can retry the recording alone).
bool recordMatchEnd(const Storage& storage, Session& session);

// Counts, once, every match whose round is unread and whose mark says its count is still
// owed (the game stopped between the score and the count). Start-up runs it, and every step
// that counts a match or marks a round read, before it does. False when a write failed.
bool settleMatchCounts(const Storage& storage);
// Whether a match of the context counts anywhere: a match between two people is not played
// against the computer, so it is recorded nowhere (recordPlayedMatch stores nothing for it).
bool countsMatches(std::string_view gameCondition);
// A match quit from the pause overlay: counted as a loss, after any count still owed.
bool recordQuitMatch(const Storage& storage, int stars);

// The player's competition match kicks off: the unread round document of the context notes
// it ("matchStarted": the star bucket a quit would count the loss in, and the bucket's total
// before, "countedFrom"), so a match a close cuts off (the game closed or killed before its
// end) counts as the loss a quit counts. Quick play writes nothing. False when the write
// failed (the match is played all the same: only a close would then go uncounted).
bool markMatchStarted(const Storage& storage, std::string_view gameCondition, int stars);
// Start-up, after settleMatchCounts: a round still unread whose match was started and holds
// no score of its own (no "matchCount") was cut off by a close; its placeholder loss is
// counted once, as a quit, while the bucket's total stands where the mark found it (a quit
// or a played end has moved it on). No match is under way at start-up, so nothing running
// is mistaken for one. False when a write failed.
bool settleCutOffMatches(const Storage& storage);

}  // namespace kv
