// korvalo simulate: the summary it prints (its arguments are read in commandLine.cpp).
#include "simulateCommand.h"

#include <cstdio>
#include <nlohmann/json.hpp>

#include "commandLine.h"

namespace kv {

namespace {

// Handed to refuseToolArguments when parsing fails. The defaults are plain text here, so a changed
// default must be changed in this text by hand.
const char* kUsage =
    "usage: korvalo simulate [--mode MODE] [--win LABEL] [--venue VENUE] [--ball BALL]\n"
    "                        [--home-quality 1..6] [--away-quality 1..6] [--matches N]\n"
    "                        [--seed S] [--cap-minutes M] [--resources DIR] [--json]\n"
    "  MODE: \"4-a-side\", \"2 vs 2\" or \"halfline\"; LABEL: \"1 minute\" ... \"10 goals\"\n"
    "  defaults: 4-a-side, \"1 minute\", neighborhood, old, qualities 3 and 3, 10 matches,\n"
    "  seed 1, matches stopped after 30 minutes of match time\n";

}  // namespace

// The text form for a reader; it leaves out the frame count, which only the JSON form gives.
std::string formatSummary(const SimulationOptions& o, const SimulationSummary& s) {
  char buffer[1024];
  // With no matches the factor is 0, so both averages print 0.00 instead of dividing by zero. Ten
  // home goals in 4 matches give 10 * 0.25, printed as 2.50.
  const double perMatch = s.matches > 0 ? 1.0 / s.matches : 0;
  // The arguments must follow the order and types of the conversions. The seed is cast because
  // %llu needs exactly unsigned long long. Output past 1023 characters is cut, not written beyond
  // the buffer.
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
  // ordered_json keeps members in the order they are assigned, where plain json would sort them by
  // name.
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

// Arguments are parsed before anything runs, so a refusal prints no summary and its result becomes
// the exit code.
int runSimulateCommand(int argc, char** argv) {
  SimulationOptions options;
  std::string error;
  if (!parseSimulateArguments(argc, argv, options, error)) return refuseToolArguments("simulate", kUsage, error);
  const SimulationSummary summary = runSimulation(options);
  const std::string text = options.json ? formatSummaryJson(options, summary) : formatSummary(options, summary);
  // fputs prints the text as it is, so a percent sign in an option is not taken for a conversion.
  std::fputs(text.c_str(), stdout);
  return 0;
}

}  // namespace kv
