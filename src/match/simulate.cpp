/*
 * Plays computer matches without a display or real-time waiting and reports their totals as text
 * or JSON. The command parses its arguments into one options record, hands that to the simulation
 * and formats the summary it gets back. Matches run one after another on a single physics world
 * and a single random stream, so a match depends on the draws made by those before it. Time inside
 * a match is counted in fixed frames, while a separate steady clock measures how long the whole
 * run took.
 */
#include "match/simulate.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <nlohmann/json.hpp>
#include <string_view>

#include "app/catalogue.h"
#include "app/settings.h"
#include "match/computerOpponent.h"
#include "match/matchEngine.h"
#include "match/touchControl.h"
#include "platform/physics.h"
#include "platform/random.h"

namespace kv {

namespace {

constexpr double kFrameMs = 1000.0 / kFramesPerSecond;
// The cap also keeps the count within int, to which the parsed number is narrowed.
constexpr int kMaxMatches = 1'000'000;
constexpr double kMaxCapMinutes = 24 * 60;

const char* kUsage =
    "usage: korvalo simulate [--mode MODE] [--win LABEL] [--venue VENUE] [--ball BALL]\n"
    "                        [--home-quality 1..6] [--away-quality 1..6] [--matches N]\n"
    "                        [--seed S] [--cap-minutes M] [--json]\n"
    "  MODE: \"4-a-side\", \"2 vs 2\" or \"halfline\"; LABEL: \"1 minute\" ... \"10 goals\"\n"
    "  defaults: 4-a-side, \"1 minute\", neighborhood, old, qualities 3 and 3, 10 matches,\n"
    "  seed 1, matches stopped after 30 minutes of match time\n";

// Takes the text only if strtoll consumes it to the end and the value lies in low to high, both
// included: "12x" stops at the x and is refused. On failure out keeps its old value.
bool wholeNumber(std::string_view text, long long low, long long high, long long& out) {
  // Without this test an empty text would pass as 0, since strtoll then stops at once on the
  // terminating null.
  if (text.empty()) return false;
  char* end = nullptr;
  // strtoll needs a null-terminated string, which a string_view does not promise.
  const std::string copy(text);
  // strtoll sets errno on overflow but does not clear it on success, so an older error would
  // otherwise be taken for this one.
  errno = 0;
  const long long value = std::strtoll(copy.c_str(), &end, 10);
  if (errno != 0 || *end != '\0' || value < low || value > high) return false;
  out = value;
  return true;
}

template <std::size_t N>
std::string listOf(const std::array<std::string_view, N>& values) {
  std::string out;
  // The separator goes before every value but the first: a and b become "a", "b" with their
  // quotes.
  for (std::string_view v : values) out += (out.empty() ? "\"" : ", \"") + std::string(v) + "\"";
  return out;
}

struct MatchOutcome {
  int homeGoals = 0, awayGoals = 0;
  double minutes = 0;
  long long frames = 0;
  bool capped = false;
};

// Plays one match to its end or to the cap. The engine lives only for this call, while the world
// and the random stream belong to the caller and carry on into the next match.
MatchOutcome playOne(Physics& physics, const SimulationOptions& options, Random& random) {
  MatchSetup setup;
  setup.mode = options.mode;
  setup.winCondition = options.winCondition;
  setup.venue = options.venue;
  setup.ball = options.ball;
  // The away side's quality travels in the setup, the home side's in the MatchControl given to the
  // engine.
  setup.opponentQuality = options.awayQuality;
  MatchEngine engine(physics, setup, random, MatchControl{options.homeQuality});
  const double capMs = options.capMinutes * kMsPerMinute;
  // Match time starts at 0 and moves only by kFrameMs a turn, so the machine's speed has no effect
  // on it.
  double now = 0;
  MatchOutcome outcome;
  engine.start(now);
  while (!engine.over()) {
    // Tested after over(), so a match that ends on the very tick that reaches the cap counts as
    // finished, not capped.
    if (engine.playedMs() >= capMs) {
      outcome.capped = true;
      break;
    }
    now += kFrameMs;
    engine.tick(now);
    physics.step();
    // Nothing here reads the engine's events, so they are dropped every frame.
    engine.clearEvents();
    ++outcome.frames;
  }
  // A capped match counts as it stood; a finished one as its result says.
  const auto& result = engine.result();
  outcome.homeGoals = result ? result->homeGoals : engine.homeGoals();
  outcome.awayGoals = result ? result->awayGoals : engine.awayGoals();
  outcome.minutes = engine.playedMs() / kMsPerMinute;
  return outcome;
}

}  // namespace

SimulationSummary runSimulation(const SimulationOptions& options) {
  SimulationSummary summary;
  Random random(options.seed);
  Physics physics;
  // A steady clock, so a change of the system time during the run cannot distort the measured
  // duration.
  const auto began = std::chrono::steady_clock::now();
  for (int i = 0; i < options.matches; ++i) {
    const MatchOutcome outcome = playOne(physics, options, random);
    ++summary.matches;
    summary.homeGoals += outcome.homeGoals;
    summary.awayGoals += outcome.awayGoals;
    // Capped matches are tallied by their score too: one stopped at 2-1 adds to both the home wins
    // and the capped count. Wins, draws and losses therefore add up to the matches.
    if (outcome.homeGoals > outcome.awayGoals)
      ++summary.homeWins;
    else if (outcome.homeGoals < outcome.awayGoals)
      ++summary.awayWins;
    else
      ++summary.draws;
    summary.matchMinutes += outcome.minutes;
    summary.frames += outcome.frames;
    if (outcome.capped) ++summary.capped;
  }
  summary.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
  return summary;
}

// Fills options from argv[1] on; a repeated option keeps its last value. False means stop, with
// the reason in error, or the bare word "help" when usage was asked for. Options read before the
// failure stay changed.
bool parseSimulateArguments(int argc, char** argv, SimulationOptions& options, std::string& error) {
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--json") {
      options.json = true;
      continue;
    }
    if (arg == "--help" || arg == "-h") {
      error = "help";
      return false;
    }
    // The options handled above take no value; from here on one must follow.
    if (i + 1 >= argc) {
      error =
          arg.rfind("--", 0) == 0 ? "missing value for " + std::string(arg) : "unexpected argument " + std::string(arg);
      return false;
    }
    // The next argument is taken as the value whatever it looks like: "--mode --json" is refused
    // as an unknown mode named --json.
    const std::string_view value = argv[++i];
    long long number = 0;
    if (arg == "--mode") {
      // The comma expression stores the message and then returns false; the checks below use the
      // same form.
      if (!isMode(value))
        return error = "unknown mode \"" + std::string(value) + "\" (one of " + listOf(kModes) + ")", false;
      options.mode = value;
    } else if (arg == "--win") {
      if (!isWinCondition(value))
        return error = "unknown win condition \"" + std::string(value) + "\" (one of " + listOf(kWinConditions) + ")",
               false;
      options.winCondition = value;
    } else if (arg == "--venue") {
      if (!isVenue(value)) return error = "unknown venue \"" + std::string(value) + "\"", false;
      options.venue = value;
    } else if (arg == "--ball") {
      if (!isBall(value)) return error = "unknown ball \"" + std::string(value) + "\"", false;
      options.ball = value;
    } else if (arg == "--home-quality" || arg == "--away-quality") {
      // Both options share one check, and the conditional below yields a reference to the field
      // that is to be set.
      if (!wholeNumber(value, kMinComputerQuality, kMaxComputerQuality, number))
        return error = std::string(arg) + " must be a whole number from 1 to 6, not \"" + std::string(value) + "\"",
               false;
      (arg == "--home-quality" ? options.homeQuality : options.awayQuality) = static_cast<int>(number);
    } else if (arg == "--matches") {
      if (!wholeNumber(value, 1, kMaxMatches, number))
        return error = "--matches must be a whole number from 1 to " + std::to_string(kMaxMatches), false;
      options.matches = static_cast<int>(number);
    } else if (arg == "--seed") {
      // The parser works in signed long long, so seeds stop at its maximum although the field is
      // unsigned.
      if (!wholeNumber(value, 0, std::numeric_limits<long long>::max(), number))
        return error = "--seed must be a whole number from 0 up, not \"" + std::string(value) + "\"", false;
      options.seed = static_cast<std::uint64_t>(number);
    } else if (arg == "--cap-minutes") {
      if (!wholeNumber(value, 1, static_cast<long long>(kMaxCapMinutes), number))
        return error = "--cap-minutes must be a whole number from 1 to 1440", false;
      options.capMinutes = static_cast<double>(number);
    } else {
      error = "unknown option " + std::string(arg);
      return false;
    }
  }
  return true;
}

