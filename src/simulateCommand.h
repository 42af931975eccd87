#pragma once
// The command-line tool over the match simulator:
//   korvalo simulate --mode MODE --win "LABEL" --venue VENUE --ball BALL
//                    --home-quality Q --away-quality Q --matches N --seed S [--json]
#include "match/simulate.h"

#include <string>

namespace kv {

// Parses arguments after the word "simulate" (argv[0]); false with a message when they
// are not usable.
bool parseSimulateArguments(int argc, char** argv, SimulationOptions& options, std::string& error);
std::string formatSummary(const SimulationOptions& options, const SimulationSummary& summary);
std::string formatSummaryJson(const SimulationOptions& options, const SimulationSummary& summary);

// The command: 0 on success, 2 for unusable arguments (with a message on stderr).
int runSimulateCommand(int argc, char** argv);

}  // namespace kv
