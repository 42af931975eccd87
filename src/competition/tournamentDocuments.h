#pragma once
// The tournament's seven documents as plain data: each reader checks what it accepts
// (shape, counts, catalogue names) and says nothing rather than hand on a damaged part;
// each writer writes the whole document through the atomic storage. Also the one place
// that closes a tournament and counts it in the progress record, in an order that survives
// the game being killed between the two writes.
#include "competition/frozenQualities.h"
#include "competition/tournament.h"
#include "platform/storage.h"

#include <optional>
#include <string>

namespace kv {

inline constexpr const char* kNewTournamentDocument = "tournament_newTournament.json";
inline constexpr const char* kTournamentDocument = "tournament_tournament.json";
inline constexpr const char* kGroupsDocument = "tournament_tournamentGroups.json";
inline constexpr const char* kFixturesDocument = "tournament_groupsMatch.json";
inline constexpr const char* kGroupRoundDocument = "tournament_simulateRound.json";
inline constexpr const char* kBracketDocument = "tournament_knockoutBrackets.json";
inline constexpr const char* kKnockoutRoundDocument = "tournament_simulateKnockout.json";
// tournament_difficult.json: kTournamentQualityDocument of frozenQualities.h.

// The tournament record. `document` is the whole stored object, other keys included, so a
// writer keeps them.
struct TournamentRecord {
  Json document = Json::object();
  std::string mode, winCondition, field, ball, team;
  std::optional<TournamentPhase> phase;  // nothing when the stored text names no phase
  bool isThere = false;
  // Set when the record was closed: the progress record's tournament total before this
  // tournament was counted. The count is owed while the total still stands there.
  std::optional<int> countedFrom;
  // Closed by starting another tournament: whatever its phase, it counts as given up.
  bool givenUp = false;
};

// The record as stored; nothing when it is missing or not an object. Members of the wrong
// type read as empty (isThere as false).
std::optional<TournamentRecord> readTournamentRecord(const Storage& storage);
// Usable for play: a catalogue team, a known phase, known mode, win condition, venue and ball.
bool playable(const TournamentRecord& record);
bool writeTournamentRecord(const Storage& storage, TournamentRecord record);

// The eight groups of four catalogue teams, 32 distinct; nothing otherwise.
std::optional<Groups> readGroups(const Storage& storage);
bool writeGroups(const Storage& storage, const Groups& groups);

// Fixtures whose every fixture pairs two different teams of its own group.
std::optional<Fixtures> readFixtures(const Storage& storage, const Groups& groups);
bool writeFixtures(const Storage& storage, const Fixtures& fixtures);

// Whether a round document has been applied: only a stored `hasBeenRead` false is pending,
// so a missing document counts as read.
bool roundRead(const Storage& storage, const char* document);
// Sets `hasBeenRead` true, keeping the rest (an object holding only that when missing or
// not an object).
bool markRoundRead(const Storage& storage, const char* document);

// Two results per group, each naming two teams of that group; nothing otherwise.
std::optional<GroupRound> readGroupRound(const Storage& storage, const Groups& groups);
// Written with `hasBeenRead` as given.
bool writeGroupRound(const Storage& storage, const GroupRound& round, bool hasBeenRead);

// The bracket with a full round of 16 of catalogue teams and later stages of at most two
// catalogue teams each; nothing otherwise.
std::optional<Bracket> readBracket(const Storage& storage);
bool writeBracket(const Storage& storage, const Bracket& bracket);

// The match end: the played score over the player's placeholder in the group round
// document. The first result that names the team and that its reader would take gets the
// score, the team's goals on its side; every other key and result stays as stored. False,
// writing nothing, when no such result names the team.
bool writePlayedGroupResult(const Storage& storage, const PlayedScore& score);

// The results "1" to "count" of a knockout round; five elements when timed, four otherwise.
std::optional<std::vector<MatchOutcome>> readKnockoutRound(const Storage& storage, int count, bool timed);
bool writeKnockoutRound(const Storage& storage, const std::vector<MatchOutcome>& results, bool timed, bool hasBeenRead);
// How many results the knockout round document holds for the phase the simulation moved
// to: 8 for "quarterFinals", 4 for "semiFinals", 2 for "Final" and "END", else 0.
int knockoutResultsFor(TournamentPhase phase);
// The match end in the knockout, as writePlayedGroupResult: among the results the round
// holds for `phase` (knockoutResultsFor), with the golden-goal flag when timed.
bool writePlayedKnockoutResult(const Storage& storage, TournamentPhase phase, bool timed, const PlayedScore& score);

// What an unread knockout round document holds: the step just played (the simulation moved
// `phase` on), a step whose simulation a kill cut off before `phase` moved on (to be
// discarded and simulated again), or something else.
enum class PendingKnockout { played, cutOff, damaged };
PendingKnockout pendingKnockout(const Storage& storage, const TournamentRecord& record, const Bracket& bracket);

// The same for an unread group round document (as readGroupRound gives it): the round
// before `phase` (played), the round `phase` names (cut off before `phase` moved on), or
// something else.
PendingKnockout pendingGroupRound(const TournamentRecord& record, const std::optional<GroupRound>& round,
                                  const Fixtures& fixtures);

// Discards a round document that a kill or a failed write left between its write and the
// phase's of the running tournament's `record`: the round is simulated again, with the
// player's match still to play. False when the discard could not be written.
bool discardCutOffRounds(const Storage& storage, const TournamentRecord& record);

// The one answer to "is a tournament running", for the hub and every step: the record
// says so and every document its phase needs is readable, the groups holding the player's
// team. Anything less is no tournament: the hub says so, "New" gives nothing up, and no
// step plays on.
std::optional<TournamentRecord> runningTournament(const Storage& storage);
bool tournamentRunning(const Storage& storage);

// How a running tournament ends: confirmed on its end screen or its not-qualified notice,
// or given up by starting another one.
enum class Closing { confirmed, givenUp };

// Closes the record (`isThere` false) and counts it. Confirmed, a final standing counts as
// the end screen shows it and any other phase as an elimination. Given up, it counts as an
// elimination at its phase even when it holds a final standing: a standing counts only
// through the end screen's "Continue". The record is written first with the mark
// `countedFrom` (and `givenUp`), then the progress record; a kill or a failed write between
// the two leaves the mark behind for settleTournamentCount, which counts it the same way.
// False when a write failed; a record that could not be closed is counted not at all.
bool closeAndCount(const Storage& storage, TournamentRecord record, Closing closing = Closing::confirmed);
// Counts a closed record whose count a kill cut off, once: when the record carries the
// mark and the progress total still stands at it. Every scene that counts tournaments or
// reads the hub's answer runs it first. False when a write failed: the mark then stays.
bool settleTournamentCount(const Storage& storage);

}  // namespace kv
