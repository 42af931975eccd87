/*
 * Runs the replay tool from arguments to exit status: the file is read, played again by
 * verifyReplay, and the result printed as JSON or text. The comparison with the recording is made
 * on each run that gets that far; --verify decides only whether the text tells of it and whether a
 * difference changes the status. A file that cannot be read as a replay is reported on stderr,
 * which keeps stdout for results.
 */
#include "replayCommand.h"

#include <cinttypes>
#include <cstdio>
#include <string>

#include "match/replay.h"
#include "match/replayDocuments.h"
#include "match/replayRun.h"

#include "commandLine.h"

namespace kv {

namespace {

const char* kUsage =
    "usage: korvalo replay FILE [--verify] [--json]\n"
    "  plays the replay in FILE again, headless, and prints its final score; with --verify\n"
    "  the status is 1 when the score or the checksum of the final bodies differs from the\n"
    "  recorded one\n";

std::string scoreLine(const Replay& r, int home, int away) {
  return replayScoreLine(r.setup.homeTeam, home, away, r.setup.awayTeam);
}

}  // namespace

int runReplayCommand(int argc, char** argv) {
  ReplayOptions options;
  std::string error;
  if (!parseReplayArguments(argc, argv, options, error)) return refuseToolArguments("replay", kUsage, error);
  const std::string& file = options.file;
  const bool verify = options.verify, json = options.json;
  const ReplayRead read = readReplayFile(file);
  if (!read.replay) {
    std::fprintf(stderr, "korvalo replay: %s: %s\n", file.c_str(), describeProblem(read).c_str());
    return 2;
  }
  const Replay& replay = *read.replay;
  const ReplayVerdict verdict = verifyReplay(replay);
  const ReplayOutcome& o = verdict.outcome;
  const bool agrees = verdict.agrees();

  // The JSON report carries the comparison itself, so the verified and differs lines belong to the
  // text form only.
  if (json) {
    std::printf("%s\n", replayReport(file, replay, verdict).dump(2).c_str());
  } else {
    // An unfinished match is tested first, so "(quit)" appears only for one that ended.
    std::printf("%s%s\n", scoreLine(replay, o.homeGoals, o.awayGoals).c_str(),
                !o.ended ? " (the match had not ended where the replay stops)"
                : o.quit ? " (quit)"
                         : "");
    if (verify && agrees) {
      std::printf("verified: the score and the final bodies (checksum %s at step %" PRId64 ") are as recorded\n",
                  checksumText(o.checksum).c_str(), o.endStep);
    } else if (verify) {
      std::printf(
          "differs: recorded %s%s, checksum %s at step %" PRId64 "; played again checksum %s at step %" PRId64 "\n",
          scoreLine(replay, replay.end.homeGoals, replay.end.awayGoals).c_str(), replay.end.quit ? " (quit)" : "",
          checksumText(replay.end.checksum).c_str(), replay.end.step, checksumText(o.checksum).c_str(), o.endStep);
      // Builds are compared only after a difference, and a replay that names no build gets no such
      // note.
      if (!replay.build.empty() && replay.build != replayBuild())
        std::printf("(recorded by the %s build, played again by the %s build: their maths libraries differ)\n",
                    replay.build.c_str(), std::string(replayBuild()).c_str());
    }
  }
  return verify && !agrees ? 1 : 0;
}

}  // namespace kv
