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

// False with a message for an unknown option or a missing value.
bool parseCommandLine(int argc, char** argv, CommandLine& out, std::string& error);
const char* usageText();

}  // namespace kv
