#include <gtest/gtest.h>

#include <cmath>

#include "match/vectors.h"

namespace kv {
namespace {

struct AngleCase {
  double dx, dy, expected;
};

TEST(MatchVectors, GetAngleFollowsTheScreenConvention) {
  const AngleCase cases[] = {
      {1, 0, 0},
      {-1, 0, kPi},
      {0, -1, kPi / 2},  // up on the screen
      {0, 1, 3 * kPi / 2},
      {1, 1, 7 * kPi / 4},
      {0, 0, kPi / 2},
      {-1, -1, 3 * kPi / 4},
      {-1, 1, 5 * kPi / 4},
      {1, -1, kPi / 4},
      {1e-12, 5, 3 * kPi / 2},
      {-3, 0, kPi},
  };
  for (const auto& c : cases) {
    const double a = getAngle(c.dx, c.dy);
    EXPECT_NEAR(a, c.expected, 1e-9) << c.dx << ", " << c.dy;
    EXPECT_GE(a, 0);
    EXPECT_LT(a, kTwoPi);
    if (c.dx != 0 || c.dy != 0) {
      // Converting back with (cos a, -sin a) gives the vector's own direction.
      const double m = modulus(c.dx, c.dy);
      EXPECT_NEAR(std::cos(a), c.dx / m, 1e-9);
      EXPECT_NEAR(-std::sin(a), c.dy / m, 1e-9);
    }
  }
}

struct HitCase {
  double a, b, u, w, expected;
};

TEST(MatchVectors, HitItInterceptsOrFallsBack) {
  const HitCase cases[] = {
      {1.0, 2.0, 300, 0, kPi / 2},                                      // striker at rest
      {1.0, 2.0, 0, 500, 1.0},                                          // ball at rest: straight at the aim
      {1.0, 1.0, 300, 500, 1.0},                                        // ball moving along the line of sight
      {0.5, 0.5 + kPi / 2, 600, 500, 0.5 + kPi / 2},                    // crosses faster than the striker: r >= 1
      {0.2, 0.2 - kPi / 2, 600, 500, 0.2 - kPi / 2 + kTwoPi},           // r <= -1 below 0 wraps up
      {6.0, 6.0 + kPi / 2 - kTwoPi, 900, 500, 6.0 + kPi / 2 - kTwoPi},  // a + pi/2 above 2pi wraps down
      {0.0, kPi / 2, 250, 500, std::asin(0.5)},                         // r = 0.5
  };
  for (const auto& c : cases) EXPECT_NEAR(hitIt(c.a, c.b, c.u, c.w), c.expected, 1e-9) << c.a << " " << c.b;
  // The course is not reduced past 2pi: a + asin(r) may reach beyond it.
  EXPECT_GT(hitIt(6.2, 6.2 + 1.0 - kTwoPi, 100, 500), kTwoPi);
}

TEST(MatchVectors, HitItMatchesTheBallAcrossTheLineOfSight) {
  // With the returned heading the striker's velocity across the line of sight equals the ball's.
  const double a = 0.3, b = 2.0, u = 200, w = 700;
  const double h = hitIt(a, b, u, w);
  const double across = [](double angle, double speed, double los) { return speed * std::sin(angle - los); }(h, w, a);
  EXPECT_NEAR(across, u * std::sin(b - a), 1e-9);
}

TEST(MatchVectors, DistanceAndMissingCoordinates) {
  EXPECT_DOUBLE_EQ(modulus(3, 4), 5);
  EXPECT_DOUBLE_EQ(distance(Vec2{1, 1}, Vec2{4, 5}), 5);
  EXPECT_DOUBLE_EQ(distance(Spot{Vec2{1, 1}}, Spot{Vec2{4, 5}}), 5);
  // Something without a coordinate is at distance 0: a search for the nearest takes it.
  EXPECT_DOUBLE_EQ(distance(Spot{Vec2{10, 10}}, Spot{std::nullopt, 3.0}), 0);
  EXPECT_DOUBLE_EQ(distance(Spot{}, Spot{Vec2{10, 10}}), 0);
}

// The squared bounds decide as the distance does, bit for bit, on every square a few steps
// either side of the bound: the computer's choices must not move when it stops taking roots.
TEST(MatchVectors, SquaredBoundsDecideExactlyAsTheDistance) {
  int squareAloneDiffers = 0;
  for (const double length : {290.0, 260.0, 125.0, 32.5, 0.1, 1e-3, 7.0 / 3.0, 1234.5678}) {
    const double below = leastSquareReaching(length), within = greatestSquareWithin(length);
    for (const double bound : {below, within, length * length}) {
      double s = bound;
      for (int i = 0; i < 8; ++i) s = std::nextafter(s, 0.0);
      for (int i = 0; i < 16; ++i, s = std::nextafter(s, HUGE_VAL)) {
        EXPECT_EQ(std::sqrt(s) < length, s < below) << length << " " << s;
        EXPECT_EQ(std::sqrt(s) > length, s > within) << length << " " << s;
        if ((std::sqrt(s) < length) != (s < length * length)) ++squareAloneDiffers;
      }
    }
  }
  // The plain square would have decided otherwise somewhere (290, the keeper's reach, is one).
  EXPECT_GT(squareAloneDiffers, 0);
  EXPECT_NE(leastSquareReaching(290), 290.0 * 290.0);
  EXPECT_DOUBLE_EQ(squaredDistance(Vec2{1, 1}, Vec2{4, 5}), 25);
}

TEST(MatchVectors, InsideRectangleIsStrictAndReportsMissingValues) {
  const Area r{100.0, 200.0, 40.0, 20.0};  // x 80..120, y 190..210
  struct Case {
    Spot p;
    std::optional<bool> expected;
  };
  const Case cases[] = {
      {Vec2{100, 200}, true},  {Vec2{80, 200}, false},
      {Vec2{120, 200}, false}, {Vec2{100, 190}, false},
      {Vec2{100, 210}, false}, {Vec2{80.001, 209.999}, true},
      {Vec2{0, 0}, false},     {Spot{std::nullopt, 200.0}, std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(isInsideRectangle(c.p, r), c.expected);
  EXPECT_EQ(isInsideRectangle(Vec2{100, 200}, Area{100.0, 200.0, std::nullopt, 20.0}), std::nullopt);
}

}  // namespace
}  // namespace kv
