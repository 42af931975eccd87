#include <gtest/gtest.h>

#include <optional>

#include "match/pitch.h"
#include "match/pitchGeometry.h"
#include "match/touchControl.h"
#include "match_fixture.h"

namespace kv {
namespace {

class Touch : public ::testing::Test {
protected:
  void SetUp() override {
    physics.start();
    pitch.emplace(physics, kFourASideRules, "neighborhood", "old");
    pitch->placeForKickOff();
    touch.emplace(*pitch, Side::home);
  }
  Vec2 at(int index) { return pitch->playerPosition(Side::home, index); }
  Vec2 velocity(int index) { return pitch->playerVelocity(Side::home, index); }

  Physics physics;
  std::optional<Pitch> pitch;
  std::optional<TouchControl> touch;
};

struct LaunchCase {
  double holdMs;
  Vec2 release;  // relative to the player's centre
  Vec2 expected;
};

TEST_F(Touch, LaunchSpeedGrowsWithTheHoldUpToTheCap) {
  const LaunchCase cases[] = {
      {375, {0, -300}, {0, -650}},
      {2000, {0, -300}, {0, -1300}},
      {750, {400, 0}, {1300, 0}},
      {150, {-30, 40}, {-156, 208}},  // 260 units/s along (-3, 4)/5
  };
  for (const auto& c : cases) {
    const Vec2 p = at(1);
    touch->began(p);
    touch->boostStep(c.holdMs);
    touch->ended({p.x + c.release.x, p.y + c.release.y});
    EXPECT_NEAR(velocity(1).x, c.expected.x, 0.05) << c.holdMs;
    EXPECT_NEAR(velocity(1).y, c.expected.y, 0.05) << c.holdMs;
    EXPECT_FALSE(touch->held());
  }
}

TEST_F(Touch, AQuickTapAllButStopsAMovingPlayer) {
  pitch->setPlayerVelocity(Side::home, 2, {600, 0});
  const Vec2 tap = at(2);
  touch->began(tap);
  physics.step();  // the player runs on under the finger
  touch->boostStep(kv::test::kFrameMs);
  touch->ended(tap);
  const Vec2 v = velocity(2);
  EXPECT_NEAR(modulus(v.x, v.y), kv::test::kFrameMs * kLaunchSpeedPerMs, 0.05);
  EXPECT_LT(v.x, 0);  // back towards the tap point
}

TEST_F(Touch, PickingRules) {
  // Off every player nothing is held; sliding onto one picks it with a fresh charge.
  touch->began({540, 1020});
  EXPECT_TRUE(touch->hasFocus());
  EXPECT_FALSE(touch->held());
  touch->boostStep(500);
  touch->moved(at(3));
  EXPECT_EQ(touch->held(), 3);
  EXPECT_EQ(touch->holdMs(), 0);
  // Sliding on over another player does not switch to it.
  touch->moved(at(1));
  EXPECT_EQ(touch->held(), 3);
  touch->ended(at(3));
  EXPECT_FALSE(touch->hasFocus());

  // Within reach of two players the higher index wins; 64.9 is inside, 65 is not.
  physics.setPosition(pitch->player(Side::home, 1), 400, 1400);
  physics.setPosition(pitch->player(Side::home, 2), 500, 1400);
  touch->began({450, 1400});
  EXPECT_EQ(touch->held(), 2);
  touch->ended({450, 1400});
  touch->began({400, 1400 - 65});
  EXPECT_FALSE(touch->held());
  touch->began({400, 1400 - 64.9});
  EXPECT_EQ(touch->held(), 1);
}

TEST_F(Touch, ReleaseOnTheCentreAndCancelledTouches) {
  pitch->setPlayerVelocity(Side::home, 1, {120, -80});
  const Vec2 p = at(1);
  touch->began(p);
  touch->boostStep(400);
  touch->ended(p);  // no direction: the velocity stays
  EXPECT_NEAR(velocity(1).x, 120, 1e-3);
  EXPECT_NEAR(velocity(1).y, -80, 1e-3);
  EXPECT_FALSE(touch->held());

  // A cancelled touch keeps the player held; the charge runs on to the cap and the next
  // touch that ends launches it, unless that touch picked another player.
  touch->began(at(0));
  touch->cancelled();
  touch->boostStep(5000);
  EXPECT_EQ(touch->held(), 0);
  EXPECT_EQ(touch->holdMs(), kBoostCapMs);
  touch->began({100, 300});  // off every player: still holding the goalkeeper
  touch->ended({at(0).x, at(0).y - 100});
  EXPECT_NEAR(velocity(0).y, -kTopSpeed, 1e-3);

  // A new touch on another player takes over the hold; the first one's ring rests again.
  touch->began(at(0));
  touch->cancelled();
  touch->boostStep(300);
  touch->chargeDisplayStep();
  touch->began(at(2));
  touch->chargeDisplayStep();
  EXPECT_EQ(touch->held(), 2);
  EXPECT_EQ(touch->ringColour(0), kKeeperRing);
  EXPECT_EQ(touch->ringColour(2), (Rgb{0.85f, 0.85f, 0.85f}));
}

TEST_F(Touch, RingShowsTheCharge) {
  EXPECT_EQ(touch->ringColour(0), kKeeperRing);
  EXPECT_EQ(touch->ringColour(1), kFieldRing);
  touch->began(at(0));
  struct Step {
    double dt;
    Rgb ring;
  };
  const Step steps[] = {{0, {0.85f, 0.85f, 0.85f}}, {375, {0.85f, 0.425f, 0.425f}}, {1000, {0.85f, 0, 0}}};
  for (const auto& s : steps) {
    touch->boostStep(s.dt);
    touch->chargeDisplayStep();
    EXPECT_NEAR(touch->ringColour(0).g, s.ring.g, 1e-6);
    EXPECT_NEAR(touch->ringColour(0).b, s.ring.b, 1e-6);
    EXPECT_FLOAT_EQ(touch->ringColour(0).r, 0.85f);
  }
  touch->ended({at(0).x + 10, at(0).y});
  EXPECT_EQ(touch->ringColour(0), kKeeperRing);
}

TEST_F(Touch, OneFingerOwnsTheControlUntilItLiftsOrIsCancelled) {
  // Finger 1 holds player 1; finger 2 on player 2 neither picks it nor launches anything.
  touch->began(at(1), 1);
  touch->boostStep(300);
  touch->began(at(2), 2);
  touch->moved(at(3), 2);
  EXPECT_EQ(touch->held(), 1);
  EXPECT_EQ(touch->holdMs(), 300);
  touch->ended({at(2).x, at(2).y - 300}, 2);
  EXPECT_EQ(touch->held(), 1);
  EXPECT_EQ(velocity(2).y, 0);
  // Lifting finger 1 launches player 1 towards finger 1's point.
  touch->ended({at(1).x, at(1).y - 300}, 1);
  EXPECT_NEAR(velocity(1).y, -300 * kLaunchSpeedPerMs, 1e-3);
  EXPECT_EQ(velocity(2).y, 0);
  EXPECT_FALSE(touch->owner());

  // A finger that began under another's ownership stays ignored after the owner lifts.
  touch->began({540, 1020}, 3);
  touch->began(at(2), 4);
  touch->ended({540, 1020}, 3);
  touch->moved(at(2), 4);
  EXPECT_FALSE(touch->held());
  touch->ended({at(2).x + 100, at(2).y}, 4);
  EXPECT_EQ(velocity(2).x, 0);

  // A cancelled owner hands the control to the next finger that begins; the hold stays.
  touch->began(at(0), 5);
  touch->cancelled(6);  // not the owner: nothing changes
  EXPECT_EQ(touch->owner(), 5);
  touch->cancelled(5);
  EXPECT_FALSE(touch->owner());
  EXPECT_EQ(touch->held(), 0);
  touch->began({100, 300}, 6);
  EXPECT_EQ(touch->owner(), 6);
  EXPECT_EQ(touch->held(), 0);
}

TEST(MatchTouch, AFingerDownAtTheFinalWhistleLeavesEveryRingAtRest) {
  test::MatchRig rig(test::setupFor("4-a-side", "1 minute", 1));
  rig.frame();
  rig.engine->touchBegan(rig.pitch().playerPosition(Side::home, 1), 1);
  rig.untilOver(60 * 61);
  ASSERT_EQ(rig.engine->state(), MatchState::ended);
  EXPECT_FALSE(rig.engine->touch().held());
  for (int i = 0; i < rig.engine->playersPerSide(); ++i)
    EXPECT_EQ(rig.engine->player(Side::home, i).ring, rig.engine->touch().restingRing(i)) << i;
  // The finger lifting afterwards launches nothing and frees the control.
  const Vec2 before = rig.pitch().playerVelocity(Side::home, 1);
  rig.engine->touchEnded({540, 200}, 1);
  EXPECT_EQ(rig.pitch().playerVelocity(Side::home, 1).y, before.y);
  EXPECT_FALSE(rig.engine->touch().owner());
}

TEST(MatchTouch, AFingerLiftedUnderTheOverlayOnlyGivesUpTheControl) {
  test::MatchRig rig(test::setupFor("4-a-side", "5 goals", 1));
  rig.frame();
  rig.engine->touchBegan(rig.pitch().playerPosition(Side::home, 1), 1);
  rig.engine->pause();
  rig.engine->touchEnded({540, 200}, 1);
  rig.engine->resume(false);
  EXPECT_EQ(rig.engine->touch().held(), 1);
  EXPECT_FALSE(rig.engine->touch().owner());
  // So the next finger drives the side again and its release launches the held player.
  rig.engine->touchBegan({100, 300}, 2);
  rig.frames(10);
  rig.engine->touchEnded({rig.pitch().playerPosition(Side::home, 1).x, 200}, 2);
  EXPECT_LT(rig.pitch().playerVelocity(Side::home, 1).y, -100);
}

TEST(MatchTouch, OverlaysKeepTouchesOffThePitchAndAGoalKeepsTheHold) {
  test::MatchRig rig(test::setupFor("4-a-side", "5 goals", 1));
  rig.frame();
  const Vec2 keeper = rig.pitch().playerPosition(Side::home, 0);
  rig.engine->pause();
  rig.engine->touchBegan(keeper);
  EXPECT_FALSE(rig.engine->touch().held());
  rig.engine->resume(false);

  rig.engine->touchBegan(keeper);
  rig.frames(10);
  const double charge = rig.engine->touch().holdMs();
  EXPECT_GT(charge, 150);
  // A goal puts the held player back on its spot but it stays held, still charging.
  rig.putBall(540, 200);
  rig.frame();
  EXPECT_EQ(rig.engine->homeGoals(), 1);
  EXPECT_EQ(rig.engine->touch().held(), 0);
  EXPECT_GT(rig.engine->touch().holdMs(), charge);
  EXPECT_NEAR(rig.pitch().playerPosition(Side::home, 0).y, 1670, 1e-3);
}

}  // namespace
}  // namespace kv
