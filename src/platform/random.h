#pragma once
// The process's one pseudo-random generator: seeded from the clock in whole seconds at
// start-up, or fixed with --seed for repeatable runs.
#include <cstdint>
#include <random>

namespace kv {

class Random {
public:
  explicit Random(std::uint64_t seed = 0) : engine_(seed) {}
  void seed(std::uint64_t seed) { engine_.seed(seed); }
  // Uniform whole number in [a, b], both ends included (b < a gives a).
  int integer(int a, int b);
  // Uniform fraction in [0, 1).
  double fraction();
  // 64 raw bits, to seed a generator of its own (a match's, so it can be played again).
  std::uint64_t bits() { return engine_(); }

private:
  std::mt19937_64 engine_;
};

// The generator every rule of the game draws from.
Random& rng();

}  // namespace kv
