/*
 * Draws match scores goal by goal from the two teams' qualities, with no pitch or physics. Every
 * goal is one weighted draw; the match kinds differ only in when they stop: at a total, at a total
 * plus a decider, or at a target. The label's reading supplies that total or target.
 */
#include "match/matchSimulator.h"

#include <algorithm>
#include <cctype>

#include "app/settings.h"
#include "platform/random.h"

namespace kv {

namespace {

// A quality below one star would give a team no chance at all (and an empty draw).
int weight(int quality) {
  // Squaring widens the gap between teams: quality 3 against 2 weighs 9 to 4, so the stronger side
  // scores 9 goals in 13 on average.
  const int q = std::max(quality, 1);
  return q * q;
}

// The number formed by the label's first character; "10 goals" is the one two-digit label.
int leadingNumber(std::string_view label) {
  // Tested first, since the single-digit reading below would make it 1.
  if (label.rfind("10", 0) == 0) return 10;
  if (!label.empty() && std::isdigit(static_cast<unsigned char>(label[0]))) return label[0] - '0';
  return 0;
}

constexpr int kDefaultGoalTarget = 10;  // any unknown label plays as "10 goals"

}  // namespace

bool firstTeamScores(int firstQuality, int secondQuality, Random& random) {
  const int a = weight(firstQuality), b = weight(secondQuality);
  return random.integer(1, a + b) <= a;
}

SimulatedScore timeMatch(int firstQuality, int secondQuality, int budget, Random& random) {
  SimulatedScore score;
  // The budget is the goals of both sides together; zero or less gives 0 - 0.
  while (score.first + score.second < budget)
    (firstTeamScores(firstQuality, secondQuality, random) ? score.first : score.second) += 1;
  return score;
}

KnockoutScore timeMatchKnockout(int firstQuality, int secondQuality, int budget, Random& random) {
  const SimulatedScore played = timeMatch(firstQuality, secondQuality, budget, random);
  KnockoutScore score{played.first, played.second, false};
  // Only an even budget can end level. A budget of 4 that falls 2 - 2 gets a fifth goal and ends 3
  // - 2 or 2 - 3.
  if (score.first == score.second) {
    (firstTeamScores(firstQuality, secondQuality, random) ? score.first : score.second) += 1;
    score.goldenGoal = true;
  }
  return score;
}

SimulatedScore goalsMatch(int firstQuality, int secondQuality, int target, Random& random) {
  SimulatedScore score;
  // A target below 1 would end the loop at 0 - 0 with no winner.
  const int goal = std::max(target, 1);
  while (score.first < goal && score.second < goal)
    (firstTeamScores(firstQuality, secondQuality, random) ? score.first : score.second) += 1;
  return score;
}

int goalBudgetOrTarget(std::string_view label, Random& random) {
  if (isTimedCondition(label)) {
    // At least 1, so the lower bound of the draw never falls below zero. "3 minutes" draws from 2
    // to 9 goals, "1 minute" from 0 to 5.
    const int n = std::max(leadingNumber(label), 1);
    return random.integer(n - 1, 2 * n + 3);
  }
  const int target = leadingNumber(label);
  // A label with no leading digit reads as 0 and takes the default.
  return target > 0 ? target : kDefaultGoalTarget;
}

// These overloads draw from the generator rng() returns; pass a Random of your own to control the
// sequence of draws.
SimulatedScore timeMatch(int q1, int q2, int budget) { return timeMatch(q1, q2, budget, rng()); }
KnockoutScore timeMatchKnockout(int q1, int q2, int budget) { return timeMatchKnockout(q1, q2, budget, rng()); }
SimulatedScore goalsMatch(int q1, int q2, int target) { return goalsMatch(q1, q2, target, rng()); }
int goalBudgetOrTarget(std::string_view label) { return goalBudgetOrTarget(label, rng()); }

}  // namespace kv
