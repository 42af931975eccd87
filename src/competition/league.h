#pragma once
// The four-division league as plain rules over plain data: the divisions drawn up at
// creation, the fixture order, the circle schedule, a round computed and applied, the end
// of a season with its outcome and its moves, and where "Continue league" leads. No SDL,
// no documents; the random generator is passed in.
#include "competition/standings.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kv {

class Random;

inline constexpr int kDivisions = 4;
inline constexpr std::array<int, kDivisions> kDivisionSizes = {20, 20, 20, 16};
inline constexpr int kOutsideTeams = 3;
inline constexpr int kRoundsInSeason = 19;
// Division 4 has 16 teams, so it has played everyone after 15 rounds and rests after.
inline constexpr int kDivisionFourRounds = 15;
// `round` once every round of the season has been computed.
inline constexpr int kSeasonOver = kRoundsInSeason + 1;
// Between neighbouring divisions this many teams go up and as many go down.
inline constexpr int kMovers = 4;
// The division number the league record stores as "noDivision".
inline constexpr int kNoDivision = 0;

// The teams of the league: divisions 1 (top) to 4, and the three outside.
struct Divisions {
  std::array<std::vector<TeamRecord>, kDivisions> division;
  std::vector<TeamRecord> noDivision;
  // A division by its number 1..4, or noDivision for kNoDivision.
  std::vector<TeamRecord>& list(int number);
  const std::vector<TeamRecord>& list(int number) const;
  friend bool operator==(const Divisions&, const Divisions&) = default;
};

// 20, 20, 20, 16 and 3 teams of the catalogue, each exactly once.
bool hasLeagueShape(const Divisions& divisions);
// The number of the list holding the team (1..4, kNoDivision), or nothing.
std::optional<int> divisionOf(const Divisions& divisions, std::string_view team);

// A new league: every team ranked by quality, highest first, teams of equal quality in
// catalogue order, cut into 20/20/20/16 with ranks 77 to 79 outside; when the player's team
// ranks 77 to 79 it swaps with rank 76 into the last place of division 4.
struct NewLeague {
  Divisions standings;  // each division in rank order, every count 0
  int playerDivision = 4;
};
NewLeague createDivisions(const Qualities& qualities, std::string_view playerTeam);

// Each division in a uniformly random order (Fisher-Yates); noDivision keeps its order.
// A team's 1-based position is its fixture slot for the season.
Divisions shuffledFixtureOrder(Divisions divisions, Random& random);
Divisions shuffledFixtureOrder(Divisions divisions);

// One fixture of the circle schedule, as 1-based slots. Slot 1 stays fixed at home while
// the others rotate by one place a round.
struct Pairing {
  int home = 0;
  int away = 0;
  friend bool operator==(const Pairing&, const Pairing&) = default;
};
// The pairings of round 1..19 for a division of `teams` slots (20 or 16); empty once a
// division has met everyone (division 4 after round 15) or for a round out of range.
std::vector<Pairing> roundPairings(int teams, int round);
bool divisionPlays(int divisionNumber, int round);

// A stored match result: home goals, away goals, home name, away name.
struct LeagueResult {
  int homeGoals = 0;
  int awayGoals = 0;
  std::string home;
  std::string away;
  bool names(std::string_view team) const { return home == team || away == team; }
  friend bool operator==(const LeagueResult&, const LeagueResult&) = default;
};

struct LeagueRound {
  std::array<std::vector<LeagueResult>, kDivisions> division;
  bool hasBeenRead = true;
  int round = 0;  // the round these results belong to, 0 when the document did not say
  friend bool operator==(const LeagueRound&, const LeagueRound&) = default;
};

struct ComputedRound {
  LeagueRound round;     // unread, the player's match as a 0-5 defeat
  std::string opponent;  // the player's opponent, empty when the player's team rests
};

// Round `round` (1..19) of the fixture order, every fixture simulated under the win
// condition. The player's fixture holds the placeholder result, a 0-5 defeat; an empty
// playerTeam simulates every fixture.
ComputedRound computeRound(const Divisions& fixtureOrder, const Qualities& qualities, std::string_view winCondition,
                           int round, std::string_view playerTeam, Random& random);
ComputedRound computeRound(const Divisions& fixtureOrder, const Qualities& qualities, std::string_view winCondition,
                           int round, std::string_view playerTeam);

// The placeholder's goals for the player's side and the other side.
inline constexpr int kPlaceholderPlayerGoals = 0;
inline constexpr int kPlaceholderOpponentGoals = 5;

// Whether a division's results count once the round was computed and the league record's
// `round` moved on to roundAfter: division 4 has met everyone after its 15 rounds, so its
// results count only while the counter is 16 or less. Applying a round and the match end's
// played score both follow it.
bool divisionCounts(int divisionNumber, int roundAfter);

// Adds the results of the divisions that count (divisionCounts) to the standings. A result
// naming a team that is not in its division, or one team twice, changes nothing.
void applyRound(Divisions& standings, const LeagueRound& round, int roundAfter);

// The season's outcome text for a final place in a division, with the new division.
struct SeasonOutcome {
  int division = 1;  // 1..4 or kNoDivision
  std::string outcome;
  friend bool operator==(const SeasonOutcome&, const SeasonOutcome&) = default;
};
SeasonOutcome seasonOutcome(int division, int place);
// "WIN", "promoted", "relegated", "lost", or "none " with a place 1..20.
bool isSeasonOutcome(std::string_view text);
// The place in a "none N" outcome, 0 for the other outcomes.
int outcomePlace(std::string_view outcome);

struct SeasonEnd {
  Divisions standings;     // next season's members, every count 0
  Divisions fixtureOrder;  // the same teams, each division shuffled
  SeasonOutcome player;
  int place = 0;  // the player's final place, 0 when the team was not in its division
};

// Ranks every division by the table's order, decides the player's outcome, exchanges four
// teams between neighbouring divisions and three between division 4 and the outside,
// resets every record and draws the next fixture order.
SeasonEnd endSeason(const Divisions& standings, const Qualities& qualities, std::string_view playerTeam,
                    int playerDivision, Random& random);
SeasonEnd endSeason(const Divisions& standings, const Qualities& qualities, std::string_view playerTeam,
                    int playerDivision);

// The zone a place of a division's table shows once three rounds are played (`round` 4 on):
// the title, promotion, or relegation (in division 4, dropping out of the league).
enum class PlaceZone { none, title, promotion, relegation };
PlaceZone placeZone(int division, int place, int round);

// What follows a step of the league: one of its screens or steps. The scenes name the
// scene it leads to.
enum class LeagueStep {
  roundResult,  // the pending round applied
  seasonEnd,    // the end-of-season screen with the stored outcome
  leagueView,
  endOfSeason,  // the season ended and its outcome stored
  hub,
};
// A pending round is applied first; a finished season shows its outcome; else the table.
// A pending round beside an outcome cannot be this season's (the table's "Play" ends a
// season only once its last round was applied), so the outcome comes first then.
LeagueStep continueStep(bool roundPending, bool seasonFinished);

}  // namespace kv
