#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>

#include "match/computerOpponent.h"
#include "match/pitch.h"
#include "match/pitchGeometry.h"
#include "match/touchControl.h"
#include "platform/physics.h"
#include "platform/random.h"

namespace kv {
namespace {

using namespace pitch;

// A still world (it never steps) in which the computer decides over and over from the
// same positions, so its rules can be read off its decisions.
class Computer : public ::testing::Test {
protected:
  void build(const ModeRules& rules, int quality, Side side = Side::away, std::uint64_t seed = 11) {
    random.seed(seed);
    physics.start();
    pitch.emplace(physics, rules, "neighborhood", "old");
    computer.emplace(*pitch, side, quality, random);
  }
  void put(Side side, int index, Vec2 at) { physics.setPosition(pitch->player(side, index), at.x, at.y); }
  void putBall(Vec2 at, Vec2 velocity = {}) {
    physics.setPosition(pitch->ball(), at.x, at.y);
    physics.setLinearVelocity(pitch->ball(), velocity.x, velocity.y);
  }
  double speedOf(Side side, int index) {
    const Vec2 v = pitch->playerVelocity(side, index);
    return modulus(v.x, v.y);
  }
  // Runs n decisions of the field routine at once.
  template <typename Each>
  void decide(int n, Each each) {
    for (int i = 0; i < n; ++i) {
      computer->tick(100000);
      each(computer->lastDecision());
    }
  }

