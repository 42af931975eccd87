/*
 * Turns the outcome of a match into the texts and the next step of its closing overlay.
 * describeMatchEnd brings the other functions together: it picks the headline by whether two
 * people played, then builds the score line before choosing its size. The button's label is
 * derived from matchEndNext, the same decision that fills the next step, so the two cannot
 * disagree. No state is kept between calls.
 */
#include "match/matchResult.h"

#include "app/catalogue.h"
#include "app/gameCondition.h"
#include "app/sessionVariables.h"

namespace kv {

namespace {

constexpr int kScoreSize = 60, kLongScoreSize = 50, kVeryLongScoreSize = 40;
constexpr std::size_t kLongLine = 30, kVeryLongLine = 40;

}  // namespace

// A condition that none of the tests recognise falls through to the main menu.
AfterMatch matchEndNext(std::string_view condition) {
  if (condition == gameCondition::tournamentGroup) return AfterMatch::groupRound;
  if (gameCondition::isKnockout(condition)) return AfterMatch::knockoutRound;
  if (condition == gameCondition::league) return AfterMatch::leagueRound;
  if (gameCondition::bothSidesHuman(condition)) return AfterMatch::twoPlayerPick;
  return AfterMatch::mainMenu;
}

std::string_view matchEndButtonLabel(std::string_view gameCondition) {
  const AfterMatch next = matchEndNext(gameCondition);
  return next == AfterMatch::mainMenu || next == AfterMatch::twoPlayerPick ? "Back" : "Continue";
}

// Any text other than "win" and "draw" reads as a loss, an unknown one included.
std::string_view matchEndHeadline(std::string_view matchResult) {
  if (matchResult == "win") return "YOU WON";
  if (matchResult == "draw") return "YOU DREW";
  return "YOU LOST";
}

std::string twoPlayerHeadline(std::string_view homeTeam, int homeGoals, int awayGoals, std::string_view awayTeam) {
  if (homeGoals == awayGoals) return "Draw";
  return resultName(homeGoals > awayGoals ? homeTeam : awayTeam) + " wins";
}

std::string matchEndScoreLine(std::string_view playerTeam, int homeGoals, int awayGoals, std::string_view opponent) {
  return resultName(playerTeam) + " " + std::to_string(homeGoals) + " - " + std::to_string(awayGoals) + " " +
         resultName(opponent);
}

// The limits are exclusive: 30 characters still get size 60, 31 to 40 get 50, and 41 or more get
// 40. The longer limit has to be tested first, or a line of 45 would stop at 50.
int matchEndScoreSize(std::string_view line) {
  if (line.size() > kVeryLongLine) return kVeryLongScoreSize;
  if (line.size() > kLongLine) return kLongScoreSize;
  return kScoreSize;
}

// The player's team is passed on as the home team, so homeGoals must be that team's goals.
MatchEndTexts describeMatchEnd(const MatchEndVariables& ended, std::string_view playerTeam) {
  const std::string& condition = ended.gameCondition;
  MatchEndTexts texts;
  if (gameCondition::bothSidesHuman(condition))
    texts.headline = twoPlayerHeadline(playerTeam, ended.homeGoals, ended.awayGoals, ended.awayTeam);
  else
    texts.headline = matchEndHeadline(ended.matchResult);
  texts.scoreLine = matchEndScoreLine(playerTeam, ended.homeGoals, ended.awayGoals, ended.awayTeam);
  texts.scoreSize = matchEndScoreSize(texts.scoreLine);
  texts.buttonLabel = matchEndButtonLabel(condition);
  texts.next = matchEndNext(condition);
  return texts;
}

}  // namespace kv
