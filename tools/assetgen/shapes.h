/*
 * Describes shapes by two functions, distance and bounds, and paints whatever offers both.
 * Combinators store their operands by value and work out their own distance from the operands'
 * distances, so shapes nest without a base class. fill takes the pixel range from bounds, rejects
 * tiles and computes coverage with distance, then asks paintAt for the colour. A new shape must
 * not report more than the true distance outside itself, or fill drops tiles that hold paint, and
 * its bounds must enclose the shape.
 */
#pragma once
// Shapes as signed distances (negative inside, in drawing units) and the coverage-based fill
// that turns them into anti-aliased pixels: coverage = 0.5 - distance in pixels, clamped.

#include <type_traits>
#include <utility>
#include <vector>

#include "canvas.h"

namespace kv::assetgen {

struct Circle {
  Vec2 centre;
  float radius;
  float distance(Vec2 p) const { return length(p - centre) - radius; }
  Box bounds() const { return Box::around(centre, radius); }
};

struct Ellipse {
  Vec2 centre;
  Vec2 radii;
  // An estimate that is 0 on the edge and at most the true distance outside. With radii {10, 2}, a
  // point 5 beyond the long end gives k = 1.5 and a result of 1. Both radii must be above zero.
  float distance(Vec2 p) const {
    const Vec2 q = p - centre;
    const float k = length({q.x / radii.x, q.y / radii.y});
    return (k - 1) * std::min(radii.x, radii.y);
  }
  Box bounds() const { return {centre.x - radii.x, centre.y - radii.y, centre.x + radii.x, centre.y + radii.y}; }
};

struct RoundRect {
  Box box;
  float radius = 0;
  float distance(Vec2 p) const {
    const Vec2 c{(box.x0 + box.x1) / 2, (box.y0 + box.y1) / 2};
    const Vec2 half{(box.x1 - box.x0) / 2, (box.y1 - box.y0) / 2};
    // q is measured from the box shrunk by the radius. At the centre of a 20 by 10 box with radius
    // 2, q is {-8, -3} and the result -3 - 2 = -5.
    const Vec2 q{std::abs(p.x - c.x) - half.x + radius, std::abs(p.y - c.y) - half.y + radius};
    const Vec2 outside{std::max(q.x, 0.0f), std::max(q.y, 0.0f)};
    return length(outside) + std::min(std::max(q.x, q.y), 0.0f) - radius;
  }
  Box bounds() const { return box; }
};

// A line from a to b with round caps.
struct Segment {
  Vec2 a, b;
  float width;
  float distance(Vec2 p) const {
    const Vec2 e = b - a, w = p - a;
    const float ee = dot(e, e);
    // Clamping to the ends makes the round caps. When a equals b, t stays 0 and the shape is a
    // disc.
    const float t = ee > 0 ? clamp01(dot(w, e) / ee) : 0;
    return length(w - e * t) - width / 2;
  }
  Box bounds() const {
    return Box{std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)}.grown(width / 2);
  }
};

// Everything on the side of the line opposite to `outward`.
struct HalfPlane {
  Vec2 point;
  Vec2 outward;  // unit length
  float distance(Vec2 p) const { return dot(p - point, outward); }
  // Has no limits of its own, so it is meant to be intersected with a bounded shape.
  Box bounds() const { return Box::everything(); }
};

struct Polygon {
  std::vector<Vec2> points;

  // Needs at least one point, and neighbouring points must differ because the edge's squared
  // length is a divisor. Squared distances are compared, which leaves one square root for the end.
  float distance(Vec2 p) const {
    float best = dot(p - points[0], p - points[0]);
    float sign = 1;
    for (size_t i = 0, j = points.size() - 1; i < points.size(); j = i++) {
      const Vec2 e = points[j] - points[i], w = p - points[i];
      const Vec2 b = w - e * clamp01(dot(w, e) / dot(e, e));
      best = std::min(best, dot(b, b));
      // The sign flips at each edge that a horizontal ray from p crosses, so the winding direction
      // does not matter. Pairing >= with < counts a corner shared by two edges once.
      const bool c1 = p.y >= points[i].y, c2 = p.y<points[j].y, c3 = e.x * w.y> e.y * w.x;
      if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) sign = -sign;
    }
    return sign * std::sqrt(best);
  }
  Box bounds() const {
    Box b{points[0].x, points[0].y, points[0].x, points[0].y};
    for (Vec2 p : points) b = b.united({p.x, p.y, p.x, p.y});
    return b;
  }
};

template <class S>
struct Outline {
  S shape;
  float width;
  // The band straddles the edge: a circle of radius 150 with width 10 is painted from 145 to 155.
  float distance(Vec2 p) const { return std::abs(shape.distance(p)) - width / 2; }
  Box bounds() const { return shape.bounds().grown(width / 2); }
};

