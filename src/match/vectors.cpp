/*
 * Plane geometry on canvas coordinates, where y grows downwards while angles turn
 * counter-clockwise, so dy is negated on the way into an angle and sin on the way back to a
 * velocity. The optional-valued overloads check that every coordinate is present before
 * dereferencing.
 */
#include "match/vectors.h"

#include <cmath>

namespace kv {

double distance(const Spot& a, const Spot& b) {
  if (!a.x || !a.y || !b.x || !b.y) return 0;
  return modulus(*a.x - *b.x, *a.y - *b.y);
}

// The square root is monotonic, so from length * length a few steps settle each bound.
double leastSquareReaching(double length) {
  double s = length * length;
  while (std::sqrt(s) < length) s = std::nextafter(s, HUGE_VAL);
  for (double below = std::nextafter(s, 0.0); std::sqrt(below) >= length; below = std::nextafter(below, 0.0)) s = below;
  return s;
}

// The first loop steps down until the root no longer exceeds length. The second climbs while the
// next double's root still fits, so s ends as the largest such square.
double greatestSquareWithin(double length) {
  double s = length * length;
  while (std::sqrt(s) > length) s = std::nextafter(s, 0.0);
  for (double above = std::nextafter(s, HUGE_VAL); std::sqrt(above) <= length; above = std::nextafter(above, HUGE_VAL))
    s = above;
  return s;
}

std::optional<bool> isInsideRectangle(const Spot& p, const Area& r) {
  if (!p.x || !p.y || !r.x || !r.y || !r.width || !r.height) return std::nullopt;
  const double halfW = *r.width / 2, halfH = *r.height / 2;
  return *r.x - halfW < *p.x && *p.x < *r.x + halfW && *r.y - halfH < *p.y && *p.y < *r.y + halfH;
}

// asin covers only the right half-plane, so the left half is mirrored through pi. For (-1, 1),
// down and left, s is about -0.707, asin gives -pi/4 and the result is 5pi/4.
double getAngle(double dx, double dy) {
  const double m = modulus(dx, -dy);
  if (m == 0) return kPi / 2;
  const double s = -dy / m;  // sine with y turned upwards
  if (s >= 1) return kPi / 2;
  if (s <= -1) return 3 * kPi / 2;
  if (dx > 0) {
    const double a = std::asin(s);
    return a < 0 ? a + kTwoPi : a;
  }
  return kPi - std::asin(s);
}

// Solves w sin(h - a) = u sin(b - a) for h. With a = 0, b = pi/2, u = 1, w = 2, r is 0.5 and the
// heading pi/6. Beyond ±1 the striker is too slow to match, so it heads square to the sight line.
double hitIt(double a, double b, double u, double w) {
  if (w == 0) return kPi / 2;
  if (u == 0) return a;
  double d = b - a;
  if (d < 0) d += kTwoPi;
  const double r = std::sin(d) * u / w;
  if (r >= 1) {
    const double h = a + kPi / 2;
    return h > kTwoPi ? h - kTwoPi : h;
  }
  if (r <= -1) {
    const double h = a - kPi / 2;
    return h < 0 ? h + kTwoPi : h;
  }
  const double h = a + std::asin(r);
  return h < 0 ? h + kTwoPi : h;
}

Vec2 velocityAlong(double heading, double speed) { return {std::cos(heading) * speed, -std::sin(heading) * speed}; }

}  // namespace kv
