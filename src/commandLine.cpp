#include "commandLine.h"

#include <CLI/CLI.hpp>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <deque>
#include <filesystem>
#include <functional>
#include <limits>
#include <map>
#include <vector>

#include "app/catalogue.h"
#include "app/settings.h"
#include "match/computerOpponent.h"

namespace kv {

const char* usageText() {
  return "usage: korvalo [options]\n"
         "       korvalo simulate --mode MODE --win LABEL --venue VENUE --ball BALL\n"
         "                        --home-quality Q --away-quality Q --matches N --seed S\n"
         "                        [--cap-minutes M] [--resources DIR] [--json]\n"
         "       korvalo simulate-league --seasons N --seed S [--team NAME] [--win LABEL]\n"
         "                               [--resources DIR] [--json]\n"
         "       korvalo replay FILE [--verify] [--json]\n"
         "options:\n"
         "  --headless        no window and no sound; a virtual clock runs as fast as it can\n"
         "  --script FILE     run the commands of FILE (see README)\n"
         "  --trace FILE      write scene, overlay, audio and document events to FILE\n"
         "  --data-dir DIR    keep the documents in DIR\n"
         "  --resources DIR   read data/, Images/, Audio/ and Fonts/ from DIR\n"
         "  --seed N          fix the random generator\n"
         "  --fullscreen      start in full screen (F11 toggles)\n";
}

namespace {

namespace fs = std::filesystem;

constexpr std::uint64_t kMaxSeed = std::numeric_limits<std::uint64_t>::max();
constexpr int kMaxMatches = 1'000'000;
constexpr int kMaxCapMinutes = 24 * 60;
constexpr int kMaxSeasons = 100'000;

// How a command words a refused value: the game says what an option needs, the tools what
// it must be. The rule itself is the same for both.
struct Voice {
  bool game = false;
  std::string refused(std::string_view option, std::string_view accepts, std::string_view value) const {
    return std::string(option) + (game ? " needs " : " must be ") + std::string(accepts) + ", not \"" +
           std::string(value) + "\"";
  }
  std::string missingValue(std::string_view option) const {
    return game ? std::string(option) + " needs a value" : "missing value for " + std::string(option);
  }
};

// A rule checks one value of its option and stores it: empty when accepted, else the
// message.
using Rule = std::function<std::string(const std::string& value)>;

// Digits only, so no sign, blank or other base slips through, and within [low, high].
std::optional<std::uint64_t> wholeNumber(std::string_view text, std::uint64_t low, std::uint64_t high) {
  if (text.empty() || text.find_first_not_of("0123456789") != std::string_view::npos) return std::nullopt;
  std::uint64_t value = 0;
  for (char c : text) {
    const auto digit = static_cast<std::uint64_t>(c - '0');
    if (value > (kMaxSeed - digit) / 10) return std::nullopt;
    value = value * 10 + digit;
  }
  if (value < low || value > high) return std::nullopt;
  return value;
}

Rule wholeNumberRule(const Voice& voice, std::string option, std::uint64_t low, std::uint64_t high,
                     std::function<void(std::uint64_t)> store) {
  const std::string accepts = "a whole number from " + std::to_string(low) + " to " + std::to_string(high);
  return [=](const std::string& value) {
    const auto n = wholeNumber(value, low, high);
    if (!n) return voice.refused(option, accepts, value);
    store(*n);
    return std::string();
  };
}

Rule seedRule(const Voice& voice, std::function<void(std::uint64_t)> store) {
  return wholeNumberRule(voice, "--seed", 0, kMaxSeed, std::move(store));
}

template <std::size_t N>
std::string listOf(const std::array<std::string_view, N>& values) {
  std::string out;
  for (std::string_view v : values) out += (out.empty() ? "\"" : ", \"") + std::string(v) + "\"";
  return out;
}

// A value of one of the game's lists: a mode, a win condition, a venue, a ball, a team.
Rule listedRule(std::string what, std::function<bool(std::string_view)> listed, std::string list, std::string& into) {
  return [what = std::move(what), listed = std::move(listed), list = std::move(list), &into](const std::string& value) {
    if (!listed(value)) return "unknown " + what + " \"" + value + "\"" + (list.empty() ? "" : " (" + list + ")");
    into = value;
    return std::string();
  };
}

Rule winRule(std::string& into) {
  return listedRule("win condition", isWinCondition, "one of " + listOf(kWinConditions), into);
}

// A folder that holds the game's read-only data: empty when it serves, else the message.
std::string resourcesProblem(const std::string& dir) {
  std::error_code ec;
  if (!fs::is_directory(dir, ec)) return "--resources " + dir + ": no such folder";
  if (!fs::is_regular_file(fs::path(dir) / "data" / "resetDifficult.json", ec))
    return "--resources " + dir + ": holds no data/resetDifficult.json";
  return {};
}

Rule resourcesRule(std::string& into) {
  return [&into](const std::string& value) {
    std::string problem = resourcesProblem(value);
    if (problem.empty()) into = value;
    return problem;
  };
}

Rule textRule(std::string& into) {
  return [&into](const std::string& value) {
    into = value;
    return std::string();
  };
}

// One command's options over CLI11: it splits the words and pairs each option with its
// value; every value then goes through its option's rule, in the order given, and the
// first refusal is the message.
class Parser {
public:
  explicit Parser(Voice voice) : voice_(voice) {
    app_.set_help_flag();
    app_.allow_extras();
    app_.add_flag("--help,-h", help_);
  }