std::string formatSummary(const SimulationOptions& o, const SimulationSummary& s) {
  char buffer[1024];
  // Zero matches gives averages of 0 instead of a division by zero; 25 goals in 10 matches gives
  // 25 * 0.1, printed as 2.50.
  const double perMatch = s.matches > 0 ? 1.0 / s.matches : 0;
  // snprintf cuts the text at the buffer's size, so a line added here must still fit. The seed is
  // cast because %llu requires exactly unsigned long long.
  std::snprintf(buffer, sizeof buffer,
                "mode %s, win \"%s\", venue %s, ball %s, home quality %d, away quality %d, seed %llu\n"
                "matches        %d\n"
                "home wins      %d\n"
                "draws          %d\n"
                "away wins      %d\n"
                "home goals     %lld (%.2f a match)\n"
                "away goals     %lld (%.2f a match)\n"
                "goals a minute %.3f\n"
                "mean length    %.2f minutes\n"
                "capped         %d (at %.0f minutes)\n"
                "wall time      %.2f s (%.0f x real time)\n",
                o.mode.c_str(), o.winCondition.c_str(), o.venue.c_str(), o.ball.c_str(), o.homeQuality, o.awayQuality,
                static_cast<unsigned long long>(o.seed), s.matches, s.homeWins, s.draws, s.awayWins, s.homeGoals,
                static_cast<double>(s.homeGoals) * perMatch, s.awayGoals, static_cast<double>(s.awayGoals) * perMatch,
                s.goalsPerMinute(), s.meanMatchMinutes(), s.capped, o.capMinutes, s.wallSeconds, s.speedUp());
  return buffer;
}

