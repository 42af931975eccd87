/*
 * Gathers a match's settings from one of two sources and turns them into one checked set-up.
 * Venue, ball and home team come from the competition's choices or from the session, while the
 * game condition and the away team are read from the session either way. After that branch both
 * sources share one path, which checks the names and then derives image paths, flags and the
 * opponent's quality.
 */
#include "match/matchSetup.h"

#include "app/catalogue.h"
#include "app/gameCondition.h"
#include "app/progress.h"
#include "app/quality.h"
#include "app/sessionVariables.h"
#include "match/modes.h"
#include "platform/session.h"
#include "platform/storage.h"

namespace kv {

MatchSetup settleMatchSetup(const Storage& storage, Session& session,
                            const std::optional<CompetitionChoices>& competition) {
  MatchSetup setup;
  setup.gameCondition = session.get(var::gameCondition, gameCondition::normal);

  std::string venue, ball, team;
  Json qualities;
  if (!competition) {
    venue = session.get(var::field);
    ball = session.get(var::ball);
    // A draw for every match, over what the progress record unlocks right now.
    if (venue == kRandomChoice || ball == kRandomChoice) {
      // The record is read only when something is to be drawn, and one reading serves both draws.
      const Json progress = readProgress(storage);
      if (venue == kRandomChoice) venue = randomVenue(progress);
      if (ball == kRandomChoice) ball = randomBall(progress);
    }
    team = session.get(var::homeTeam);
    // The value already in the set-up is passed as the fallback, which keeps the defaults in the
    // struct alone.
    setup.winCondition = session.get(var::winCondition, setup.winCondition);
    setup.mode = session.get(var::mode, setup.mode);
    qualities = loadQualityTable(storage);
  } else {
    venue = competition->venue;
    ball = competition->ball;
    team = competition->team;
    // An empty choice leaves the struct's default standing, here "1 minute".
    if (!competition->winCondition.empty()) setup.winCondition = competition->winCondition;
    if (!competition->mode.empty()) setup.mode = competition->mode;
    qualities = competition->qualities;
  }

  // Names become asset paths only once the catalogues know them.
  setup.venue = isVenue(venue) ? venue : std::string(kDefaultVenue);
  setup.ball = isBall(ball) ? ball : std::string(kDefaultBall);
  setup.venueImage = fieldImagePath(setup.venue);
  setup.ballImage = ballImagePath(setup.ball);
  const std::string away = session.get(var::awayTeam);
  // Unlike venue and ball, a team has no default to fall back on: an unknown name becomes empty.
  setup.homeTeam = isTeam(team) ? team : std::string();
  setup.awayTeam = isTeam(away) ? away : std::string();
  setup.homeFlag = flagPath(setup.homeTeam);
  setup.awayFlag = flagPath(setup.awayTeam);

  setup.knockout = gameCondition::isKnockout(setup.gameCondition);
  setup.bothHuman = gameCondition::bothSidesHuman(setup.gameCondition);
  setup.opponentQuality = qualityOf(qualities, away);
  // The bonus goes on before the value is stored, so the session gets the raised one: a 4 in the
  // table is stored as 5 for a final.
  if (setup.gameCondition == gameCondition::tournamentFinal) setup.opponentQuality += kFinalQualityBonus;
  session.set(var::lastMatchDifficult, setup.opponentQuality);
  return setup;
}

}  // namespace kv
