#pragma once
// The quality table a competition freezes when it is created, in a document of its own, and
// every later round rates the teams by: the player's later edits never reach a running
// competition. The one writer and the one reader of those documents.
#include "competition/standings.h"
#include "platform/storage.h"

namespace kv {

inline constexpr const char* kTournamentQualityDocument = "tournament_difficult.json";
inline constexpr const char* kLeagueQualityDocument = "league_difficult.json";

// Writes the table (the one in force as the creation read it) as the competition's own.
// False when the write failed.
bool freezeQualities(const Storage& storage, const char* document, const Json& table);
// The frozen table, complete (79 teams, each 1..5, as quality.h normalises every table); the
// default table when the document is missing.
Json readFrozenTable(const Storage& storage, const char* document);
// The same, in whole stars per catalogue team, as the rules rank by.
inline Qualities readFrozenQualities(const Storage& storage, const char* document) {
  return Qualities::fromTable(readFrozenTable(storage, document));
}

}  // namespace kv
