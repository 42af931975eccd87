/*
 * Linear searches of the three rule tables by label or mode; a search without a match gives
 * halfline.
 */
#include "match/modes.h"

namespace kv {

MatchMode modeFromLabel(std::string_view label) {
  for (const ModeRules* rules : kModeRules)
    if (rules->label == label) return rules->mode;
  return MatchMode::halfline;
}

const ModeRules& modeRules(MatchMode mode) {
  for (const ModeRules* rules : kModeRules)
    if (rules->mode == mode) return *rules;
  return kHalflineRules;
}

}  // namespace kv
