#pragma once
// "twoPlayers.json": the teams last chosen on the two-player team pick, so the next visit
// opens on them. A document of its own: nothing of the single-player game reads it.
#include "platform/storage.h"

#include <string>

namespace kv {

inline constexpr const char* kTwoPlayersDocument = "twoPlayers.json";

// Each a catalogue team, "random", or empty for no choice yet. Player 1 defends the bottom
// goal (the home side), player 2 the top one.
struct TwoPlayerChoices {
  std::string player1;
  std::string player2;
  friend bool operator==(const TwoPlayerChoices&, const TwoPlayerChoices&) = default;
};

// The stored choices, member by member: a member that is missing, not text or not a team the
// catalogue knows (or "random") is no choice; player 2 holding player 1's team is none either,
// since the pick never lets both sides hold one team. Never throws.
TwoPlayerChoices loadTwoPlayerChoices(const Storage& storage);
// False when the write failed.
bool saveTwoPlayerChoices(const Storage& storage, const TwoPlayerChoices& choices);

}  // namespace kv
