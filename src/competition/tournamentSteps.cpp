#include "competition/tournamentSteps.h"

#include "app/gameCondition.h"
#include "app/progress.h"
#include "app/quality.h"
#include "app/settings.h"
#include "competition/competitionMatch.h"
#include "competition/newCompetition.h"
#include "platform/random.h"

namespace kv {

namespace {

constexpr TournamentStep kHub = TournamentStep::hub;

std::string textOr(const Json& doc, const char* key, bool (*valid)(std::string_view), std::string_view fallback) {
  auto it = doc.find(key);
  if (it != doc.end() && it->is_string() && valid(it->get<std::string>())) return it->get<std::string>();
  return std::string(fallback);
}

// Round n is in the standings when every team has played n matches.
bool roundApplied(const Groups& groups, int round) {
  for (const auto& group : groups)
    for (const TeamRecord& r : group)
      if (r.victories + r.draws + r.losses < round) return false;
  return true;
}

}  // namespace

TournamentStep continueTournament(const Storage& storage) {
  const auto record = runningTournament(storage);
  if (!record || !discardCutOffRounds(storage, *record)) return kHub;
  return continuationStep(*record->phase, roundRead(storage, kGroupRoundDocument),
                          roundRead(storage, kKnockoutRoundDocument));
}

TournamentStep createTournament(const Storage& storage, Random& random) {
  // Every write below stops the creation when it fails: nothing after it may claim that
  // the step went on, and the hub then says what stands. A count still owed is counted
  // before the round document that holds its mark is reset.
  if (!settleTournamentCount(storage) || !settleMatchCounts(storage)) return kHub;
  const Json table = loadQualityTable(storage);
  const Qualities qualities = Qualities::fromTable(table);
  const std::vector<std::string> ranking = rankTeams(qualities);

  // The wizard's choices, each checked against its list: they become asset paths and rules.
  const Json chosen = readNewCompetition(storage, kNewTournamentDocument);
  TournamentRecord record;
  record.document = chosen;
  record.mode = textOr(chosen, "mode", isMode, "4-a-side");
  record.winCondition = textOr(chosen, "winCondition", isWinCondition, "1 minute");
  record.field = textOr(chosen, "field", isVenue, kDefaultVenue);
  record.ball = textOr(chosen, "ball", isBall, kDefaultBall);
  record.team = textOr(chosen, "team", isTeam, "");
  if (record.team.empty()) record.team = std::string(kTeams[size_t(random.integer(0, int(kTeams.size()) - 1))]);

  // Giving up the tournament whose record says it is running is settled before anything of
  // the new one is written. The record alone decides, however damaged the documents beside
  // it: a tournament the hub could no longer continue was still begun and not finished. A
  // standing the end screen never confirmed is given up like any knockout phase.
  if (auto previous = readTournamentRecord(storage);
      previous && previous->isThere && !closeAndCount(storage, *previous, Closing::givenUp))
    return kHub;

  const Groups groups = drawGroups(ranking, record.team, random);
  const Fixtures fixtures = drawFixtures(groups, random);
  record.isThere = true;
  record.phase = TournamentPhase::round1;
  const bool written = writeGroups(storage, groups) && writeFixtures(storage, fixtures) &&
                       freezeQualities(storage, kTournamentQualityDocument, table) &&
                       markRoundRead(storage, kGroupRoundDocument) && writeTournamentRecord(storage, record);
  return written ? TournamentStep::groupsView : kHub;
}

TournamentNext simulateGroupRoundStep(const Storage& storage, Session& session, Random& random) {
  auto record = runningTournament(storage);
  // A pending round is never overwritten: its results would be lost.
  if (!record || !isGroupPhase(*record->phase) || record->phase == TournamentPhase::roundOf16 ||
      !roundRead(storage, kGroupRoundDocument))
    return kHub;
  auto groups = readGroups(storage);
  if (!groups) return kHub;
  auto fixtures = readFixtures(storage, *groups);
  if (!fixtures) return kHub;
  const SimulatedGroupRound round = simulateGroupRound(*fixtures, groupRoundOf(*record->phase),
                                                       readFrozenQualities(storage, kTournamentQualityDocument),
                                                       record->winCondition, record->team, random);
  // A round whose phase could not be moved on is discarded by the next continuation.
  if (!writeGroupRound(storage, round.results, false)) return kHub;
  record->phase = nextPhase(*record->phase);
  if (!writeTournamentRecord(storage, *record)) return kHub;
  setUpCompetitionMatch(session, gameCondition::tournamentGroup, round.opponent);
  return {TournamentStep::match, record->mode};
}

TournamentStep applyGroupRoundStep(const Storage& storage) {
  if (roundRead(storage, kGroupRoundDocument)) return TournamentStep::groupsResultView;  // applied once only
  auto record = runningTournament(storage);
  auto groups = readGroups(storage);
  if (!record || !isGroupPhase(*record->phase) || record->phase == TournamentPhase::round1 || !groups) return kHub;
  auto fixtures = readFixtures(storage, *groups);
  auto round = readGroupRound(storage, *groups);
  if (!fixtures || pendingGroupRound(*record, round, *fixtures) != PendingKnockout::played) return kHub;
  // The match's count, should the match end have been cut short before it, goes before the
  // round is marked read.
  if (!settleMatchCounts(storage)) return kHub;
  // The standings are written before the round is marked read. A kill between the two
  // leaves standings that already hold the round, which the matches played tell: round n
  // has been applied once every team has played n matches.
  const int played = groupRoundOf(*record->phase) - (record->phase == TournamentPhase::roundOf16 ? 0 : 1);
  if (!roundApplied(*groups, played)) {
    applyGroupRound(*groups, *round);
    if (!writeGroups(storage, *groups)) return kHub;
  }
  return markRoundRead(storage, kGroupRoundDocument) ? TournamentStep::groupsResultView : kHub;
}

TournamentStep leaveGroupStage(const Storage& storage) {
  auto record = runningTournament(storage);
  auto groups = readGroups(storage);
  if (!record || !groups || record->phase != TournamentPhase::roundOf16) return kHub;
  const Qualities qualities = readFrozenQualities(storage, kTournamentQualityDocument);
  if (!qualifiedFromGroup(*groups, qualities, record->team)) return TournamentStep::notQualified;
  const bool written =
      writeBracket(storage, bracketFromGroups(*groups, qualities)) && markRoundRead(storage, kKnockoutRoundDocument);
  return written ? TournamentStep::knockout : kHub;
}

TournamentNext simulateKnockoutStep(const Storage& storage, Session& session, Random& random) {
  auto record = runningTournament(storage);
  auto bracket = readBracket(storage);
  if (!record || !bracket || knockoutMatches(*bracket, *record->phase).empty() ||
      !roundRead(storage, kKnockoutRoundDocument))
    return kHub;
  if (!stillIn(*bracket, *record->phase, record->team)) return kHub;
  const bool timed = isTimedCondition(record->winCondition);
  const SimulatedKnockoutRound round =
      simulateKnockoutRound(*bracket, *record->phase, readFrozenQualities(storage, kTournamentQualityDocument),
                            record->winCondition, record->team, random);
  if (!writeKnockoutRound(storage, round.results, timed, false)) return kHub;
  record->phase = nextPhase(*record->phase);
  if (!writeTournamentRecord(storage, *record)) return kHub;
  setUpCompetitionMatch(session,
                        record->phase == TournamentPhase::end && round.playerInFinal
                            ? gameCondition::tournamentFinal
                            : gameCondition::tournamentKnockout,
                        round.opponent);
  return {TournamentStep::match, record->mode};
}

TournamentStep applyKnockoutStep(const Storage& storage) {
  auto record = runningTournament(storage);
  if (!record) return kHub;
  if (roundRead(storage, kKnockoutRoundDocument)) return TournamentStep::knockoutResultView;
  auto bracket = readBracket(storage);
  if (!bracket || pendingKnockout(storage, *record, *bracket) != PendingKnockout::played) return kHub;
  auto results = readKnockoutRound(storage, knockoutResultsFor(*record->phase), isTimedCondition(record->winCondition));
  if (!results || !settleMatchCounts(storage)) return kHub;
  fillNextStage(*bracket, *record->phase, *results);
  const bool written = writeBracket(storage, *bracket) && markRoundRead(storage, kKnockoutRoundDocument);
  return written ? TournamentStep::knockoutResultView : kHub;
}

TournamentStep confirmKnockoutResults(const Storage& storage) {
  auto record = runningTournament(storage);
  if (!record) return kHub;
  if (record->phase != TournamentPhase::end) return TournamentStep::knockout;
  auto results = readKnockoutRound(storage, 2, isTimedCondition(record->winCondition));
  if (!results) return kHub;
  record->phase = finalStanding(*results, record->team);
  return writeTournamentRecord(storage, *record) ? TournamentStep::end : kHub;
}

bool closeTournament(const Storage& storage) {
  auto record = runningTournament(storage);
  if (!record) return true;  // already closed: counted once
  return closeAndCount(storage, *record);
}

}  // namespace kv
