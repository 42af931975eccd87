/*
 * Runs a league season as functions over data passed in, keeping no state of its own between
 * calls. Two Divisions values travel side by side: the standings, which collect the counts, and
 * the fixture order, where a team's position is its slot for the season. createDivisions yields
 * standings that shuffledFixtureOrder turns into slots; computeRound then simulates a round from
 * the slots, applyRound adds it to the standings by team name, and endSeason moves teams and
 * returns both values for the next season. Overloads without a Random draw from the shared rng().
 */
#include "competition/league.h"

#include "app/settings.h"
#include "match/matchSimulator.h"
#include "platform/random.h"

#include <algorithm>
#include <numeric>

namespace kv {

namespace {

// The cut in createDivisions relies on this sum: 20 + 20 + 20 + 16 in the divisions plus 3 outside
// is 79, so a changed catalogue must stop the build until the sizes agree again.
constexpr int kLeagueTeams = 79;
static_assert(kLeagueTeams == int(kTeams.size()));
// Division 4 is counted in a round only while the advanced round counter is at most this.
constexpr int kLastCounterWithDivisionFour = kDivisionFourRounds + 1;

// Takes 1 to 4, unchecked, so callers test the range first.
int sizeOf(int divisionNumber) { return kDivisionSizes[size_t(divisionNumber - 1)]; }

int indexIn(const std::vector<TeamRecord>& list, std::string_view team) {
  for (size_t i = 0; i < list.size(); ++i)
    if (list[i].name == team) return int(i);
  return -1;
}

void shuffle(std::vector<TeamRecord>& list, Random& random) {
  // Positions 1-based as the rule reads: for i from the length down to 2, swap i with a
  // uniform j in 1..i.
  for (int i = int(list.size()); i >= 2; --i) {
    // The range includes i itself, so an entry may stay where it is; without that the orders would
    // not be equally likely.
    const int j = random.integer(1, i);
    std::swap(list[size_t(i - 1)], list[size_t(j - 1)]);
  }
}

}  // namespace

// The number must be 0 (kNoDivision) to 4, as nothing checks the index.
std::vector<TeamRecord>& Divisions::list(int number) {
  return number == kNoDivision ? noDivision : division[size_t(number - 1)];
}
const std::vector<TeamRecord>& Divisions::list(int number) const {
  return number == kNoDivision ? noDivision : division[size_t(number - 1)];
}

// The seen flags are shared by all five lists, so a team repeated in another division fails as
// well. As the sizes add up to the whole catalogue, passing with no repeat also means that no team
// is missing.
bool hasLeagueShape(const Divisions& d) {
  std::array<bool, kTeams.size()> seen{};
  auto take = [&](const std::vector<TeamRecord>& list, size_t size) {
    if (list.size() != size) return false;
    for (const TeamRecord& r : list) {
      const int index = teamIndex(r.name);
      if (index < 0 || seen[size_t(index)]) return false;
      seen[size_t(index)] = true;
    }
    return true;
  };
  for (int n = 1; n <= kDivisions; ++n)
    if (!take(d.list(n), size_t(sizeOf(n)))) return false;
  return take(d.noDivision, kOutsideTeams);
}

std::optional<int> divisionOf(const Divisions& d, std::string_view team) {
  for (int n = 1; n <= kDivisions; ++n)
    if (indexIn(d.list(n), team) >= 0) return n;
  // kNoDivision is 0 and a real answer, so callers must test whether the optional holds a value,
  // not whether the number is nonzero.
  if (indexIn(d.noDivision, team) >= 0) return kNoDivision;
  return std::nullopt;
}

NewLeague createDivisions(const Qualities& qualities, std::string_view playerTeam) {
  // Catalogue order between equal qualities, so the cut between divisions is the same
  // every time the same table is used.
  std::vector<int> ranking(kTeams.size());
  std::iota(ranking.begin(), ranking.end(), 0);
  std::stable_sort(ranking.begin(), ranking.end(),
                   [&](int a, int b) { return qualities.stars[size_t(a)] > qualities.stars[size_t(b)]; });
  const int lastInLeague = kLeagueTeams - kOutsideTeams - 1;  // rank 76, 0-based
  const int player = teamIndex(playerTeam);
  for (int rank = lastInLeague + 1; rank < kLeagueTeams; ++rank)
    if (ranking[size_t(rank)] == player) std::swap(ranking[size_t(rank)], ranking[size_t(lastInLeague)]);

  NewLeague league;
  int rank = 0;
  for (int n = 1; n <= kDivisions; ++n)
    for (int k = 0; k < sizeOf(n); ++k) {
      const int team = ranking[size_t(rank++)];
      league.standings.list(n).push_back(freshRecord(kTeams[size_t(team)]));
      // When no ranked team matches the player's, playerDivision keeps its default of 4.
      if (team == player) league.playerDivision = n;
    }
  while (rank < kLeagueTeams)
    league.standings.noDivision.push_back(freshRecord(kTeams[size_t(ranking[size_t(rank++)])]));
  return league;
}

Divisions shuffledFixtureOrder(Divisions divisions, Random& random) {
  for (auto& list : divisions.division) shuffle(list, random);
  return divisions;
}
Divisions shuffledFixtureOrder(Divisions divisions) { return shuffledFixtureOrder(std::move(divisions), rng()); }

std::vector<Pairing> roundPairings(int teams, int round) {
  const int rounds = teams - 1;
  if (teams < 2 || teams % 2 != 0 || round < 1 || round > rounds) return {};
  std::vector<Pairing> pairings;
  pairings.reserve(size_t(teams / 2));
  for (int i = 1; i <= teams / 2; ++i) {
    // Slot 1 is the pivot; the others wrap within 2 to teams. With 20 teams, round 1 pairs 1-20,
    // 2-19 and so on to 10-11; round 2 pairs 1-2, 3-20, 4-19. For i from 2 up, round + i - 3 is
    // never negative, so the remainder stays in range.
    const int home = i == 1 ? 1 : ((round + i - 3) % rounds) + 2;
    const int away = ((teams - 2 - i + round) % rounds) + 2;
    pairings.push_back({home, away});
  }
  return pairings;
}

bool divisionPlays(int divisionNumber, int round) {
  // The division test must come first, since sizeOf indexes without a check. A division of 20
  // plays rounds 1 to 19, division 4 rounds 1 to 15.
  return divisionNumber >= 1 && divisionNumber <= kDivisions && round >= 1 && round <= sizeOf(divisionNumber) - 1;
}

ComputedRound computeRound(const Divisions& fixtureOrder, const Qualities& qualities, std::string_view winCondition,
                           int round, std::string_view playerTeam, Random& random) {
  ComputedRound computed;
  computed.round.hasBeenRead = false;
  computed.round.round = round;
  const bool timed = isTimedCondition(winCondition);
  for (int n = 1; n <= kDivisions; ++n) {
    if (!divisionPlays(n, round)) continue;
    const auto& slots = fixtureOrder.list(n);
    auto& results = computed.round.division[size_t(n - 1)];
    for (const Pairing& p : roundPairings(sizeOf(n), round)) {
      // A list shorter than its division's size loses only the fixtures that name a slot past its
      // end; the others are still played.
      if (size_t(std::max(p.home, p.away)) > slots.size()) continue;
      const std::string& home = slots[size_t(p.home - 1)].name;
      const std::string& away = slots[size_t(p.away - 1)].name;
      // Drawn afresh for each fixture, before its score, and passed on as the third argument of
      // either simulator. Moving this draw changes every later result under the same seed.
      const int third = goalBudgetOrTarget(winCondition, random);
      const int homeQuality = qualities.of(home), awayQuality = qualities.of(away);
      const SimulatedScore score = timed ? timeMatch(homeQuality, awayQuality, third, random)
                                         : goalsMatch(homeQuality, awayQuality, third, random);
      LeagueResult result{score.first, score.second, home, away};
      // The player's own match is drawn like the others, then stands as a 0-5 defeat until
      // the match end writes the played score over it.
      if (!playerTeam.empty() && home == playerTeam) {
        result.homeGoals = kPlaceholderPlayerGoals;
        result.awayGoals = kPlaceholderOpponentGoals;
        computed.opponent = away;
      } else if (!playerTeam.empty() && away == playerTeam) {
        // The result is stored home side first, so a player's team playing away is recorded as
        // 5-0.
        result.homeGoals = kPlaceholderOpponentGoals;
        result.awayGoals = kPlaceholderPlayerGoals;
        computed.opponent = home;
      }
      results.push_back(std::move(result));
    }
  }
  return computed;
}

ComputedRound computeRound(const Divisions& fixtureOrder, const Qualities& qualities, std::string_view winCondition,
                           int round, std::string_view playerTeam) {
  return computeRound(fixtureOrder, qualities, winCondition, round, playerTeam, rng());
}

bool divisionCounts(int divisionNumber, int roundAfter) {
  // The counter is one ahead of the round: round 15 is applied with roundAfter 16 and still
  // counts, while 17 leaves division 4 out.
  return divisionNumber != kDivisions || roundAfter <= kLastCounterWithDivisionFour;
}

// Teams are found by name, so the standings need not be in fixture order. Neither hasBeenRead nor
// earlier calls are looked at: applying the same round twice adds it twice, so the caller must
// apply it once.
void applyRound(Divisions& standings, const LeagueRound& round, int roundAfter) {
  for (int n = 1; n <= kDivisions; ++n) {
    if (!divisionCounts(n, roundAfter)) continue;
    auto& list = standings.list(n);
    for (const LeagueResult& r : round.division[size_t(n - 1)]) {
      const int home = indexIn(list, r.home), away = indexIn(list, r.away);
      if (home < 0 || away < 0 || home == away) continue;
      applyResult(list[size_t(home)], list[size_t(away)], r.homeGoals, r.awayGoals);
    }
  }
}

// Places count from 1. In division 1, place 17 is past 20 - 4 and gives division 2, "relegated";
// in division 4, place 13 stays as "none 13" and place 14 is "lost"; place 4 of division 2 gives
// division 1, "promoted".
SeasonOutcome seasonOutcome(int division, int place) {
  const int size = division >= 1 && division <= kDivisions ? sizeOf(division) : 0;
  if (division < kDivisions && place > size - kMovers) return {division + 1, "relegated"};
  if (division == kDivisions && place > size - kOutsideTeams) return {kNoDivision, "lost"};
  if (division > 1 && place <= kMovers) return {division - 1, "promoted"};
  if (division == 1 && place == 1) return {1, "WIN"};
  return {division, "none " + std::to_string(place)};
}

bool isSeasonOutcome(std::string_view text) {
  if (text == "WIN" || text == "promoted" || text == "relegated" || text == "lost") return true;
  return outcomePlace(text) > 0;
}

int outcomePlace(std::string_view outcome) {
  constexpr std::string_view prefix = "none ";
  if (outcome.substr(0, prefix.size()) != prefix) return 0;
  const std::string_view digits = outcome.substr(prefix.size());
  // A leading zero is refused, so each place has one spelling, and two digits at most keep the sum
  // from overflowing.
  if (digits.empty() || digits.size() > 2 || digits[0] == '0') return 0;
  int place = 0;
  for (char c : digits) {
    if (c < '0' || c > '9') return 0;
    place = place * 10 + (c - '0');
  }
  // The limit is the largest division's size whatever the team's division: "none 20" gives 20,
  // "none 21" gives 0.
  return place <= kDivisionSizes[0] ? place : 0;
}

// The standings must have the league's shape, because the swaps index by fixed sizes. The player's
// outcome is read before the swaps, which disturb the ranked order.
SeasonEnd endSeason(const Divisions& standings, const Qualities& qualities, std::string_view playerTeam,
                    int playerDivision, Random& random) {
  SeasonEnd end;
  Divisions& next = end.standings;
  // The same order as the table screen, so the final places are the ones it showed.
  for (int n = 1; n <= kDivisions; ++n) next.list(n) = ranked(standings.list(n), qualities);
  next.noDivision = standings.noDivision;

  if (playerDivision >= 1 && playerDivision <= kDivisions) {
    end.place = indexIn(next.list(playerDivision), playerTeam) + 1;
    end.player = seasonOutcome(playerDivision, end.place);
  } else {
    // A team already outside stays there, with place left at 0.
    end.player = {playerDivision, "lost"};
  }

  // Place 16 + k of a division swaps with place k of the one below; the last three of
  // division 4 swap with the three outside.
  for (int n = 1; n < kDivisions; ++n) {
    // Positions 16 to 19 of the upper list trade with 0 to 3 of the lower. The next pass touches
    // only the lower list's other end, so no team moves more than one division.
    auto& upper = next.list(n);
    auto& lower = next.list(n + 1);
    for (int k = 0; k < kMovers; ++k) std::swap(upper[size_t(sizeOf(n) - kMovers + k)], lower[size_t(k)]);
  }
  auto& last = next.list(kDivisions);
  for (int k = 0; k < kOutsideTeams; ++k)
    std::swap(last[size_t(sizeOf(kDivisions) - kOutsideTeams + k)], next.noDivision[size_t(k)]);

  // Starts at kNoDivision so that the three outside are reset too; only the names survive.
  for (int n = kNoDivision; n <= kDivisions; ++n)
    for (TeamRecord& r : next.list(n)) r = freshRecord(r.name);
  end.fixtureOrder = shuffledFixtureOrder(next, random);
  return end;
}

SeasonEnd endSeason(const Divisions& standings, const Qualities& qualities, std::string_view playerTeam,
                    int playerDivision) {
  return endSeason(standings, qualities, playerTeam, playerDivision, rng());
}

PlaceZone placeZone(int division, int place, int round) {
  constexpr int kFirstRoundWithZones = 4;
  if (round < kFirstRoundWithZones || division < 1 || division > kDivisions) return PlaceZone::none;
  const int size = sizeOf(division);
  if (division == 1 && place == 1) return PlaceZone::title;
  if (division > 1 && place <= kMovers) return PlaceZone::promotion;
  // These cut-offs repeat those of seasonOutcome and must change with them, or the table would
  // mark places that end differently. In division 4, 13 stay and places 14 to 16 show relegation.
  const int staying = division == kDivisions ? size - kOutsideTeams : size - kMovers;
  if (place > staying && place <= size) return PlaceZone::relegation;
  return PlaceZone::none;
}

LeagueStep continueStep(bool roundPending, bool seasonFinished) {
  if (seasonFinished) return LeagueStep::seasonEnd;
  return roundPending ? LeagueStep::roundResult : LeagueStep::leagueView;
}

}  // namespace kv
