/*
 * Turns match results into team records, puts those records in ranking order, and converts them
 * and a round's match marks to and from JSON. A result changes two records in place through
 * applyResult; rankOrder then scores each record with rankingScore, and ranked builds the sorted
 * copy from the indices it returns. The readers accept damaged input without failing: a bad count
 * in a team record costs only itself, while a bad member in a mark discards the whole mark.
 * Nothing here reads or writes storage.
 */
#include "competition/standings.h"

#include "app/quality.h"
#include "platform/boundedJson.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace kv {

namespace {

// A count beyond any reachable season stays readable but cannot overflow the score.
constexpr int kMaxCount = 100000;

// Reads through double, so 3.0 counts as 3 while 2.5, -1 and 100001 all read as 0. The range check
// must precede the cast, because converting a double that int cannot hold is undefined.
int countMember(const Json& value, const char* key) {
  auto it = value.find(key);
  if (it == value.end() || !it->is_number()) return 0;
  const double v = it->get<double>();
  if (!std::isfinite(v) || v != std::floor(v) || v < 0 || v > kMaxCount) return 0;
  return static_cast<int>(v);
}

}  // namespace

int Qualities::of(std::string_view team) const {
  const int index = teamIndex(team);
  return index < 0 ? kMinQuality : stars[static_cast<size_t>(index)];
}

Qualities Qualities::fromTable(const Json& table) {
  Qualities q;
  for (size_t i = 0; i < kTeams.size(); ++i) q.stars[i] = qualityOf(table, kTeams[i]);
  return q;
}

// Adds to whatever the records already hold, so applying a match twice counts it twice. A 2-1
// result gives the first team 3 points and goals 2 for, 1 against; the second gets the mirror
// image and no points.
void applyResult(TeamRecord& first, TeamRecord& second, int firstGoals, int secondGoals) {
  first.goalsScored += firstGoals;
  first.goalsConceded += secondGoals;
  second.goalsScored += secondGoals;
  second.goalsConceded += firstGoals;
  if (firstGoals > secondGoals) {
    first.victories += 1;
    second.losses += 1;
    first.points += kPointsForVictory;
  } else if (firstGoals < secondGoals) {
    second.victories += 1;
    first.losses += 1;
    second.points += kPointsForVictory;
  } else {
    first.draws += 1;
    second.draws += 1;
    first.points += kPointsForDraw;
    second.points += kPointsForDraw;
  }
}

// With 7 points, goals 5-3 and quality 4 the score is 70,000,000 + 20,000 + 50 + 4 = 70,020,054.
// The order of criteria holds only while quality stays below 10 and goals scored below 1000;
// beyond that one term spills into the next. The sum needs 64 bits, since 215 points alone would
// overflow a 32-bit int.
std::int64_t rankingScore(const TeamRecord& r, const Qualities& qualities) {
  return std::int64_t(r.points) * 10'000'000 + std::int64_t(r.goalsScored - r.goalsConceded) * 10'000 +
         std::int64_t(r.goalsScored) * 10 + qualities.of(r.name);
}

std::vector<int> rankOrder(const std::vector<TeamRecord>& records, const Qualities& qualities) {
  std::vector<int> order(records.size());
  std::iota(order.begin(), order.end(), 0);
  std::vector<std::int64_t> scores(records.size());
  // Unknown names (teamIndex -1) sort after every catalogue team; then stored order.
  std::vector<int> catalogueKeys(records.size());
  for (size_t i = 0; i < records.size(); ++i) {
    scores[i] = rankingScore(records[i], qualities);
    const int index = teamIndex(records[i].name);
    catalogueKeys[i] = index < 0 ? int(kTeams.size()) : index;
  }
  std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
    // The catalogue key decides only between equal scores, so an unknown name with more points
    // still ranks above a catalogue team.
    if (scores[size_t(a)] != scores[size_t(b)]) return scores[size_t(a)] > scores[size_t(b)];
    return catalogueKeys[size_t(a)] < catalogueKeys[size_t(b)];
  });
  return order;
}

