#include "match/modes.h"

namespace kv {

MatchMode modeFromLabel(std::string_view label) {
  for (const ModeSpec* spec : kModeSpecs)
    if (spec->label == label) return spec->mode;
  return MatchMode::halfline;
}

const ModeSpec& modeSpec(MatchMode mode) {
  for (const ModeSpec* spec : kModeSpecs)
    if (spec->mode == mode) return *spec;
  return kHalflineSpec;
}

}  // namespace kv
