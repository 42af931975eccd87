#pragma once
// The game's thirteen session variables, the one place that names them: the quick-play
// settings, the pause overlay's quit mark, and the match just set up or just ended. Every
// scene reaches them through these keys; nothing else travels through the session.
#include "app/gameCondition.h"
#include "app/progress.h"
#include "platform/session.h"

#include <array>
#include <string>
#include <string_view>

namespace kv::var {

// The quick-play settings, as "chosenVariables.json" holds them.
inline constexpr SessionKey<std::string> field{"field"};
inline constexpr SessionKey<std::string> ball{"ball"};
inline constexpr SessionKey<std::string> winCondition{"winCondition"};
inline constexpr SessionKey<std::string> mode{"mode"};
// "yes" once the pause overlay's "Quit match" was tapped, "no" again when the match resumes.
inline constexpr SessionKey<std::string> quitGame{"quitGame"};
// The match about to be played or just played.
inline constexpr SessionKey<std::string> gameCondition{"gameCondition"};  // gameCondition.h
inline constexpr SessionKey<bool> wonInGoldenGoal{"wonInGoldenGoal"};
inline constexpr SessionKey<std::string> homeTeam{"homeTeam"};  // quick play's own team
inline constexpr SessionKey<std::string> awayTeam{"awayTeam"};
inline constexpr SessionKey<int> homeGoals{"homeGoals"};
inline constexpr SessionKey<int> awayGoals{"awayGoals"};
inline constexpr SessionKey<std::string> matchResult{"matchResult"};        // "win", "lost" or "draw"
inline constexpr SessionKey<int> lastMatchDifficult{"lastMatchDifficult"};  // the effective opponent quality

// clang-format off
inline constexpr std::array<std::string_view, 13> kNames = {
    field.name, ball.name, winCondition.name, mode.name, quitGame.name, gameCondition.name, wonInGoldenGoal.name,
    homeTeam.name, awayTeam.name, homeGoals.name, awayGoals.name, matchResult.name, lastMatchDifficult.name};
// clang-format on

}  // namespace kv::var

namespace kv {

// The variables of a match that has just ended, read together once by the match end.
struct MatchEndVariables {
  std::string gameCondition{kv::gameCondition::normal};
  std::string homeTeam;
  std::string awayTeam;
  int homeGoals = 0;  // the player's
  int awayGoals = 0;  // the computer's
  std::string matchResult;
  int lastMatchDifficult = kMinStars;
  bool wonInGoldenGoal = false;
};

inline MatchEndVariables readMatchEnd(const Session& session) {
  MatchEndVariables v;
  v.gameCondition = session.get(var::gameCondition, v.gameCondition);
  v.homeTeam = session.get(var::homeTeam);
  v.awayTeam = session.get(var::awayTeam);
  v.homeGoals = session.get(var::homeGoals);
  v.awayGoals = session.get(var::awayGoals);
  v.matchResult = session.get(var::matchResult);
  v.lastMatchDifficult = session.get(var::lastMatchDifficult, v.lastMatchDifficult);
  v.wonInGoldenGoal = session.get(var::wonInGoldenGoal);
  return v;
}

}  // namespace kv
