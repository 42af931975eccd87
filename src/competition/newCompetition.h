#pragma once
// The new-competition document that the set-up wizard fills one key at a time and the
// creation scene copies into the competition's record.
#include "platform/storage.h"

#include <string>

namespace kv {

// The stored object, with the defaults ("4-a-side", "1 minute", "neighborhood", "old",
// "random") for each of the five keys it lacks; the defaults alone when it is missing or
// not an object. Other keys are kept.
Json readNewCompetition(const Storage& storage, const std::string& document);

}  // namespace kv
