// The tournament's rules over many seeds: the draw by pots, fixtures, round simulation and
// application, the bracket and its filling, where a continued tournament picks up, and
// the final standing.
#include "competition/tournament.h"

#include "app/settings.h"
#include "platform/random.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <set>

namespace kv {
namespace {

// Runs use seeds 0 to 299, so a failure comes back with the same seed. Some tests need a rare
// outcome to turn up at least once, such as a draw into group H, so lowering this number can fail
// them although the rules are unchanged.
constexpr int kSeeds = 300;

// The table is read from the test resources on each call, and the ranking drawn from it carries
// the fixed positions and the quality-1 team that tests below rely on.
Qualities defaultQualities() {
  std::ifstream in(std::string(KORVALO_TEST_RESOURCES) + "/data/resetDifficult.json");
  return Qualities::fromTable(Json::parse(in));
}

// The pot (1..4) of a team by its place in the ranking.
int potOf(const std::vector<std::string>& ranking, const std::string& team) {
  // A team that is not in the ranking gets the rank ranking.size(), one past the last place.
  const int rank = int(std::find(ranking.begin(), ranking.end(), team) - ranking.begin());
  // Each pot is a half-open range: first belongs to it, end is already the next place after it.
  for (int p = 0; p < 4; ++p)
    if (rank >= kPots[size_t(p)].first && rank < kPots[size_t(p)].end) return p + 1;
  // Zero stands for no pot, so it fails each comparison with a pot from 1 to 4.
  return 0;
}

// Group order is kept and so are repeats, which lets callers compare the list with a set of the
// same names to find a team drawn twice.
std::vector<std::string> allNames(const Groups& g) {
  std::vector<std::string> names;
  for (const auto& group : g)
    for (const auto& r : group) names.push_back(r.name);
  return names;
}

// The stored make-up of every group in each of the three cases of the draw.
TEST(TournamentDraw, PotsMakeUpEveryGroupInEachCaseAndThePlayerIsAlwaysIn) {
  const Qualities q = defaultQualities();
  const std::vector<std::string> ranking = rankTeams(q);
  // Counts the draws by the branch below that checked them. Only the number of keys matters at the
  // end: three keys mean that no branch was left unchecked.
  std::map<std::string, int> cases;
  // One player's team from each pot, and the best and the last of the ranking.
  const std::vector<std::string> players = {ranking[0], ranking[7], ranking[12], ranking[40], ranking[78]};
  // The indices are zero-based places in the ranking, so it must hold at least 79 teams for
  // ranking[78] to exist.
  for (const std::string& player : players)
    for (int seed = 0; seed < kSeeds; ++seed) {
      Random random(seed);
      const Groups g = drawGroups(ranking, player, random);
      std::vector<std::string> names = allNames(g);
      // Eight groups of four. These are ASSERTs because the checks below index groups and slots
      // directly and would read out of range on a short draw.
      ASSERT_EQ(names.size(), 32u);
      std::set<std::string> distinct(names.begin(), names.end());
      ASSERT_EQ(distinct.size(), 32u) << "seed " << seed;
      // groupOf answers with a negative number for a team in no group, and the result serves as an
      // index further down.
      ASSERT_EQ(groupOf(g, player) >= 0, true);
      for (const auto& group : g) ASSERT_EQ(group.size(), 4u);

      const int own = groupOf(g, player);
      auto pot = [&](int x, int i) { return potOf(ranking, g[size_t(x)][size_t(i)].name); };
      // Group H: three from pot 2, never a pot-1 team other than the player's.
      for (int i = 0; i < 3; ++i) EXPECT_EQ(pot(7, i), 2) << player << " seed " << seed;
      // Slots 0 to 2 were just checked to be pot 2, so what this adds is the fourth slot: a pot-1
      // team may stand there only if it is the player's.
      for (int i = 0; i < 4; ++i)
        if (g[7][size_t(i)].name != player) {
          EXPECT_NE(pot(7, i), 1);
        }
      // Tells the cases apart by where the player landed: the first two slots of A to G or the
      // first three of H. A player at g[7][2] counts as drawn, one at g[3][2] does not. The lambda
      // is called on the spot so that a return leaves both loops.
      const bool byDraw = [&] {  // placed by steps 1 to 3
        for (int x = 0; x < 8; ++x)
          for (int i = 0; i < (x == 7 ? 3 : 2); ++i)
            if (g[size_t(x)][size_t(i)].name == player) return true;
        return false;
      }();
      // Despite its name this counts fourth slots (index 3) that hold a pot-3 team; adding the
      // comparison adds 0 or 1.
      int thirdFromPot3 = 0;
      if (byDraw) {
        cases["step 4"]++;
        for (int x = 0; x < 7; ++x) {
          EXPECT_EQ(pot(x, 0), 1);
          EXPECT_EQ(pot(x, 1), 2);
          EXPECT_EQ(pot(x, 2), 3);
          thirdFromPot3 += pot(x, 3) == 3;
          EXPECT_TRUE(pot(x, 3) == 3 || pot(x, 3) == 4);
        }
        EXPECT_EQ(pot(7, 3), 3);
        // The slots add up: 7 teams from pot 1, 7 + 3 from pot 2, 7 + 1 + 2 from pot 3 and the 5
        // remaining fourth slots from pot 4, 32 in all.
        EXPECT_EQ(thirdFromPot3, 2);
      } else if (own == 7) {
        cases["step 5, group H"]++;
        // Here the player takes the last slot of H, which a pot-3 team holds in the case above;
        // that is why A to G now have three pot-3 teams in their fourth slots instead of two.
        EXPECT_EQ(g[7][3].name, player);
        for (int x = 0; x < 7; ++x) {
          EXPECT_EQ(pot(x, 0), 1);
          EXPECT_EQ(pot(x, 1), 2);
          EXPECT_EQ(pot(x, 2), 3);
          thirdFromPot3 += pot(x, 3) == 3;
        }
        EXPECT_EQ(thirdFromPot3, 3);
      } else {
        cases["step 5, groups A to G"]++;
        EXPECT_EQ(g[size_t(own)][2].name, player);
        // The loop includes H, unlike the other two branches, because its fourth slot is part of
        // the count. Of the eight fourth slots three are from pot 3 and five from pot 4.
        for (int x = 0; x < 8; ++x) {
          if (x < 7) {
            EXPECT_EQ(pot(x, 1), 2);
            // In the player's own group the third slot holds the player's team, which may come
            // from any pot, so the pots of slots 0 and 2 are checked in the other groups only.
            if (x != own) {
              EXPECT_EQ(pot(x, 0), 1);
              EXPECT_EQ(pot(x, 2), 3);
            }
          }
          thirdFromPot3 += pot(x, 3) == 3;
          EXPECT_TRUE(pot(x, 3) == 3 || pot(x, 3) == 4);
        }
        EXPECT_EQ(thirdFromPot3, 3);
      }
    }
  EXPECT_EQ(cases.size(), 3u);  // every case came up
}

TEST(TournamentDraw, AQualityOneTeamAlwaysTakesPartAndMayLandInGroupH) {
  const Qualities q = defaultQualities();
  const std::vector<std::string> ranking = rankTeams(q);
  std::string weakest = ranking.back();
  // Pins the premise: if the resource table changes so that its last team is no longer of quality
  // 1, the test stops here instead of checking something else.
  ASSERT_EQ(q.of(weakest), 1);
  bool inH = false;
  for (int seed = 0; seed < kSeeds; ++seed) {
    Random random(seed);
    const Groups g = drawGroups(ranking, weakest, random);
    ASSERT_GE(groupOf(g, weakest), 0);
    // Taking part is checked for each seed, landing in H (index 7) only has to happen for one of
    // them, so the flag stays set once it is true.
    inH = inH || groupOf(g, weakest) == 7;
  }
  EXPECT_TRUE(inH);
}

// A ranking that is short, repeats itself or names strangers still gives 32 distinct
// catalogue teams, the player's among them, and ends.
TEST(TournamentDraw, AShortOrDamagedRankingNeverHangs) {
  // No names at all, too few, one name repeated to the full length, and strangers mixed with a
  // repeat. "Wales", the player's team below, is in the last one only, so the first three also
  // check that the player gets in without being ranked.
  const std::vector<std::vector<std::string>> rankings = {
      {},
      {"Chile", "Peru"},
      std::vector<std::string>(79, "Chile"),
      {"../../etc/passwd", "Narnia", "Chile", "Chile", "Wales"},
  };
  // There is no time limit here: a draw that kept looking for a usable team would show as a test
  // that does not finish.
  for (const auto& ranking : rankings) {
    Random random(3);
    const Groups g = drawGroups(ranking, "Wales", random);
    std::vector<std::string> names = allNames(g);
    std::set<std::string> distinct(names.begin(), names.end());
    EXPECT_EQ(distinct.size(), 32u);
    EXPECT_TRUE(std::all_of(names.begin(), names.end(), [](const std::string& n) { return isTeam(n); }));
    EXPECT_GE(groupOf(g, "Wales"), 0);
  }
}

TEST(TournamentFixtures, EveryPairMeetsOnceWithTheFirstTeamFirst) {
  // The order matters: "Chile" is the first team, expected first in each round, and the other
  // fixture is compared with this order.
  const std::vector<TeamRecord> group = {freshRecord("Chile"), freshRecord("Peru"), freshRecord("Cuba"),
                                         freshRecord("Iran")};
  std::set<std::string> firstOpponents;
  for (int seed = 0; seed < kSeeds; ++seed) {
    Random random(seed);
    const GroupFixtures f = drawFixtures(group, random);
    std::set<std::pair<std::string, std::string>> pairs;
    for (const RoundFixtures& round : f) {
      EXPECT_EQ(round[0][0], "Chile");
      std::set<std::string> inRound;
      for (const Fixture& fixture : round) {
        inRound.insert(fixture[0]);
        inRound.insert(fixture[1]);
        // minmax puts the two names in alphabetical order, so a fixture and its reverse count as
        // one pair.
        pairs.insert(std::minmax(fixture[0], fixture[1]));
      }
      EXPECT_EQ(inRound.size(), 4u);  // every team plays once a round
      // The other fixture keeps group order.
      auto at = [&](const std::string& t) {
        return std::find_if(group.begin(), group.end(), [&](const TeamRecord& r) { return r.name == t; });
      };
      // In the fixture without "Chile", "Peru" against "Iran" passes and "Iran" against "Peru"
      // fails, since Peru stands earlier in the group.
      EXPECT_LT(at(round[1][0]), at(round[1][1]));
    }
    // Four teams make 4 * 3 / 2 = 6 pairs, and three rounds of two fixtures give just six places,
    // so six distinct pairs leave no room for a repeat.
    EXPECT_EQ(pairs.size(), 6u);
    firstOpponents.insert(f[0][0][1]);
  }
  EXPECT_EQ(firstOpponents.size(), 3u);  // each of the three can come first
}

// One tournament's group stage: the fixtures stay as drawn while the groups' records grow with
// each applied round.
struct Played {
  Groups groups;
  Fixtures fixtures;
};

// The groups come first because the fixtures are drawn from them, and both take from the same
// generator, so the order is part of what a seed produces.
Played drawAndFix(const Qualities& q, const std::string& player, Random& random) {
  Played p;
  p.groups = drawGroups(rankTeams(q), player, random);
  p.fixtures = drawFixtures(p.groups, random);
  return p;
}

TEST(TournamentGroupRounds, PointsAddUpPerRoundAndThePlayersMatchIsTheDefeatPlaceholder) {
  const Qualities q = defaultQualities();
  // One timed condition and one goal target, since each bounds its scores in its own way.
  for (const char* condition : {"1 minute", "10 goals"})
    for (int seed = 0; seed < 60; ++seed) {
      Random random(seed);
      Played p = drawAndFix(q, "Chile", random);
      for (int round = 1; round <= 3; ++round) {
        // Records add up over the rounds, so each group's points are summed before the round is
        // applied; the difference afterwards is what this round alone gave.
        std::array<int, 8> before{};
        for (int x = 0; x < 8; ++x)
          for (const auto& r : p.groups[size_t(x)]) before[size_t(x)] += r.points;
        const SimulatedGroupRound sim = simulateGroupRound(p.fixtures, round, q, condition, "Chile", random);
        int expected[8] = {};
        for (int x = 0; x < 8; ++x)
          for (const MatchOutcome& m : sim.results[size_t(x)]) {
            // The placeholder fits the timed bound, as 0 + 5 is 5, but it never reaches a target
            // of 10, so the player's match is left out of the second check.
            if (std::string(condition) == "1 minute") {
              EXPECT_LE(m.firstGoals + m.secondGoals, 5);
            } else if (!m.names("Chile")) {
              EXPECT_EQ(std::max(m.firstGoals, m.secondGoals), 10);
            }
            if (m.names("Chile")) {
              // The player's side has 0 and the other side 5, whichever of the two is named first.
              EXPECT_EQ(m.first == "Chile" ? m.firstGoals : m.secondGoals, 0);
              EXPECT_EQ(m.first == "Chile" ? m.secondGoals : m.firstGoals, 5);
              EXPECT_EQ(sim.opponent, m.first == "Chile" ? m.second : m.first);
            }
            // A draw gives 1 + 1 points and a win 3 + 0, so a group with one draw and one win must
            // gain 5.
            expected[x] += m.firstGoals == m.secondGoals ? 2 : 3;
          }
        applyGroupRound(p.groups, sim.results);
        for (int x = 0; x < 8; ++x) {
          int points = 0;
          for (const auto& r : p.groups[size_t(x)]) {
            points += r.points;
            // Matches played equal the round number, so a team that was skipped or applied twice
            // shows up here.
            EXPECT_EQ(r.victories + r.draws + r.losses, round);
          }
          EXPECT_EQ(points - before[size_t(x)], expected[x]);
        }
      }
    }
}

TEST(TournamentGroupRounds, ATieInCountsIsDecidedByQualityForTheTableAndTheBracket) {
  Qualities q;
  // With all qualities equal except that of "Wales", quality can decide only in its favour.
  q.stars.fill(3);
  q.stars[size_t(teamIndex("Wales"))] = 4;  // last in the catalogue, better in quality
  Groups g;
  for (int x = 0; x < 8; ++x)
    for (int i = 0; i < 4; ++i) g[size_t(x)].push_back(freshRecord(kTeams[size_t(x * 4 + i)]));
  g[0][3] = freshRecord("Wales");  // group A: Algeria, Angola, Argentina, Wales
  // Algeria and Wales equal in points, difference and goals; the rest behind.
  g[0][0] = {"Algeria", 1, 0, 0, 2, 1, 3};
  // After the name come wins, draws, losses, goals for, goals against and points: one match won
  // 2-1. It must stay identical to Algeria's record, or the counts would decide and not the
  // quality.
  g[0][3] = {"Wales", 1, 0, 0, 2, 1, 3};
  EXPECT_TRUE(qualifiedFromGroup(g, q, "Wales"));
  // Qualifying alone would not show the order, as first and second both go through. The bracket
  // does: quality 4 puts "Wales" ahead of "Algeria" with 3, although Algeria stands earlier in the
  // group.
  const Bracket b = bracketFromGroups(g, q);
  EXPECT_EQ(b.roundOf16[0][0], "Wales");    // A1
  EXPECT_EQ(b.roundOf16[4][1], "Algeria");  // A2
  EXPECT_FALSE(qualifiedFromGroup(g, q, "Angola"));
}

// Runs the knockout from a bracket, every result simulated (no player).
std::vector<std::vector<MatchOutcome>> playKnockout(Bracket& b, const Qualities& q, const char* condition,
                                                    Random& random) {
  // One entry per stage: 0 the round of 16, 1 the quarter-finals, 2 the semi-finals, 3 the final
  // with the match for third place.
  std::vector<std::vector<MatchOutcome>> steps;
  for (TournamentPhase phase : {TournamentPhase::roundOf16, TournamentPhase::quarterFinals, TournamentPhase::semiFinals,
                                TournamentPhase::final}) {
    SimulatedKnockoutRound round = simulateKnockoutRound(b, phase, q, condition, "", random);
    // The next turn of the loop simulates from the stage filled here, so this must come first; a
    // stage still empty yields no matches. The caller's bracket is changed in place.
    fillNextStage(b, nextPhase(phase), round.results);
    steps.push_back(round.results);
  }
  return steps;
}

TEST(TournamentKnockout, TeamsOfOneGroupMeetAgainOnlyInTheFinalOrForThirdPlace) {
  const Qualities q = defaultQualities();
  for (int seed = 0; seed < kSeeds; ++seed) {
    Random random(seed);
    Played p = drawAndFix(q, "Chile", random);
    for (int round = 1; round <= 3; ++round)
      applyGroupRound(p.groups, simulateGroupRound(p.fixtures, round, q, "2 minutes", "", random).results);
    // Built only after all three rounds, as it takes its teams from the finished standings.
    Bracket b = bracketFromGroups(p.groups, q);
    for (int k = 0; k < 8; ++k)
      EXPECT_NE(groupOf(p.groups, b.roundOf16[size_t(k)][0]), groupOf(p.groups, b.roundOf16[size_t(k)][1]));
    auto steps = playKnockout(b, q, "2 minutes", random);
    // Stops before the last entry, the final stage, where two teams of one group are allowed to
    // meet.
    for (size_t s = 0; s + 1 < steps.size(); ++s)
      for (const MatchOutcome& m : steps[s]) EXPECT_NE(groupOf(p.groups, m.first), groupOf(p.groups, m.second));
    // Filling rule: each stage from the winners of the one before, in order.
    EXPECT_EQ(b.final, (std::vector<std::string>{steps[2][0].winner(), steps[2][1].winner()}));
    EXPECT_EQ(b.thirdPlace, (std::vector<std::string>{steps[2][0].loser(), steps[2][1].loser()}));
    // Quarter-final k takes the winners of matches 2k and 2k + 1, counted from zero: k = 1 pairs
    // the winners of matches 2 and 3.
    for (size_t k = 0; k < 4; ++k)
      EXPECT_EQ(b.quarterFinals[k], (std::vector<std::string>{steps[0][2 * k].winner(), steps[0][2 * k + 1].winner()}));
    // The final stage is the final, then the match for third place, each with its own teams.
    EXPECT_EQ(steps[3][0].first, b.final[0]);
    EXPECT_EQ(steps[3][1].first, b.thirdPlace[0]);
  }
}

TEST(TournamentKnockout, LevelTimedMatchesGoToGoldenGoalAndGoalTargetsNever) {
  const Qualities q = defaultQualities();
  // Without this count the golden-goal checks could pass by never running; at least one of the 100
  // seeds must produce one.
  int golden = 0;
  for (int seed = 0; seed < 100; ++seed) {
    Random random(seed);
    Played p = drawAndFix(q, "Chile", random);
    // No group round is applied, so all records are still fresh and the bracket rests on the tie
    // rules. That is enough here, where only the scores matter.
    Bracket b = bracketFromGroups(p.groups, q);
    for (const MatchOutcome& m :
         simulateKnockoutRound(b, TournamentPhase::roundOf16, q, "1 minute", "", random).results) {
      EXPECT_NE(m.firstGoals, m.secondGoals);
      // A golden goal is added to a level score, so 2-2 ends 3-2 and the gap is exactly one.
      if (m.goldenGoal) {
        ++golden;
        EXPECT_EQ(std::abs(m.firstGoals - m.secondGoals), 1);
        EXPECT_LE(m.firstGoals + m.secondGoals, 6);
      } else {
        EXPECT_LE(m.firstGoals + m.secondGoals, 5);
      }
    }
    for (const MatchOutcome& m :
         simulateKnockoutRound(b, TournamentPhase::roundOf16, q, "3 goals", "", random).results) {
      // The side that reaches 3 first wins, so such a match cannot end level and has nothing for a
      // golden goal to settle.
      EXPECT_FALSE(m.goldenGoal);
      EXPECT_EQ(std::max(m.firstGoals, m.secondGoals), 3);
    }
  }
  EXPECT_GT(golden, 0);
}

TEST(TournamentKnockout, ThePlayersMatchHoldsThePlaceholderAndOnlyTheFinalIsTheFinal) {
  // Only the last stage is filled in; the earlier ones stay empty, which the last check of this
  // test uses.
  Bracket b;
  b.final = {"Spain", "Chile"};
  b.thirdPlace = {"Peru", "Brazil"};
  const Qualities q = defaultQualities();
  Random random(1);
  SimulatedKnockoutRound inFinal = simulateKnockoutRound(b, TournamentPhase::final, q, "1 minute", "Chile", random);
  ASSERT_EQ(inFinal.results.size(), 2u);
  // Result 0 is the final and result 1 the match for third place. The defeat follows the player's
  // side: "Chile" is named second, so it reads 5-0, while "Peru", named first below, gets 0-5.
  EXPECT_EQ(inFinal.results[0], (MatchOutcome{5, 0, false, "Spain", "Chile"}));
  EXPECT_EQ(inFinal.opponent, "Spain");
  EXPECT_TRUE(inFinal.playerInFinal);
  SimulatedKnockoutRound third = simulateKnockoutRound(b, TournamentPhase::final, q, "1 minute", "Peru", random);
  EXPECT_EQ(third.results[1], (MatchOutcome{0, 5, false, "Peru", "Brazil"}));
  // Both matches belong to the phase called final, so this flag is what tells the real final from
  // the match for third place.
  EXPECT_FALSE(third.playerInFinal);
  EXPECT_TRUE(simulateKnockoutRound(b, TournamentPhase::quarterFinals, q, "1 minute", "Peru", random).results.empty());
}

TEST(TournamentKnockout, StillInByStageAndTheFinalStanding) {
  Bracket b;
  // Two matches have their teams and two are still empty, so the lookups must cope with a
  // half-filled stage.
  b.quarterFinals = {{{"Chile", "Peru"}, {"Spain", "Iran"}, {}, {}}};
  EXPECT_TRUE(stillIn(b, TournamentPhase::quarterFinals, "Iran"));
  EXPECT_FALSE(stillIn(b, TournamentPhase::quarterFinals, "Wales"));
  EXPECT_FALSE(stillIn(b, TournamentPhase::semiFinals, "Iran"));
  // The bracket has no teams for the final or third place here, yet the answer is true: a
  // semi-final loser still has a match to play in that phase.
  EXPECT_TRUE(stillIn(b, TournamentPhase::final, "Iran"));
  // The order gives the meaning: the first match decides first and second place, the second one
  // third and fourth. "Iran" wins its match 3-0 and is third.
  const std::vector<MatchOutcome> stage = {{2, 1, false, "Chile", "Peru"}, {0, 3, false, "Spain", "Iran"}};
  EXPECT_EQ(finalStanding(stage, "Chile"), TournamentPhase::win);
  EXPECT_EQ(finalStanding(stage, "Peru"), TournamentPhase::runnerUp);
  EXPECT_EQ(finalStanding(stage, "Iran"), TournamentPhase::thirdPlace);
  EXPECT_EQ(finalStanding(stage, "Spain"), TournamentPhase::fourthPlace);
  // The end screen's words; a phase that is no final standing, or none, shows as a fourth place.
  EXPECT_EQ(standingHeader(TournamentPhase::win), "WINNERS");
  EXPECT_EQ(standingHeader(TournamentPhase::runnerUp), "Runner-up");
  EXPECT_EQ(standingHeader(TournamentPhase::thirdPlace), "Third place");
  for (const char* text : {"fourth place", "Final", ""}) {
    EXPECT_EQ(standingHeader(phaseFromText(text)), "Fourth place") << text;
    EXPECT_EQ(shownStanding(phaseFromText(text)), TournamentPhase::fourthPlace) << text;
  }
}

TEST(TournamentPhases, ContinuationForEveryPhaseWithReadAndUnreadRounds) {
  using S = TournamentStep;
  // The two flags say whether the stored group round and the stored knockout round have been read.
  // The round of 16 still goes by the group flag, since the third group round leads to it; from
  // the quarter-finals to "END" the knockout flag decides, and a final standing ignores both.
  struct Case {
    const char* phase;
    bool groupRead, knockoutRead;
    TournamentStep step;
  } cases[] = {
      {"round1", true, true, S::groupsView},       {"round2", false, true, S::groupsResult},
      {"round3", true, false, S::groupsView},      {"roundOf16", false, false, S::groupsResult},
      {"roundOf16", true, true, S::groupsView},    {"quarterFinals", true, false, S::knockoutResult},
      {"quarterFinals", false, true, S::knockout}, {"semiFinals", true, true, S::knockout},
      {"Final", true, true, S::knockout},          {"END", true, false, S::knockoutResult},
      {"END", true, true, S::knockoutResultView},  {"WIN", true, true, S::end},
      {"runner-up", true, true, S::end},           {"third place", false, true, S::end},
      {"fourth place", true, true, S::end},
  };
  for (const Case& c : cases)
    EXPECT_EQ(continuationStep(*phaseFromText(c.phase), c.groupRead, c.knockoutRead), c.step) << c.phase;
  EXPECT_EQ(nextPhase(TournamentPhase::round3), TournamentPhase::roundOf16);
  EXPECT_EQ(nextPhase(TournamentPhase::final), TournamentPhase::end);
  // The chain stops at its ends: going on from end, or back from round1, stays put, and a final
  // standing moves in neither direction.
  EXPECT_EQ(nextPhase(TournamentPhase::end), TournamentPhase::end);
  EXPECT_EQ(nextPhase(TournamentPhase::win), TournamentPhase::win);
  EXPECT_EQ(previousPhase(TournamentPhase::end), TournamentPhase::final);
  EXPECT_EQ(previousPhase(TournamentPhase::round1), TournamentPhase::round1);
  EXPECT_EQ(previousPhase(TournamentPhase::runnerUp), TournamentPhase::runnerUp);
  EXPECT_EQ(groupRoundOf(TournamentPhase::round2), 2);
  // By the round of 16 the latest group round is the third, so that phase maps to 3 and not to a
  // fourth round.
  EXPECT_EQ(groupRoundOf(TournamentPhase::roundOf16), 3);
}

// The record's texts, each to its phase and back; any other text names none.
TEST(TournamentPhases, EveryStoredTextNamesItsPhase) {
  // The order must match the enum, because the index is compared with the phase's value: 0 to 3
  // are the group phases, the round of 16 included, 4 to 7 the knockout ones and 8 to 11 the final
  // standings.
  const char* texts[] = {"round1", "round2", "round3", "roundOf16", "quarterFinals", "semiFinals",
                         "Final",  "END",    "WIN",    "runner-up", "third place",   "fourth place"};
  for (std::size_t i = 0; i < std::size(texts); ++i) {
    const auto phase = phaseFromText(texts[i]);
    ASSERT_TRUE(phase) << texts[i];
    EXPECT_EQ(std::size_t(*phase), i) << texts[i];
    EXPECT_EQ(phaseText(*phase), texts[i]);
    EXPECT_EQ(isGroupPhase(*phase), i <= 3) << texts[i];
    EXPECT_EQ(isFinalStanding(*phase), i >= 8) << texts[i];
  }
  // Texts must match exactly: another case, a shared beginning or a trailing space names no phase.
  for (const char* other : {"", "final", "round4", "roundabout", "WIN "}) EXPECT_FALSE(phaseFromText(other)) << other;
}

TEST(TournamentDraw, OneSeedOneTournament) {
  const Qualities q = defaultQualities();
  // Two separate generators with one seed; sharing a single one would let the first draw move the
  // second along.
  Random a(11), b(11);
  Played pa = drawAndFix(q, "Chile", a), pb = drawAndFix(q, "Chile", b);
  EXPECT_EQ(pa.groups, pb.groups);
  EXPECT_EQ(pa.fixtures, pb.fixtures);
  // The generators go on from where the draws left them, so the comparison covers a whole sequence
  // of steps and not just the first one after seeding.
  EXPECT_EQ(simulateGroupRound(pa.fixtures, 1, q, "2 goals", "Chile", a).results,
            simulateGroupRound(pb.fixtures, 1, q, "2 goals", "Chile", b).results);
}

}  // namespace
}  // namespace kv
