#pragma once
// Everything a match takes from outside itself, settled before its scene is built: venue,
// ball, the teams and their flags, the win condition, whether a level score at the end of
// time goes to golden goal, and the opponent's effective quality.
#include <string>
#include <string_view>

namespace kv {

class Session;
class Storage;

struct MatchSetup {
  std::string gameCondition = "normal";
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
};

// Reads the context's documents and the session, draws "random" venue and ball in quick
// play, and stores the effective opponent quality in `lastMatchDifficult`.
MatchSetup resolveMatchSetup(const Storage& storage, Session& session);

// A tournament final plays the opponent one star higher.
constexpr int kFinalQualityBonus = 1;

}  // namespace kv
