#pragma once
// The progress record "progress.json": what the player has achieved, counted by the
// opponent's effective quality and by competition outcome, and the unlock rules over it.
// Availability is always worked out afresh from the counts; nothing else is stored.
#include "app/catalogue.h"
#include "platform/storage.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace kv {

inline constexpr const char* kProgressDocument = "progress.json";

// Effective opponent quality: a quality of 1 to 5, plus one in a tournament final. Each
// value has its own star bucket, "star1" to "star6".
inline constexpr int kMinStars = 1;
inline constexpr int kMaxStars = 6;

// Counts are kept at most this, so the derived sums can never overflow; a count above it
// is none the game wrote.
inline constexpr int kMaxCount = 100'000'000;

// The bucket a match against this effective quality counts in; a value outside 1..6 is
// taken as the nearest bucket, so the match is still counted as played.
std::string starBucket(int stars);

// The eight members, every count 0.
Json emptyProgress();
// Where a damaged record is kept when start-up replaces it ("progress.damaged.json", then
// "progress.damaged-2.json" and on to -9; once all are taken the last holds the newest).
inline constexpr const char* kDamagedProgressDocument = "progress.damaged.json";
inline constexpr int kKeptDamagedProgress = 9;

enum class ProgressAtStart : std::uint8_t {
  kept,     // a record that reads was there; it is left byte for byte
  created,  // there was none: an empty one was written (or its write failed)
  damaged,  // one was there that does not read as a record: kept aside, an empty one written
};

// Start-up: writes an empty record when there is none. A record that reads is neither
// changed nor rewritten; one that does not (it does not parse, or is not an object) is
// first moved aside under a name that says so, never over an earlier kept copy but the
// last, and the game starts again from an empty record.
ProgressAtStart createProgressIfMissing(const Storage& storage);

// The record with all eight members and all counts; a count that is missing, not a
// number, negative or above kMaxCount reads as 0, a fraction is cut to a whole count; a
// star bucket or the tournament whose wins, draws and losses (its three outcomes) add up
// to more than its total reads as 0 throughout. Other members are dropped.
Json normalisedProgress(const Json& record);
// The stored record, normalised; an empty record when it is missing or does not parse.
Json readProgress(const Storage& storage);

// Updates. Each reads the whole record, raises its counts by one and writes the whole
// (normalised) record back; a record that was lost is thus written anew. False when the
// write failed: the stored record is then as it was.
//
// A match that ended normally: total, and wins, draws or losses from the player's view.
bool countMatch(const Storage& storage, int stars, int homeGoals, int awayGoals);
// A match quit from the pause overlay: played and lost.
bool countQuitMatch(const Storage& storage, int stars);
// The end screen of a tournament: a win, or any other final standing, a knockout loss.
bool countTournamentEnd(const Storage& storage, bool won);
// A tournament closed without its end screen (eliminated, or given up for a new one) at
// its stored phase: in the group stage a group loss, any later phase a knockout loss.
bool countTournamentElimination(const Storage& storage, bool inGroupStage);
// The end of a league season: "WIN", "promoted", "relegated" or "lost" count; an
// ordinary place changes nothing and writes nothing.
bool countLeagueSeason(const Storage& storage, std::string_view outcome);

// One count of a record ("star3", "wins"); 0 when missing or unusable. Works on any
// record, normalised or not.
int progressCount(const Json& record, std::string_view member, std::string_view count);

// Derived counts.
int matchesPlayed(const Json& record);
int matchesWon(const Json& record);
// Tournaments that ended after the group stage: won, or lost or given up in the knockout.
int groupStagesPassed(const Json& record);
int winsVsFourStarsUp(const Json& record);
int winsVsFiveStarsUp(const Json& record);

int unlockCount(const Json& record, UnlockCount count);
bool ruleMet(const Json& record, UnlockRule rule);

// Availability of a picker entry of kVenues / kBalls; false for an entry outside the table.
bool venueAvailable(const Json& record, int entry);
bool ballAvailable(const Json& record, int entry);
bool qualityEditorAvailable(const Json& record);

// A venue (ball) drawn uniformly from the entries available now, never "random".
std::string randomVenue(const Json& record);
std::string randomBall(const Json& record);

}  // namespace kv
