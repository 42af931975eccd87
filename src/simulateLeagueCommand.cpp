// korvalo simulate-league: the seasons it prints (its arguments are read in commandLine.cpp).
#include "simulateLeagueCommand.h"

#include "app/quality.h"
#include "commandLine.h"
#include "platform/storage.h"

#include <cstdio>
#include <nlohmann/json.hpp>

namespace kv {

namespace {

// Shown through refuseToolArguments when parsing fails; the defaults it lists are plain text and
// have to be kept in step by hand.
const char* kUsage =
    "usage: korvalo simulate-league [--seasons N] [--seed S] [--team NAME] [--win LABEL]\n"
    "                               [--resources DIR] [--json]\n"
    "  plays whole league seasons with every match simulated from the default qualities;\n"
    "  defaults: 10 seasons, seed 1, a team drawn from the seed, \"1 minute\"\n";

// kNoDivision is a marker, not a division to print as a number.
std::string divisionName(int division) { return division == kNoDivision ? "outside" : std::to_string(division); }

// Keeps the order of the records, so names print in the order of the table they come from.
std::vector<std::string> namesOf(const std::vector<TeamRecord>& list) {
  std::vector<std::string> names;
  for (const TeamRecord& r : list) names.push_back(r.name);
  return names;
}

}  // namespace

// One pass over the seasons both writes their lines and gathers the totals for the closing line.
std::string formatLeagueSimulation(const LeagueSimulationOptions& o, const LeagueSimulation& run) {
  std::string out = "team " + run.team + " (quality " + std::to_string(run.quality) + "), win \"" + o.winCondition +
                    "\", seed " + std::to_string(o.seed) + "\n";
  int titles = 0, promotions = 0, relegations = 0, firstTopSeason = 0;
  for (const SimulatedSeason& s : run.seasons) {
    out += "season " + std::to_string(s.season) + ": division " + std::to_string(s.division) + ", place " +
           std::to_string(s.place) + ", " + s.outcome.outcome + ", next " + divisionName(s.outcome.division) + "\n";
    // The divisions are listed by hand here, while the JSON form runs to kDivisions; a change in
    // their number has to be made in this list too.
    for (int n : {1, 2, 3, 4, kNoDivision}) {
      out += n == kNoDivision ? "  outside   :" : "  division " + std::to_string(n) + ":";
      for (const std::string& name : namesOf(s.finalTables.list(n))) out += " " + name;
      out += "\n";
    }
    // Each comparison adds 0 or 1. The outcome must match exactly, and a season with another
    // outcome adds to none of the three totals.
    titles += s.outcome.outcome == "WIN";
    promotions += s.outcome.outcome == "promoted";
    relegations += s.outcome.outcome == "relegated";
    // Zero stands for not yet reached, so only the first season in division 1 is kept: seasons 3
    // and 5 there give 3.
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
  // Set as an array at once, so a run without seasons prints [] and not null.
  out["seasons"] = nlohmann::ordered_json::array();
  for (const SimulatedSeason& s : run.seasons) {
    nlohmann::ordered_json season;
    season["season"] = s.season;
    season["division"] = s.division;
    season["place"] = s.place;
    season["outcome"] = s.outcome.outcome;
    // Both branches are wrapped because the conditional needs one type. The member is therefore a
    // number for a division and a string outside them.
    season["nextDivision"] = s.outcome.division == kNoDivision ? nlohmann::ordered_json("noDivision")
                                                               : nlohmann::ordered_json(s.outcome.division);
    // The first assignment turns the empty value into an object; the keys are text, as JSON
    // requires.
    for (int n = 1; n <= kDivisions; ++n) season["divisions"][std::to_string(n)] = namesOf(s.finalTables.list(n));
    season["divisions"]["noDivision"] = namesOf(s.finalTables.noDivision);
    out["seasons"].push_back(std::move(season));
  }
  return out.dump(2) + "\n";
}

// Arguments are refused before the resources are opened or a season is played.
int runSimulateLeagueCommand(int argc, char** argv) {
  LeagueSimulationOptions options;
  std::string error;
  if (!parseSimulateLeagueArguments(argc, argv, options, error))
    return refuseToolArguments("simulate-league", kUsage, error);
  // An empty resourceDir means none was given, so the default folder is used.
  const Storage resources(std::string(),
                          options.resourceDir.empty() ? Storage::defaultResourceDir() : options.resourceDir);
  // The matches are played from the default table in the resources, so --resources can change the
  // results.
  const Qualities qualities = Qualities::fromTable(defaultQualityTable(resources));
  const LeagueSimulation run = runLeagueSimulation(options, qualities);
  const std::string text =
      options.json ? formatLeagueSimulationJson(options, run) : formatLeagueSimulation(options, run);
  std::fputs(text.c_str(), stdout);
  return 0;
}

}  // namespace kv
