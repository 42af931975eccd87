#pragma once
// Small plane-geometry helpers shared by touch picking, the computer opponent and the
// list screens. Canvas coordinates: x to the right, y downwards.
// Angles are radians from the positive x axis, counter-clockwise as seen on the screen:
// straight up on the screen is pi/2, so a speed s in direction a is (s cos a, -s sin a).
#include <cmath>
#include <optional>

namespace kv {

constexpr double kPi = 3.14159265358979323846;
constexpr double kTwoPi = 2 * kPi;

struct Vec2 {
  double x = 0, y = 0;
};

// Anything with a position; a side may be missing (a thing that was never placed).
struct Spot {
  std::optional<double> x, y;
  Spot() = default;
  Spot(std::optional<double> px, std::optional<double> py) : x(px), y(py) {}
  Spot(Vec2 v) : x(v.x), y(v.y) {}  // NOLINT: a point is a positioned thing
};

// Anything with a centre and a size, such as a display object's bounds.
struct Area {
  std::optional<double> x, y, width, height;
};

// Inline: the computer measures a few distances every tick.
inline double modulus(double x, double y) { return std::sqrt(x * x + y * y); }
inline double distance(Vec2 a, Vec2 b) { return modulus(a.x - b.x, a.y - b.y); }
inline double squaredDistance(Vec2 a, Vec2 b) {
  const double x = a.x - b.x, y = a.y - b.y;
  return x * x + y * y;
}
// Bounds on a squared distance that decide exactly as the distance itself against a length:
// distance < length just when squaredDistance < leastSquareReaching(length), and distance >
// length just when squaredDistance > greatestSquareWithin(length). (The square root rounds, so
// length * length alone can decide otherwise a last bit away from it.)
double leastSquareReaching(double length);
double greatestSquareWithin(double length);
// 0 when either lacks a coordinate, so a search for the nearest thing takes it as a hit.
double distance(const Spot& a, const Spot& b);

// True strictly inside (a point on the border is outside); nothing when a value is missing.
std::optional<bool> isInsideRectangle(const Spot& p, const Area& r);

// Direction of (dx, dy) in [0, 2pi); pi/2 for the zero vector.
double getAngle(double dx, double dy);

// Heading for a striker at speed w whose aim point lies in direction a, so that its velocity
// across the line of sight matches that of a ball moving in direction b at speed u.
// The result may exceed 2pi; callers use it through its sine and cosine.
double hitIt(double a, double b, double u, double w);

// The velocity of a speed along a heading, in canvas coordinates.
Vec2 velocityAlong(double heading, double speed);

}  // namespace kv
