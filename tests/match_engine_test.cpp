#include <gtest/gtest.h>

#include <string>

#include "app/progress.h"
#include "match/matchEngine.h"
#include "match/pitchGeometry.h"
#include "match_fixture.h"

namespace kv {
namespace {

using test::kFrameMs;
using test::MatchRig;
using test::passive;
using test::setupFor;
using test::tickWithBallAt;

// The boundaries lie 32.5 inside the goal: 265.5 - 32.5 = 233 at the top, 1774.5 + 32.5 = 1807 at
// the bottom, and 315 + 32.5 = 347.5 beside the left post. A ball in the top goal counts for home,
// one in the bottom goal for away.
TEST(MatchEngine, GoalsCountOnlyWithTheBallWhollyInside) {
  struct Case {
    double x, y;
    int home, away;
  };
  const Case cases[] = {
      // Positions are kept in single precision, so the cases stand 0.05 either side of a boundary.
      {540, 232.95, 1, 0},  {540, 233.05, 0, 0},  // wholly beyond the post ends (265.5)
      {347.55, 200, 1, 0},  {347.45, 200, 0, 0},  // wholly between the posts
      {732.45, 200, 1, 0},  {732.55, 200, 0, 0},
      {540, 1807.05, 0, 1}, {540, 1806.95, 0, 0},  // the bottom goal (post ends at 1774.5)
      {540, 270, 0, 0},     {540, 1770, 0, 0},     // resting across a goal line
      {200, 200, 0, 0},     {900, 1850, 0, 0},     // behind the goal line, outside the mouth
  };
  for (const auto& c : cases) {
    // A fresh rig per case keeps one case's goal out of the next one's score.
    MatchRig rig(setupFor("4-a-side", "10 goals"), passive());
    rig.frame();
    tickWithBallAt(rig, c.x, c.y);
    EXPECT_EQ(rig.engine->homeGoals(), c.home) << c.x << ", " << c.y;
    EXPECT_EQ(rig.engine->awayGoals(), c.away) << c.x << ", " << c.y;
    if (c.home + c.away > 0) {
      // Everybody is back on the kick-off spots before the frame is drawn.
      EXPECT_TRUE(rig.saw(MatchEventType::goal));
      EXPECT_EQ(rig.engine->state(), MatchState::playing);
      EXPECT_NEAR(rig.pitch().ballPosition().y, pitch::kCentreY, 1e-3);
      EXPECT_NEAR(rig.pitch().playerPosition(Side::away, 3).y, 790, 1e-3);
      EXPECT_EQ(rig.engine->scoreText(), c.home ? "1 - 0" : "0 - 1");
    }
  }
}

TEST(MatchEngine, StartsWithTheWhistleAndPlacesForKickOff) {
  // The rig's constructor has called start and kept its events, so the whistle is there before any
  // frame has run.
  MatchRig rig(setupFor("2 vs 2"), passive());
  EXPECT_TRUE(rig.saw(MatchEventType::kickOffWhistle));
  EXPECT_EQ(rig.engine->state(), MatchState::beforeKickOff);
  EXPECT_EQ(rig.engine->centreText(), "1:00");
  EXPECT_EQ(rig.engine->scoreText(), "0 - 0");
  rig.frame();
  EXPECT_EQ(rig.engine->state(), MatchState::playing);
  for (Side side : {Side::home, Side::away})
    for (int i = 0; i < 2; ++i) EXPECT_NEAR(rig.engine->player(side, i).position.x, 540, 1e-3);
}

TEST(MatchEngine, ClockTexts) {
  struct Case {
    const char* label;
    const char* text;
  };
  // The last label is not one of the known conditions and falls back to ten goals.
  for (const Case c : {Case{"1 minute", "1:00"}, Case{"2 minutes", "2:00"}, Case{"5 minutes", "5:00"},
                       Case{"3 goals", "3 to win"}, Case{"10 goals", "10 to win"}, Case{"20 minutes", "10 to win"}}) {
    MatchRig rig(setupFor("halfline", c.label), passive());
    rig.frame();
    EXPECT_EQ(rig.engine->centreText(), c.text) << c.label;
  }
}

TEST(MatchEngine, PauseFreezesClockChargeComputerAndWorld) {
  // The away computer stays on here because its two timers are among the things that must freeze.
  MatchRig rig(setupFor("4-a-side", "2 minutes", 6));
  rig.frames(30);
  // Pressing on a home player starts the charge, and the five frames that follow give holdMs time
  // to grow.
  rig.engine->touchBegan(rig.pitch().playerPosition(Side::home, 1));
  rig.frames(5);
  // A moving ball makes the check meaningful: if the world were not paused, its x would change.
  rig.physics.setLinearVelocity(rig.pitch().ball(), 200, 0);
  rig.engine->pause();
  EXPECT_TRUE(rig.physics.paused());
  const double remaining = rig.engine->remainingMs(), charge = rig.engine->touch().holdMs();
  const double timer = rig.engine->computer(Side::away)->decisionTimerMs();
  const double keeper = rig.engine->computer(Side::away)->keeperTimerMs();
  const Vec2 ball = rig.pitch().ballPosition();
  const std::string clock(rig.engine->centreText());
  rig.frames(600);
  EXPECT_EQ(rig.engine->remainingMs(), remaining);
  EXPECT_EQ(rig.engine->touch().holdMs(), charge);
  EXPECT_EQ(rig.engine->computer(Side::away)->decisionTimerMs(), timer);
  EXPECT_EQ(rig.engine->computer(Side::away)->keeperTimerMs(), keeper);
  EXPECT_EQ(rig.pitch().ballPosition().x, ball.x);
  EXPECT_EQ(rig.engine->centreText(), clock);
  EXPECT_EQ(rig.engine->state(), MatchState::paused);
  // A ball that reached a goal just before the pause is not counted while paused.
  rig.putBall(540, 200);
  rig.frames(3);
  EXPECT_EQ(rig.engine->homeGoals(), 0);
  EXPECT_EQ(rig.engine->state(), MatchState::paused);

  rig.engine->resume(false);
  rig.frame();
  EXPECT_EQ(rig.engine->homeGoals(), 1);
  // The fake clock ran on for over ten seconds during the pause, yet one frame's time is taken
  // off. The engine must not charge the gap between its last tick before the pause and the first
  // one after it.
  EXPECT_NEAR(rig.engine->remainingMs(), remaining - kFrameMs, 1e-6);
  EXPECT_EQ(rig.engine->state(), MatchState::playing);
}

// Another match started a world of its own (a kept match scene shown again after it): the
// first stands still, reads none of the other's bodies, and can still be paused and quit.
TEST(MatchEngine, AMatchWhoseWorldIsGoneStandsStillAndCanBeQuit) {
  MatchRig rig(setupFor("halfline", "1 minute"));
  rig.frames(30);
  const double remaining = rig.engine->remainingMs();
  {
    Random random(3);
    MatchEngine other(rig.physics, setupFor("4-a-side"), random, passive());
    rig.frames(700);
    EXPECT_EQ(rig.engine->remainingMs(), remaining);
    EXPECT_EQ(rig.engine->goals(Side::home) + rig.engine->goals(Side::away), 0);
    EXPECT_EQ(rig.engine->state(), MatchState::playing);
    rig.engine->pause();
    EXPECT_TRUE(rig.engine->resume(/*quit=*/true));
    rig.frame();
    EXPECT_TRUE(rig.saw(MatchEventType::quit));
  }
}

TEST(MatchEngine, HalflineCountdown) {
  MatchRig rig(setupFor("halfline", "10 goals"), passive());
  rig.frame();
  EXPECT_EQ(rig.engine->countdownText(), "10");
  // Ten seconds in the player's half, untouched: a goal for the computer.
  rig.putBall(540, 1300);
  int frames = 0;
  while (rig.engine->awayGoals() == 0 && frames < 700) {
    rig.frame();
    ++frames;
    if (frames == 1) {  // full for the first tick there
      EXPECT_EQ(rig.engine->countdownText(), "10");
    }
    if (frames == 2) {
      EXPECT_EQ(rig.engine->countdownText(), "9");
    }
    if (frames == 580) {
      EXPECT_EQ(rig.engine->countdownText(), "0");
      const float level = static_cast<float>(rig.engine->countdownMs() / kCountdownMs);
      EXPECT_EQ(rig.engine->countdownColour(), (Rgb{1, level, level}));
    }
  }
  EXPECT_GE(frames, 601);
  EXPECT_LE(frames, 602);
  EXPECT_EQ(rig.engine->homeGoals(), 0);
  EXPECT_EQ(rig.engine->countdownText(), "10");
  EXPECT_NEAR(rig.pitch().ballPosition().y, pitch::kCentreY, 1e-3);

  // Crossing the line for a single tick, or lying within 4 of it, refills the countdown.
  rig.putBall(540, 700);
  rig.frames(300);
  EXPECT_LT(rig.engine->countdownMs(), 5100);
  rig.putBall(540, 1300);
  rig.frame();
  EXPECT_EQ(rig.engine->countdownMs(), kCountdownMs);
  rig.putBall(540, pitch::kCentreY + 3.9);
  rig.frames(900);
  EXPECT_EQ(rig.engine->countdownMs(), kCountdownMs);
  EXPECT_EQ(rig.engine->goals(Side::home) + rig.engine->goals(Side::away), 1);

  // The countdown stands still while paused.
  rig.putBall(540, 700);
  rig.frames(100);
  const double left = rig.engine->countdownMs();
  rig.engine->pause();
  rig.frames(1000);
  EXPECT_EQ(rig.engine->countdownMs(), left);
  rig.engine->resume(false);
  rig.frames(600);
  EXPECT_EQ(rig.engine->homeGoals(), 1);  // the ball stayed in the computer's half
}

// Each pair meets once slowly and once fast from the same places, so speed alone decides. The
// limits differ by pair: 200 sounds for a player at the wall, while 300 is still silent for the
// ball at a line.
TEST(MatchEngine, HardImpactsSoundAndGentleOnesDoNot) {
  struct Case {
    const char* what;
    double speed;
    bool sounds;
  };
  const Case cases[] = {
      {"ball-line", 300, false},    {"ball-line", 1000, true},    {"player-ball", 300, false},
      {"player-ball", 900, true},   {"player-wall", 20, false},   {"player-wall", 200, true},
      {"player-player", 40, false}, {"player-player", 300, true},
  };
  for (const auto& c : cases) {
    MatchRig rig(setupFor("4-a-side", "10 goals"), passive());
    rig.frame();
    Physics& ph = rig.physics;
    Pitch& p = rig.pitch();
    // The slot runs on across both sides, parking the eight players in one column from y 300 to
    // 1420, clear of the collision under test.
    int slot = 0;
    for (Side side : {Side::home, Side::away})
      for (int i = 0; i < 4; ++i) ph.setPosition(p.player(side, i), 1010, 300 + 160 * slot++);
    ph.setPosition(p.ball(), 900, 1650);
    const std::string what = c.what;
    const BodyId mover = what == "ball-line" ? p.ball() : p.player(Side::home, 1);
    if (what == "ball-line") ph.setPosition(p.ball(), 100, 1000);
    if (what == "player-ball") ph.setPosition(p.ball(), 300, 1000), ph.setPosition(mover, 400, 1000);
    if (what == "player-wall") ph.setPosition(mover, 70, 1000);
    if (what == "player-player") ph.setPosition(p.player(Side::home, 2), 200, 1000), ph.setPosition(mover, 335, 1000);
    // All four set-ups have their target to the left of the mover, hence the negative speed.
    ph.setLinearVelocity(mover, -c.speed, 0);
    // Anything heard before the launch is dropped, so it cannot pass for the impact.
    rig.clearEvents();
    bool sounded = false;
    for (int i = 0; i < 60; ++i) {
      rig.frame();
      sounded = sounded || rig.saw(MatchEventType::hit);
      rig.clearEvents();
    }
    EXPECT_EQ(sounded, c.sounds) << c.what << " at " << c.speed;
  }
}

TEST(MatchEngine, ComputerAgainstComputerPlaysAWholeMatch) {
  MatchControl control;
  // Giving the home side a quality hands it to a computer too; the away computer is on by default.
  control.homeComputerQuality = 5;
  MatchRig rig(setupFor("4-a-side", "2 goals", 5), control);
  // The limit is 108 000 frames, half an hour of match time. The rig seeds its random source with
  // a fixed number, so the match does not vary by seed from run to run.
  rig.untilOver(60 * 60 * 30);
  EXPECT_EQ(rig.engine->state(), MatchState::ended);
  EXPECT_EQ(std::max(rig.engine->homeGoals(), rig.engine->awayGoals()), 2);
  // A computer-driven home side takes no finger.
  EXPECT_GT(rig.engine->computer(Side::home)->fieldMoves(), 0);
}

}  // namespace
}  // namespace kv
