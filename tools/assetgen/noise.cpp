/*
 * Turns hashed lattice values into smooth textures: valueNoise blends the four corners round a
 * point, and fbm layers it at rising frequencies.
 */
#include "noise.h"

#include <cmath>

namespace kv::assetgen {

float valueNoise(float x, float y, std::uint32_t seed) {
  const float fx = std::floor(x), fy = std::floor(y);
  const auto ix = static_cast<std::int32_t>(fx), iy = static_cast<std::int32_t>(fy);
  float tx = x - fx, ty = y - fy;
  tx = tx * tx * (3 - 2 * tx);
  ty = ty * ty * (3 - 2 * ty);
  const float a = hashUnit(ix, iy, seed), b = hashUnit(ix + 1, iy, seed);
  const float c = hashUnit(ix, iy + 1, seed), d = hashUnit(ix + 1, iy + 1, seed);
  return (a + (b - a) * tx) + ((c + (d - c) * tx) - (a + (b - a) * tx)) * ty;
}

float fbm(float x, float y, float scale, int octaves, std::uint32_t seed) {
  float sum = 0, amplitude = 0.5f, total = 0, frequency = 1 / scale;
  for (int i = 0; i < octaves; ++i) {
    // Each octave gets its own seed, so the layers do not repeat one pattern.
    sum += amplitude * valueNoise(x * frequency, y * frequency, seed + 101u * i);
    total += amplitude;
    amplitude *= 0.5f;
    frequency *= 2.03f;
  }
  // Dividing by the summed amplitudes, 0.875 for three octaves, keeps the result in 0..1.
  return sum / total;
}

}  // namespace kv::assetgen