template <class A, class B>
struct Intersection {
  A a;
  B b;
  // Inside means inside both, so the larger distance decides.
  float distance(Vec2 p) const { return std::max(a.distance(p), b.distance(p)); }
  Box bounds() const { return a.bounds().intersected(b.bounds()); }
};

template <class A, class B>
struct Difference {
  A a;
  B b;
  float distance(Vec2 p) const { return std::max(a.distance(p), -b.distance(p)); }
  // Cutting can just remove area, so the first shape's bounds suffice.
  Box bounds() const { return a.bounds(); }
};

template <class A, class B>
struct Union {
  A a;
  B b;
  float distance(Vec2 p) const { return std::min(a.distance(p), b.distance(p)); }
  Box bounds() const { return a.bounds().united(b.bounds()); }
};

template <class S>
struct Shifted {
  S shape;
  Vec2 by;
  // Moves the point back instead of the shape forward.
  float distance(Vec2 p) const { return shape.distance(p - by); }
  Box bounds() const {
    const Box b = shape.bounds();
    return {b.x0 + by.x, b.y0 + by.y, b.x1 + by.x, b.y1 + by.y};
  }
};

template <class S>
Shifted<S> shifted(S s, Vec2 by) {
  // The result owns its shape, so a temporary may be passed in; moving spares a second copy of a
  // polygon's points.
  return {std::move(s), by};
}
template <class S>
Outline<S> outline(S s, float width) {
  return {std::move(s), width};
}
template <class A, class B>
Intersection<A, B> intersect(A a, B b) {
  return {std::move(a), std::move(b)};
}
template <class A, class B>
Difference<A, B> subtract(A a, B b) {
  return {std::move(a), std::move(b)};
}
template <class A, class B>
Union<A, B> unite(A a, B b) {
  return {std::move(a), std::move(b)};
}

// A ring: the circle's outline.
inline Outline<Circle> ring(Vec2 centre, float radius, float width) { return {{centre, radius}, width}; }

template <class Paint>
Rgba paintAt(const Paint& paint, Vec2 p) {
  if constexpr (std::is_same_v<Paint, Rgba>)
    return paint;
  else
    return paint(p);
}

// Fills a shape; `softness` (drawing units) widens the edge into a blur for glows and shadows.
// Distances never grow faster than the distance itself, so a tile whose centre lies further
// outside than its half-diagonal plus the edge holds no covered pixel and is skipped whole.
template <class S, class Paint>
void fill(Canvas& canvas, const S& shape, const Paint& paint, float softness = 0) {
  constexpr int kTile = 16;
  const float ppu = canvas.pixelsPerUnit();
  // At least one pixel, so that the anti-aliased edge outside the shape is kept.
  const float edgeUnits = std::max(softness, 1 / ppu);
  // 0.7072 is half the diagonal of a unit square, plus one spare pixel: at 2 pixels per unit this
  // is 12.3 / 2 + 0.5, about 6.7 units.
  const float tileReach = (kTile * 0.7072f + 1) / ppu + edgeUnits;
  const PixelRect r = canvas.pixelsCovering(shape.bounds().grown(edgeUnits));
  for (int ty = r.y0; ty < r.y1; ty += kTile)
    for (int tx = r.x0; tx < r.x1; tx += kTile) {
      const int x1 = std::min(tx + kTile, r.x1), y1 = std::min(ty + kTile, r.y1);
      // Averages the first and last pixel, which also holds for the cut-off tiles at the right and
      // bottom.
      const Vec2 centre = (canvas.unitsAt(tx, ty) + canvas.unitsAt(x1 - 1, y1 - 1)) * 0.5f;
      if (shape.distance(centre) > tileReach) continue;
      for (int y = ty; y < y1; ++y)
        for (int x = tx; x < x1; ++x) {
          const Vec2 p = canvas.unitsAt(x, y);
          const float d = shape.distance(p);
          // Both forms give 0.5 on the edge. The soft one runs from full at -softness to nothing
          // at +softness.
          const float cover = softness > 0 ? 1 - smoothstep(-softness, softness, d) : clamp01(0.5f - d * ppu);
          if (cover > 0) canvas.blend(x, y, paintAt(paint, p), cover);
        }
    }
}

// Paints: functions of the position that give a colour.
inline auto linearGradient(Vec2 from, Vec2 to, Rgba c0, Rgba c1) {
  // The two points must differ, as their squared distance is a divisor. Beyond them the end
  // colours continue.
  const Vec2 e = to - from;
  const float ee = dot(e, e);
  return [=](Vec2 p) { return mix(c0, c1, clamp01(dot(p - from, e) / ee)); };
}
inline auto radialGradient(Vec2 centre, float radius, Rgba inner, Rgba outer) {
  return [=](Vec2 p) { return mix(inner, outer, clamp01(length(p - centre) / radius)); };
}

}  // namespace kv::assetgen
