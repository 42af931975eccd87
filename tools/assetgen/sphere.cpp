/*
 * Builds directions on the unit sphere and measures against them for drawing balls. The
 * icosahedron's corners come first and the dodecahedron's directions are derived from them;
 * together the two lists give the panel centres that footballPanel searches. Directions passed in
 * must have unit length, because angles and projections are read straight from dot products.
 */
#include "sphere.h"

#include <algorithm>

namespace kv::assetgen {

Rotation eulerRotation(float ax, float ay, float az) {
  const float cx = std::cos(ax), sx = std::sin(ax), cy = std::cos(ay), sy = std::sin(ay);
  const float cz = std::cos(az), sz = std::sin(az);
  auto mul = [](const Vec3 a[3], const Vec3 b[3], Vec3 out[3]) {
    for (int r = 0; r < 3; ++r) {
      const Vec3 colX{b[0].x, b[1].x, b[2].x}, colY{b[0].y, b[1].y, b[2].y}, colZ{b[0].z, b[1].z, b[2].z};
      out[r] = {dot(a[r], colX), dot(a[r], colY), dot(a[r], colZ)};
    }
  };
  const Vec3 rx[3] = {{1, 0, 0}, {0, cx, -sx}, {0, sx, cx}};
  const Vec3 ry[3] = {{cy, 0, sy}, {0, 1, 0}, {-sy, 0, cy}};
  const Vec3 rz[3] = {{cz, -sz, 0}, {sz, cz, 0}, {0, 0, 1}};
  Vec3 yx[3], zyx[3];
  // Forms rz * ry * rx in two steps. The rightmost factor meets the vector first, so swapping
  // operands would change the order of the turns.
  mul(ry, rx, yx);
  mul(rz, yx, zyx);
  return {{zyx[0], zyx[1], zyx[2]}};
}

std::vector<Vec3> icosahedronDirections() {
  const float phi = (1 + std::sqrt(5.0f)) / 2;
  std::vector<Vec3> v;
  for (float a : {-1.0f, 1.0f})
    for (float b : {-phi, phi}) {
      v.push_back(normalized({0, a, b}));
      v.push_back(normalized({a, b, 0}));
      v.push_back(normalized({b, 0, a}));
    }
  return v;
}

std::vector<Vec3> dodecahedronDirections() {
  const auto ico = icosahedronDirections();
  // Dot products between unit corners are about 0.447 for neighbours, -0.447 for the next ring and
  // -1 for the opposite corner, so the small tolerance picks neighbours only.
  const float neighbour = 1 / std::sqrt(5.0f);
  auto adjacent = [&](Vec3 a, Vec3 b) { return std::abs(dot(a, b) - neighbour) < 1e-3f; };
  std::vector<Vec3> faces;
  for (size_t i = 0; i < ico.size(); ++i)
    for (size_t j = i + 1; j < ico.size(); ++j)
      for (size_t k = j + 1; k < ico.size(); ++k)
        if (adjacent(ico[i], ico[j]) && adjacent(ico[j], ico[k]) && adjacent(ico[i], ico[k]))
          faces.push_back(normalized(ico[i] + ico[j] + ico[k]));
  return faces;
}

std::vector<Vec3> spreadDirections(int count) {
  std::vector<Vec3> v;
  const float golden = 3.14159265f * (3 - std::sqrt(5.0f));
  for (int i = 0; i < count; ++i) {
    // Equal steps in y cut bands of equal area, and the half step keeps points off the poles: a
    // count of 4 gives 0.75, 0.25, -0.25, -0.75.
    const float y = 1 - 2 * (i + 0.5f) / count;
    const float r = std::sqrt(1 - y * y);
    v.push_back({r * std::cos(golden * i), y, r * std::sin(golden * i)});
  }
  return v;
}

PanelHit footballPanel(Vec3 q, const std::vector<Vec3>& pentagons, const std::vector<Vec3>& hexagons) {
  // Angles from a panel centre to the middle of its edges, for a truncated icosahedron blown
  // up onto the sphere; subtracting them makes the nearest-centre split follow the real seams.
  constexpr float pentagonInner = 16.47f * 3.14159265f / 180;
  constexpr float hexagonInner = 20.91f * 3.14159265f / 180;
  float best = 1e9f, second = 1e9f;
  PanelHit hit{false, 0, 0};
  auto consider = [&](float d, bool pentagon, int index) {
    if (d < best) {
      second = best;
      best = d;
      hit.pentagon = pentagon;
      hit.index = index;
    } else if (d < second) {
      second = d;
    }
  };
  for (size_t i = 0; i < pentagons.size(); ++i)
    consider(angleBetween(q, pentagons[i]) - pentagonInner, true, static_cast<int>(i));
  for (size_t i = 0; i < hexagons.size(); ++i)
    consider(angleBetween(q, hexagons[i]) - hexagonInner, false, static_cast<int>(i));
  // Moving towards the neighbouring centre raises one distance as it lowers the other, so the gap
  // closes at twice the speed of approach.
  hit.seamAngle = (second - best) / 2;
  return hit;
}

TangentFrame::TangentFrame(Vec3 c) : centre(c) {
  // A helper nearly parallel to c would make the cross product vanish, so directions near the y
  // axis use x.
  const Vec3 helper = std::abs(c.y) < 0.9f ? Vec3{0, 1, 0} : Vec3{1, 0, 0};
  u = normalized(cross(helper, c));
  v = cross(c, u);
}

std::array<float, 2> TangentFrame::project(Vec3 q) const {
  const float h = std::max(dot(q, centre), 1e-4f);
  return {dot(q, u) / h, dot(q, v) / h};
}

}  // namespace kv::assetgen
