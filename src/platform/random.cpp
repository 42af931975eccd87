#include "platform/random.h"

namespace kv {

Random& rng() {
  static Random instance;
  return instance;
}

int Random::integer(int a, int b) {
  if (b <= a) return a;
  return std::uniform_int_distribution<int>(a, b)(engine_);
}

double Random::fraction() { return std::uniform_real_distribution<double>(0.0, 1.0)(engine_); }

}  // namespace kv
