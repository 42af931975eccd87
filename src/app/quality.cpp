/*
 * Turns a ratings table that may be partial or damaged into a complete one in whole stars. Loading
 * works in two layers: the resource is completed from a table of threes, then the player's
 * document is completed from that result. Saving runs the same completion before it writes.
 */
#include "app/quality.h"

#include "app/catalogue.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace kv {

namespace {

// The table's value for the team in whole stars within 1..5, or nothing when it has none.
std::optional<int> storedQuality(const Json& table, std::string_view team) {
  if (!table.is_object()) return std::nullopt;
  auto it = table.find(team);
  if (it == table.end() || !it->is_number()) return std::nullopt;
  double v = it->get<double>();
  if (std::isnan(v)) return std::nullopt;
  // Clamping comes first, so a huge or infinite number is in range before lround converts it:
  // 1e300 gives 5, 4.5 gives 5 and 0.2 gives 1.
  return static_cast<int>(std::lround(std::clamp(v, double(kMinQuality), double(kMaxQuality))));
}

Json fallbackTable() {
  Json table = Json::object();
  for (auto team : kTeams) table[std::string(team)] = kFallbackQuality;
  return table;
}

}  // namespace

int qualityOf(const Json& table, std::string_view team) {
  return storedQuality(table, team).value_or(kFallbackQuality);
}

Json normalisedQualityTable(const Json& table, const Json& defaults) {
  Json result = Json::object();
  for (auto team : kTeams) {
    auto own = storedQuality(table, team);
    result[std::string(team)] = own ? *own : qualityOf(defaults, team);
  }
  return result;
}

Json defaultQualityTable(const Storage& storage) {
  auto resource = storage.readResourceJson(kDefaultQualityResource);
  // A null Json is not an object, so without the resource each team takes its 3 from the fallback
  // table.
  return normalisedQualityTable(resource ? *resource : Json(), fallbackTable());
}

Json loadQualityTable(const Storage& storage) {
  Json defaults = defaultQualityTable(storage);
  auto stored = storage.readDocument(kQualityDocument);
  return stored ? normalisedQualityTable(*stored, defaults) : defaults;
}

bool saveQualityTable(const Storage& storage, const Json& table) {
  return storage.writeDocument(kQualityDocument, normalisedQualityTable(table, defaultQualityTable(storage)));
}

}  // namespace kv
