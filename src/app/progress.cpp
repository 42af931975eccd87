#include "app/progress.h"

#include "platform/random.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace kv {

namespace {

// The eight members and their four counts each.
struct ProgressMember {
  const char* name;
  std::array<const char*, 4> counts;
};

constexpr std::array<const char*, 4> kBucketCounts = {"total", "wins", "draws", "losses"};

// emptyProgress and normalisedProgress both walk this table, so it decides what survives: a count
// raised under a name not listed here would be dropped at the next read.
constexpr std::array<ProgressMember, 8> kLayout = {{
    {"star1", kBucketCounts},
    {"star2", kBucketCounts},
    {"star3", kBucketCounts},
    {"star4", kBucketCounts},
    {"star5", kBucketCounts},
    {"star6", kBucketCounts},
    {"tournament", {"total", "wins", "groupLosses", "knockoutLosses"}},
    {"league", {"wins", "promotions", "relegations", "losses"}},
}};

// What a league season's outcome raises.
struct SeasonOutcome {
  std::string_view outcome;
  const char* count;
};

// Outcomes are compared exactly, upper and lower case included.
constexpr std::array<SeasonOutcome, 4> kSeasonOutcomes = {{
    {"WIN", "wins"},
    {"promoted", "promotions"},
    {"relegated", "relegations"},
    {"lost", "losses"},
}};

// A count as stored: a whole number the game can reach, a fraction cut to one; anything
// else (a negative, NaN, a count no game reaches) reads as 0.
int countValue(const Json& value) {
  if (!value.is_number()) return 0;
  double v = value.get<double>();
  if (!(v > 0) || v >= double(kMaxCount) + 1) return 0;  // negatives and NaN alike
  return static_cast<int>(std::floor(v));
}

const ProgressMember* memberOf(std::string_view name) {
  for (const auto& member : kLayout)
    if (member.name == name) return &member;
  return nullptr;
}

// A member's four counts. Where the first is the total ("star1".."star6", "tournament"),
// the other three are its parts: parts above their total were edited, and the whole member
// reads as 0, since no count of it can be told right.
std::array<int, 4> memberCounts(const Json& record, const ProgressMember& member) {
  std::array<int, 4> counts{};
  if (!record.is_object()) return counts;
  const auto m = record.find(member.name);
  if (m == record.end() || !m->is_object()) return counts;
  for (std::size_t i = 0; i < counts.size(); ++i) {
    const auto c = m->find(member.counts[i]);
    counts[i] = c == m->end() ? 0 : countValue(*c);
  }
  if (std::string_view(member.counts[0]) == "total" &&
      static_cast<long long>(counts[1]) + counts[2] + counts[3] > counts[0])
    counts = {};
  return counts;
}

// A count that has reached kMaxCount stays there. Indexing creates an absent slot as null, which
// countValue reads as 0, so the first raise gives 1.
void raise(Json& record, const std::string& member, const char* count) {
  Json& slot = record[member][count];
  slot = std::min(countValue(slot) + 1, kMaxCount);
}

// A match or a tournament: its total and one part, or nothing once the total is full, so
// the parts never pass it.
void raiseWithTotal(Json& record, const std::string& member, const char* part) {
  if (countValue(record[member]["total"]) >= kMaxCount) return;
  raise(record, member, "total");
  raise(record, member, part);
}

// The change works on a normalised record, so every listed count is there as a number, and a
// missing document starts from zeros. The result is that of the write.
template <typename Change>
bool update(const Storage& storage, Change change) {
  Json record = readProgress(storage);
  change(record);
  return storage.writeDocument(kProgressDocument, record);
}

// Adds one count over the buckets from firstStars upwards: starting at 5, with 7 wins in star5 and
// 2 in star6, it gives 9.
int sumOver(const Json& record, int firstStars, const char* count) {
  int sum = 0;
  for (int stars = firstStars; stars <= kMaxStars; ++stars) sum += progressCount(record, starBucket(stars), count);
  return sum;
}

// An entry outside the picker, such as the -1 of a failed lookup, counts as locked.
template <std::size_t N>
bool available(const std::array<PickerItem, N>& items, const Json& record, int entry) {
  if (entry < 0 || entry >= static_cast<int>(N)) return false;
  return ruleMet(record, items[static_cast<std::size_t>(entry)].rule);
}

template <std::size_t N>
std::string drawAvailable(const std::array<PickerItem, N>& items, const Json& record) {
  // Entry 1 is always available, so this ends; redrawing keeps the pick uniform over the
  // available entries.
  for (;;) {
    // Starting at 1 leaves out "random", so the caller gets a real item. How many draws a call
    // uses varies with what is unlocked.
    int entry = rng().integer(1, static_cast<int>(N) - 1);
    if (available(items, record, entry)) return std::string(items[static_cast<std::size_t>(entry)].value);
  }
}

}  // namespace

// Clamping keeps an out-of-range quality from making a bucket that kLayout does not list.
std::string starBucket(int stars) { return "star" + std::to_string(std::clamp(stars, kMinStars, kMaxStars)); }

Json emptyProgress() {
  Json record = Json::object();
  for (const auto& member : kLayout)
    for (const char* count : member.counts) record[member.name][count] = 0;
  return record;
}

namespace {

std::string damagedCopyName(int copy) {
  return copy == 1 ? kDamagedProgressDocument : "progress.damaged-" + std::to_string(copy) + ".json";
}

// The damaged record moved to the first free copy name; with all taken, over the last.
bool keepDamagedRecord(const Storage& storage) {
  for (int copy = 1; copy <= kKeptDamagedProgress; ++copy)
    if (storage.moveDocument(kProgressDocument, damagedCopyName(copy))) return true;
  const std::string last = damagedCopyName(kKeptDamagedProgress);
  return storage.removeDocument(last) && storage.moveDocument(kProgressDocument, last);
}

}  // namespace

