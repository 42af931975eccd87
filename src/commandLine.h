#pragma once
// The command lines of the game and of its two tools, read by one parser (over CLI11) with
// one rule per option: an option two commands share (--seed, --resources, --win, --json)
// accepts exactly the same values in each.
//   korvalo [--headless] [--script FILE] [--trace FILE] [--data-dir DIR] [--resources DIR]
//           [--seed N] [--fullscreen]
//   korvalo simulate [--mode MODE] [--win LABEL] [--venue VENUE] [--ball BALL]
//                    [--home-quality Q] [--away-quality Q] [--matches N] [--seed S]
//                    [--cap-minutes M] [--resources DIR] [--json]
//   korvalo simulate-league [--seasons N] [--seed S] [--team NAME] [--win LABEL]
//                           [--resources DIR] [--json]
//   korvalo replay FILE [--verify] [--json]
// Every message is one line naming the option and what it takes.
#include "competition/simulateLeague.h"
#include "match/engineSimulation.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kv {

struct CommandLine {
  bool headless = false;
  bool fullscreen = false;
  bool help = false;
  std::string script;
  std::string tracePath;
  std::string dataDir;
  std::string resourceDir;
  std::optional<std::uint64_t> seed;
};

// The game's options (argv[0] is the program). False with a message for an unknown option,
// a missing or empty value, or a bad seed.
bool parseCommandLine(int argc, char** argv, CommandLine& out, std::string& error);
// False with a message when a named path cannot serve: a script that is a folder or cannot
// be read, a resources folder without the game's data, a documents folder that cannot be
// made or written (every write would fail silently otherwise).
bool checkCommandLine(const CommandLine& options, std::string& error);
const char* usageText();

// What a tool's --help or -h sets as the error, beside returning false: print the usage.
inline constexpr std::string_view kHelpAsked = "help";

// A tool's answer to words it did not run with: its usage on stdout and 0 for kHelpAsked,
// else one line on stderr and 2.
int refuseToolArguments(std::string_view tool, const char* usage, const std::string& error);

// The options after the word "simulate" (argv[0]); false with a message when they are not
// usable, or with kHelpAsked.
bool parseSimulateArguments(int argc, char** argv, SimulationOptions& options, std::string& error);
// The options after the word "simulate-league" (argv[0]), as parseSimulateArguments.
bool parseSimulateLeagueArguments(int argc, char** argv, LeagueSimulationOptions& options, std::string& error);

struct ReplayOptions {
  std::string file;  // the replay, by path
  bool verify = false;
  bool json = false;
};
// The words after "replay" (argv[0]): exactly one FILE and the flags, as parseSimulateArguments.
bool parseReplayArguments(int argc, char** argv, ReplayOptions& options, std::string& error);

}  // namespace kv
