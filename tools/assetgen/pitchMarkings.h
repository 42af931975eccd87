#pragma once
// The pitch markings every venue shares, placed from the game's own pitch geometry.

#include <functional>

#include "canvas.h"

namespace kv::assetgen {

// Sizes of the painted markings only; the game's bodies do not depend on them.
constexpr float kLineWidth = 10;
constexpr float kCentreCircleRadius = 150;
constexpr float kCentreSpotRadius = 11;
constexpr float kCornerArcRadius = 36;

struct MarkingStyle {
  using Texture = std::function<Rgba(Rgba paint, Vec2 p, float depth)>;

  Rgba lines;    // goal lines, side lines and the halfway line
  Rgba circles;  // boxes, centre circle and spot, corner arcs
  float width = kLineWidth;
  Rgba boxFill{0, 0, 0, 0};     // paint inside the half-circular boxes
  Rgba centreFill{0, 0, 0, 0};  // paint inside the centre circle
  // Optional treatment of the paint at a point `depth` units inside a marking (wear, rope, ...).
  Texture texture{};
  Vec2 shadowOffset{0, 0};  // a soft shadow under raised markings, none when zero
};

void drawMarkings(Canvas& canvas, const MarkingStyle& style);

// True inside the rectangle of the lines (the surface that is in play).
bool insidePitch(Vec2 p);
// Signed distance to that rectangle's edge, negative inside.
float pitchDistance(Vec2 p);

}  // namespace kv::assetgen
