#pragma once
// The league's steps over its documents: each reads what it needs, calls the rules of
// competition/league.h and writes whole documents in an order that a kill at any instant
// cannot turn into a lost or doubled count. The scenes call these and draw.
#include "competition/leagueDocuments.h"

#include <optional>
#include <string>
#include <string_view>

namespace kv {

class Random;
class Session;

// A new league from "league_newLeague.json" and the quality table in force. Closes a
// running league's record, then writes the standings, the fixture order, the league
// quality table, marks the round document read and writes the new record last, in that
// order. False, writing nothing, when the new-league document names no catalogue team;
// false too when a write failed, which ends the creation at once.
bool createLeague(const Storage& storage, Random& random);

// Computes the next round: writes the round document (unread), then the record with
// `round` one more. Nothing when no league runs, its season is over or a write failed.
struct RoundStart {
  int round = 0;         // the round computed
  std::string opponent;  // empty when the player's division rests
  std::string mode;      // the league's match mode
};
std::optional<RoundStart> startRound(const Storage& storage, Random& random);
// The same, with the player's match handed to the session (its context and, unless the
// division rests, its opponent), as the tournament's rounds hand theirs.
std::optional<RoundStart> startRoundMatch(const Storage& storage, Session& session, Random& random);

// Applies the pending round to the standings once, marks it read and tells whether there
// was one and all of it was written. A round whose record was not advanced (a kill or a
// failed write between the two writes of the computation) is not applied: the
// continuation discards it. One already in the standings is only marked read.
bool applyPendingRound(const Storage& storage);

// End of season: ranks, decides, exchanges, resets and draws the next fixture order;
// writes the fixture order, the standings and the record in that order. Nothing when no
// league runs, its season is not over or a write failed.
std::optional<SeasonEnd> finishSeason(const Storage& storage, Random& random);

// Where "Continue league" goes; the hub when no league runs. A round whose computation was
// cut off is discarded first (the hub when that cannot be written).
LeagueStep continueLeague(const Storage& storage);

// The end-of-season screen's data (its pictures and sounds are the screen's own). The
// outcome is counted in the progress record once, whatever instant the game is closed at
// (see confirmSeasonEnd).
struct SeasonEndScreen {
  std::string outcome;
  std::string header;           // "WINNERS", "Promoted", ..., "7th place"
  bool alreadyCounted = false;  // an earlier "Continue" counted it before being cut short
};
std::optional<SeasonEndScreen> readSeasonEnd(const Storage& storage);
// "Continue": starts the next season (or ends the league after "lost") and counts the
// outcome. Leads to the table of the next season, or to the hub.
LeagueStep confirmSeasonEnd(const Storage& storage);

// Header text for a season outcome.
std::string outcomeHeader(std::string_view outcome);

}  // namespace kv
