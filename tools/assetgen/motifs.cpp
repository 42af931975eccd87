/*
 * Builds the corner lists and stroke paths of the shared motifs by stepping an angle round a
 * centre with polar(). The functions only compute geometry; nothing is painted until a caller
 * passes the result to fill.
 */
#include "motifs.h"

namespace kv::assetgen {

// Both ends are included, so 40 steps give 41 points; steps must be above zero because it divides.
std::vector<Vec2> arcPoints(Vec2 centre, float radius, float fromAngle, float toAngle, int steps) {
  std::vector<Vec2> points;
  points.reserve(steps + 1);
  for (int i = 0; i <= steps; ++i)
    points.push_back(polar(centre, radius, lerp(fromAngle, toAngle, static_cast<float>(i) / steps)));
  return points;
}

Polygon star(Vec2 centre, float outerRadius, float innerRadius, int tips) {
  Polygon p;
  for (int i = 0; i < tips * 2; ++i) {
    const float angle = -kPi / 2 + i * kPi / tips;
    p.points.push_back(polar(centre, i % 2 == 0 ? outerRadius : innerRadius, angle));
  }
  return p;
}

Polygon regularPolygon(Vec2 centre, float radius, int corners, float rotation) {
  Polygon p;
  for (int i = 0; i < corners; ++i) p.points.push_back(polar(centre, radius, rotation + i * 2 * kPi / corners));
  return p;
}

// The arc sweeps 270 degrees, from 171 to 441, and so ends at 81, just right of straight down,
// where the stem takes over.
QuestionMark questionMark(Vec2 centre, float height) {
  const float s = height;
  const Vec2 arcCentre = centre + Vec2{0, -0.2f * s};
  const float r = 0.22f * s;
  // From the left, over the top, round the right and back in towards the stem.
  auto points = arcPoints(arcCentre, r, kPi * 0.95f, kPi * 2.45f, 40);
  points.push_back(centre + Vec2{0, 0.1f * s});
  points.push_back(centre + Vec2{0, 0.2f * s});
  return {{points, 0.13f * s}, {centre + Vec2{0, 0.4f * s}, 0.085f * s}};
}

}  // namespace kv::assetgen
