// The simulate command's words: each checked with a clear message, and a bad one is exit
// status 2.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "simulateCommand.h"

namespace kv {
namespace {

// The pointers lead into the strings' own buffers, so `words` must outlive the result and must not
// be changed while it is in use. It is taken by non-const reference because data() has to give a
// writable char*.
std::vector<char*> argv(std::vector<std::string>& words) {
  std::vector<char*> out;
  for (auto& w : words) out.push_back(w.data());
  return out;
}

TEST(MatchSimulate, ArgumentsAreCheckedWithAClearMessage) {
  struct Case {
    std::vector<std::string> words;
    const char* message;  // empty: accepted
  };
  const std::vector<Case> cases = {
      {{"simulate", "--mode", "2 vs 2", "--win", "3 goals", "--home-quality", "6", "--json"}, ""},
      {{"simulate", "--mode", "5-a-side"}, "unknown mode"},
      {{"simulate", "--win", "4 goals"}, "unknown win condition"},
      {{"simulate", "--venue", "moon"}, "unknown venue"},
      {{"simulate", "--ball", "random"}, "unknown ball"},
      {{"simulate", "--home-quality", "7"}, "--home-quality must be"},
      {{"simulate", "--away-quality", "2.5"}, "--away-quality must be"},
      {{"simulate", "--matches", "0"}, "--matches must be"},
      {{"simulate", "--seed", "-1"}, "--seed must be"},
      {{"simulate", "--matches"}, "missing value"},
      {{"simulate", "--colour", "red"}, "unknown option"},
  };
  // Copied by value: the table is const, while argv() needs words it can point into as writable
  // text.
  for (auto c : cases) {
    SimulationOptions options;
    std::string error;
    auto args = argv(c.words);
    const bool ok = parseSimulateArguments(static_cast<int>(args.size()), args.data(), options, error);
    // The values expected here belong to the single accepted row; another accepted row would need
    // its own.
    if (*c.message == '\0') {
      EXPECT_TRUE(ok) << error;
      EXPECT_EQ(options.mode, "2 vs 2");
      EXPECT_EQ(options.homeQuality, 6);
      EXPECT_TRUE(options.json);
    } else {
      EXPECT_FALSE(ok);
      // A fragment is enough, so the rest of the message may change freely.
      EXPECT_NE(error.find(c.message), std::string::npos) << error;
    }
  }
  // The command itself turns them into exit status 2.
  std::vector<std::string> bad{"simulate", "--matches", "many"};
  // "many" is not a number, so parsing fails before a match is played.
  auto args = argv(bad);
  EXPECT_EQ(runSimulateCommand(static_cast<int>(args.size()), args.data()), 2);
}

}  // namespace
}  // namespace kv
