/*
 * Checks the rules of a four-division league, from the fixture circle and the first cut into
 * divisions to the season's end and the table's zones. createDivisions turns qualities into
 * standings, shuffledFixtureOrder decides who holds which slot, computeRound reads that order to
 * produce results, applyRound adds them to a separate standings table, and endSeason builds the
 * next season's divisions. The order is drawn once a season and must stay the same through its
 * rounds, or some pairs would meet twice and others not at all. Tests that involve chance seed
 * their own Random, so a failure can be repeated.
 */
#include "competition/league.h"

#include "platform/random.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

namespace kv {
namespace {

// With all stars alike the ranking falls back to catalogue order, so a test can change a few teams
// and know in advance where the rest land.
Qualities uniform(int stars) {
  Qualities q;
  q.stars.fill(stars);
  return q;
}

// The stars repeat 1, 3, 5, 2, 4 along the catalogue: index 1 gives 1 + 7 % 5 = 3, index 2 gives 1
// + 14 % 5 = 5. Strong and weak teams are mixed without any chance involved.
Qualities spread() {
  Qualities q;
  for (size_t i = 0; i < q.stars.size(); ++i) q.stars[i] = int(1 + (i * 7) % 5);
  return q;
}

// Takes in the teams outside the divisions too. A set forgets division and order, so equal sets
// mean the same teams are present; a team listed twice does not show here.
std::set<std::string> names(const Divisions& d) {
  std::set<std::string> all;
  for (int n = kNoDivision; n <= kDivisions; ++n)
    for (const auto& r : d.list(n)) all.insert(r.name);
  return all;
}

TEST(LeagueSchedule, EveryPairMeetsOnceEachSlotOnceARoundSlotOneAtHome) {
  for (int teams : {20, 16}) {
    std::set<std::pair<int, int>> met;
    // A circle of n teams needs n - 1 rounds: 19 rounds of 10 matches for 20 teams, 15 rounds of 8
    // for 16.
    for (int round = 1; round < teams; ++round) {
      const auto pairings = roundPairings(teams, round);
      ASSERT_EQ(int(pairings.size()), teams / 2);
      EXPECT_EQ(pairings[0].home, 1);
      std::set<int> slots;
      for (const Pairing& p : pairings) {
        slots.insert(p.home);
        slots.insert(p.away);
        // The smaller slot goes first so that 3-7 and 7-3 count as one pair; insert reports false
        // when that pair has already met.
        EXPECT_TRUE(met.insert({std::min(p.home, p.away), std::max(p.home, p.away)}).second)
            << teams << " round " << round << " " << p.home << "-" << p.away;
      }
      // The pairings name exactly this many slots in total, so a full count leaves no room for a
      // repeat; the lowest and highest values then pin the set to 1..teams.
      EXPECT_EQ(int(slots.size()), teams);
      EXPECT_EQ(*slots.begin(), 1);
      EXPECT_EQ(*slots.rbegin(), teams);
    }
    // With no pair repeated, reaching 20 * 19 / 2 = 190 (120 for 16 teams) proves that no pair was
    // left out.
    EXPECT_EQ(int(met.size()), teams * (teams - 1) / 2);
    EXPECT_TRUE(roundPairings(teams, teams).empty());
    EXPECT_TRUE(roundPairings(teams, 0).empty());
  }
  // The circle as the rules describe it.
  EXPECT_EQ(roundPairings(20, 1)[1], (Pairing{2, 19}));
  EXPECT_EQ(roundPairings(20, 1)[9], (Pairing{10, 11}));
  // In round 1 the slots of a pairing add up to 21. For round 2 slot 1 stays put and the others
  // move on by one, with 20 going back to 2: 1-20 becomes 1-2, and 2-19 becomes 3-20.
  EXPECT_EQ(roundPairings(20, 2)[0], (Pairing{1, 2}));
  EXPECT_EQ(roundPairings(20, 2)[1], (Pairing{3, 20}));
  EXPECT_FALSE(divisionPlays(4, 16));
  EXPECT_TRUE(divisionPlays(4, 15));
  EXPECT_TRUE(divisionPlays(3, 19));
}

// Divisions of 20, 20, 20 and 16 hold ranks 1 to 76, and ranks 77 to 79 stay outside. Angola,
// Brazil and Chile take those three ranks here; the first two blocks differ in the player's team
// alone.
TEST(LeagueCreation, DivisionsByQualityWithThePlayerNeverOutside) {
  Qualities q = uniform(2);
  q.stars[size_t(teamIndex("Wales"))] = 5;   // the strongest
  q.stars[size_t(teamIndex("Angola"))] = 1;  // among the last three by catalogue order
  q.stars[size_t(teamIndex("Brazil"))] = 1;
  q.stars[size_t(teamIndex("Chile"))] = 1;
  {
    const NewLeague league = createDivisions(q, "Wales");
    EXPECT_TRUE(hasLeagueShape(league.standings));
    EXPECT_EQ(league.playerDivision, 1);
    EXPECT_EQ(league.standings.list(1)[0].name, "Wales");
    // Equal qualities in catalogue order: the cut is the same every time.
    EXPECT_EQ(league.standings.list(1)[1].name, "Algeria");
    EXPECT_EQ(league.standings.noDivision[0].name, "Angola");
    EXPECT_EQ(league.standings.noDivision[2].name, "Chile");
  }
  {
    // Ranked 78th: takes the last place of division 4; rank 76 goes outside in its place.
    const std::string rank76 = createDivisions(q, "Wales").standings.list(4).back().name;
    // The swap touches two places: the outside list goes from Angola, Brazil, Chile to Angola, the
    // former rank 76, Chile.
    const NewLeague league = createDivisions(q, "Brazil");
    EXPECT_TRUE(hasLeagueShape(league.standings));
    EXPECT_EQ(league.playerDivision, 4);
    EXPECT_EQ(league.standings.list(4).back().name, "Brazil");
    EXPECT_EQ(league.standings.noDivision[1].name, rank76);
    EXPECT_EQ(league.standings.noDivision[0].name, "Angola");
  }
  // A quality-1 team that still ranks inside stays where it ranks.
  Qualities low = uniform(3);
  // Six teams of quality 1 fill ranks 74 to 79. Algeria leads them in catalogue order and is 74th;
  // the 60 places of the upper divisions make that 14th in division 4, index 13.
  low.stars[0] = 1;
  for (int i = 1; i <= 5; ++i) low.stars[size_t(i)] = 1;
  const NewLeague league = createDivisions(low, "Algeria");
  EXPECT_EQ(league.playerDivision, 4);
  EXPECT_EQ(league.standings.list(4)[13].name, "Algeria");
}

TEST(LeagueCreation, FixtureOrderShufflesDivisionsOnly) {
  const NewLeague league = createDivisions(spread(), "Chile");
  std::set<std::vector<std::string>> orders;
  for (std::uint64_t seed = 1; seed <= 30; ++seed) {
    Random random(seed);
    const Divisions order = shuffledFixtureOrder(league.standings, random);
    EXPECT_EQ(order.noDivision, league.standings.noDivision);
    for (int n = 1; n <= kDivisions; ++n) {
      // Copies, since sorting must not disturb the order under test. Comparing them sorted shows
      // that whole records, not just names, stayed in their division.
      auto a = order.list(n), b = league.standings.list(n);
      auto byName = [](const TeamRecord& x, const TeamRecord& y) { return x.name < y.name; };
      std::sort(a.begin(), a.end(), byName);
      std::sort(b.begin(), b.end(), byName);
      EXPECT_EQ(a, b);
    }
    std::vector<std::string> first;
    for (const auto& r : order.list(1)) first.push_back(r.name);
    orders.insert(first);
  }
  // At least 26 different orders from 30 seeds; a shuffle that ignored its generator would give a
  // single one.
  EXPECT_GT(orders.size(), 25u);
}

// What a played season leaves: the table after the last round, and the rounds in playing order, so
// rounds[0] is round 1.
struct Season {
  Divisions standings;
  std::vector<LeagueRound> rounds;
};

// A whole season of the pure code, the player's match left as its placeholder.
Season playSeason(const Divisions& start, const Qualities& q, std::string_view label, std::string_view player,
                  Random& random) {
  Season season{start, {}};
  // Fixtures come from this order, while points go to season.standings. The rounds then draw from
  // the same generator, so a seed repeats its season only if the calls keep this sequence.
  const Divisions order = shuffledFixtureOrder(start, random);
  for (int round = 1; round <= kRoundsInSeason; ++round) {
    const ComputedRound computed = computeRound(order, q, label, round, player, random);
    // applyRound gets the counter as it stands after the round. Round 15, the last of division 4,
    // goes in with 16; from 17 on that division's results are ignored.
    applyRound(season.standings, computed.round, round + 1);
    season.rounds.push_back(computed.round);
  }
  return season;
}

TEST(LeagueRounds, SeasonsOverManySeedsPlayEveryFixtureOnceWithPointsThatAddUp) {
  const Qualities q = spread();
  const NewLeague league = createDivisions(q, "Peru");
  for (std::uint64_t seed = 1; seed <= 40; ++seed) {
    Random random(seed);
    // Odd seeds play against the clock and even seeds to a goal target, so both kinds of score are
    // covered.
    const std::string label = seed % 2 ? "1 minute" : "10 goals";
    Divisions standings = league.standings;
    const Divisions order = shuffledFixtureOrder(standings, random);
    for (int round = 1; round <= kRoundsInSeason; ++round) {
      const ComputedRound computed = computeRound(order, q, label, round, "Peru", random);
      EXPECT_FALSE(computed.round.hasBeenRead);
      EXPECT_EQ(computed.round.division[3].size(), round <= kDivisionFourRounds ? 8u : 0u);
      const Divisions before = standings;
      applyRound(standings, computed.round, round + 1);
      for (int n = 1; n <= kDivisions; ++n) {
        const auto& results = computed.round.division[size_t(n - 1)];
        int expected = 0;
        for (const LeagueResult& r : results) {
          // A draw hands out 1 + 1 points and a win 3 + 0, so the division's total must grow by
          // exactly this sum.
          expected += r.homeGoals == r.awayGoals ? 2 : 3;
          if (label == "1 minute" && r.home != "Peru" && r.away != "Peru") { EXPECT_LE(r.homeGoals + r.awayGoals, 5); }
          if (label == "10 goals") {
            // A match to 10 goals leaves the winner on 10. The player's match still holds its
            // five-goal placeholder, whatever the label says.
            EXPECT_EQ(std::max(r.homeGoals, r.awayGoals), r.home == "Peru" || r.away == "Peru" ? 5 : 10);
          }
        }
        int gained = 0;
        for (size_t i = 0; i < standings.list(n).size(); ++i)
          gained += standings.list(n)[i].points - before.list(n)[i].points;
        EXPECT_EQ(gained, expected) << "division " << n << " round " << round;
        // Resting means that whole records stay equal, not just the points.
        if (n == 4 && round > kDivisionFourRounds) { EXPECT_EQ(standings.list(4), before.list(4)); }
      }
    }
    // One match against each other team of the division: 19 in divisions 1 to 3, 15 in division 4.
    for (int n = 1; n <= kDivisions; ++n)
      for (const TeamRecord& r : standings.list(n))
        EXPECT_EQ(r.victories + r.draws + r.losses, kDivisionSizes[size_t(n - 1)] - 1) << r.name;
    for (const TeamRecord& r : standings.noDivision) EXPECT_EQ(r, freshRecord(r.name));
  }
}

TEST(LeagueRounds, ThePlayersFixtureIsAFiveNilDefeatOnTheirSide) {
  const NewLeague league = createDivisions(spread(), "Peru");
  std::set<bool> slotOneSeen;
  for (std::uint64_t seed = 1; seed <= 12; ++seed) {
    Random random(seed);
    const Divisions order = shuffledFixtureOrder(league.standings, random);
    // Slot 1 of the pairings is index 0 of the order.
    const bool slotOne = order.list(league.playerDivision)[0].name == "Peru";
    slotOneSeen.insert(slotOne);
    int home = 0, away = 0;
    for (int round = 1; round <= kRoundsInSeason; ++round) {
      const ComputedRound c = computeRound(order, spread(), "3 minutes", round, "Peru", random);
      for (const auto& list : c.round.division)
        for (const LeagueResult& r : list) {
          if (r.home == "Peru") {
            EXPECT_EQ(std::pair(r.homeGoals, r.awayGoals), std::pair(0, 5));
            EXPECT_EQ(c.opponent, r.away);
            ++home;
          } else if (r.away == "Peru") {
            EXPECT_EQ(std::pair(r.homeGoals, r.awayGoals), std::pair(5, 0));
            EXPECT_EQ(c.opponent, r.home);
            ++away;
          }
        }
    }
    // Peru has a match in all 19 rounds because this quality table places it above division 4,
    // where it would have 15.
    EXPECT_EQ(home + away, kRoundsInSeason);
    // Slot 1 is always at home; every other slot plays away too.
    EXPECT_EQ(away == 0, slotOne);
  }
  // Both kinds of order must have come up, or the comparison above would have been tried from one
  // side alone.
  EXPECT_EQ(slotOneSeen.size(), 2u);
}

TEST(LeagueRounds, ResultsNamingStrangersChangeNothing) {
  Divisions d = createDivisions(uniform(3), "Chile").standings;
  const Divisions before = d;
  LeagueRound round;
  // One unfitting name drops the whole result: the first home team does belong to division 1, yet
  // its 3-0 must earn it nothing.
  round.division[0] = {{3, 0, d.list(1)[0].name, d.list(2)[0].name},   // not of this division
                       {1, 1, d.list(1)[1].name, d.list(1)[1].name}};  // one team twice
  round.division[3] = {{2, 0, d.list(4)[0].name, d.list(4)[1].name}};
  applyRound(d, round, 17);  // division 4 rests from the counter 17 on
  EXPECT_EQ(d, before);
}

TEST(LeagueSeasonEnd, OutcomeByDivisionAndPlace) {
  struct Case {
    int division, place;
    SeasonOutcome expected;
  };
  // The cases sit on both sides of the borders. Places 17 to 20 go down from a division of twenty,
  // the first four go up from divisions 2 to 4, and division 4 loses its last three, so 16 - 3 =
  // 13 is the last place that stays.
  const Case cases[] = {
      {1, 1, {1, "WIN"}},
      {1, 2, {1, "none 2"}},
      {1, 16, {1, "none 16"}},
      {1, 17, {2, "relegated"}},
      {2, 4, {1, "promoted"}},
      {2, 5, {2, "none 5"}},
      {2, 13, {2, "none 13"}},
      {2, 20, {3, "relegated"}},
      {3, 1, {2, "promoted"}},
      {3, 17, {4, "relegated"}},
      {4, 1, {3, "promoted"}},
      {4, 4, {3, "promoted"}},
      {4, 5, {4, "none 5"}},
      {4, 13, {4, "none 13"}},
      {4, 14, {kNoDivision, "lost"}},
      {4, 16, {kNoDivision, "lost"}},
  };
  for (const Case& c : cases) EXPECT_EQ(seasonOutcome(c.division, c.place), c.expected) << c.division << " " << c.place;
  for (const char* text : {"WIN", "promoted", "relegated", "lost", "none 2", "none 20"})
    EXPECT_TRUE(isSeasonOutcome(text));
  // The place must be a plain number from 1 to 20: no leading zero and nothing after it. Case
  // counts too, so "win" is not "WIN".
  for (const char* text : {"", "none", "none 0", "none 21", "none 07", "none 2x", "win"})
    EXPECT_FALSE(isSeasonOutcome(text));
}

TEST(LeagueSeasonEnd, ExchangesKeepSeventyNineTeamsAndMoveTheRightOnes) {
  const Qualities q = spread();
  Divisions standings = createDivisions(q, "Peru").standings;
  // The seasons form a chain, each starting from the divisions the last one produced, so an error
  // in the exchanges would carry over and show up later.
  for (std::uint64_t seed = 1; seed <= 25; ++seed) {
    Random random(seed);
    const int division = *divisionOf(standings, "Peru");
    const Season season = playSeason(standings, q, "2 minutes", "Peru", random);
    std::array<std::vector<TeamRecord>, kDivisions> finalRanking;
    // endSeason hands back fresh records, so the final order has to be taken from the season's own
    // table.
    for (int n = 1; n <= kDivisions; ++n) finalRanking[size_t(n - 1)] = ranked(season.standings.list(n), q);
    const SeasonEnd end = endSeason(season.standings, q, "Peru", division, random);

    EXPECT_TRUE(hasLeagueShape(end.standings));
    EXPECT_EQ(names(end.standings), names(standings));
    for (int n = kNoDivision; n <= kDivisions; ++n)
      for (const TeamRecord& r : end.standings.list(n)) EXPECT_EQ(r, freshRecord(r.name));
    // The player's place is the one the table showed.
    const auto& mine = finalRanking[size_t(division - 1)];
    const int place =
        int(std::find_if(mine.begin(), mine.end(), [](auto& r) { return r.name == "Peru"; }) - mine.begin()) + 1;
    EXPECT_EQ(end.place, place);
    EXPECT_EQ(end.player, seasonOutcome(division, place));
    // A lost player is covered by the loop below, which expects the last three of division 4
    // outside.
    if (end.player.outcome != "lost") {
      EXPECT_EQ(divisionOf(end.standings, "Peru"), end.player.division);
    }
    // Movers by final place.
    for (int n = 1; n <= kDivisions; ++n) {
      const auto& ranking = finalRanking[size_t(n - 1)];
      const int size = kDivisionSizes[size_t(n - 1)];
      for (int k = 0; k < size; ++k) {
        // For division 2, k 0 to 3 goes to 1 and k 16 to 19 to 3. Division 4 sends four up and
        // three out, and gets four from division 3 and three from outside, so it stays at 16.
        int expected = n;
        if (n > 1 && k < kMovers) expected = n - 1;
        if (n < kDivisions && k >= size - kMovers) expected = n + 1;
        if (n == kDivisions && k >= size - kOutsideTeams) expected = kNoDivision;
        EXPECT_EQ(divisionOf(end.standings, ranking[size_t(k)].name), expected);
      }
    }
    // These are the teams that were outside while the season was played; all three come in at
    // once.
    for (const TeamRecord& r : standings.noDivision) EXPECT_EQ(divisionOf(end.standings, r.name), 4);
    EXPECT_EQ(names(end.fixtureOrder), names(end.standings));
    standings = end.standings;
    // Once outside, Peru has no division to play in, and division - 1 would no longer index
    // finalRanking.
    if (end.player.outcome == "lost") break;
  }
}

TEST(LeagueTable, ZonesFromTheFourthRound) {
  EXPECT_EQ(placeZone(2, 1, 3), PlaceZone::none);  // three rounds not yet played
  EXPECT_EQ(placeZone(2, 20, 3), PlaceZone::none);
  struct Case {
    int division, place;
    PlaceZone zone;
  };
  const Case cases[] = {{1, 1, PlaceZone::title},       {1, 2, PlaceZone::none},        {1, 16, PlaceZone::none},
                        {1, 17, PlaceZone::relegation}, {2, 1, PlaceZone::promotion},   {2, 4, PlaceZone::promotion},
                        {2, 5, PlaceZone::none},        {2, 17, PlaceZone::relegation}, {2, 20, PlaceZone::relegation},
                        {3, 16, PlaceZone::none},       {4, 4, PlaceZone::promotion},   {4, 13, PlaceZone::none},
                        {4, 14, PlaceZone::relegation}, {4, 16, PlaceZone::relegation}};
  // Counter 4 means that three rounds have been played, the first moment at which zones appear.
  for (const Case& c : cases) EXPECT_EQ(placeZone(c.division, c.place, 4), c.zone) << c.division << " " << c.place;
  // The zones are the outcomes a season ending now would give.
  for (int d = 1; d <= kDivisions; ++d)
    for (int place = 1; place <= kDivisionSizes[size_t(d - 1)]; ++place) {
      // Compares the two functions over all 76 places, so a border moved in one of them alone
      // fails here. Relegated and lost share one zone.
      const std::string outcome = seasonOutcome(d, place).outcome;
      const PlaceZone zone = placeZone(d, place, kSeasonOver);
      EXPECT_EQ(zone == PlaceZone::relegation, outcome == "relegated" || outcome == "lost");
      EXPECT_EQ(zone == PlaceZone::promotion, outcome == "promoted");
      EXPECT_EQ(zone == PlaceZone::title, outcome == "WIN");
    }
}

TEST(LeagueContinuation, PendingRoundThenOutcomeThenTable) {
  // The second flag wins: when set, the step is seasonEnd whatever the first one says. Otherwise
  // the first chooses between roundResult and leagueView.
  EXPECT_EQ(continueStep(true, false), LeagueStep::roundResult);
  EXPECT_EQ(continueStep(false, false), LeagueStep::leagueView);
  EXPECT_EQ(continueStep(false, true), LeagueStep::seasonEnd);
  EXPECT_EQ(continueStep(true, true), LeagueStep::seasonEnd);
}

}  // namespace
}  // namespace kv
