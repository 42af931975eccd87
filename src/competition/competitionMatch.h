#pragma once
// A match in its context, where the match scenes meet the competitions: what a
// competition's record gives the match set-up, the player's team the match-end overlay
// names, and the match end's recording of the played result, the one place that writes a
// played score into a round document. Quick play passes through: its set-up comes from the
// session's settings and its match end counts only in the progress record.
//
// Each kind of competition match is one CompetitionKind row (kCompetitionKinds): the match
// contexts it plays, its record as a match needs it, its frozen quality table, its round
// documents and the writer of a played score. Another kind of match is another row. A
// two-player match takes its set-up as quick play does and counts nowhere.
#include "app/sessionVariables.h"
#include "competition/standings.h"
#include "competition/tournament.h"
#include "match/matchSetup.h"

#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace kv {

class Session;
class Storage;

// A competition's record as one of its matches needs it, read once per set-up and once
// per match end.
struct CompetitionRecord {
  CompetitionChoices choices;            // the record's choices; empty members where it has none
  std::optional<TournamentPhase> phase;  // the tournament's stage
  std::optional<int> round;              // the league's round
  bool found = false;                    // the record was there at all
};

struct CompetitionKind {
  // The match contexts (gameCondition.h) it plays under.
  bool (*plays)(std::string_view gameCondition);
  // Its record; a missing or damaged one gives empty choices member by member, which the
  // set-up replaces with its defaults.
  CompetitionRecord (*readRecord)(const Storage& storage);
  const char* qualityDocument;  // frozenQualities.h
  // The round documents its match ends write a score with a count mark into.
  std::span<const char* const> roundDocuments;
  // The one of them that holds the player's match in a context it plays.
  const char* (*roundOf)(std::string_view gameCondition);
  // The played score over the placeholder of the round the record stands at; false when
  // no round took it (or the write failed).
  bool (*writeScore)(const Storage& storage, const CompetitionRecord& record, std::string_view gameCondition,
                     const PlayedScore& score);
};

extern const CompetitionKind kTournamentMatches;
extern const CompetitionKind kLeagueMatches;
inline const std::array<const CompetitionKind*, 2> kCompetitionKinds = {&kTournamentMatches, &kLeagueMatches};

// The row whose context this is; nothing in quick play.
const CompetitionKind* competitionKindOf(std::string_view gameCondition);

// A competition round hands its match to the match scene: the context, and the computer's
// team when the player has a match to play (a league division that rests has none).
void setUpCompetitionMatch(Session& session, std::string_view gameCondition,
                           const std::optional<std::string>& opponent);

// The set-up of the match the session's context names (see settleMatchSetup).
MatchSetup resolveMatchSetup(const Storage& storage, Session& session);

// A match as the match end records it, taken from the session and the competition record
// once, and how far its recording got, so a recording a failed write cut short can be
// taken up again.
struct PlayedMatch {
  MatchEndVariables ended;
  const CompetitionKind* kind = nullptr;  // nothing in quick play
  CompetitionRecord record;
  std::string playerTeam;  // the competition record's team, quick play's `homeTeam`
  PlayedScore score;       // `homeGoals` the player's, `awayGoals` the opponent's, `wonInGoldenGoal`
  int stars = 1;           // `lastMatchDifficult`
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
// Everything a kill may have left owed, counted before anything reads the progress record
// (at start-up, and once a save is imported): a tournament closed (settleTournamentCount),
// a match ended, a match cut off. Each runs whatever the others did; false when a write failed.
bool settleOwedCounts(const Storage& storage);

}  // namespace kv
