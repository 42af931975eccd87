// The report of a replay played again: the tool's --json, and the page's own check of a
// replay. A file of its own, so that the page's build links it without the tools' parser.
#include "replayCommand.h"

#include <string>

#include "match/replay.h"
#include "match/replayDocuments.h"
#include "match/replayRun.h"

namespace kv {

Json replayReport(const std::string& file, const Replay& replay, const ReplayVerdict& verdict) {
  const ReplayOutcome& o = verdict.outcome;
  Json out = Json::object();
  out["file"] = file;
  out["homeTeam"] = replay.setup.homeTeam;
  out["awayTeam"] = replay.setup.awayTeam;
  out["mode"] = replay.setup.mode;
  out["winCondition"] = replay.setup.winCondition;
  out["gameCondition"] = replay.setup.gameCondition;
  out["recordedBy"] = replay.build;
  out["playedBy"] = std::string(replayBuild());
  out["homeGoals"] = o.homeGoals;
  out["awayGoals"] = o.awayGoals;
  out["ended"] = o.ended;
  out["quit"] = o.quit;
  out["endStep"] = o.endStep;
  out["checksum"] = checksumText(o.checksum);
  out["recorded"] = {{"homeGoals", replay.end.homeGoals},
                     {"awayGoals", replay.end.awayGoals},
                     {"quit", replay.end.quit},
                     {"endStep", replay.end.step},
                     {"checksum", checksumText(replay.end.checksum)}};
  out["scoreAgrees"] = verdict.scoreAgrees;
  out["checksumAgrees"] = verdict.checksumAgrees;
  return out;
}

}  // namespace kv

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

#include "platform/webPage.h"

// The browser build's own "korvalo replay --verify --json", for the page (and the browser
// test): plays again the replay at kOpenedFile and gives the report, or {"problem": ...}.
extern "C" EMSCRIPTEN_KEEPALIVE const char* korvalo_verify_replay() {
  static std::string report;
  const kv::ReplayRead read = kv::readReplayFile(kv::kOpenedFile);
  report = read.replay ? kv::replayReport(kv::kOpenedFile, *read.replay, kv::verifyReplay(*read.replay)).dump()
                       : kv::Json({{"problem", kv::describeProblem(read)}}).dump();
  return report.c_str();
}
#endif