  Physics physics;
  Random random;
  std::optional<Pitch> pitch;
  std::optional<ComputerOpponent> computer;
};

struct WaitCase {
  const ModeRules* rules;
  int quality;
  double powerFactor, pauseMs;
};

TEST_F(Computer, FieldMovesWaitForTheLastPowerAndTheQualitysPause) {
  const WaitCase cases[] = {
      {&kFourASideRules, 6, 2, 500},   {&kFourASideRules, 1, 2, 2500}, {&kTwoVsTwoRules, 6, 1.5, 500},
      {&kTwoVsTwoRules, 1, 1.5, 2500}, {&kHalflineRules, 6, 1, 200},   {&kHalflineRules, 1, 1, 1500},
      {&kHalflineRules, 4, 1, 500},
  };
  for (const auto& c : cases) {
    build(*c.rules, c.quality);
    // The first power is drawn from 100 to 300.
    EXPECT_GE(computer->lastPower(), 100);
    EXPECT_LE(computer->lastPower(), 300);
    for (int move = 0; move < 3; ++move) {
      const double wait = c.powerFactor * computer->lastPower() + c.pauseMs;
      EXPECT_DOUBLE_EQ(computer->fieldWaitMs(), wait);
      const int before = computer->fieldMoves();
      double waited = 0;
      while (computer->fieldMoves() == before && waited < 10000) computer->tick(1), waited += 1;
      // The move comes in the first tick in which the timer exceeds the wait.
      EXPECT_EQ(waited, std::floor(wait) + 1) << c.rules->label << " q" << c.quality;
      EXPECT_EQ(computer->decisionTimerMs(), 0);
    }
  }
  // A full-power move at quality 6 is followed by the next at most 2000, 1625 and 950 ms on.
  EXPECT_EQ(2 * 750 + 500, 2000);
}

TEST_F(Computer, NothingGrowsWhileTheTickBringsNoTime) {
  build(kFourASideRules, 6);
  for (int i = 0; i < 1000; ++i) computer->tick(0);
  EXPECT_EQ(computer->decisionTimerMs(), 0);
  EXPECT_EQ(computer->keeperTimerMs(), 0);
  EXPECT_EQ(computer->fieldMoves(), 0);
}

TEST_F(Computer, NobodyBackDefendsBehindTheGoalUnlessFlipped) {
  build(kFourASideRules, 6);
  for (int i = 1; i <= 3; ++i) put(Side::away, i, {200.0 + 250 * i, 950});
  putBall({540, 600});
  int defends = 0, n = 2000;
  decide(n, [&](const FieldDecision& d) {
    if (d.stance != Stance::defend) return;
    ++defends;
    // The arc behind the goal line, left of the goal: theta from pi to 4pi/3.
    EXPECT_GE(d.aim.x, kCentreX - kBoxRadius - 1e-9);
    EXPECT_LE(d.aim.x, kCentreX + kBoxRadius * std::cos(4 * kPi / 3) + 1e-9);
    EXPECT_LE(d.aim.y, kAwayGoalLineY + 1e-9);
    // Defending in its own half: a soft move.
    EXPECT_GE(d.power, 1);
    EXPECT_LE(d.power, 187);
  });
  EXPECT_NEAR(static_cast<double>(n - defends) / n, 1.0 / 5, 0.03);  // flipped to attack
}

TEST_F(Computer, ABallHuggingTheOwnGoalLineIsKnockedAlongIt) {
  build(kFourASideRules, 6);
  put(Side::away, 1, {700, 600});
  put(Side::away, 2, {300, 700});
  put(Side::away, 3, {540, 800});
  struct Case {
    Vec2 ball;
    double aimX;
  };
  for (const Case c : {Case{{800, 300}, 735}, Case{{400, 300}, 465}, Case{{540, 311}, 605}}) {
    putBall(c.ball);
    int attacks = 0, n = 1000;
    decide(n, [&](const FieldDecision& d) {
      if (d.stance != Stance::attack) return;
      ++attacks;
      EXPECT_NEAR(d.aim.x, c.aimX, 1e-3);
    });
    // Attack, unless the flip turns it (the ball lies in the computer's half).
    EXPECT_NEAR(static_cast<double>(attacks) / n, 4.0 / 5, 0.04);
  }
}

TEST_F(Computer, PowerFollowsStanceAndDistance) {
  build(kFourASideRules, 2);  // flip one in four
  put(Side::away, 1, {540, 300});
  put(Side::away, 2, {100, 1500});
  put(Side::away, 3, {1000, 1500});
  struct Range {
    int low = 1000, high = 0;
    void add(int p) { low = std::min(low, p), high = std::max(high, p); }
  };
  // Chosen player 1 far above the ball: attack far; defend (flipped) in its own half.
  putBall({540, 900});
  Range far, backDefend;
  decide(6000, [&](const FieldDecision& d) { (d.stance == Stance::attack ? far : backDefend).add(d.power); });
  EXPECT_EQ(far.low, 500);
  EXPECT_EQ(far.high, 750);
  EXPECT_EQ(backDefend.low, 1);
  EXPECT_EQ(backDefend.high, 187);
  // Close to the ball; and a defender in the player's half (below the halfway line).
  put(Side::away, 1, {540, 1100});
  putBall({540, 1200});
  Range near, forwardDefend;
  decide(6000, [&](const FieldDecision& d) { (d.stance == Stance::attack ? near : forwardDefend).add(d.power); });
  EXPECT_EQ(near.low, 250);
  EXPECT_EQ(near.high, 500);
  EXPECT_EQ(forwardDefend.low, 187);
  EXPECT_EQ(forwardDefend.high, 375);
}

TEST_F(Computer, ChoosesTheGoalSidePlayer) {
  build(kFourASideRules, 5);
  put(Side::away, 1, {300, 400});
  put(Side::away, 2, {500, 500});
  put(Side::away, 3, {540, 700});  // below the ball: not goal-side
  // The ball heads for the player's goal area: the nearest goal-side player goes.
  putBall({540, 600}, {0, 500});
  decide(50, [&](const FieldDecision& d) { EXPECT_EQ(d.player, 2); });
  // A ball at rest has no crossing: the goal-side player with the highest index goes.
  putBall({540, 600});
  put(Side::away, 1, {560, 450});
  decide(50, [&](const FieldDecision& d) { EXPECT_EQ(d.player, 2); });
  // At quality 1 the pick is random among the three.
  build(kFourASideRules, 1);
  put(Side::away, 1, {300, 400});
  put(Side::away, 2, {500, 500});
  put(Side::away, 3, {540, 700});
  putBall({540, 600});
  int picked[4] = {};
  decide(900, [&](const FieldDecision& d) { ++picked[d.player]; });
  for (int i = 1; i <= 3; ++i) EXPECT_NEAR(picked[i], 300, 60);
}

TEST_F(Computer, AttackAimsBySideLineWindows) {
  build(kFourASideRules, 5);  // no aim error
  put(Side::away, 2, {100, 1500});
  put(Side::away, 3, {1000, 1500});
  const Vec2 ball{540, 1000};
  putBall(ball);
  // Old ball: bounce 0.5, R = 1147.5, L = -67.5, windows (1237.5, 1462.5) and (-382.5, -157.5).
  struct Case {
    double crossing;
    double low, high;  // aim x minus ball x
  };
  const Case cases[] = {
      {540, -16.25, 16.25}, {1300, -16.25, 16.25}, {-200, -16.25, 16.25},  // mouth and windows
      {1200, -32.5, 0},     {0, -32.5, 0},                                 // past R; between L and 540
      {900, 0, 32.5},       {-100, 0, 32.5},                               // everything else
  };
  const double py = 700, k = (kHomeGoalLineY - py) / (ball.y - py);
  for (const auto& c : cases) {
    const double px = (c.crossing - ball.x * k) / (1 - k);
    put(Side::away, 1, {px, py});
    int attacks = 0;
    decide(300, [&](const FieldDecision& d) {
      if (d.stance != Stance::attack) return;
      ++attacks;
      EXPECT_GE(d.aim.x - ball.x, c.low - 1e-3) << c.crossing;
      EXPECT_LE(d.aim.x - ball.x, c.high + 1e-3) << c.crossing;
      EXPECT_NEAR(d.aim.y, ball.y, 1e-3);
    });
    EXPECT_GT(attacks, 200);
  }
}

TEST_F(Computer, AimErrorsByQuality) {
  struct Case {
    int quality;
    double spread;  // aim error runs over plus and minus this
  };
  for (const Case c : {Case{1, 97.5}, Case{3, 48.75}, Case{6, 0}}) {
    build(kTwoVsTwoRules, c.quality);
    put(Side::away, 1, {540, 700});  // straight above: crossing in the mouth
    putBall({540, 1000});
    double low = 1e9, high = -1e9;
    decide(2000, [&](const FieldDecision& d) {
      if (d.stance != Stance::attack) return;
      low = std::min(low, d.aim.x - 540), high = std::max(high, d.aim.x - 540);
    });
    EXPECT_NEAR(low, -c.spread - 16.25, 10) << c.quality;
    EXPECT_NEAR(high, c.spread + 16.25, 10) << c.quality;
  }
}

TEST_F(Computer, GoalkeeperWaitsStrikesAndReturns) {
  build(kFourASideRules, 4);       // reaction 1000 ms, strike 250..375
  put(Side::away, 0, {600, 400});  // within 225 of its spot (540, 335)
  putBall({540, 1200});
  for (int i = 0; i < 300; ++i) computer->tick(10);
  EXPECT_EQ(computer->keeperMoves(), 0);
  EXPECT_GT(computer->keeperTimerMs(), 1000);
  // The ball comes within 290 of the goal-line centre: the keeper throws itself at it.
  putBall({700, 450});
  computer->tick(1);
  EXPECT_EQ(computer->keeperMoves(), 1);
  const double speed = speedOf(Side::away, 0);
  EXPECT_GE(speed, 250 * kLaunchSpeedPerMs - 1e-3);
  EXPECT_LE(speed, 375 * kLaunchSpeedPerMs + 1e-3);
  const Vec2 v = pitch->playerVelocity(Side::away, 0);
  EXPECT_GT(v.x, 0);  // towards the ball (at rest: straight at it)
  EXPECT_NEAR(v.y / v.x, 50.0 / 100.0, 1e-4);
  // Far from its spot with the ball away, it walks back at 150..225.
  put(Side::away, 0, {900, 700});
  putBall({540, 1500});
  for (int i = 0; i < 101; ++i) computer->tick(10);
  EXPECT_EQ(computer->keeperMoves(), 2);
  const Vec2 back = pitch->playerVelocity(Side::away, 0);
  EXPECT_GE(modulus(back.x, back.y), 150 * kLaunchSpeedPerMs - 1e-3);
  EXPECT_LE(modulus(back.x, back.y), 225 * kLaunchSpeedPerMs + 1e-3);
  EXPECT_NEAR(back.y / back.x, (335.0 - 700) / (540.0 - 900), 1e-4);
}

TEST_F(Computer, TwoASideAlwaysMovesItsFieldPlayerAndDefendsBehindTheGoal) {
  build(kTwoVsTwoRules, 6);
  put(Side::away, 1, {540, 900});
  putBall({700, 500});  // the field player is below the ball: defend, unless flipped
  int defends = 0;
  decide(500, [&](const FieldDecision& d) {
    EXPECT_EQ(d.player, 1);
    if (d.stance != Stance::defend) return;
    ++defends;
    EXPECT_LE(d.aim.x, kCentreX + kBoxRadius * std::cos(4 * kPi / 3) + 1e-9);
    EXPECT_LE(d.aim.y, kAwayGoalLineY + 1e-9);
  });
  EXPECT_NEAR(defends / 500.0, 0.8, 0.05);
}

TEST_F(Computer, HalflineStances) {
  build(kHalflineRules, 6);
  put(Side::away, 0, {400, 600});
  // Ball in the player's half: back towards (540, 335) at 150..187, whatever the power.
  putBall({540, 1300});
  decide(100, [&](const FieldDecision& d) {
    EXPECT_EQ(d.stance, Stance::goalie);
    EXPECT_GE(d.power, 250);
    EXPECT_LE(d.power, 750);
    const double s = speedOf(Side::away, 0);
    EXPECT_GE(s, 150 * kLaunchSpeedPerMs - 1e-3);
    EXPECT_LE(s, 187 * kLaunchSpeedPerMs + 1e-3);
  });
  // Ball behind the player (nearer the computer's goal): come at it from its side.
  putBall({600, 400});
  decide(20, [&](const FieldDecision& d) {
    EXPECT_EQ(d.stance, Stance::defend);
    EXPECT_NEAR(d.aim.x, 600 - 32.5, 1e-3);
  });
  // Ball ahead, hugging its goal line does not apply here: an ordinary attack.
  put(Side::away, 0, {540, 250});
  putBall({540, 300});
  decide(50, [&](const FieldDecision& d) {
    EXPECT_EQ(d.stance, Stance::attack);
    EXPECT_LE(std::abs(d.aim.x - 540), 32.5);
  });
}

TEST(MatchComputer, TheHomeSideIsPlayedThroughTheMirror) {
  // The same seed and mirrored positions give mirrored moves.
  const Vec2 players[] = {{560, 380}, {300, 500}, {760, 650}, {540, 900}};
  const Vec2 ball{620, 760}, ballVelocity{-120, 300};
  Vec2 moves[2][4];
  for (Side side : {Side::away, Side::home}) {
    Physics physics;
    physics.start();
    Pitch pitch(physics, kFourASideRules, "neighborhood", "old");
    const bool mirror = side == Side::home;
    const auto place = [&](Vec2 p) { return mirror ? Vec2{kMirrorX - p.x, kMirrorY - p.y} : p; };
    for (int i = 0; i < 4; ++i) {
      const Vec2 at = place(players[i]);
      physics.setPosition(pitch.player(side, i), at.x, at.y);
      physics.setPosition(pitch.player(otherSide(side), i), 60 + 120 * i, 1000);
    }
    const Vec2 b = place(ball);
    physics.setPosition(pitch.ball(), b.x, b.y);
    physics.setLinearVelocity(pitch.ball(), mirror ? -ballVelocity.x : ballVelocity.x,
                              mirror ? -ballVelocity.y : ballVelocity.y);
    Random random(5);
    ComputerOpponent computer(pitch, side, 4, random);
    for (int t = 0; t < 400; ++t) computer.tick(20);
    ASSERT_GT(computer.fieldMoves(), 2);
    for (int i = 0; i < 4; ++i) moves[mirror][i] = pitch.playerVelocity(side, i);
  }
  for (int i = 0; i < 4; ++i) {
    EXPECT_NEAR(moves[1][i].x, -moves[0][i].x, 1e-2) << i;
    EXPECT_NEAR(moves[1][i].y, -moves[0][i].y, 1e-2) << i;
  }
}

}  // namespace
}  // namespace kv
