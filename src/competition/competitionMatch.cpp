#include "competition/competitionMatch.h"

#include "app/gameCondition.h"
#include "app/progress.h"
#include "app/quality.h"
#include "app/settings.h"
#include "competition/leagueDocuments.h"
#include "competition/tournamentDocuments.h"
#include "platform/session.h"
#include "platform/storage.h"
#include "platform/trace.h"

#include <algorithm>

namespace kv {

namespace {

enum class Context { quickPlay, tournament, league, twoPlayers };

Context contextOf(std::string_view condition) {
  if (gameCondition::bothSidesHuman(condition)) return Context::twoPlayers;
  if (condition.find("tournament") != std::string_view::npos) return Context::tournament;
  if (condition == gameCondition::league) return Context::league;
  return Context::quickPlay;
}

// The played score into the round document of the context; false when none took it (or
// the write failed).
bool writePlayedScore(const Storage& storage, const PlayedScore& score, const std::string& condition) {
  if (condition == gameCondition::league)
    return writePlayedLeagueResult(storage, readLeagueMatchMembers(storage).round, score);
  const bool group = condition == gameCondition::tournamentGroup;
  if (!group && !gameCondition::isKnockout(condition)) return false;
  const auto record = readTournamentRecord(storage);
  if (!record) return false;
  if (group) return writePlayedGroupResult(storage, score);
  // The final is written once its stage is the last one; every other knockout match before.
  if (condition == gameCondition::tournamentFinal && record->phase != "END") return false;
  return writePlayedKnockoutResult(storage, record->phase, isTimedCondition(record->winCondition), score);
}

// The round documents a match end may mark.
constexpr const char* kRoundDocuments[] = {kGroupRoundDocument, kKnockoutRoundDocument, kLeagueRoundDocument};

// The round document that holds the player's match in a context; none in quick play.
const char* roundDocumentOf(std::string_view condition) {
  if (condition == gameCondition::league) return kLeagueRoundDocument;
  if (condition == gameCondition::tournamentGroup) return kGroupRoundDocument;
  if (gameCondition::isKnockout(condition)) return kKnockoutRoundDocument;
  return nullptr;
}

bool unread(const Json& round) {
  const auto it = round.find("hasBeenRead");
  return it != round.end() && it->is_boolean() && !it->get<bool>();
}

}  // namespace

std::optional<CompetitionChoices> competitionChoices(const Storage& storage, std::string_view gameCondition) {
  CompetitionChoices choices;
  switch (contextOf(gameCondition)) {
    case Context::quickPlay:
    case Context::twoPlayers: return std::nullopt;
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
  return settleMatchSetup(storage, session,
                          competitionChoices(storage, session.text("gameCondition", gameCondition::normal)));
}

std::string playerTeamOf(const Storage& storage, const Session& session) {
  switch (contextOf(session.text("gameCondition", gameCondition::normal))) {
    case Context::quickPlay:
    case Context::twoPlayers: break;
    case Context::tournament: {
      const auto record = readTournamentRecord(storage);
      return record ? record->team : std::string();
    }
    case Context::league: return readLeagueMatchMembers(storage).team;
  }
  return session.text("homeTeam");
}

PlayedMatch takePlayedMatch(const Storage& storage, Session& session) {
  PlayedMatch match;
  match.condition = session.text("gameCondition", gameCondition::normal);
  match.stars = session.number("lastMatchDifficult", kMinStars);
  match.score = {{}, session.number("homeGoals"), session.number("awayGoals"), false, std::nullopt};
  if (match.condition == gameCondition::league) {
    match.score.team = readLeagueMatchMembers(storage).team;
  } else if (contextOf(match.condition) == Context::tournament) {
    const auto record = readTournamentRecord(storage);
    if (record) match.score.team = record->team;
    if (gameCondition::isKnockout(match.condition)) {
      match.score.goldenGoal = session.flag("wonInGoldenGoal");
      // The golden-goal mark belongs to this result alone.
      if (record && isTimedCondition(record->winCondition)) session.set("wonInGoldenGoal", false);
    }
  }
  return match;
}

bool recordPlayedMatch(const Storage& storage, PlayedMatch& match) {
  if (!countsMatches(match.condition)) {
    match.scoreStored = match.counted = true;
    return true;
  }
  // A count an earlier match still owes goes first: this match's count in the same bucket
  // would otherwise look like it.
  if (!settleMatchCounts(storage)) return false;
  if (!match.scoreStored) {
    // Two documents, in this order: the round document first, since the competition's next
    // step reads the score from it, with the mark of the count still to do in the same
    // write; then the progress record. Killed between the two, or the second write failed,
    // the next start (or the step that applies the round) finds the mark and counts it.
    const int bucketTotal = progressCount(readProgress(storage), starBucket(match.stars), "total");
    match.score.count = MatchCountMark{std::clamp(match.stars, kMinStars, kMaxStars), match.score.teamGoals,
                                       match.score.opponentGoals, bucketTotal};
    const int failed = storage.failedWrites();
    const bool took = writePlayedScore(storage, match.score, match.condition);
    if (storage.failedWrites() > failed) return false;
    match.scoreStored = true;
    match.marked = took;
  }
  if (!match.counted)
    match.counted = match.marked ? settleMatchCounts(storage)
                                 : countMatch(storage, match.stars, match.score.teamGoals, match.score.opponentGoals);
  return match.counted;
}

bool recordMatchEnd(const Storage& storage, Session& session) {
  PlayedMatch match = takePlayedMatch(storage, session);
  return recordPlayedMatch(storage, match);
}

bool settleMatchCounts(const Storage& storage) {
  for (const char* document : kRoundDocuments) {
    const auto stored = storage.readDocument(document);
    const auto mark = stored ? owedMatchCount(*stored) : std::nullopt;
    if (!mark) continue;
    // Counted already when the bucket's total has moved on from where it stood.
    if (progressCount(readProgress(storage), starBucket(mark->stars), "total") != mark->countedFrom) continue;
    if (!countMatch(storage, mark->stars, mark->teamGoals, mark->opponentGoals)) return false;
  }
  return true;
}

bool countsMatches(std::string_view gameCondition) { return contextOf(gameCondition) != Context::twoPlayers; }

bool recordQuitMatch(const Storage& storage, int stars) {
  return settleMatchCounts(storage) && countQuitMatch(storage, stars);
}

bool markMatchStarted(const Storage& storage, std::string_view gameCondition, int stars) {
  const char* document = roundDocumentOf(gameCondition);
  if (!document) return true;
  auto round = storage.readDocument(document);
  if (!round || !round->is_object() || !unread(*round)) return true;
  const int bucket = std::clamp(stars, kMinStars, kMaxStars);
  (*round)[kMatchStartedMember] = {{"stars", bucket},
                                   {"countedFrom", progressCount(readProgress(storage), starBucket(bucket), "total")}};
  const bool written = storage.writeDocument(document, *round);
  trace().write({{"event", "matchStarted"}, {"document", document}, {"ok", written}});
  return written;
}

bool settleCutOffMatches(const Storage& storage) {
  for (const char* document : kRoundDocuments) {
    const auto stored = storage.readDocument(document);
    if (!stored || !stored->is_object() || !unread(*stored) || stored->contains(kMatchCountMember)) continue;
    const auto started = startedMatch(*stored);
    if (!started) continue;
    if (progressCount(readProgress(storage), starBucket(started->stars), "total") != started->countedFrom) continue;
    if (!countQuitMatch(storage, started->stars)) return false;
  }
  return true;
}

}  // namespace kv
