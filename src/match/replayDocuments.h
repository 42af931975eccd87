#pragma once
// The kept replays: one document a match in the folder "replays" beside the other
// documents, named by a number that grows with every match ("replays/replay-000042.json"),
// so the newest is the highest whatever the device's clock says. The last 20 are kept.
#include <cstdint>
#include <string>
#include <vector>

#include "match/replay.h"
#include "platform/storage.h"

namespace kv {

inline constexpr const char* kReplaysFolder = "replays";
inline constexpr std::size_t kKeptReplays = 20;

// Writes the replay whole and atomically as the newest of the folder, then removes the
// oldest beyond the last kKeptReplays (written first, so a game killed in between keeps
// one too many, never one too few). Gives the new document's name, or "" when it could
// not be written (nothing else is changed then).
std::string keepReplay(const Storage& storage, const Replay& replay);

// The replay in a document of the folder, or in any file by path.
ReplayRead readReplay(const Storage& storage, const std::string& name);
ReplayRead readReplayFile(const std::string& path);

// A row of the list of kept replays.
struct ReplayEntry {
  std::string name;                             // the document
  ReplayProblem problem = ReplayProblem::none;  // none, or newerFormat (it says so)
  int format = 0;
  std::string homeTeam, awayTeam;
  int homeGoals = 0, awayGoals = 0;
  bool quit = false;
  std::string mode, winCondition, gameCondition;
  std::string venue;
  std::int64_t date = 0;
};

// Every kept replay, newest first. A damaged one is left out (and left where it is); one
// of a newer format is listed as such.
std::vector<ReplayEntry> listReplays(const Storage& storage);

// The number in a replay's document name, or -1 for a name that is not one of ours.
long long replayNumber(const std::string& name);

}  // namespace kv
