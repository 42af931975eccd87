#pragma once
// The command-line tool over the match simulator:
//   korvalo simulate --mode MODE --win "LABEL" --venue VENUE --ball BALL
//                    --home-quality Q --away-quality Q --matches N --seed S
//                    [--cap-minutes M] [--resources DIR] [--json]
// Its arguments are read by the one parser of commandLine.h.
#include "match/engineSimulation.h"

#include <string>

#include "commandLine.h"

namespace kv {

std::string formatSummary(const SimulationOptions& options, const SimulationSummary& summary);
std::string formatSummaryJson(const SimulationOptions& options, const SimulationSummary& summary);

// The command: 0 on success, 2 for unusable arguments (with a message on stderr).
int runSimulateCommand(int argc, char** argv);

}  // namespace kv
