#pragma once
// Colours with straight (not premultiplied) alpha, components 0..1.

#include <cstdint>

#include "geometry.h"

namespace kv::assetgen {

struct Rgba {
  float r = 0, g = 0, b = 0, a = 1;
};

constexpr Rgba hex(std::uint32_t rgb, float alpha = 1) {
  return {((rgb >> 16) & 0xff) / 255.0f, ((rgb >> 8) & 0xff) / 255.0f, (rgb & 0xff) / 255.0f, alpha};
}
constexpr Rgba grey(float v, float alpha = 1) { return {v, v, v, alpha}; }
constexpr Rgba withAlpha(Rgba c, float alpha) { return {c.r, c.g, c.b, alpha}; }

inline Rgba mix(Rgba a, Rgba b, float t) {
  return {lerp(a.r, b.r, t), lerp(a.g, b.g, t), lerp(a.b, b.b, t), lerp(a.a, b.a, t)};
}
// Multiplies the colour (not the alpha): below 1 darkens, above 1 lightens.
inline Rgba shade(Rgba c, float f) { return {clamp01(c.r * f), clamp01(c.g * f), clamp01(c.b * f), c.a}; }

}  // namespace kv::assetgen
