// The game's draws are its own, written out so that every build draws the same numbers; on
// the desktop they must be exactly the standard library's, or every seed would now give
// another match, tournament and league than it did.
#include <gtest/gtest.h>

#include <climits>
#include <random>
#include <utility>

#include "platform/random.h"

namespace kv {
namespace {

TEST(Random, DrawsWhatTheDesktopsStandardLibraryDrew) {
#ifndef __GLIBCXX__
  GTEST_SKIP() << "the desktop's draws are GNU libstdc++'s";
#endif
  const std::pair<int, int> ranges[] = {{1, 3},     {1, 5},       {0, 1},        {100, 300},         {1, 187},
                                        {250, 750}, {-5, 5},      {0, INT_MAX},  {INT_MIN, INT_MAX}, {7, 7},
                                        {1, 79},    {0, 1 << 30}, {-1000000, 1}, {INT_MIN, 0}};
  for (std::uint64_t seed : {0ull, 1ull, 20261223ull, 0xFFFFFFFFFFFFFFFFull}) {
    Random ours(seed);
    std::mt19937_64 theirs(seed);
    for (int i = 0; i < 20000; ++i)
      for (const auto& [a, b] : ranges) {
        // (A range of one value draws nothing, as it never did.)
        const int expected = b <= a ? a : std::uniform_int_distribution<int>(a, b)(theirs);
        ASSERT_EQ(ours.integer(a, b), expected) << a << ".." << b << " draw " << i << " seed " << seed;
      }
    for (int i = 0; i < 200000; ++i) {
      const double expected = std::uniform_real_distribution<double>(0.0, 1.0)(theirs);
      ASSERT_EQ(ours.fraction(), expected) << "fraction " << i << " seed " << seed;
    }
  }
}

TEST(Random, AFractionIsBelowOneAndAWholeNumberWithinItsEnds) {
  Random random(5);
  for (int i = 0; i < 100000; ++i) {
    const double f = random.fraction();
    ASSERT_GE(f, 0.0);
    ASSERT_LT(f, 1.0);
    const int n = random.integer(-3, 4);
    ASSERT_GE(n, -3);
    ASSERT_LE(n, 4);
  }
  EXPECT_EQ(random.integer(9, 2), 9) << "a range that ends before it begins gives its start";
}

}  // namespace
}  // namespace kv
