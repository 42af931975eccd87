#include "competition/competitionMatch.h"

#include "app/gameCondition.h"
#include "app/progress.h"
#include "app/quality.h"
#include "app/settings.h"
#include "competition/frozenQualities.h"
#include "competition/leagueDocuments.h"
#include "competition/tournamentDocuments.h"
#include "platform/session.h"
#include "platform/storage.h"
#include "platform/trace.h"

#include <algorithm>

namespace kv {

namespace {

bool playsTournament(std::string_view condition) {
  return condition == gameCondition::tournamentGroup || gameCondition::isKnockout(condition);
}

CompetitionRecord readTournamentMatchRecord(const Storage& storage) {
  CompetitionRecord out;
  if (const auto record = readTournamentRecord(storage)) {
    out.choices = {record->mode, record->winCondition, record->field, record->ball, record->team, {}};
    out.phase = record->phase;
    out.found = true;
  }
  return out;
}

bool writeTournamentScore(const Storage& storage, const CompetitionRecord& record, std::string_view condition,
                          const PlayedScore& score) {
  if (!record.found) return false;
  if (condition == gameCondition::tournamentGroup) return writePlayedGroupResult(storage, score);
  // The final is written once its stage is the last one; every other knockout match before.
  if (!record.phase || (condition == gameCondition::tournamentFinal && record.phase != TournamentPhase::end))
    return false;
  return writePlayedKnockoutResult(storage, *record.phase, isTimedCondition(record.choices.winCondition), score);
}

const char* tournamentRoundOf(std::string_view condition) {
  return condition == gameCondition::tournamentGroup ? kGroupRoundDocument : kKnockoutRoundDocument;
}

bool playsLeague(std::string_view condition) { return condition == gameCondition::league; }

const char* leagueRoundOf(std::string_view) { return kLeagueRoundDocument; }

CompetitionRecord readLeagueMatchRecord(const Storage& storage) {
  const LeagueMatchMembers members = readLeagueMatchMembers(storage);
  CompetitionRecord out;
  out.choices = {members.mode, members.winCondition, members.field, members.ball, members.team, {}};
  out.round = members.round;
  out.found = true;
  return out;
}

bool writeLeagueScore(const Storage& storage, const CompetitionRecord& record, std::string_view,
                      const PlayedScore& score) {
  return writePlayedLeagueResult(storage, record.round, score);
}

constexpr const char* kTournamentRounds[] = {kGroupRoundDocument, kKnockoutRoundDocument};
constexpr const char* kLeagueRounds[] = {kLeagueRoundDocument};

// The matches counted so far in the star bucket: a count mark notes it, and a count is still
// owed while the total stands where the mark found it.
int bucketTotal(const Storage& storage, int stars) {
  return progressCount(readProgress(storage), starBucket(stars), "total");
}

// Every round document of every competition that reads, to `settle`; stops at its first false.
template <typename Settle>
bool settleRounds(const Storage& storage, Settle settle) {
  for (const CompetitionKind* kind : kCompetitionKinds)
    for (const char* document : kind->roundDocuments)
      if (const auto stored = storage.readDocument(document); stored && !settle(*stored)) return false;
  return true;
}

}  // namespace

const CompetitionKind kTournamentMatches{playsTournament,   readTournamentMatchRecord, kTournamentQualityDocument,
                                         kTournamentRounds, tournamentRoundOf,         writeTournamentScore};
const CompetitionKind kLeagueMatches{playsLeague,   readLeagueMatchRecord, kLeagueQualityDocument,
                                     kLeagueRounds, leagueRoundOf,         writeLeagueScore};

const CompetitionKind* competitionKindOf(std::string_view gameCondition) {
  for (const CompetitionKind* kind : kCompetitionKinds)
    if (kind->plays(gameCondition)) return kind;
  return nullptr;
}

void setUpCompetitionMatch(Session& session, std::string_view gameCondition,
                           const std::optional<std::string>& opponent) {
  session.set(var::gameCondition, gameCondition);
  if (opponent) session.set(var::awayTeam, *opponent);
}

MatchSetup resolveMatchSetup(const Storage& storage, Session& session) {
  std::optional<CompetitionChoices> choices;
  if (const CompetitionKind* kind = competitionKindOf(session.get(var::gameCondition, gameCondition::normal))) {
    choices = kind->readRecord(storage).choices;
    choices->qualities = readFrozenTable(storage, kind->qualityDocument);
  }
  return settleMatchSetup(storage, session, choices);
}

PlayedMatch takePlayedMatch(const Storage& storage, Session& session) {
  PlayedMatch match;
  match.ended = readMatchEnd(session);
  match.kind = competitionKindOf(match.ended.gameCondition);
  match.stars = match.ended.lastMatchDifficult;
  match.score = {{}, match.ended.homeGoals, match.ended.awayGoals, false, std::nullopt};
  match.playerTeam = match.ended.homeTeam;
  if (match.kind) {
    match.record = match.kind->readRecord(storage);
    match.playerTeam = match.score.team = match.record.choices.team;
    if (gameCondition::isKnockout(match.ended.gameCondition)) {
      match.score.goldenGoal = match.ended.wonInGoldenGoal;
      // The golden-goal mark belongs to this result alone.
      if (match.record.found && isTimedCondition(match.record.choices.winCondition))
        session.set(var::wonInGoldenGoal, false);
    }
  }
  return match;
}

bool recordPlayedMatch(const Storage& storage, PlayedMatch& match) {
  if (!countsMatches(match.ended.gameCondition)) {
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
    match.score.count = MatchCountMark{std::clamp(match.stars, kMinStars, kMaxStars), match.score.teamGoals,
                                       match.score.opponentGoals, bucketTotal(storage, match.stars)};
    const int failed = storage.failedWrites();
    const bool took =
        match.kind && match.kind->writeScore(storage, match.record, match.ended.gameCondition, match.score);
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
  return settleRounds(storage, [&](const Json& round) {
    const auto mark = owedMatchCount(round);
    // Counted already when the bucket's total has moved on from where it stood.
    if (!mark || bucketTotal(storage, mark->stars) != mark->countedFrom) return true;
    return countMatch(storage, mark->stars, mark->teamGoals, mark->opponentGoals);
  });
}

bool countsMatches(std::string_view condition) { return !gameCondition::bothSidesHuman(condition); }

bool recordQuitMatch(const Storage& storage, int stars) {
  return settleMatchCounts(storage) && countQuitMatch(storage, stars);
}

bool markMatchStarted(const Storage& storage, std::string_view gameCondition, int stars) {
  const CompetitionKind* kind = competitionKindOf(gameCondition);
  if (!kind) return true;
  const char* document = kind->roundOf(gameCondition);
  auto round = storage.readDocument(document);
  if (!round || !round->is_object() || !isUnreadRound(*round)) return true;
  const int bucket = std::clamp(stars, kMinStars, kMaxStars);
  (*round)[kMatchStartedMember] = {{"stars", bucket}, {"countedFrom", bucketTotal(storage, bucket)}};
  const bool written = storage.writeDocument(document, *round);
  trace().write({{"event", "matchStarted"}, {"document", document}, {"ok", written}});
  return written;
}

bool settleCutOffMatches(const Storage& storage) {
  return settleRounds(storage, [&](const Json& round) {
    if (!round.is_object() || !isUnreadRound(round) || round.contains(kMatchCountMember)) return true;
    const auto started = startedMatch(round);
    if (!started || bucketTotal(storage, started->stars) != started->countedFrom) return true;
    return countQuitMatch(storage, started->stars);
  });
}

bool settleOwedCounts(const Storage& storage) {
  const bool tournament = settleTournamentCount(storage);
  const bool ended = settleMatchCounts(storage);
  const bool cutOff = settleCutOffMatches(storage);
  return tournament && ended && cutOff;
}

}  // namespace kv