ProgressAtStart createProgressIfMissing(const Storage& storage) {
  ProgressAtStart found = ProgressAtStart::created;
  if (storage.documentExists(kProgressDocument)) {
    const auto doc = storage.readDocument(kProgressDocument);
    if (doc && doc->is_object()) return ProgressAtStart::kept;
    // Counting on from nothing would write the empty record over it at the next match.
    // One that cannot be moved aside is not written over here either.
    if (!keepDamagedRecord(storage)) return ProgressAtStart::damaged;
    found = ProgressAtStart::damaged;
  }
  storage.writeDocument(kProgressDocument, emptyProgress());
  return found;
}

Json normalisedProgress(const Json& record) {
  Json result = emptyProgress();
  // A member's four counts are read together (its parts are checked against its total).
  for (const auto& member : kLayout) {
    const auto counts = memberCounts(record, member);
    for (std::size_t i = 0; i < counts.size(); ++i) result[member.name][member.counts[i]] = counts[i];
  }
  return result;
}

Json readProgress(const Storage& storage) {
  auto doc = storage.readDocument(kProgressDocument);
  return doc ? normalisedProgress(*doc) : emptyProgress();
}

bool countMatch(const Storage& storage, int stars, int homeGoals, int awayGoals) {
  const char* result = homeGoals > awayGoals ? "wins" : homeGoals == awayGoals ? "draws" : "losses";
  return update(storage, [&](Json& record) { raiseWithTotal(record, starBucket(stars), result); });
}

bool countQuitMatch(const Storage& storage, int stars) {
  return update(storage, [&](Json& record) { raiseWithTotal(record, starBucket(stars), "losses"); });
}

bool countTournamentEnd(const Storage& storage, bool won) {
  return update(storage, [&](Json& record) { raiseWithTotal(record, "tournament", won ? "wins" : "knockoutLosses"); });
}

bool countTournamentElimination(const Storage& storage, bool inGroupStage) {
  return update(storage, [&](Json& record) {
    raiseWithTotal(record, "tournament", inGroupStage ? "groupLosses" : "knockoutLosses");
  });
}

bool countLeagueSeason(const Storage& storage, std::string_view outcome) {
  auto it = std::find_if(kSeasonOutcomes.begin(), kSeasonOutcomes.end(),
                         [&](const SeasonOutcome& o) { return o.outcome == outcome; });
  // An outcome that raises nothing is no failure, so it returns true without writing.
  if (it == kSeasonOutcomes.end()) return true;
  return update(storage, [&](Json& record) { raise(record, "league", it->count); });
}

int progressCount(const Json& record, std::string_view member, std::string_view count) {
  const ProgressMember* layout = memberOf(member);
  if (!layout) return 0;
  const auto counts = memberCounts(record, *layout);
  for (std::size_t i = 0; i < counts.size(); ++i)
    if (layout->counts[i] == count) return counts[i];
  return 0;
}

int matchesPlayed(const Json& record) { return sumOver(record, kMinStars, "total"); }
int matchesWon(const Json& record) { return sumOver(record, kMinStars, "wins"); }

int groupStagesPassed(const Json& record) {
  // Both tournament functions raise the total, so taking off the group losses leaves the
  // tournaments that got further: 6 played with 2 group losses gives 4.
  int passed = progressCount(record, "tournament", "total") - progressCount(record, "tournament", "groupLosses");
  return std::max(passed, 0);  // only a hand-edited record can make it negative
}

int winsVsFourStarsUp(const Json& record) { return sumOver(record, 4, "wins"); }
int winsVsFiveStarsUp(const Json& record) { return sumOver(record, 5, "wins"); }

int unlockCount(const Json& record, UnlockCount count) {
  switch (count) {
    case UnlockCount::Nothing: return 0;
    case UnlockCount::MatchesPlayed: return matchesPlayed(record);
    case UnlockCount::MatchesWon: return matchesWon(record);
    case UnlockCount::GroupStagesPassed: return groupStagesPassed(record);
    case UnlockCount::WinsVsFourStarsUp: return winsVsFourStarsUp(record);
    case UnlockCount::WinsVsFiveStarsUp: return winsVsFiveStarsUp(record);
    case UnlockCount::LeaguePromotions: return progressCount(record, "league", "promotions");
    case UnlockCount::LeagueLosses: return progressCount(record, "league", "losses");
    case UnlockCount::LeagueWins: return progressCount(record, "league", "wins");
    case UnlockCount::TournamentWins: return progressCount(record, "tournament", "wins");
    case UnlockCount::SixStarMatches: return progressCount(record, "star6", "total");
    case UnlockCount::SixStarWins: return progressCount(record, "star6", "wins");
  }
  return 0;
}

bool ruleMet(const Json& record, UnlockRule rule) {
  return rule.count == UnlockCount::Nothing || unlockCount(record, rule.count) >= rule.atLeast;
}

bool venueAvailable(const Json& record, int entry) { return available(kVenues, record, entry); }
bool ballAvailable(const Json& record, int entry) { return available(kBalls, record, entry); }
bool qualityEditorAvailable(const Json& record) { return ruleMet(record, kQualityEditorRule); }

std::string randomVenue(const Json& record) { return drawAvailable(kVenues, record); }
std::string randomBall(const Json& record) { return drawAvailable(kBalls, record); }

}  // namespace kv
