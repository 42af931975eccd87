#pragma once
// The game's command line: korvalo [--headless] [--script FILE] [--trace FILE]
// [--data-dir DIR] [--resources DIR] [--seed N] [--fullscreen]
#include <cstdint>
#include <optional>
#include <string>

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

// False with a message for an unknown option, a missing or empty value, or a bad seed.
bool parseCommandLine(int argc, char** argv, CommandLine& out, std::string& error);
// False with a message when a named path cannot serve: a script that is a folder or cannot
// be read, a resources folder without the game's data, a documents folder that cannot be
// made or written (every write would fail silently otherwise).
bool checkCommandLine(const CommandLine& options, std::string& error);
const char* usageText();

}  // namespace kv
