#pragma once
// Shapes shared by several pictures: open polylines, stars, the question mark of the "random" entries.

#include <vector>

#include "shapes.h"

namespace kv::assetgen {

// An open chain of round-capped segments of one width.
struct Polyline {
  std::vector<Vec2> points;
  float width;

  float distance(Vec2 p) const {
    float best = 1e9f;
    for (size_t i = 1; i < points.size(); ++i) {
      const Vec2 e = points[i] - points[i - 1], w = p - points[i - 1];
      const float ee = dot(e, e);
      const float t = ee > 0 ? clamp01(dot(w, e) / ee) : 0;
      const Vec2 q = w - e * t;
      best = std::min(best, dot(q, q));
    }
    return std::sqrt(best) - width / 2;
  }
  Box bounds() const {
    Box b{points[0].x, points[0].y, points[0].x, points[0].y};
    for (Vec2 p : points) b = b.united({p.x, p.y, p.x, p.y});
    return b.grown(width / 2);
  }
};

// Points along a circular arc, angles in radians (y grows downwards, so +pi/2 points down).
std::vector<Vec2> arcPoints(Vec2 centre, float radius, float fromAngle, float toAngle, int steps);

// A star with `tips` points, the first pointing straight up.
Polygon star(Vec2 centre, float outerRadius, float innerRadius, int tips = 5);

// A regular polygon, the first corner at `rotation` (0 = to the right).
Polygon regularPolygon(Vec2 centre, float radius, int corners, float rotation);

struct QuestionMark {
  Polyline hook;
  Circle dot;
};
// A question mark about `height` tall centred on `centre`, with strokes `height * 0.13` wide.
QuestionMark questionMark(Vec2 centre, float height);

template <class Paint>
void fillQuestionMark(Canvas& canvas, const QuestionMark& q, const Paint& paint, float softness = 0) {
  fill(canvas, q.hook, paint, softness);
  fill(canvas, q.dot, paint, softness);
}

}  // namespace kv::assetgen
