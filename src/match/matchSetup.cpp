#include "match/matchSetup.h"

#include "app/catalogue.h"
#include "app/progress.h"
#include "app/quality.h"
#include "match/modes.h"
#include "platform/session.h"
#include "platform/storage.h"

namespace kv {

namespace {

constexpr const char* kTournamentRecord = "tournament_tournament.json";
constexpr const char* kLeagueRecord = "league_league.json";

enum class Context { quickPlay, tournament, league };

Context contextOf(std::string_view gameCondition) {
  if (gameCondition.find("tournament") != std::string_view::npos) return Context::tournament;
  if (gameCondition == "league") return Context::league;
  return Context::quickPlay;
}

std::string member(const std::optional<Json>& record, const char* key) {
  if (!record || !record->is_object()) return {};
  const auto it = record->find(key);
  return it != record->end() && it->is_string() ? it->get<std::string>() : std::string();
}

}  // namespace

MatchSetup resolveMatchSetup(const Storage& storage, Session& session) {
  MatchSetup setup;
  setup.gameCondition = session.text("gameCondition", "normal");
  const Context context = contextOf(setup.gameCondition);

  std::string venue, ball, team;
  Json qualities;
  if (context == Context::quickPlay) {
    venue = session.text("field");
    ball = session.text("ball");
    // A draw for every match, over what the progress record unlocks right now.
    if (venue == kRandomChoice || ball == kRandomChoice) {
      const Json progress = readProgress(storage);
      if (venue == kRandomChoice) venue = randomVenue(progress);
      if (ball == kRandomChoice) ball = randomBall(progress);
    }
    team = session.text("homeTeam");
    setup.winCondition = session.text("winCondition", setup.winCondition);
    setup.mode = session.text("mode", setup.mode);
    qualities = loadQualityTable(storage);
  } else {
    const bool tournament = context == Context::tournament;
    const auto record = storage.readDocument(tournament ? kTournamentRecord : kLeagueRecord);
    venue = member(record, "field");
    ball = member(record, "ball");
    team = member(record, "team");
    if (auto label = member(record, "winCondition"); !label.empty()) setup.winCondition = label;
    if (auto mode = member(record, "mode"); !mode.empty()) setup.mode = mode;
    qualities = readQualityTable(storage, tournament ? kTournamentQualityDocument : kLeagueQualityDocument);
  }

  // Names become asset paths only once the catalogues know them.
  setup.venue = isVenue(venue) ? venue : std::string(kDefaultVenue);
  setup.ball = isBall(ball) ? ball : std::string(kDefaultBall);
  setup.venueImage = fieldImagePath(setup.venue);
  setup.ballImage = ballImagePath(setup.ball);
  const std::string away = session.text("awayTeam");
  setup.homeTeam = isTeam(team) ? team : std::string();
  setup.awayTeam = isTeam(away) ? away : std::string();
  setup.homeFlag = flagPath(setup.homeTeam);
  setup.awayFlag = flagPath(setup.awayTeam);

  setup.knockout = setup.gameCondition == "tournament knockout" || setup.gameCondition == "tournament Final";
  setup.opponentQuality = qualityOf(qualities, away);
  if (setup.gameCondition == "tournament Final") setup.opponentQuality += kFinalQualityBonus;
  session.set("lastMatchDifficult", setup.opponentQuality);
  return setup;
}

}  // namespace kv