std::vector<TeamRecord> ranked(std::vector<TeamRecord> records, const Qualities& qualities) {
  std::vector<TeamRecord> out;
  out.reserve(records.size());
  // The order is complete before the first move, which matters because moving a record out empties
  // the name that ranking looks up.
  for (int i : rankOrder(records, qualities)) out.push_back(std::move(records[size_t(i)]));
  return out;
}

// The name fills the first member, so it must stay first in TeamRecord.
TeamRecord freshRecord(std::string_view team) { return TeamRecord{std::string(team)}; }

Json toJson(const MatchCountMark& mark) {
  return {{"stars", mark.stars},
          {"teamGoals", mark.teamGoals},
          {"opponentGoals", mark.opponentGoals},
          {"countedFrom", mark.countedFrom}};
}

bool isUnreadRound(const Json& d) {
  if (!d.is_object()) return false;
  const auto read = d.find("hasBeenRead");
  return read != d.end() && read->is_boolean() && !read->get<bool>();
}

namespace {

// A whole number of a round's mark within its bounds; nothing when missing or out of them.
std::optional<int> markInteger(const Json& mark, const char* key, std::int64_t low, std::int64_t high) {
  const auto it = mark.find(key);
  if (it == mark.end()) return std::nullopt;
  // The accepted value is narrowed to int, so callers must pass bounds that int can hold.
  const auto v = boundedInteger(*it, low, high);
  return v ? std::optional(int(*v)) : std::nullopt;
}

// The bounds of the progress record's buckets and counts.
std::optional<int> markStars(const Json& mark) { return markInteger(mark, "stars", 1, 6); }
std::optional<int> markCountedFrom(const Json& mark) { return markInteger(mark, "countedFrom", 0, 100'000'000); }

}  // namespace

std::optional<MatchCountMark> owedMatchCount(const Json& d) {
  if (!isUnreadRound(d)) return std::nullopt;
  const auto m = d.find(kMatchCountMember);
  if (m == d.end() || !m->is_object()) return std::nullopt;
  // Goals as a round stores them.
  const auto stars = markStars(*m), team = markInteger(*m, "teamGoals", 0, 1000),
             opponent = markInteger(*m, "opponentGoals", 0, 1000), from = markCountedFrom(*m);
  if (!stars || !team || !opponent || !from) return std::nullopt;
  return MatchCountMark{*stars, *team, *opponent, *from};
}

// Unlike owedMatchCount, this ignores hasBeenRead, so a mark in a round already read is still
// returned.
std::optional<StartedMatchMark> startedMatch(const Json& d) {
  if (!d.is_object()) return std::nullopt;
  const auto m = d.find(kMatchStartedMember);
  if (m == d.end() || !m->is_object()) return std::nullopt;
  const auto stars = markStars(*m), from = markCountedFrom(*m);
  if (!stars || !from) return std::nullopt;
  return StartedMatchMark{*stars, *from};
}

Json toJson(const TeamRecord& r) {
  return Json{{"name", r.name},     {"victories", r.victories},     {"draws", r.draws},
              {"losses", r.losses}, {"goalsScored", r.goalsScored}, {"goalsConceded", r.goalsConceded},
              {"points", r.points}};
}

TeamRecord teamRecordFromJson(const Json& value) {
  TeamRecord r;
  if (!value.is_object()) return r;
  if (auto it = value.find("name"); it != value.end() && it->is_string()) r.name = it->get<std::string>();
  r.victories = countMember(value, "victories");
  r.draws = countMember(value, "draws");
  r.losses = countMember(value, "losses");
  r.goalsScored = countMember(value, "goalsScored");
  r.goalsConceded = countMember(value, "goalsConceded");
  // Points are taken as stored, not derived from victories and draws.
  r.points = countMember(value, "points");
  return r;
}

}  // namespace kv
