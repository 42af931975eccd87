#pragma once
// Everything a match takes from outside itself, settled before its scene is built: venue,
// ball, the teams and their flags, the win condition, whether a level score at the end of
// time goes to golden goal, and the opponent's effective quality.
#include <optional>
#include <string>
#include <string_view>

#include "app/gameCondition.h"
#include "platform/storage.h"

namespace kv {

class Session;

struct MatchSetup {
  std::string gameCondition{kv::gameCondition::normal};
  std::string mode = "4-a-side";
  std::string venue = "neighborhood";
  std::string ball = "old";
  std::string homeTeam;  // catalogue names; empty when a document named an unknown team
  std::string awayTeam;
  std::string venueImage;  // asset paths, always of known names
  std::string ballImage;
  std::string homeFlag;
  std::string awayFlag;
  std::string winCondition = "1 minute";
  bool knockout = false;    // golden goal when level at the end of time
  int opponentQuality = 1;  // effective: 1 to 6, one more in a tournament final
  // Two people, one a side: the away side is driven by fingers too and no computer plays.
  // Follows from `gameCondition` (gameCondition::bothSidesHuman) wherever a set-up is made.
  bool bothHuman = false;
};

// What a competition's record gives its matches, as stored (competition/competitionMatch.h
// reads it); every name is checked here before it becomes part of an asset path.
struct CompetitionChoices {
  std::string mode, winCondition, venue, ball, team;
  Json qualities;  // the competition's frozen quality table
};

// The set-up of a match in the session's context (`gameCondition`): a competition match
// from its record's choices, quick play (no choices) from the session's settings and the
// quality table in force, with "random" venue and ball drawn over what the progress record
// unlocks. Stores the effective opponent quality in `lastMatchDifficult`.
MatchSetup settleMatchSetup(const Storage& storage, Session& session,
                            const std::optional<CompetitionChoices>& competition);

// A tournament final plays the opponent one star higher.
constexpr int kFinalQualityBonus = 1;

}  // namespace kv
