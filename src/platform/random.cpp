#include "platform/random.h"

#include <cmath>

namespace kv {

Random& rng() {
  static Random instance;
  return instance;
}

// The two draws are written out rather than left to the standard library's distributions,
// whose algorithms each library chooses for itself: the browser build's library draws other
// numbers from the same seed than the desktop's, and a replay recorded on one would play
// another match on the other. Written out, they are exactly the draws of the desktop's
// library (GNU libstdc++), so every seed still gives what it gave there.

// Lemire's multiply-and-reject over one 64-bit draw: the high half of draw x range, drawing
// again while the low half falls in the few values that would favour some results.
int Random::integer(int a, int b) {
  if (b <= a) return a;
  const std::uint64_t range = static_cast<std::uint64_t>(b) - static_cast<std::uint64_t>(a) + 1;
  unsigned __int128 product = static_cast<unsigned __int128>(engine_()) * range;
  auto low = static_cast<std::uint64_t>(product);
  if (low < range) {
    const std::uint64_t threshold = (0 - range) % range;
    while (low < threshold) {
      product = static_cast<unsigned __int128>(engine_()) * range;
      low = static_cast<std::uint64_t>(product);
    }
  }
  return static_cast<int>(static_cast<std::uint64_t>(a) + static_cast<std::uint64_t>(product >> 64));
}

// One 64-bit draw over 2^64, rounded to a double; one that rounds up to 1 is the double below it.
double Random::fraction() {
  constexpr double kTwoTo64 = 18446744073709551616.0;
  const double r = static_cast<double>(engine_()) / kTwoTo64;
  return r < 1.0 ? r : std::nextafter(1.0, 0.0);
}

}  // namespace kv
