/*
 * Paints the field markings on a canvas from distance functions. The strokes form two groups,
 * straight and round, and each group is one fill, so crossings within a group are blended once.
 * drawMarkings lays down the area fills, then the round group, then the straight one, while
 * paintMarking adds the shadow and texture the style asks for. The pitch queries measure the
 * rectangle along the middle of the lines, whatever the stroke width.
 */
#include "pitchMarkings.h"

#include <array>

#include "match/pitchGeometry.h"
#include "shapes.h"

namespace kv::assetgen {

namespace pg = kv::pitch;

namespace {

constexpr Vec2 kAwayGoalCentre{pg::kCentreX, pg::kAwayGoalLineY};
constexpr Vec2 kHomeGoalCentre{pg::kCentreX, pg::kHomeGoalLineY};
constexpr Vec2 kCentreSpot{pg::kCentreX, pg::kCentreY};

// Goal lines, side lines and halfway line as one shape, so overlapping paint is not doubled.
struct Lines {
  std::array<Segment, 5> parts;
  explicit Lines(float w)
      : parts{{{{pg::kSideLineLeftX, pg::kAwayGoalLineY}, {pg::kSideLineRightX, pg::kAwayGoalLineY}, w},
               {{pg::kSideLineLeftX, pg::kHomeGoalLineY}, {pg::kSideLineRightX, pg::kHomeGoalLineY}, w},
               {{pg::kSideLineLeftX, pg::kAwayGoalLineY}, {pg::kSideLineLeftX, pg::kHomeGoalLineY}, w},
               {{pg::kSideLineRightX, pg::kAwayGoalLineY}, {pg::kSideLineRightX, pg::kHomeGoalLineY}, w},
               {{pg::kSideLineLeftX, pg::kCentreY}, {pg::kSideLineRightX, pg::kCentreY}, w}}} {}
  float distance(Vec2 p) const {
    // A large start value for the running minimum; the smallest distance is that of the strokes'
    // union.
    float d = 1e9f;
    for (const auto& s : parts) d = std::min(d, s.distance(p));
    return d;
  }
  Box bounds() const { return {pg::kSideLineLeftX, pg::kAwayGoalLineY, pg::kSideLineRightX, pg::kHomeGoalLineY}; }
};

// The pitch-side half of a circle around a goal-line point.
Intersection<Outline<Circle>, HalfPlane> halfRing(Vec2 centre, float radius, float w, float towardsPitch) {
  // The normal points away from the kept side, hence the minus: towardsPitch 1 gives {0, -1} and
  // keeps points whose y is larger than the centre's.
  return intersect(ring(centre, radius, w), HalfPlane{centre, {0, -towardsPitch}});
}

// A quarter ring in a corner of the lines, opening into the pitch.
Intersection<Intersection<Outline<Circle>, HalfPlane>, HalfPlane> cornerArc(Vec2 corner, float w, Vec2 inward) {
  // The components of inward must be 1 or -1, as they become unit normals. {1, -1} keeps x >=
  // corner.x and y <= corner.y.
  return intersect(intersect(ring(corner, kCornerArcRadius, w), HalfPlane{corner, {-inward.x, 0}}),
                   HalfPlane{corner, {0, -inward.y}});
}

// Boxes, centre circle and spot and the corner arcs as one shape.
struct Circles {
  float w;
  float distance(Vec2 p) const {
    float d = halfRing(kAwayGoalCentre, pg::kBoxRadius, w, 1).distance(p);
    d = std::min(d, halfRing(kHomeGoalCentre, pg::kBoxRadius, w, -1).distance(p));
    d = std::min(d, ring(kCentreSpot, kCentreCircleRadius, w).distance(p));
    d = std::min(d, Circle{kCentreSpot, kCentreSpotRadius}.distance(p));
    d = std::min(d, cornerArc({pg::kSideLineLeftX, pg::kAwayGoalLineY}, w, {1, 1}).distance(p));
    d = std::min(d, cornerArc({pg::kSideLineRightX, pg::kAwayGoalLineY}, w, {-1, 1}).distance(p));
    d = std::min(d, cornerArc({pg::kSideLineLeftX, pg::kHomeGoalLineY}, w, {1, -1}).distance(p));
    d = std::min(d, cornerArc({pg::kSideLineRightX, pg::kHomeGoalLineY}, w, {-1, -1}).distance(p));
    return d;
  }
  Box bounds() const { return Lines(w).bounds().grown(w); }
};

template <class S>
void paintMarking(Canvas& canvas, const S& shape, Rgba colour, const MarkingStyle& style) {
  // The shadow has to come before the paint, which then covers it.
  if (style.shadowOffset.x != 0 || style.shadowOffset.y != 0)
    fill(canvas, shifted(shape, style.shadowOffset), grey(0, 0.28f), 3);
  if (!style.texture) {
    fill(canvas, shape, colour);
    return;
  }
  // Depth is 5 in the middle of a 10 wide line, 0 at its edge and slightly negative on the outer
  // anti-aliased pixels, so a texture must accept small negative values.
  fill(canvas, shape, [&](Vec2 p) { return style.texture(colour, p, -shape.distance(p)); });
}

}  // namespace

// The comparison is strict, so a point exactly on the rectangle's edge counts as outside.
bool insidePitch(Vec2 p) { return pitchDistance(p) < 0; }

float pitchDistance(Vec2 p) {
  return RoundRect{{pg::kSideLineLeftX, pg::kAwayGoalLineY, pg::kSideLineRightX, pg::kHomeGoalLineY}, 0}.distance(p);
}

void drawMarkings(Canvas& canvas, const MarkingStyle& style) {
  const float w = style.width;
  // The fills end at the middle of the ring strokes, so the strokes painted later hide their
  // edges.
  if (style.boxFill.a > 0) {
    fill(canvas, intersect(Circle{kAwayGoalCentre, pg::kBoxRadius}, HalfPlane{kAwayGoalCentre, {0, -1}}),
         style.boxFill);
    fill(canvas, intersect(Circle{kHomeGoalCentre, pg::kBoxRadius}, HalfPlane{kHomeGoalCentre, {0, 1}}), style.boxFill);
  }
  if (style.centreFill.a > 0) fill(canvas, Circle{kCentreSpot, kCentreCircleRadius}, style.centreFill);
  paintMarking(canvas, Circles{w}, style.circles, style);
  paintMarking(canvas, Lines(w), style.lines, style);
}

}  // namespace kv::assetgen
