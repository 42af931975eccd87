#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "match/modes.h"
#include "match/pitch.h"
#include "match/pitchGeometry.h"
#include "platform/physics.h"

namespace kv {
namespace {

using namespace pitch;

// A pitch of the given mode with every body but the one under test parked out of the way,
// at rest along the right-hand strip outside the side line.
class PitchWorld {
public:
  explicit PitchWorld(const ModeRules& rules, const char* venue = "neighborhood", const char* ball = "old") {
    physics_.start();
    pitch_.emplace(physics_, rules, venue, ball);
    int slot = 0;
    for (Side side : {Side::home, Side::away})
      for (int i = 0; i < rules.playersPerSide; ++i)
        physics_.setPosition(pitch_->player(side, i), 1010, 300 + 160 * slot++);
    physics_.setPosition(pitch_->ball(), 900, 1650);
  }
  Pitch& pitch() { return *pitch_; }
  Physics& physics() { return physics_; }

  // Launches a body from a point and follows it for a while.
  struct Track {
    double minX = 1e9, maxX = -1e9, minY = 1e9, maxY = -1e9;
    double minDistance = 1e9;  // to the reference point
    Vec2 last;
    Vec2 lastVelocity;
  };
  Track run(BodyId body, Vec2 from, Vec2 velocity, Vec2 reference = {}, int steps = 150) {
    physics_.setPosition(body, from.x, from.y);
    physics_.setLinearVelocity(body, velocity.x, velocity.y);
    Track t;
    for (int i = 0; i < steps; ++i) {
      physics_.step();
      const CanvasVector p = physics_.position(body);
      t.minX = std::min(t.minX, p.x), t.maxX = std::max(t.maxX, p.x);
      t.minY = std::min(t.minY, p.y), t.maxY = std::max(t.maxY, p.y);
      t.minDistance = std::min(t.minDistance, distance(Vec2{p.x, p.y}, reference));
      t.last = {p.x, p.y};
      const CanvasVector v = physics_.linearVelocity(body);
      t.lastVelocity = {v.x, v.y};
    }
    return t;
  }

private:
  Physics physics_;
  std::optional<Pitch> pitch_;
};

constexpr Vec2 kHomeBoxCentre{kCentreX, kHomeGoalLineY};
constexpr Vec2 kAwayBoxCentre{kCentreX, kAwayGoalLineY};
constexpr double kSlop = 1.0;  // the engine lets touching bodies overlap by a hair

TEST(MatchPitch, GoalkeeperBoxesStopOnlyTheirOwnFieldPlayers) {
  PitchWorld w(kFourASideRules);
  Pitch& p = w.pitch();
  // A home field player driven at its own box stops at the rim.
  auto t = w.run(p.player(Side::home, 1), {540, 1300}, {0, 900}, kHomeBoxCentre);
  EXPECT_GT(t.minDistance, kBoxRadius + kPlayerRadius - kSlop);
  EXPECT_LT(t.minDistance, kBoxRadius + kPlayerRadius + 5);
  // Its goalkeeper walks in.
  t = w.run(p.player(Side::home, 0), {540, 1300}, {0, 900}, kHomeBoxCentre);
  EXPECT_LT(t.minDistance, 100);
  // A home field player enters the away box.
  t = w.run(p.player(Side::home, 2), {540, 800}, {0, -900}, kAwayBoxCentre);
  EXPECT_LT(t.minDistance, 100);
  // And the same mirrored for the away side.
  t = w.run(p.player(Side::away, 3), {700, 800}, {0, -900}, kAwayBoxCentre);
  EXPECT_GT(t.minDistance, kBoxRadius + kPlayerRadius - kSlop);
  t = w.run(p.player(Side::away, 0), {540, 800}, {0, -900}, kAwayBoxCentre);
  EXPECT_LT(t.minDistance, 100);
}

TEST(MatchPitch, BallCrossesBoxesAndRebounds_PlayerRunsOnToTheWall) {
  PitchWorld w(kFourASideRules);
  Pitch& p = w.pitch();
  // The ball passes through the home box (and on into the goal).
  auto t = w.run(p.ball(), {540, 1300}, {0, 900}, kHomeBoxCentre);
  EXPECT_LT(t.minDistance, 50);
  // It rebounds at the left side line...
  t = w.run(p.ball(), {300, 1000}, {-900, 0}, {}, 60);
  EXPECT_GT(t.minX, kSideLineLeftX + kBoundaryThickness / 2 + kBallRadius - kSlop);
  EXPECT_GT(t.lastVelocity.x, 0);
  // ...and at the right one, and at the goal line beside the mouth.
  t = w.run(p.ball(), {800, 1000}, {900, 0}, {}, 60);
  EXPECT_LT(t.maxX, kSideLineRightX - kBoundaryThickness / 2 - kBallRadius + kSlop);
  t = w.run(p.ball(), {180, 600}, {0, -900}, {}, 60);
  EXPECT_GT(t.minY, kAwayGoalLineY + kBoundaryThickness / 2 + kBallRadius - kSlop);
  // A player at the same place runs over the line to the outer wall.
  t = w.run(p.player(Side::home, 1), {300, 1000}, {-900, 0}, {}, 60);
  EXPECT_LT(t.minX, kPlayLeft + kPlayerRadius + kSlop);
  EXPECT_GT(t.minX, kPlayLeft + kPlayerRadius - kSlop);
}

TEST(MatchPitch, HardShotsDoNotTunnelThroughTheLines) {
  PitchWorld w(kFourASideRules);
  // Faster than any launch can make it: the engine's top speed per step.
  const auto t = w.run(w.pitch().ball(), {300, 1000}, {-3500, 0}, {}, 30);
  EXPECT_GT(t.minX, kSideLineLeftX);
}

TEST(MatchPitch, PostsStopPlayersAndBall) {
  PitchWorld w(kFourASideRules);
  Pitch& p = w.pitch();
  // Straight down onto the post end at (315, 1774.5).
  auto t = w.run(p.ball(), {kGoalMouthLeftX, 1600}, {0, 900}, {}, 60);
  EXPECT_LT(t.maxY, kHomePostEndY - kBallRadius + kSlop + kPostEndRadius);
  t = w.run(p.player(Side::away, 1), {kGoalMouthRightX, 1500}, {0, 900}, {}, 60);
  EXPECT_LT(t.maxY, kHomePostEndY - kPlayerRadius + kSlop + kPostEndRadius);
}

TEST(MatchPitch, HalfwayBarrierStopsPlayersNotTheBall) {
  PitchWorld w(kHalflineRules);
  Pitch& p = w.pitch();
  const double clear = kHalfwayBarrierThickness / 2 + kPlayerRadius;
  auto t = w.run(p.player(Side::home, 0), {540, 1400}, {0, -900});
  EXPECT_GT(t.minY, kCentreY + clear - kSlop);
  t = w.run(p.player(Side::away, 0), {540, 600}, {0, 900});
  EXPECT_LT(t.maxY, kCentreY - clear + kSlop);
  t = w.run(p.ball(), {540, 1400}, {0, -900}, {}, 40);
  EXPECT_LT(t.minY, kCentreY - 100);
  // Halfline has no goalkeeper boxes: the home player walks into its own goal area.
  t = w.run(p.player(Side::home, 0), {540, 1300}, {0, 900}, kHomeBoxCentre);
  EXPECT_LT(t.minDistance, 100);
}

struct DampingCase {
  const char* venue;
  const char* ball;
  double ballDamping, playerDamping;
};

TEST(MatchPitch, VenueAndBallSetDampingBounceAndMass) {
  const DampingCase cases[] = {
      {"hockey", "golf", 0.03, 0.1},       // the least held back of all pairs
      {"beach", "ice_hockey", 0.9, 0.75},  // the most
      {"neighborhood", "old", 0.3, 0.5},  {"chequer", "world_cup", 0.09, 0.25},
      {"nowhere", "nothing", 0.3, 0.5},  // unknown names feel like the first entries
  };
  for (const auto& c : cases) {
    PitchWorld w(kFourASideRules, c.venue, c.ball);
    EXPECT_NEAR(w.physics().linearDamping(w.pitch().ball()), c.ballDamping, 1e-6) << c.venue << " " << c.ball;
    EXPECT_NEAR(w.physics().linearDamping(w.pitch().player(Side::away, 2)), c.playerDamping, 1e-6) << c.venue;
  }
  double lowest = 1e9, highest = 0;
  for (const auto& v : kVenueGrips)
    for (const auto& b : kBallFeels) {
      const double damping = kBallMaterial.damping * b.friction * v.grip;
      lowest = std::min(lowest, damping), highest = std::max(highest, damping);
    }
  EXPECT_NEAR(lowest, 0.03, 1e-9);
  EXPECT_NEAR(highest, 0.9, 1e-9);

  PitchWorld tennis(kFourASideRules, "tennis", "tennis");
  const BodyId ball = tennis.pitch().ball(), player = tennis.pitch().player(Side::home, 1);
  EXPECT_NEAR(tennis.physics().restitution(ball), 0.8, 1e-6);
  EXPECT_NEAR(tennis.pitch().ballBounce(), 0.8, 1e-6);
  EXPECT_NEAR(tennis.physics().mass(player) / tennis.physics().mass(ball), 20, 1e-3);
  EXPECT_NEAR(tennis.physics().restitution(player), 0.3, 1e-6);
  EXPECT_NEAR(tennis.physics().friction(player), 0.6, 1e-6);
}

TEST(MatchPitch, KickOffPlacementAndUprightPlayers) {
  for (const ModeRules* rules : kModeRules) {
    PitchWorld w(*rules);
    Pitch& p = w.pitch();
    Physics& ph = w.physics();
    for (Side side : {Side::home, Side::away})
      for (int i = 0; i < rules->playersPerSide; ++i) {
        ph.setLinearVelocity(p.player(side, i), 100 + i, -50);
        ph.setRotation(p.player(side, i), 30);
        ph.setAngularVelocity(p.player(side, i), 90);
      }
    ph.setLinearVelocity(p.ball(), 300, 200);
    ph.setAngularVelocity(p.ball(), 400);
    for (int i = 0; i < 10; ++i) ph.step();
    const double ballTurn = ph.rotation(p.ball());
    ASSERT_NE(ballTurn, 0);

    p.placeForKickOff();
    p.keepUpright();
    for (Side side : {Side::home, Side::away})
      for (int i = 0; i < rules->playersPerSide; ++i) {
        const Vec2 at = p.playerPosition(side, i), spot = rules->slot(side, i).kickOff;
        EXPECT_NEAR(at.x, spot.x, 1e-3);
        EXPECT_NEAR(at.y, spot.y, 1e-3);
        EXPECT_EQ(p.playerVelocity(side, i).x, 0);
        EXPECT_EQ(ph.rotation(p.player(side, i)), 0);
        EXPECT_EQ(ph.angularVelocity(p.player(side, i)), 0);
      }
    EXPECT_NEAR(p.ballPosition().x, kCentreX, 1e-3);
    EXPECT_NEAR(p.ballPosition().y, kCentreY, 1e-3);
    EXPECT_EQ(p.ballVelocity().x, 0);
    EXPECT_EQ(ph.angularVelocity(p.ball()), 0);
    EXPECT_NEAR(ph.rotation(p.ball()), ballTurn, 1e-3);  // the ball keeps its turn
  }
}

// The bodies read once a tick are, bit for bit, what asking the world body by body gives.
TEST(MatchPitch, BodiesReadAtOnceAreThoseAskedOneByOne) {
  for (const ModeRules* rules : kModeRules) {
    PitchWorld w(*rules);
    Pitch& p = w.pitch();
    w.physics().setLinearVelocity(p.ball(), 333.3, -171.7);
    for (int i = 0; i < 7; ++i) w.physics().step();
    PitchBodies bodies;
    p.read(bodies);
    EXPECT_EQ(bodies.ball().x, p.ballPosition().x);
    EXPECT_EQ(bodies.ball().y, p.ballPosition().y);
    for (Side side : {Side::home, Side::away})
      for (int i = 0; i < rules->playersPerSide; ++i) {
        EXPECT_EQ(bodies.player(side, i).x, p.playerPosition(side, i).x) << rules->label << i;
        EXPECT_EQ(bodies.player(side, i).y, p.playerPosition(side, i).y) << rules->label << i;
      }
  }
}

// A kept match shown again after another match started a world of its own (fewer bodies
// here) must neither read nor turn that world's bodies, which its ids do not name.
TEST(MatchPitch, APitchInAWorldStartedSinceReadsAndTurnsNothing) {
  Physics physics;
  physics.start();
  Pitch old(physics, kFourASideRules, "neighborhood", "old");
  EXPECT_TRUE(old.inItsWorld());
  physics.start();
  Pitch current(physics, kHalflineRules, "neighborhood", "old");
  EXPECT_FALSE(old.inItsWorld());
  const BodyId player = current.player(Side::home, 0);
  physics.setRotation(player, 30);
  PitchBodies bodies;
  old.read(bodies);
  old.keepUpright();
  EXPECT_EQ(bodies.ball().x, 0);
  EXPECT_NEAR(physics.rotation(player), 30, 1e-4);
  current.keepUpright();
  EXPECT_EQ(physics.rotation(player), 0);
  physics.stop();
  EXPECT_FALSE(current.inItsWorld());
  current.keepUpright();
}

TEST(MatchPitch, ModeTablesHoldTheirPlayers) {
  // Two a side stand on the centre line at kick-off; goalkeepers are player 0.
  for (Side side : {Side::home, Side::away})
    for (int i = 0; i < kTwoVsTwoRules.playersPerSide; ++i) EXPECT_EQ(kTwoVsTwoRules.slot(side, i).kickOff.x, kCentreX);
  EXPECT_TRUE(kFourASideRules.slot(Side::away, 0).goalkeeper);
  EXPECT_FALSE(kFourASideRules.slot(Side::away, 3).goalkeeper);
  EXPECT_FALSE(kHalflineRules.slot(Side::home, 0).goalkeeper);
  EXPECT_EQ(modeFromLabel("2 vs 2"), MatchMode::twoVsTwo);
  EXPECT_EQ(modeFromLabel("4-a-side"), MatchMode::fourASide);
  EXPECT_EQ(modeFromLabel("5-a-side"), MatchMode::halfline);
  EXPECT_EQ(modeRules("").mode, MatchMode::halfline);
}

}  // namespace
}  // namespace kv
