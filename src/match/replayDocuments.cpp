#include "match/replayDocuments.h"

#include "platform/trace.h"

#include <algorithm>
#include <cstdio>
#include <string_view>

namespace kv {

namespace {

constexpr std::string_view kPrefix = "replay-";
constexpr std::string_view kSuffix = ".json";
constexpr std::size_t kMaxDigits = 15;
constexpr long long kMaxReplayNumber = 999'999'999'999'999;  // the largest of kMaxDigits

// The kept replays by number, oldest first.
std::vector<std::pair<long long, std::string>> numbered(const Storage& storage) {
  std::vector<std::pair<long long, std::string>> out;
  for (const std::string& name : storage.documentsIn(kReplaysFolder))
    if (const long long n = replayNumber(name); n >= 0) out.emplace_back(n, name);
  std::sort(out.begin(), out.end());
  return out;
}

std::string nameFor(long long number) {
  char name[64];
  // The padding is a minimum width: 42 becomes 000042, and a number above 999999 simply takes more
  // digits. Order does not suffer, since sorting goes by the parsed number.
  std::snprintf(name, sizeof name, "%s/%.*s%06lld%.*s", kReplaysFolder, static_cast<int>(kPrefix.size()),
                kPrefix.data(), number, static_cast<int>(kSuffix.size()), kSuffix.data());
  return name;
}

}  // namespace

long long replayNumber(const std::string& name) {
  std::string_view file = name;
  const std::string_view folder = std::string_view(kReplaysFolder);
  // The folder is optional, so a bare file name and a full document name give the same number.
  if (file.size() > folder.size() && file.substr(0, folder.size()) == folder && file[folder.size()] == '/')
    file.remove_prefix(folder.size() + 1);
  // The length test comes first so the substr offsets cannot wrap, and its <= demands at least one
  // digit: "replay-.json" is 12 characters, exactly prefix plus suffix, and gives -1.
  if (file.size() <= kPrefix.size() + kSuffix.size() || file.substr(0, kPrefix.size()) != kPrefix ||
      file.substr(file.size() - kSuffix.size()) != kSuffix)
    return -1;
  const std::string_view digits = file.substr(kPrefix.size(), file.size() - kPrefix.size() - kSuffix.size());
  if (digits.size() > kMaxDigits) return -1;
  long long n = 0;
  for (char c : digits) {
    if (c < '0' || c > '9') return -1;
    n = n * 10 + (c - '0');
  }
  return n;
}

std::string keepReplay(const Storage& storage, const Replay& replay) {
  if (!storage.makeFolder(kReplaysFolder)) return {};
  auto kept = numbered(storage);
  // Numbered above every name the list reads, by a name it reads too. Should the highest
  // take the last number (an odd name, never the count of matches played), the kept ones
  // are numbered again from 1 in their order first: oldest first, each onto a name below
  // every one still to move, so a kill between two moves leaves the order as it was.
  if (!kept.empty() && kept.back().first >= kMaxReplayNumber) {
    for (std::size_t i = 0; i < kept.size(); ++i) {
      const long long number = static_cast<long long>(i) + 1;
      if (kept[i].first == number) continue;
      if (!storage.moveDocument(kept[i].second, nameFor(number))) {
        trace().write({{"event", "replay"}, {"kept", false}, {"why", "the replays could not be numbered again"}});
        return {};
      }
      kept[i] = {number, nameFor(number)};
    }
  }
  const long long next = kept.empty() ? 1 : kept.back().first + 1;
  const std::string name = nameFor(next);
  // Never over another file: whatever stands at the name stays, and this replay is not kept.
  if (!storage.writeNewDocument(name, replayToJson(replay), -1)) return {};
  kept.emplace_back(next, name);
  for (std::size_t i = 0; i + kKeptReplays < kept.size(); ++i) {
    if (storage.removeDocument(kept[i].second)) continue;
    // An old replay that will not go: the new one goes instead, so the folder never grows
    // past the kept ones and one more.
    trace().write({{"event", "replay"},
                   {"kept", false},
                   {"why", "the oldest replay " + kept[i].second + " could not be removed"}});
    storage.removeDocument(name);
    return {};
  }
  return name;
}

ReplayRead readReplay(const Storage& storage, const std::string& name) {
  return replayFromJson(storage.readDocument(name, kMaxReplayBytes));
}

ReplayRead readReplayFile(const std::string& path) { return replayFromJson(readJsonFile(path, kMaxReplayBytes)); }

std::vector<ReplayEntry> listReplays(const Storage& storage) {
  std::vector<ReplayEntry> entries;
  auto kept = numbered(storage);
  for (auto it = kept.rbegin(); it != kept.rend(); ++it) {
    const ReplayRead read = readReplay(storage, it->second);
    ReplayEntry entry;
    entry.name = it->second;
    entry.problem = read.problem;
    entry.format = read.format;
    if (read.problem == ReplayProblem::newerFormat) {
      entries.push_back(std::move(entry));
      continue;
    }
    if (!read.replay) continue;
    const Replay& r = *read.replay;
    entry.homeTeam = r.setup.homeTeam;
    entry.awayTeam = r.setup.awayTeam;
    entry.homeGoals = r.end.homeGoals;
    entry.awayGoals = r.end.awayGoals;
    entry.quit = r.end.quit;
    entry.mode = r.setup.mode;
    entry.winCondition = r.setup.winCondition;
    entry.gameCondition = r.setup.gameCondition;
    entry.venue = r.setup.venue;
    entry.date = r.date;
    entries.push_back(std::move(entry));
  }
  return entries;
}

}  // namespace kv
