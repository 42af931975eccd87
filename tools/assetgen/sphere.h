#pragma once
// 3D helpers for drawing balls: directions on the unit sphere and the panel layouts of real balls.

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace kv::assetgen {

struct Vec3 {
  float x = 0, y = 0, z = 0;
};

constexpr Vec3 operator+(Vec3 a, Vec3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
constexpr Vec3 operator-(Vec3 a, Vec3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
constexpr Vec3 operator*(Vec3 a, float s) { return {a.x * s, a.y * s, a.z * s}; }
constexpr float dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
constexpr Vec3 cross(Vec3 a, Vec3 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
inline Vec3 normalized(Vec3 a) {
  const float l = std::sqrt(dot(a, a));
  return l > 0 ? a * (1 / l) : Vec3{0, 0, 1};
}
inline float angleBetween(Vec3 a, Vec3 b) { return std::acos(std::clamp(dot(a, b), -1.0f, 1.0f)); }

// A rotation as three orthonormal rows.
struct Rotation {
  Vec3 rows[3];
  Vec3 apply(Vec3 v) const { return {dot(rows[0], v), dot(rows[1], v), dot(rows[2], v)}; }
  Vec3 applyInverse(Vec3 v) const { return rows[0] * v.x + rows[1] * v.y + rows[2] * v.z; }
};
// Rotation about x, then y, then z (radians).
Rotation eulerRotation(float ax, float ay, float az);

// The 12 vertices of an icosahedron: the pentagon centres of a classic football.
std::vector<Vec3> icosahedronDirections();
// The 20 face centres of that icosahedron: the hexagon centres.
std::vector<Vec3> dodecahedronDirections();
// Evenly spread points (a Fibonacci spiral), for dimples.
std::vector<Vec3> spreadDirections(int count);

// Which panel of a football a direction is on, and how far (radians) from the nearest seam.
struct PanelHit {
  bool pentagon;
  int index;        // into the pentagon or hexagon list
  float seamAngle;  // distance to the panel's edge
};
PanelHit footballPanel(Vec3 q, const std::vector<Vec3>& pentagons, const std::vector<Vec3>& hexagons);

// A tangent-plane frame around a direction, for drawing flat motifs onto the sphere.
struct TangentFrame {
  Vec3 centre, u, v;
  explicit TangentFrame(Vec3 c);
  // Gnomonic coordinates of q seen from the centre (only meaningful on the centre's hemisphere).
  std::array<float, 2> project(Vec3 q) const;
};

}  // namespace kv::assetgen
