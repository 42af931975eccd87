/*
 * Reads a set-up document with its gaps filled by defaults and stores one choice at a time over
 * it, so a write puts back the whole object.
 */
#include "competition/newCompetition.h"

#include <array>

namespace kv {

namespace {
// One default per key of kNewCompetitionKeys, in its order.
constexpr std::array<const char*, kNewCompetitionKeys.size()> kDefaults = {"4-a-side", "1 minute", "neighborhood",
                                                                           "old", "random"};
}  // namespace

Json readNewCompetition(const Storage& storage, const std::string& document) {
  auto stored = storage.readDocument(document);
  Json out = stored && stored->is_object() ? *stored : Json::object();
  // Only an absent key gets its default. A stored value of the wrong type, or a choice nobody
  // offers, passes through unchanged.
  for (size_t i = 0; i < kNewCompetitionKeys.size(); ++i)
    if (!out.contains(kNewCompetitionKeys[i])) out[kNewCompetitionKeys[i]] = kDefaults[i];
  return out;
}

bool writeNewCompetitionChoice(const Storage& storage, const std::string& document, std::string_view key,
                               const std::string& value) {
  Json out = readNewCompetition(storage, document);
  out[std::string(key)] = value;
  return storage.writeDocument(document, out);
}

}  // namespace kv
