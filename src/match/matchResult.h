#pragma once
// What the match-end overlay shows: its texts and what its button leads to. The result
// itself is recorded by the competition layer (competition/competitionMatch.h).
#include <string>
#include <string_view>

namespace kv {

struct MatchEndVariables;

// What follows the match-end overlay: back to the main menu after quick play, else the
// round's application in the match's competition. The scenes name the scene.
// A two-player match goes back to the two-player team pick.
enum class AfterMatch { mainMenu, groupRound, knockoutRound, leagueRound, twoPlayerPick };
AfterMatch matchEndNext(std::string_view gameCondition);
std::string_view matchEndButtonLabel(std::string_view gameCondition);
// "YOU WON", "YOU DREW" or "YOU LOST" for `matchResult`.
std::string_view matchEndHeadline(std::string_view matchResult);
// Between two people nobody is "you": "Brazil wins" or "Draw".
std::string twoPlayerHeadline(std::string_view homeTeam, int homeGoals, int awayGoals, std::string_view awayTeam);
// "Costa Rica 2 - 1 Chile": names on one line with blanks for underscores.
std::string matchEndScoreLine(std::string_view playerTeam, int homeGoals, int awayGoals, std::string_view opponent);
// Text size of a score line: long lines are set smaller so they fit the canvas.
int matchEndScoreSize(std::string_view line);

struct MatchEndTexts {
  std::string headline;
  std::string scoreLine;
  int scoreSize = 60;
  std::string buttonLabel;
  AfterMatch next = AfterMatch::mainMenu;
};

// Everything the overlay shows, from the match end's variables and the player's team of
// the context.
MatchEndTexts describeMatchEnd(const MatchEndVariables& ended, std::string_view playerTeam);

}  // namespace kv
