#pragma once
// Matches of a competition that the player does not play are decided by goal draws: each
// goal goes to the first team with chance q1^2 / (q1^2 + q2^2). No engine runs here (whole
// matches played out on the engine are engineSimulation.h).
#include <string_view>

namespace kv {

class Random;

struct SimulatedScore {
  int first = 0;
  int second = 0;
  friend bool operator==(const SimulatedScore&, const SimulatedScore&) = default;
};

struct KnockoutScore {
  int first = 0;
  int second = 0;
  bool goldenGoal = false;
};

// True when the first team scores the next goal.
bool firstTeamScores(int firstQuality, int secondQuality, Random& random);

// Timed match: exactly `budget` goals are shared out.
SimulatedScore timeMatch(int firstQuality, int secondQuality, int budget, Random& random);
SimulatedScore timeMatch(int firstQuality, int secondQuality, int budget);
// Timed knockout match: a level score gets one golden goal more.
KnockoutScore timeMatchKnockout(int firstQuality, int secondQuality, int budget, Random& random);
KnockoutScore timeMatchKnockout(int firstQuality, int secondQuality, int budget);
// Goal target: the first side to `target` goals wins.
SimulatedScore goalsMatch(int firstQuality, int secondQuality, int target, Random& random);
SimulatedScore goalsMatch(int firstQuality, int secondQuality, int target);

// The third argument of the operations for a win-condition label: a timed label ("N
// minutes") draws a goal budget from N - 1 to 2N + 3 afresh each time; any other label
// gives its goal target ("10 goals" 10, else the number the label starts with).
int goalBudgetOrTarget(std::string_view label, Random& random);
int goalBudgetOrTarget(std::string_view label);

}  // namespace kv
