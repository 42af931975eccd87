#pragma once
// The command-line tool over replays:
//   korvalo replay FILE [--verify] [--json]
// plays a replay again headless and prints its final score; with --verify it fails when the
// score, the step the match ended at or the checksum of the final bodies differs from what
// the replay recorded. Its arguments are read by the one parser of commandLine.h.
#include <string>

#include "match/replayRun.h"

namespace kv {

// What `--json` prints: the teams and kind of match, which build recorded it and which
// played it again, what it came to then and what it recorded, and whether the two agree.
Json replayReport(const std::string& file, const Replay& replay, const ReplayVerdict& verdict);

// Arguments after the word "replay" (argv[0]). 0 when played (and, with --verify, agreeing);
// 1 when --verify found a difference; 2 for unusable arguments or a file that is no replay
// this game can play (missing, damaged, or of a newer format), with a message on stderr.
int runReplayCommand(int argc, char** argv);

}  // namespace kv
