#pragma once
// The command-line tool over the league simulation:
//   korvalo simulate-league --seasons N --seed S [--team NAME] [--win LABEL]
//                           [--resources DIR] [--json]
// Its arguments are read by the one parser of commandLine.h.
#include "competition/simulateLeague.h"

#include <string>

#include "commandLine.h"

namespace kv {

std::string formatLeagueSimulation(const LeagueSimulationOptions& options, const LeagueSimulation& run);
std::string formatLeagueSimulationJson(const LeagueSimulationOptions& options, const LeagueSimulation& run);

// The command: 0 on success, 2 for unusable arguments.
int runSimulateLeagueCommand(int argc, char** argv);

}  // namespace kv
