/*
 * Checks scores drawn without playing a match, and whole matches run through runSimulation. The
 * score tests draw many times from a fixed seed and assert rules that hold for every draw, or a
 * frequency within a tolerance, so they don't depend on particular scores.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "match/engineSimulation.h"
#include "match/matchSimulator.h"
#include "platform/random.h"

namespace kv {
namespace {

TEST(MatchSimulator, TimedMatchesShareTheBudget) {
  Random random(3);
  // The second quality is fixed for each budget while the first runs through 1 to 5. The goals are
  // shared out, never added or lost.
  for (int budget = 0; budget <= 14; ++budget)
    for (int i = 0; i < 50; ++i) {
      const auto s = timeMatch(1 + i % 5, 1 + budget % 5, budget, random);
      EXPECT_EQ(s.first + s.second, budget);
    }
  EXPECT_EQ(timeMatch(5, 1, 0, random), (SimulatedScore{0, 0}));
}

// A level split gets one extra goal: a budget of 4 ending 2-2 becomes 3-2 with goldenGoal set and
// a sum of 5. A budget of 0 is level from the start, so it always ends 1-0 or 0-1.
TEST(MatchSimulator, KnockoutMatchesNeverEndLevel) {
  Random random(4);
  for (int budget = 0; budget <= 13; ++budget)
    for (int i = 0; i < 50; ++i) {
      const auto s = timeMatchKnockout(2, 3, budget, random);
      EXPECT_NE(s.first, s.second);
      EXPECT_EQ(s.first + s.second, budget + (s.goldenGoal ? 1 : 0));
      // The golden goal comes exactly when the budget's goals ended level.
      if (s.goldenGoal) {
        EXPECT_EQ(std::abs(s.first - s.second), 1);
      }
    }
  const auto nil = timeMatchKnockout(3, 3, 0, random);
  EXPECT_TRUE(nil.goldenGoal);
  EXPECT_EQ(nil.first + nil.second, 1);
}

TEST(MatchSimulator, GoalTargetMatchesHaveOneWinnerAtTheTarget) {
  Random random(5);
  for (int target : {1, 2, 3, 5, 10})
    for (int i = 0; i < 100; ++i) {
      // The two qualities add up to 6, running from 1 against 5 to 5 against 1.
      const auto s = goalsMatch(1 + i % 5, 5 - i % 5, target, random);
      EXPECT_EQ(std::max(s.first, s.second), target);
      EXPECT_LT(std::min(s.first, s.second), target);
    }
}

TEST(MatchSimulator, GoalsGoBySquaredQuality) {
  Random random(6);
  struct Case {
    int q1, q2;
    double share;
  };
  // The share is q1² / (q1² + q2²), so 2 against 1 gives 4 / 5. With 40000 draws the standard
  // error is at most 0.0025, a quarter of the tolerance.
  for (const Case c : {Case{3, 3, 0.5}, Case{2, 1, 0.8}, Case{5, 4, 25.0 / 41}, Case{1, 5, 1.0 / 26}}) {
    int first = 0;
    const int n = 40000;
    for (int i = 0; i < n; ++i) first += firstTeamScores(c.q1, c.q2, random);
    EXPECT_NEAR(static_cast<double>(first) / n, c.share, 0.01) << c.q1 << " v " << c.q2;
  }
}

TEST(MatchSimulator, BudgetsAndTargetsFromLabels) {
  Random random(7);
  struct Case {
    const char* label;
    int low, high;
  };
  const Case cases[] = {{"1 minute", 0, 5},   {"2 minutes", 1, 7},  {"3 minutes", 2, 9},
                        {"5 minutes", 4, 13}, {"2 goals", 2, 2},    {"3 goals", 3, 3},
                        {"5 goals", 5, 5},    {"10 goals", 10, 10}, {"nonsense", 10, 10}};
  for (const auto& c : cases) {
    // The map is sorted, so its ends are the lowest and highest draw, and a size of high - low + 1
    // proves there are no gaps. An unknown label gives 10.
    std::map<int, int> seen;
    for (int i = 0; i < 2000; ++i) ++seen[goalBudgetOrTarget(c.label, random)];
    EXPECT_EQ(seen.begin()->first, c.low) << c.label;
    EXPECT_EQ(seen.rbegin()->first, c.high) << c.label;
    EXPECT_EQ(static_cast<int>(seen.size()), c.high - c.low + 1) << c.label;
  }
}

TEST(MatchSimulate, SameSeedSameResults) {
  SimulationOptions options;
  options.mode = "halfline";
  options.winCondition = "1 minute";
  options.matches = 3;
  options.seed = 42;
  const auto a = runSimulation(options), b = runSimulation(options);
  EXPECT_EQ(a.homeGoals, b.homeGoals);
  EXPECT_EQ(a.awayGoals, b.awayGoals);
  EXPECT_EQ(a.frames, b.frames);
  EXPECT_EQ(a.homeWins + a.draws + a.awayWins, 3);
  EXPECT_NEAR(a.meanMatchMinutes(), 1.0, 0.001);
  EXPECT_EQ(a.capped, 0);
  // A goal-target match that never finishes is stopped at the cap and reported.
  options.winCondition = "10 goals";
  options.capMinutes = 1;
  // With a single match the total minutes equal the cap itself.
  options.matches = 1;
  const auto capped = runSimulation(options);
  EXPECT_EQ(capped.capped, 1);
  EXPECT_NEAR(capped.matchMinutes, 1.0, 0.001);
}

}  // namespace
}  // namespace kv