std::string formatSummaryJson(const SimulationOptions& o, const SimulationSummary& s) {
  // The ordered variant writes the keys in the order they are added below; the plain json type
  // would sort them by name.
  nlohmann::ordered_json out;
  out["mode"] = o.mode;
  out["winCondition"] = o.winCondition;
  out["venue"] = o.venue;
  out["ball"] = o.ball;
  out["homeQuality"] = o.homeQuality;
  out["awayQuality"] = o.awayQuality;
  out["seed"] = o.seed;
  out["capMinutes"] = o.capMinutes;
  out["matches"] = s.matches;
  out["homeWins"] = s.homeWins;
  out["draws"] = s.draws;
  out["awayWins"] = s.awayWins;
  out["homeGoals"] = s.homeGoals;
  out["awayGoals"] = s.awayGoals;
  out["goalsPerMinute"] = s.goalsPerMinute();
  out["meanMatchMinutes"] = s.meanMatchMinutes();
  out["capped"] = s.capped;
  out["frames"] = s.frames;
  out["wallSeconds"] = s.wallSeconds;
  out["speedUp"] = s.speedUp();
  return out.dump(2) + "\n";
}

// Returns the exit status: 0 after a run or a help request, 2 for bad arguments. Errors go to
// stderr with the usage, so stdout carries only the summary or the requested help.
int runSimulateCommand(int argc, char** argv) {
  SimulationOptions options;
  std::string error;
  if (!parseSimulateArguments(argc, argv, options, error)) {
    if (error == "help") {
      std::printf("%s", kUsage);
      return 0;
    }
    std::fprintf(stderr, "korvalo simulate: %s\n%s", error.c_str(), kUsage);
    return 2;
  }
  const SimulationSummary summary = runSimulation(options);
  const std::string text = options.json ? formatSummaryJson(options, summary) : formatSummary(options, summary);
  std::fputs(text.c_str(), stdout);
  return 0;
}

}  // namespace kv
