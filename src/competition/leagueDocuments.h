#pragma once
// The league's five documents, read with bounds and written whole. A reader hands back
// nothing for a document it cannot trust (wrong shape, a division of the wrong size, a
// team twice or not in the catalogue), and the league is then taken as not running: the
// hub shows its "not found" notice and no document is touched until a new league replaces
// them all.
#include "competition/frozenQualities.h"
#include "competition/league.h"
#include "platform/storage.h"

#include <optional>
#include <string>

namespace kv {

inline constexpr const char* kLeagueRecordDocument = "league_league.json";
inline constexpr const char* kLeagueStandingsDocument = "league_leagueDivisions.json";
inline constexpr const char* kLeagueFixtureOrderDocument = "league_shuffledLeagueDivisions.json";
inline constexpr const char* kLeagueRoundDocument = "league_simulateRound.json";
inline constexpr const char* kNewLeagueDocument = "league_newLeague.json";
// The league quality table is kLeagueQualityDocument of app/quality.h.

// "league_league.json". `round` is a number 1..20 during a season, or `outcome` holds the
// finished season's text (then round is 0).
struct LeagueRecord {
  std::string mode = "4-a-side";
  std::string winCondition = "1 minute";
  std::string field = "neighborhood";
  std::string ball = "old";
  std::string team;
  bool isThere = false;
  int division = 4;  // 1..4, or kNoDivision
  int round = 1;
  std::string outcome;
  // Set while the end-of-season screen's "Continue" is between its writes: the value the
  // outcome's progress count had before this season was counted (see countSeasonOnce).
  std::optional<int> countedFrom;
  // Keys of the new-competition document that the league copies along and ignores.
  Json extra = Json::object();

  bool seasonFinished() const { return !outcome.empty(); }
};

// Nothing when the record is missing or unusable: not an object, a team that is not in the
// catalogue, a division other than 1..4 or "noDivision", a round that is neither 1..20 nor
// an outcome text. A mode, win condition, venue or ball that is not in its list reads as
// its default.
std::optional<LeagueRecord> readLeagueRecord(const Storage& storage);
Json toJson(const LeagueRecord& record);
bool writeLeagueRecord(const Storage& storage, const LeagueRecord& record);

// What the league's matches take from the record, each member on its own as stored: a
// text that is missing or of another type reads empty and a `round` that is not 1..20 as
// nothing, so a damaged member costs only itself. The match set-up checks every name
// against its list.
struct LeagueMatchMembers {
  std::string mode, winCondition, field, ball, team;
  std::optional<int> round;
};
LeagueMatchMembers readLeagueMatchMembers(const Storage& storage);

// The standings or the fixture-order document: nothing unless all five lists are there
// with 20/20/20/16/3 distinct catalogue teams.
std::optional<Divisions> readDivisions(const Storage& storage, const std::string& document);
Json toJson(const Divisions& divisions);
bool writeDivisions(const Storage& storage, const std::string& document, const Divisions& divisions);
// The standings document also says which round of the season it last took in
// ("appliedRound"), so a round whose "read" mark was lost to a kill is not counted twice.
std::optional<int> readAppliedRound(const Storage& storage);
bool writeStandings(const Storage& storage, const Divisions& standings, std::optional<int> appliedRound);
// The end of a season writes next season's standings with the player's outcome beside
// them ("seasonEnd"), before the record: should the game stop between the two writes, the
// record is completed from here instead of ending the season a second time.
std::optional<SeasonOutcome> readSeasonEndMark(const Storage& storage);
bool writeNextSeason(const Storage& storage, const Divisions& standings, const SeasonOutcome& player);

// The round document, with the round it holds under "round". Missing or not an object
// counts as read with no results. A result
// that is not [goals, goals, team, team] with whole goals 0..99 and catalogue teams is left
// out; a division holds at most its fixtures' number of results.
LeagueRound readLeagueRound(const Storage& storage);
Json toJson(const LeagueRound& round);
bool writeLeagueRound(const Storage& storage, const LeagueRound& round);
// Sets `hasBeenRead` true and keeps the rest (an object holding only that when missing or
// not an object).
bool markLeagueRoundRead(const Storage& storage);

// The match end: the played score over the player's placeholder in the round document.
// Among the results readLeagueRound would take, of the divisions that count once the
// record's `round` stands at roundAfter (divisionCounts; only divisions 1 to 3 when the
// record did not say), the first that names the team gets the score, the team's goals on
// its side; every other key and result stays as stored. False, writing nothing, when no
// such result names the team.
bool writePlayedLeagueResult(const Storage& storage, std::optional<int> roundAfter, const PlayedScore& score);

// A running league whose documents agree: the record says it runs, the standings and the
// fixture order are well formed and hold the same teams in each list (the fixture order is
// not used once the season's rounds are all computed, so then only its shape counts), the
// player's team stands in the record's division, and during a season the record's round
// follows the standings' "appliedRound" (the next, or the one after while the round
// document holds the round between, not yet read).
struct League {
  LeagueRecord record;
  Divisions standings;
  Divisions fixtureOrder;
  Qualities qualities;
  std::optional<SeasonOutcome> seasonEnd;  // next season's standings are already stored
  std::optional<int> appliedRound;         // the round the standings took in last
};
// withQualities false leaves the quality table unread (and every quality at 0).
std::optional<League> loadLeague(const Storage& storage, bool withQualities = true);

// The text a stored `round` holds for the record (a number or the outcome).
Json roundValue(const LeagueRecord& record);

}  // namespace kv
