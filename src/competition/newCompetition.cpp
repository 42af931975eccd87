#include "competition/newCompetition.h"

#include <array>
#include <utility>

namespace kv {

namespace {
constexpr std::array<std::pair<const char*, const char*>, 5> kDefaults = {{{"mode", "4-a-side"},
                                                                           {"winCondition", "1 minute"},
                                                                           {"field", "neighborhood"},
                                                                           {"ball", "old"},
                                                                           {"team", "random"}}};
}

Json readNewCompetition(const Storage& storage, const std::string& document) {
  auto stored = storage.readDocument(document);
  Json out = stored && stored->is_object() ? *stored : Json::object();
  for (const auto& [key, value] : kDefaults)
    if (!out.contains(key)) out[key] = value;
  return out;
}

}  // namespace kv
