#pragma once
// The team quality table: one to five stars for each of the 79 teams. "difficult.json"
// holds the player's ratings once the editor has been accepted; until then the default
// table "data/resetDifficult.json" is in force. Competitions freeze a copy of their own
// (competition/frozenQualities.h).
// Every table handed out here is complete (79 members, each 1..5), whatever was stored.
#include "platform/storage.h"

#include <string>
#include <string_view>

namespace kv {

inline constexpr const char* kQualityDocument = "difficult.json";
inline constexpr const char* kDefaultQualityResource = "data/resetDifficult.json";

inline constexpr int kMinQuality = 1;
inline constexpr int kMaxQuality = 5;
// Given to a team that no table rates.
inline constexpr int kFallbackQuality = 3;

// The stored value of a team, rounded to whole stars and clamped into 1..5; a team that
// is missing or not a number gets kFallbackQuality.
int qualityOf(const Json& table, std::string_view team);

// Exactly the 79 catalogue teams, each 1..5: the table's own value where it has a number
// (rounded and clamped), else the default table's value. Other members are dropped.
Json normalisedQualityTable(const Json& table, const Json& defaults);

// The default ratings from the resource; 3 for every team it does not rate (or all of
// them when the resource is missing or does not parse).
Json defaultQualityTable(const Storage& storage);
// The table in force: "difficult.json" when it exists, else the default table.
Json loadQualityTable(const Storage& storage);
// Writes "difficult.json" with all 79 teams and nothing else. False when it failed.
bool saveQualityTable(const Storage& storage, const Json& table);

}  // namespace kv
