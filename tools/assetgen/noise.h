#pragma once
// Deterministic randomness for textures: the same seed always gives the same picture and sound.

#include <cstdint>

namespace kv::assetgen {

inline std::uint32_t hash3(std::int32_t x, std::int32_t y, std::uint32_t seed) {
  std::uint32_t h = seed * 0x9E3779B9u;
  h ^= static_cast<std::uint32_t>(x) * 0x85EBCA6Bu;
  h = (h ^ (h >> 15)) * 0x2C1B3C6Du;
  h ^= static_cast<std::uint32_t>(y) * 0xC2B2AE35u;
  h = (h ^ (h >> 13)) * 0x297A2D39u;
  return h ^ (h >> 16);
}
inline float hashUnit(std::int32_t x, std::int32_t y, std::uint32_t seed) {
  return (hash3(x, y, seed) >> 8) * (1.0f / 16777216.0f);
}

// Smooth value noise in 0..1 with a feature size of one unit.
float valueNoise(float x, float y, std::uint32_t seed);
// Sum of octaves of value noise, in 0..1; `scale` is the size of the largest features.
float fbm(float x, float y, float scale, int octaves, std::uint32_t seed);

class Rng {
public:
  explicit Rng(std::uint64_t seed) : state_(seed) {}
  std::uint64_t next() {
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  float unit() { return (next() >> 40) * (1.0f / 16777216.0f); }  // [0, 1)
  float range(float lo, float hi) { return lo + (hi - lo) * unit(); }
  int below(int n) { return static_cast<int>(next() % static_cast<std::uint64_t>(n)); }
  float signedUnit() { return unit() * 2 - 1; }

private:
  std::uint64_t state_;
};

}  // namespace kv::assetgen
