#pragma once
// The session's `gameCondition`: what kind of match is about to be played or was just played.
// Replays keep it too, so these texts are part of their format.
#include <array>
#include <string_view>

namespace kv::gameCondition {

inline constexpr std::string_view normal = "normal";  // quick play
inline constexpr std::string_view tournamentGroup = "tournament group";
inline constexpr std::string_view tournamentKnockout = "tournament knockout";
inline constexpr std::string_view tournamentFinal = "tournament Final";
inline constexpr std::string_view league = "league";
// Two people on one phone, one team each: no computer plays, and nothing is counted.
inline constexpr std::string_view twoPlayers = "two players";

inline constexpr std::array<std::string_view, 6> kAll = {normal, tournamentGroup, tournamentKnockout, tournamentFinal,
                                                         league, twoPlayers};

// A match that cannot end level: every tournament match after the groups, the final included.
constexpr bool isKnockout(std::string_view condition) {
  return condition == tournamentKnockout || condition == tournamentFinal;
}

// Both sides are driven by fingers: the away side's by the second person's.
constexpr bool bothSidesHuman(std::string_view condition) { return condition == twoPlayers; }

constexpr bool isGameCondition(std::string_view condition) {
  for (std::string_view known : kAll)
    if (condition == known) return true;
  return false;
}

}  // namespace kv::gameCondition
