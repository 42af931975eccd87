// korvalo simulate-league: its arguments, and the seasons it prints.
#include "simulateLeagueCommand.h"

#include "app/catalogue.h"
#include "app/quality.h"
#include "app/settings.h"
#include "platform/storage.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <nlohmann/json.hpp>

namespace kv {

namespace {

constexpr int kMaxSeasons = 100'000;

const char* kUsage =
    "usage: korvalo simulate-league [--seasons N] [--seed S] [--team NAME] [--win LABEL]\n"
    "                               [--resources DIR] [--json]\n"
    "  plays whole league seasons with every match simulated from the default qualities;\n"
    "  defaults: 10 seasons, seed 1, a team drawn from the seed, \"1 minute\"\n";

bool wholeNumber(std::string_view text, long long low, long long high, long long& out) {
  if (text.empty() || text[0] == '-' || text[0] == '+') return false;
  const std::string copy(text);
  char* end = nullptr;
  errno = 0;
  const long long value = std::strtoll(copy.c_str(), &end, 10);
  if (errno != 0 || *end != '\0' || value < low || value > high) return false;
  out = value;
  return true;
}

std::string divisionName(int division) { return division == kNoDivision ? "outside" : std::to_string(division); }

std::vector<std::string> namesOf(const std::vector<TeamRecord>& list) {
  std::vector<std::string> names;
  for (const TeamRecord& r : list) names.push_back(r.name);
  return names;
}

}  // namespace

bool parseSimulateLeagueArguments(int argc, char** argv, LeagueSimulationOptions& options, std::string& error) {
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--json") {
      options.json = true;
      continue;
    }
    if (arg == "--help" || arg == "-h") return error = "help", false;
    if (i + 1 >= argc) return error = "missing value for " + std::string(arg), false;
    const std::string_view value = argv[++i];
    long long number = 0;
    if (arg == "--seasons") {
      if (!wholeNumber(value, 1, kMaxSeasons, number))
        return error = "--seasons must be a whole number from 1 to " + std::to_string(kMaxSeasons), false;
      options.seasons = int(number);
    } else if (arg == "--seed") {
      if (!wholeNumber(value, 0, std::numeric_limits<long long>::max(), number))
        return error = "--seed must be a whole number from 0 up, not \"" + std::string(value) + "\"", false;
      options.seed = std::uint64_t(number);
    } else if (arg == "--team") {
      if (!isTeam(value))
        return error = "unknown team \"" + std::string(value) + "\" (a catalogue name such as Costa_Rica)", false;
      options.team = value;
    } else if (arg == "--win") {
      if (!isWinCondition(value)) return error = "unknown win condition \"" + std::string(value) + "\"", false;
      options.winCondition = value;
    } else if (arg == "--resources") {
      options.resourceDir = value;
    } else {
      return error = "unknown option " + std::string(arg), false;
    }
  }
  return true;
}

std::string formatLeagueSimulation(const LeagueSimulationOptions& o, const LeagueSimulation& run) {
  std::string out = "team " + run.team + " (quality " + std::to_string(run.quality) + "), win \"" + o.winCondition +
                    "\", seed " + std::to_string(o.seed) + "\n";
  int titles = 0, promotions = 0, relegations = 0, firstTopSeason = 0;
  for (const SimulatedSeason& s : run.seasons) {
    out += "season " + std::to_string(s.season) + ": division " + std::to_string(s.division) + ", place " +
           std::to_string(s.place) + ", " + s.outcome.outcome + ", next " + divisionName(s.outcome.division) + "\n";
    for (int n : {1, 2, 3, 4, kNoDivision}) {
      out += n == kNoDivision ? "  outside   :" : "  division " + std::to_string(n) + ":";
      for (const std::string& name : namesOf(s.finalTables.list(n))) out += " " + name;
      out += "\n";
    }
    titles += s.outcome.outcome == "WIN";
    promotions += s.outcome.outcome == "promoted";
    relegations += s.outcome.outcome == "relegated";
    if (!firstTopSeason && s.division == 1) firstTopSeason = s.season;
  }
  out += "seasons " + std::to_string(run.seasons.size()) + ", titles " + std::to_string(titles) + ", promotions " +
         std::to_string(promotions) + ", relegations " + std::to_string(relegations) + ", first season in division 1 " +
         (firstTopSeason ? std::to_string(firstTopSeason) : std::string("none")) + "\n";
  return out;
}

std::string formatLeagueSimulationJson(const LeagueSimulationOptions& o, const LeagueSimulation& run) {
  nlohmann::ordered_json out;
  out["team"] = run.team;
  out["quality"] = run.quality;
  out["winCondition"] = o.winCondition;
  out["seed"] = o.seed;
  out["seasons"] = nlohmann::ordered_json::array();
  for (const SimulatedSeason& s : run.seasons) {
    nlohmann::ordered_json season;
    season["season"] = s.season;
    season["division"] = s.division;
    season["place"] = s.place;
    season["outcome"] = s.outcome.outcome;
    season["nextDivision"] = s.outcome.division == kNoDivision ? nlohmann::ordered_json("noDivision")
                                                               : nlohmann::ordered_json(s.outcome.division);
    for (int n = 1; n <= kDivisions; ++n) season["divisions"][std::to_string(n)] = namesOf(s.finalTables.list(n));
    season["divisions"]["noDivision"] = namesOf(s.finalTables.noDivision);
    out["seasons"].push_back(std::move(season));
  }
  return out.dump(2) + "\n";
}

int runSimulateLeagueCommand(int argc, char** argv) {
  LeagueSimulationOptions options;
  std::string error;
  if (!parseSimulateLeagueArguments(argc, argv, options, error)) {
    if (error == "help") return std::printf("%s", kUsage), 0;
    std::fprintf(stderr, "korvalo simulate-league: %s\n%s", error.c_str(), kUsage);
    return 2;
  }
  const Storage resources(std::string(),
                          options.resourceDir.empty() ? Storage::defaultResourceDir() : options.resourceDir);
  const Qualities qualities = Qualities::fromTable(defaultQualityTable(resources));
  const LeagueSimulation run = runLeagueSimulation(options, qualities);
  const std::string text =
      options.json ? formatLeagueSimulationJson(options, run) : formatLeagueSimulation(options, run);
  std::fputs(text.c_str(), stdout);
  return 0;
}

}  // namespace kv
