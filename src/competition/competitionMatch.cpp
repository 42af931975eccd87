#include "competition/competitionMatch.h"

#include "app/progress.h"
#include "app/quality.h"
#include "app/settings.h"
#include "competition/leagueDocuments.h"
#include "competition/tournamentDocuments.h"
#include "platform/session.h"
#include "platform/storage.h"

namespace kv {

namespace {

enum class Context { quickPlay, tournament, league };

Context contextOf(std::string_view gameCondition) {
  if (gameCondition.find("tournament") != std::string_view::npos) return Context::tournament;
  if (gameCondition == "league") return Context::league;
  return Context::quickPlay;
}

bool knockoutContext(std::string_view gameCondition) {
  return gameCondition == "tournament knockout" || gameCondition == "tournament Final";
}

// The played score into the round document of the context; false when none took it.
bool writePlayedScore(const Storage& storage, Session& session, const std::string& condition) {
  PlayedScore score{{}, session.number("homeGoals"), session.number("awayGoals"), false};
  if (condition == "league") {
    const LeagueMatchMembers record = readLeagueMatchMembers(storage);
    score.team = record.team;
    return writePlayedLeagueResult(storage, record.round, score);
  }
  const bool group = condition == "tournament group";
  if (!group && !knockoutContext(condition)) return false;
  const auto record = readTournamentRecord(storage);
  if (!record) return false;
  score.team = record->team;
  if (group) return writePlayedGroupResult(storage, score);
  const bool timed = isTimedCondition(record->winCondition);
  score.goldenGoal = session.flag("wonInGoldenGoal");
  // The golden-goal mark belongs to this result alone.
  if (timed) session.set("wonInGoldenGoal", false);
  // The final is written once its stage is the last one; every other knockout match before.
  if (condition == "tournament Final" && record->phase != "END") return false;
  return writePlayedKnockoutResult(storage, record->phase, timed, score);
}

}  // namespace

std::optional<CompetitionChoices> competitionChoices(const Storage& storage, std::string_view gameCondition) {
  CompetitionChoices choices;
  switch (contextOf(gameCondition)) {
    case Context::quickPlay: return std::nullopt;
    case Context::tournament:
      if (const auto record = readTournamentRecord(storage))
        choices = {record->mode, record->winCondition, record->field, record->ball, record->team, {}};
      choices.qualities = readQualityTable(storage, kTournamentQualityDocument);
      return choices;
    case Context::league: {
      const LeagueMatchMembers record = readLeagueMatchMembers(storage);
      choices = {record.mode, record.winCondition, record.field, record.ball, record.team, {}};
      choices.qualities = readQualityTable(storage, kLeagueQualityDocument);
      return choices;
    }
  }
  return std::nullopt;
}

MatchSetup resolveMatchSetup(const Storage& storage, Session& session) {
  return settleMatchSetup(storage, session, competitionChoices(storage, session.text("gameCondition", "normal")));
}

std::string playerTeamOf(const Storage& storage, const Session& session) {
  switch (contextOf(session.text("gameCondition", "normal"))) {
    case Context::quickPlay: break;
    case Context::tournament: {
      const auto record = readTournamentRecord(storage);
      return record ? record->team : std::string();
    }
    case Context::league: return readLeagueMatchMembers(storage).team;
  }
  return session.text("homeTeam");
}

void recordMatchEnd(const Storage& storage, Session& session) {
  const std::string condition = session.text("gameCondition", "normal");
  // Two documents, in this order: the round document first, since the competition's next
  // step reads the score from it, then the progress record. Each write is whole and atomic
  // on its own, but a game killed between the two keeps the score and loses the match's
  // count: nothing yet tells the next run that the count is still owed. A mark of what is
  // still to do belongs here, stored before the first write and cleared after the second.
  writePlayedScore(storage, session, condition);
  countMatch(storage, session.number("lastMatchDifficult", kMinStars), session.number("homeGoals"),
             session.number("awayGoals"));
}

}  // namespace kv
