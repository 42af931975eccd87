/*
 * Gives the rasterizer its arithmetic: points and directions as Vec2, scalar easing and
 * interpolation, and boxes that bound a shape. Everything is a function of its arguments and
 * returns a new value, so there is no shared state and no order of calls to keep. Angles are in
 * radians, and with y growing downwards a positive angle turns clockwise on screen.
 */
#pragma once
// Small 2D vector and box types for the rasterizer.

#include <algorithm>
#include <cmath>

namespace kv::assetgen {

constexpr float kPi = 3.14159265358979f;

struct Vec2 {
  float x = 0, y = 0;
};

constexpr Vec2 operator+(Vec2 a, Vec2 b) { return {a.x + b.x, a.y + b.y}; }
constexpr Vec2 operator-(Vec2 a, Vec2 b) { return {a.x - b.x, a.y - b.y}; }
constexpr Vec2 operator*(Vec2 a, float s) { return {a.x * s, a.y * s}; }
constexpr Vec2 operator*(float s, Vec2 a) { return {a.x * s, a.y * s}; }
constexpr float dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }
constexpr float cross(Vec2 a, Vec2 b) { return a.x * b.y - a.y * b.x; }
inline float length(Vec2 a) { return std::sqrt(dot(a, a)); }
// A zero vector comes back as zero instead of being divided by its length.
inline Vec2 normalized(Vec2 a) {
  const float l = length(a);
  return l > 0 ? a * (1 / l) : Vec2{};
}
inline Vec2 rotated(Vec2 a, float angle) {
  const float c = std::cos(angle), s = std::sin(angle);
  return {a.x * c - a.y * s, a.x * s + a.y * c};
}
inline Vec2 polar(Vec2 centre, float radius, float angle) {
  return {centre.x + radius * std::cos(angle), centre.y + radius * std::sin(angle)};
}

inline float clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
// The edges must differ, as their distance is the divisor; halfway between them the result is 0.5.
inline float smoothstep(float e0, float e1, float v) {
  const float t = clamp01((v - e0) / (e1 - e0));
  return t * t * (3 - 2 * t);
}
// t is not clamped, so values outside 0..1 extrapolate.
inline float lerp(float a, float b, float t) { return a + (b - a) * t; }

// Axis-aligned box in drawing units; used to limit the pixels a shape can touch.
struct Box {
  float x0 = 0, y0 = 0, x1 = 0, y1 = 0;

  static constexpr Box everything() { return {-1e7f, -1e7f, 1e7f, 1e7f}; }
  static constexpr Box around(Vec2 c, float r) { return {c.x - r, c.y - r, c.x + r, c.y + r}; }
  Box grown(float m) const { return {x0 - m, y0 - m, x1 + m, y1 + m}; }
  // Boxes that do not meet give an inverted result: x ranges 0..1 and 2..3 yield x0 = 2, x1 = 1.
  Box intersected(Box o) const {
    return {std::max(x0, o.x0), std::max(y0, o.y0), std::min(x1, o.x1), std::min(y1, o.y1)};
  }
  Box united(Box o) const { return {std::min(x0, o.x0), std::min(y0, o.y0), std::max(x1, o.x1), std::max(y1, o.y1)}; }
};

}  // namespace kv::assetgen
