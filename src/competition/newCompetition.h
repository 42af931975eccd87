#pragma once
// The new-competition document that the set-up wizard fills one key at a time and the
// creation scene copies into the competition's record.
#include "platform/storage.h"

#include <array>
#include <string>
#include <string_view>

namespace kv {

// The keys the wizard's five steps fill, in the order of its steps.
inline constexpr std::array<const char*, 5> kNewCompetitionKeys = {"mode", "winCondition", "field", "ball", "team"};

// The stored object, with the defaults ("4-a-side", "1 minute", "neighborhood", "old",
// "random") for each of the five keys it lacks; the defaults alone when it is missing or
// not an object. Other keys are kept.
Json readNewCompetition(const Storage& storage, const std::string& document);

// One step's choice under its key, over the document as readNewCompetition reads it, so
// every key an earlier step stored is kept. False when the write failed.
bool writeNewCompetitionChoice(const Storage& storage, const std::string& document, std::string_view key,
                               const std::string& value);

}  // namespace kv
