#pragma once
// The command-line tool over the league simulation:
//   korvalo simulate-league --seasons N --seed S [--team NAME] [--win LABEL] [--json]
#include "competition/simulateLeague.h"

#include <string>

namespace kv {

// Parses the arguments after "simulate-league"; false with a message when unusable.
bool parseSimulateLeagueArguments(int argc, char** argv, LeagueSimulationOptions& options, std::string& error);
std::string formatLeagueSimulation(const LeagueSimulationOptions& options, const LeagueSimulation& run);
std::string formatLeagueSimulationJson(const LeagueSimulationOptions& options, const LeagueSimulation& run);

// The command: 0 on success, 2 for unusable arguments.
int runSimulateLeagueCommand(int argc, char** argv);

}  // namespace kv
