// The one command-line parser: an option the game and its tools share accepts the same
// values in each of them.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "commandLine.h"

namespace kv {
namespace {

// Parses {word, option, value} with the parser of one command; true when accepted.
using Parse = std::function<bool(std::vector<std::string> words, std::string& error)>;

// The pointers lead into the caller's strings, so words must outlive the result and keep its size
// and contents. No null pointer ends the list, unlike the argv of main, so callers pass the count
// along with it.
std::vector<char*> argv(std::vector<std::string>& words) {
  std::vector<char*> out;
  for (auto& w : words) out.push_back(w.data());
  return out;
}

// One program under test; its name serves as the first word of the line and labels failures.
struct Command {
  const char* name;
  Parse parse;
};

// Wraps parsers with different option types in one signature, so a test can loop over them. The
// options are thrown away, leaving acceptance and the error text to compare. Each lambda takes its
// words by value, which gives argv strings that can be changed and that last until parsing ends.
const std::vector<Command>& commands() {
  static const std::vector<Command> all = {
      {"korvalo",
       [](std::vector<std::string> words, std::string& error) {
         CommandLine options;
         auto args = argv(words);
         // The game accepts a line in two steps, and the second runs just when the first has
         // passed; both must agree to match the single call of the other two.
         return parseCommandLine(int(args.size()), args.data(), options, error) && checkCommandLine(options, error);
       }},
      {"simulate",
       [](std::vector<std::string> words, std::string& error) {
         SimulationOptions options;
         auto args = argv(words);
         return parseSimulateArguments(int(args.size()), args.data(), options, error);
       }},
      {"simulate-league",
       [](std::vector<std::string> words, std::string& error) {
         LeagueSimulationOptions options;
         auto args = argv(words);
         return parseSimulateLeagueArguments(int(args.size()), args.data(), options, error);
       }},
  };
  return all;
}

TEST(CommandLine, EveryCommandTakesTheSameSeeds) {
  struct Case {
    const char* seed;
    bool accepted;
  };
  // A seed is plain ASCII digits that fit 64 unsigned bits: 18446744073709551615 is the largest,
  // and one more is refused instead of wrapping to 0. Signs, spaces, hexadecimal, exponents and
  // fractions are refused, as is the Arabic digit three, a digit in Unicode but not in ASCII.
  const Case cases[] = {
      {"0", true},
      {"7", true},
      {"18446744073709551615", true},
      {"18446744073709551616", false},
      {"+7", false},
      {" 7", false},
      {"7 ", false},
      {"-1", false},
      {"0x10", false},
      {"1e3", false},
      {"7.0", false},
      {"", false},
      {"٣", false},
      {"seven", false},
  };
  for (const Command& command : commands())
    for (const Case& c : cases) {
      std::string error;
      const bool ok = command.parse({command.name, "--seed", c.seed}, error);
      EXPECT_EQ(ok, c.accepted) << command.name << " --seed \"" << c.seed << "\": " << error;
      if (!c.accepted) {
        // The message has to name the option at fault and fit on one line.
        EXPECT_NE(error.find("--seed"), std::string::npos) << command.name << ": " << error;
        EXPECT_EQ(error.find('\n'), std::string::npos) << error;
      }
    }
}

TEST(CommandLine, EveryCommandChecksItsResourcesFolderAlike) {
  const std::string good = KORVALO_TEST_RESOURCES;
  for (const Command& command : commands()) {
    std::string error;
    EXPECT_TRUE(command.parse({command.name, "--resources", good}, error)) << command.name << ": " << error;
    // This folder exists but is one level too deep, so the complaint is about the missing file;
    // the next folder does not exist and gets a different message.
    EXPECT_FALSE(command.parse({command.name, "--resources", good + "/data"}, error)) << command.name;
    EXPECT_NE(error.find("holds no data/resetDifficult.json"), std::string::npos) << command.name << ": " << error;
    EXPECT_FALSE(command.parse({command.name, "--resources", good + "/missing"}, error)) << command.name;
    EXPECT_NE(error.find("no such folder"), std::string::npos) << command.name << ": " << error;
  }
}

TEST(CommandLine, AWordAfterAnOptionsValueIsNoSecondValue) {
  for (const Command& command : commands()) {
    std::string error;
    EXPECT_FALSE(command.parse({command.name, "--seed", "3", "4"}, error)) << command.name;
    // The value of --seed ends with "3", so "4" is read as the next option and refused as one.
    EXPECT_EQ(error, "unknown option 4") << command.name;
    // Given twice, each value is checked and the last one stands.
    EXPECT_FALSE(command.parse({command.name, "--seed", "x", "--seed", "4"}, error)) << command.name;
    EXPECT_TRUE(command.parse({command.name, "--seed", "3", "--seed", "4"}, error)) << command.name << ": " << error;
  }
  // Acceptance alone cannot show which seed won, so one parser is called directly and its options
  // examined: 4 replaces 3, and the flag after them still counts.
  SimulationOptions options;
  std::vector<std::string> words{"simulate", "--seed", "3", "--seed", "4", "--json"};
  auto args = argv(words);
  std::string error;
  ASSERT_TRUE(parseSimulateArguments(int(args.size()), args.data(), options, error)) << error;
  EXPECT_EQ(options.seed, 4u);
  EXPECT_TRUE(options.json);
}

// Flags may stand on either side of the file and be repeated, but a second file is refused, and so
// is --seed, which the other commands take.
TEST(CommandLine, TheReplayToolTakesOneFileAndItsTwoFlags) {
  struct Case {
    std::vector<std::string> words;
    const char* error;  // "" when accepted
  };
  const std::vector<Case> cases = {
      {{"replay", "a.json"}, ""},
      {{"replay", "--verify", "a.json", "--json"}, ""},
      {{"replay", "a.json", "--verify", "--verify"}, ""},
      {{"replay"}, "which FILE? (one is needed)"},
      {{"replay", "--verify"}, "which FILE? (one is needed)"},
      {{"replay", "a.json", "b.json"}, "unexpected argument b.json"},
      {{"replay", "a.json", "--seed", "3"}, "unknown option --seed"},
      {{"replay", "a.json", "-x"}, "unknown option -x"},
  };
  // Copied, because argv needs strings it may point into as changeable, and the table is const.
  for (Case c : cases) {
    ReplayOptions options;
    std::string error;
    auto args = argv(c.words);
    const bool ok = parseReplayArguments(int(args.size()), args.data(), options, error);
    EXPECT_EQ(ok, std::string(c.error).empty()) << c.words.size() << ": " << error;
    // Compared on success too, where the message must have stayed empty.
    EXPECT_EQ(error, c.error);
    if (ok) { EXPECT_EQ(options.file, "a.json"); }
  }
}

}  // namespace
}  // namespace kv