  void value(const std::string& name, Rule rule) {
    std::vector<std::string>& raw = raws_.emplace_back();
    // One word per occurrence; an option given twice is checked twice, and the last one stands.
    CLI::Option* option = app_.add_option(name, raw)->expected(1)->allow_extra_args(false)->multi_option_policy(
        CLI::MultiOptionPolicy::TakeAll);
    rules_[option] = {name, &raw, std::move(rule)};
  }
  void flag(const std::string& name, bool& into) { app_.add_flag(name, into); }
  // A word that is no option, in its place (the replay's FILE); required, once.
  void positional(const std::string& name, std::string& into) {
    positional_ = name;
    app_.add_option(name, into)->expected(1);
    into_ = &into;
  }

  // A tool's words: false with the message, or with kHelpAsked for --help or -h.
  bool parseTool(int argc, char** argv, std::string& error) {
    bool help = false;
    if (!parse(argc, argv, help, error)) return false;
    if (help) error = kHelpAsked;
    return !help;
  }

  // False with the message, or with help set when --help or -h was given.
  bool parse(int argc, char** argv, bool& help, std::string& error) {
    try {
      app_.parse(argc, argv);
    } catch (const CLI::ArgumentMismatch&) {
      // Only a value option as the last word lacks its value: any word after an option is
      // taken as its value.
      error = voice_.missingValue(argc > 1 ? argv[argc - 1] : "");
      return false;
    } catch (const CLI::ParseError& e) {
      error = e.what();
      return false;
    }
    if (!app_.remaining().empty()) {
      const std::string extra = app_.remaining().front();
      error = (extra.rfind("-", 0) == 0 || positional_.empty() ? "unknown option " : "unexpected argument ") + extra;
      return false;
    }
    if (!positional_.empty() && into_->empty() && !help_) {
      error = "which " + positional_ + "? (one is needed)";
      return false;
    }
    std::map<const CLI::Option*, std::size_t> seen;
    for (const CLI::Option* option : app_.parse_order()) {
      auto it = rules_.find(option);
      if (it == rules_.end()) continue;
      const Checked& checked = it->second;
      const std::size_t k = seen[option]++;
      if (k >= checked.raw->size()) continue;
      const std::string& value = (*checked.raw)[k];
      if (value.empty()) {
        error = voice_.missingValue(checked.name);
        return false;
      }
      error = checked.rule(value);
      if (!error.empty()) return false;
    }
    help = help_;
    return true;
  }

private:
  struct Checked {
    std::string name;
    const std::vector<std::string>* raw = nullptr;
    Rule rule;
  };
  Voice voice_;
  CLI::App app_;
  bool help_ = false;
  std::string positional_;
  std::string* into_ = nullptr;
  std::deque<std::vector<std::string>> raws_;
  std::map<const CLI::Option*, Checked> rules_;
};

// The folder exists (or is made) and a file can be created in it.
bool writableFolder(const std::string& dir, std::string& error) {
  std::error_code ec;
  fs::create_directories(dir, ec);
  if (!fs::is_directory(dir, ec)) {
    error = "--data-dir " + dir + ": not a folder and cannot be made one" + (ec ? " (" + ec.message() + ")" : "");
    return false;
  }
  // An unnamed file first: a kill can leave no probe among the documents. Only a file system
  // without unnamed files gets a named probe, removed at once.
  int fd = -1;
#ifdef O_TMPFILE
  fd = ::open(dir.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
  if (fd >= 0) {
    ::close(fd);
    return true;
  }
  if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) {
    error = "--data-dir " + dir + ": the folder cannot be written (" + std::strerror(errno) + ")";
    return false;
  }
#endif
  std::string probe = (fs::path(dir) / ".korvalo-probe-XXXXXX").string();
  fd = ::mkstemp(probe.data());
  if (fd < 0) {
    error = "--data-dir " + dir + ": the folder cannot be written (" + std::strerror(errno) + ")";
    return false;
  }
  ::close(fd);
  ::unlink(probe.c_str());
  return true;
}

}  // namespace

bool parseCommandLine(int argc, char** argv, CommandLine& out, std::string& error) {
  const Voice game{true};
  Parser parser(game);
  parser.flag("--headless", out.headless);
  parser.flag("--fullscreen", out.fullscreen);
  parser.value("--script", textRule(out.script));
  parser.value("--trace", textRule(out.tracePath));
  parser.value("--data-dir", textRule(out.dataDir));
  // Checked with the other paths once the whole line is read (checkCommandLine).
  parser.value("--resources", textRule(out.resourceDir));
  parser.value("--seed", seedRule(game, [&out](std::uint64_t n) { out.seed = n; }));
  return parser.parse(argc, argv, out.help, error);
}

bool checkCommandLine(const CommandLine& options, std::string& error) {
  std::error_code ec;
  if (!options.script.empty()) {
    if (fs::is_directory(options.script, ec)) {
      error = "--script " + options.script + ": is a folder, not a script";
      return false;
    }
    if (::access(options.script.c_str(), R_OK) != 0) {
      error = "--script " + options.script + ": cannot be read (" + std::strerror(errno) + ")";
      return false;
    }
  }
  if (!options.resourceDir.empty()) {
    error = resourcesProblem(options.resourceDir);
    if (!error.empty()) return false;
  }
  return options.dataDir.empty() || writableFolder(options.dataDir, error);
}

bool parseSimulateArguments(int argc, char** argv, SimulationOptions& options, std::string& error) {
  const Voice voice;
  Parser parser(voice);
  std::string resources;  // the simulation reads none; checked so one command line serves all three
  parser.flag("--json", options.json);
  parser.value("--mode", listedRule("mode", isMode, "one of " + listOf(kModes), options.mode));
  parser.value("--win", winRule(options.winCondition));
  parser.value("--venue", listedRule("venue", isVenue, "", options.venue));
  parser.value("--ball", listedRule("ball", isBall, "", options.ball));
  for (const char* side : {"--home-quality", "--away-quality"}) {
    int& quality = std::string_view(side) == "--home-quality" ? options.homeQuality : options.awayQuality;
    parser.value(side, wholeNumberRule(voice, side, kMinComputerQuality, kMaxComputerQuality,
                                       [&quality](std::uint64_t n) { quality = static_cast<int>(n); }));
  }
  parser.value("--matches", wholeNumberRule(voice, "--matches", 1, kMaxMatches,
                                            [&options](std::uint64_t n) { options.matches = static_cast<int>(n); }));
  parser.value("--seed", seedRule(voice, [&options](std::uint64_t n) { options.seed = n; }));
  parser.value("--cap-minutes", wholeNumberRule(voice, "--cap-minutes", 1, kMaxCapMinutes, [&options](std::uint64_t n) {
                 options.capMinutes = static_cast<double>(n);
               }));
  parser.value("--resources", resourcesRule(resources));
  return parser.parseTool(argc, argv, error);
}

bool parseSimulateLeagueArguments(int argc, char** argv, LeagueSimulationOptions& options, std::string& error) {
  const Voice voice;
  Parser parser(voice);
  parser.flag("--json", options.json);
  parser.value("--seasons", wholeNumberRule(voice, "--seasons", 1, kMaxSeasons,
                                            [&options](std::uint64_t n) { options.seasons = static_cast<int>(n); }));
  parser.value("--seed", seedRule(voice, [&options](std::uint64_t n) { options.seed = n; }));
  parser.value("--team", listedRule("team", isTeam, "a catalogue name such as Costa_Rica", options.team));
  parser.value("--win", winRule(options.winCondition));
  parser.value("--resources", resourcesRule(options.resourceDir));
  return parser.parseTool(argc, argv, error);
}

bool parseReplayArguments(int argc, char** argv, ReplayOptions& options, std::string& error) {
  Parser parser{Voice{}};
  parser.flag("--verify", options.verify);
  parser.flag("--json", options.json);
  parser.positional("FILE", options.file);
  return parser.parseTool(argc, argv, error);
}

int refuseToolArguments(std::string_view tool, const char* usage, const std::string& error) {
  if (error == kHelpAsked) {
    std::printf("%s", usage);
    return 0;
  }
  const std::string name(tool);
  std::fprintf(stderr, "korvalo %s: %s (korvalo %s --help lists the options)\n", name.c_str(), error.c_str(),
               name.c_str());
  return 2;
}

}  // namespace kv
