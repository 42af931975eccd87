/*
 * Colours a point on a ball from its direction alone, so a renderer can ask for pixels in any
 * order. The patterns draw on two panel layouts: the pentagon and hexagon centres given to
 * footballPanel, and the cube faces cut up by stripPanel. A pattern starts from a base colour,
 * varies it with noise, then mixes in seams and motifs, so later layers cover earlier ones. Tables
 * such as the tennis seam and the golf dimples are built on first use and only read after that.
 */
#include "ballPatterns.h"

#include <algorithm>

#include "motifs.h"
#include "noise.h"

namespace kv::assetgen {

namespace {

// Built on the first call and kept, since patterns ask for the centres at each pixel. C++ guards
// the initialisation of a static local, so parallel jobs can share it.
const std::vector<Vec3>& pentagons() {
  static const auto v = icosahedronDirections();
  return v;
}
const std::vector<Vec3>& hexagons() {
  static const auto v = dodecahedronDirections();
  return v;
}

// Noise on the sphere without a seam: three planar lookups blended.
float sphereNoise(Vec3 q, float scale, std::uint32_t seed) {
  // Each plane has its own seed, so the lookups differ; a caller's seed therefore also uses up the
  // next two.
  return (fbm(q.x * 40, q.y * 40, scale, 3, seed) + fbm(q.y * 40, q.z * 40, scale, 3, seed + 1) +
          fbm(q.z * 40, q.x * 40, scale, 3, seed + 2)) /
         3;
}

// 0 on a seam line, 1 away from it; `width` in radians.
float seamMask(float distance, float width) { return smoothstep(width * 0.5f, width * 1.4f, distance); }

// Panels of a ball stitched from a cube: each face cut into three strips, neighbours crossed.
struct StripPanel {
  int face;     // 0..5 (axis * 2 + positive side)
  int strip;    // 0..2
  float seam;   // approximate angle to the nearest seam
  float along;  // coordinate along the strip, -1..1
};

// The axis with the largest coordinate picks the cube face, and dividing by that coordinate
// projects q onto the face, giving split and along in -1..1. For q = (0, 0, 1) the face is 5, s is
// 1.5 and the strip 1; the strip seam is 0.5 / 1.5 = 0.33 away, so seam becomes 0.33 * 0.6 = 0.2.
StripPanel stripPanel(Vec3 q) {
  const float a[3] = {q.x, q.y, q.z};
  int k = 0;
  for (int i = 1; i < 3; ++i)
    if (std::abs(a[i]) > std::abs(a[k])) k = i;
  const float m = std::abs(a[k]);
  // Taking the axes in cyclic order is what crosses the strips: they run along y on the x faces,
  // along z on the y faces and along x on the z faces.
  const float split = a[(k + 2) % 3] / m, along = a[(k + 1) % 3] / m;
  const float s = (split + 1) * 1.5f;
  // On the far edge split is 1 and s is 3, which would give a fourth strip without the clamp.
  const int strip = std::clamp(static_cast<int>(std::floor(s)), 0, 2);
  const float toStrip = std::min(s - std::floor(s), std::ceil(s) - s) / 1.5f;
  float next = 0;
  for (int i = 0; i < 3; ++i)
    if (i != k) next = std::max(next, std::abs(a[i]));
  // Falls to 0 at the cube's edge, where the two largest coordinates are equal.
  const float toFace = (m - next) / m;
  // The outer borders of strips 0 and 2 are edges of the face, not cuts between strips. They count
  // as far away here, because toFace already measures them.
  const float seam = std::min(strip == 0 && s < 0.5f ? 1.0f : (strip == 2 && s > 2.5f ? 1.0f : toStrip), 1.0f);
  return {k * 2 + (a[k] > 0 ? 1 : 0), strip, std::min(seam, toFace) * 0.6f * m, along};
}

}  // namespace

BallSurface oldBall(Vec3 q) {
  const PanelHit hit = footballPanel(q, pentagons(), hexagons());
  Rgba c = hit.pentagon ? hex(0x2e2923) : hex(0xe9e0c6);
  const float dirt = sphereNoise(q, 9, 5);
  c = shade(c, 0.86f + 0.26f * dirt);
  c = mix(c, hex(0x8a7a5e), 0.3f * smoothstep(0.55f, 0.75f, dirt));
  // The seam goes on after the dirt, so stains do not lighten it. It is fully dark up to 0.011
  // from the line and gone at about 0.031.
  c = mix(hex(0x4a4238), c, seamMask(hit.seamAngle, 0.022f));
  return {c, {}, 0.12f};
}

BallSurface leatherBall(Vec3 q) {
  const StripPanel p = stripPanel(q);
  // Hashing face and strip gives a whole panel one tone, so neighbouring panels can differ like
  // separate pieces of hide.
  const float tone = hashUnit(p.face, p.strip, 17);
  Rgba c = mix(hex(0x7a4524), hex(0xa4663a), tone);
  c = shade(c, 0.85f + 0.3f * sphereNoise(q, 6, 8));
  const float seam = seamMask(p.seam, 0.02f);
  c = mix(hex(0x3b1f0f), c, seam);
  // Stitches beside the seams.
  const float stitch =
      (1 - smoothstep(0.004f, 0.009f, std::abs(p.seam - 0.03f))) * smoothstep(0.3f, 0.6f, std::sin(p.along * 45));
  c = mix(c, hex(0xd9bf8c), stitch * 0.55f);
  // The lacing slot on the face towards the viewer.
  if (p.face == 5 && p.strip == 1) {
    // Face 5 is the +z side, so along is x / z here and across is y / z. The divisor cannot be 0,
    // since z is the largest coordinate on this face.
    const float slot = std::abs(p.along);
    if (slot < 0.42f) {
      const float across = std::abs(q.y / std::abs(q.z));
      // Seven laces per unit of along. Adding 20 keeps the value positive, as fmod of a negative
      // number is negative and would pass the test everywhere on that side.
      const bool lace = std::fmod(p.along * 7 + 20, 1.0f) < 0.45f;
      if (across < 0.09f) c = lace ? hex(0xe3cfa4) : hex(0x2a160b);
    }
  }
  return {c, {}, 0.35f};
}

BallSurface basketballBall(Vec3 q) {
  constexpr float curve = 0.62f;
  // The lines are where the sphere meets the planes y = 0, x = 0 and x = ±0.62. Distances are
  // coordinate differences, close to angles for a thin line.
  const float lines[3] = {std::abs(q.y), std::abs(q.x), std::abs(std::abs(q.x) - curve)};
  float d = std::min({lines[0], lines[1], lines[2]});
  Rgba c = hex(0xd9661f);
  c = shade(c, 0.9f + 0.2f * sphereNoise(q, 14, 3));
  // Pebbles: tiny darker dots.
  const float pebble = hashUnit(static_cast<int>((q.x + 2) * 180), static_cast<int>((q.y + 2) * 180 + q.z * 97), 4);
  if (pebble > 0.8f) c = shade(c, 0.93f);
  c = mix(hex(0x1b120d), c, seamMask(d, 0.028f));
  return {c, {}, 0.28f};
}

BallSurface volleyballBall(Vec3 q) {
  const StripPanel p = stripPanel(q);
  static constexpr Rgba kPalette[3] = {hex(0xf4d23c), hex(0xfafafa), hex(0x1f56b8)};
  // The three strips of a face get three different colours, and the opposite face starts one
  // colour further on. Face 5, strip 1 gives 6 % 3 = 0, yellow.
  const int index = (p.strip + p.face) % 3;
  Rgba c = kPalette[index];
  c = shade(c, 0.95f + 0.08f * sphereNoise(q, 10, 6));
  c = mix(hex(0x6b6b6b), c, seamMask(p.seam, 0.016f));
  return {c, {}, 0.4f};
}

BallSurface tennisBall(Vec3 q) {
  // The seam of a tennis ball: a closed curve that stays on the sphere for a + b = 1.
  constexpr float a = 0.7f, b = 0.3f;
  // Neighbouring points lie at most about 0.03 apart, well below the line's half width of 0.055,
  // so the nearest point stands in for the nearest place on the curve.
  static const std::vector<Vec3> seam = [] {
    std::vector<Vec3> pts;
    for (int i = 0; i < 360; ++i) {
      const float t = i * 2 * kPi / 360;
      pts.push_back(normalized({a * std::cos(t) + b * std::cos(3 * t), a * std::sin(t) - b * std::sin(3 * t),
                                2 * std::sqrt(a * b) * std::sin(2 * t)}));
    }
    return pts;
  }();
  float best = -1;
  for (Vec3 s : seam) best = std::max(best, dot(q, s));
  // The largest dot product belongs to the nearest point. Rounding, or a rim pixel slightly
  // outside the sphere, can push it above 1, where acos would return NaN.
  const float d = std::acos(std::min(best, 1.0f));
  Rgba c = mix(hex(0xc3d63a), hex(0xdcec5a), sphereNoise(q, 4, 9));
  c = shade(c, 0.94f + 0.12f * hashUnit(static_cast<int>((q.x + 2) * 300), static_cast<int>((q.y + 2) * 300), 10));
  const float line = 1 - smoothstep(0.055f, 0.07f, d);
  c = mix(c, hex(0xf3f3e8), line);
  return {c, {}, 0.05f};
}

BallSurface clubChampionshipBall(Vec3 q) {
  const PanelHit hit = footballPanel(q, pentagons(), hexagons());
  Rgba c = hex(0xf8f8fa);
  c = mix(hex(0xa9adb8), c, seamMask(hit.seamAngle, 0.014f));
  // A star on every pentagon.
  static const Polygon starShape = star({0, 0}, 0.42f, 0.17f);
  float starDistance = 1;
  for (Vec3 p : pentagons()) {
    // Skips centres more than about 46 degrees away, including those on the far side of the ball.
    if (dot(q, p) < 0.7f) continue;
    const TangentFrame frame(p);
    const auto uv = frame.project(q);
    starDistance = std::min(starDistance, starShape.distance({uv[0], uv[1]}));
  }
  const float inside = 1 - smoothstep(-0.006f, 0.006f, starDistance);
  // The gold rim straddles the star's edge and is mixed in after the blue, so it covers the soft
  // border of the fill.
  const float rim = 1 - smoothstep(0.004f, 0.016f, std::abs(starDistance));
  c = mix(c, hex(0x1b2a5c), inside);
  c = mix(c, hex(0xc9a544), rim);
  return {c, {}, 0.45f};
}

BallSurface golfBall(Vec3 q) {
  static const auto dimples = spreadDirections(330);
  constexpr float dimpleRadius = 0.085f;
  float best = -1;
  Vec3 nearest{};
  for (Vec3 d : dimples) {
    const float c = dot(q, d);
    if (c > best) {
      best = c;
      nearest = d;
    }
  }
  const float angle = std::acos(std::min(best, 1.0f));
  Rgba c = hex(0xf7f7f4);
  Vec3 bump{};
  if (angle < dimpleRadius) {
    // A dimple is a shallow bowl: the normal leans towards its middle.
    const float t = angle / dimpleRadius;
    // The bracket is the part of nearest that lies along the surface, about as long as angle.
    // Dividing by angle leaves only the direction, so the tilt grows from 0 in the middle to about
    // 2.4 * 0.085 = 0.2 at the edge. The lower bound avoids 0 / 0 at the exact centre.
    bump = (nearest - q * dot(nearest, q)) * (2.4f * t / std::max(angle, 1e-4f) * dimpleRadius);
    c = shade(c, 0.97f - 0.05f * (1 - t));
  }
  return {c, bump, 0.5f};
}

BallSurface worldCupBall(Vec3 q) {
  const PanelHit hit = footballPanel(q, pentagons(), hexagons());
  Rgba c = hex(0xfbfbfb);
  c = mix(hex(0xb8bcc6), c, seamMask(hit.seamAngle, 0.014f));
  // Rounded triangles on the hexagon panels, gold and blue in turn.
  static const Polygon triangle = regularPolygon({0, 0}, 0.27f, 3, -kPi / 2);
  float best = 1;
  int which = 0;
  const auto& centres = hexagons();
  for (size_t i = 0; i < centres.size(); ++i) {
    if (dot(q, centres[i]) < 0.75f) continue;
    const auto uv = TangentFrame(centres[i]).project(q);
    // Subtracting 0.05 grows the triangle by that much on all sides, which rounds its corners.
    const float d = triangle.distance({uv[0], uv[1]}) - 0.05f;
    if (d < best) {
      best = d;
      which = static_cast<int>(i);
    }
  }
  // Colours alternate by position in the list of centres, so reordering that list would recolour
  // the ball.
  const Rgba motif = which % 2 == 0 ? hex(0xd9a21b) : hex(0x1d5bc4);
  c = mix(c, hex(0x22252e), 1 - smoothstep(0.004f, 0.012f, std::abs(best)));
  // Drawn after the outline and fading out before the edge, so the motif hides the outline's inner
  // blur but leaves a dark line around itself.
  c = mix(c, motif, 1 - smoothstep(-0.012f, -0.004f, best));
  return {c, {}, 0.45f};
}

BallSurface plainBall(Vec3 q) {
  Rgba c = mix(hex(0xe4e9f1), hex(0xffffff), sphereNoise(q, 12, 12));
  return {c, {}, 0.4f};
}

}  // namespace kv::assetgen
