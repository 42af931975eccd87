#include "competition/leagueFlow.h"

#include "app/catalogue.h"
#include "app/gameCondition.h"
#include "app/progress.h"
#include "app/quality.h"
#include "app/settings.h"
#include "competition/competitionMatch.h"
#include "competition/newCompetition.h"
#include "platform/random.h"

#include <array>

namespace kv {

namespace {

// The outcomes with words of their own, each counted in the progress record; an ordinary
// place is neither.
struct OutcomeRow {
  std::string_view outcome;
  std::string_view header;
  std::string_view count;  // the progress record's "league" member it raises
};
constexpr std::array<OutcomeRow, 4> kOutcomeRows = {{
    {"WIN", "WINNERS", "wins"},
    {"promoted", "Promoted", "promotions"},
    {"relegated", "Relegated", "relegations"},
    {"lost", "Lost division", "losses"},
}};

const OutcomeRow* rowOf(std::string_view outcome) {
  for (const OutcomeRow& row : kOutcomeRows)
    if (row.outcome == outcome) return &row;
  return nullptr;
}

// The count an outcome raises as it stands now, and whether an earlier "Continue" has
// already raised it: its mark holds the count from before, and only this screen raises it.
struct CountState {
  const OutcomeRow* row = nullptr;
  int now = 0;
  bool counted = false;
};
CountState countState(const Storage& storage, const LeagueRecord& record) {
  CountState state;
  state.row = rowOf(record.outcome);
  if (!state.row) return state;
  state.now = progressCount(readProgress(storage), "league", state.row->count);
  state.counted = record.countedFrom && state.now > *record.countedFrom;
  return state;
}

}  // namespace

bool createLeague(const Storage& storage, Random& random) {
  const Json qualityTable = loadQualityTable(storage);
  const Qualities qualities = Qualities::fromTable(qualityTable);
  const std::optional<Json> settings = readNewCompetition(storage, kNewLeagueDocument);
  LeagueRecord record;
  if (settings && settings->is_object()) {
    for (auto it = settings->begin(); it != settings->end(); ++it) record.extra[it.key()] = it.value();
    auto text = [&](const char* key) {
      auto it = settings->find(key);
      return it != settings->end() && it->is_string() ? it->get<std::string>() : std::string();
    };
    record.team = text("team");
    // The wizard only stores listed values; anything else is the value's default.
    if (auto v = text("mode"); isMode(v)) record.mode = v;
    if (auto v = text("winCondition"); isWinCondition(v)) record.winCondition = v;
    if (auto v = text("field"); isVenue(v)) record.field = v;
    if (auto v = text("ball"); isBall(v)) record.ball = v;
    for (const char* key :
         {"mode", "winCondition", "field", "ball", "team", "isThere", "division", "round", "countedFrom"})
      record.extra.erase(key);
  }
  if (!isTeam(record.team)) return false;

  // A count still owed is counted before the round document that holds its mark is reset.
  if (!settleMatchCounts(storage)) return false;
  const NewLeague league = createDivisions(qualities, record.team);
  const Divisions fixtureOrder = shuffledFixtureOrder(league.standings, random);
  // A record that says a league runs is closed first: the old league's record beside the
  // new standings could otherwise pass for a league whose counts were lost.
  if (auto old = readLeagueRecord(storage); old && old->isThere) {
    old->isThere = false;
    if (!writeLeagueRecord(storage, *old)) return false;
  }
  // Results an earlier league left pending must never reach this one.
  record.isThere = true;
  record.division = league.playerDivision;
  record.round = 1;
  // The record last, so that a kill or a failed write at any of these leaves no league
  // rather than a half-made one; the first write that fails ends the creation.
  return writeStandings(storage, league.standings, std::nullopt) &&
         writeDivisions(storage, kLeagueFixtureOrderDocument, fixtureOrder) &&
         freezeQualities(storage, kLeagueQualityDocument, qualityTable) && markLeagueRoundRead(storage) &&
         writeLeagueRecord(storage, record);
}

std::optional<RoundStart> startRound(const Storage& storage, Random& random) {
  auto league = loadLeague(storage);
  if (!league || league->record.seasonFinished() || league->record.round > kRoundsInSeason) return std::nullopt;
  LeagueRecord& record = league->record;
  const ComputedRound computed =
      computeRound(league->fixtureOrder, league->qualities, record.winCondition, record.round, record.team, random);
  // The results first, then the counter: a stop between them leaves an unread round that
  // still names the counter's round, which the continuation discards, so the round is
  // computed again and the player's match is played after all.
  if (!writeLeagueRound(storage, computed.round)) return std::nullopt;
  RoundStart start{record.round, computed.opponent, record.mode};
  record.round += 1;
  if (!writeLeagueRecord(storage, record)) return std::nullopt;
  return start;
}

std::optional<RoundStart> startRoundMatch(const Storage& storage, Session& session, Random& random) {
  auto start = startRound(storage, random);
  if (start)
    setUpCompetitionMatch(session, gameCondition::league,
                          start->opponent.empty() ? std::nullopt : std::optional(start->opponent));
  return start;
}

namespace {

// An unread round whose computation stopped before the counter moved on.
bool cutOff(const LeagueRound& round, const LeagueRecord& record) {
  return !round.hasBeenRead && round.round > 0 && round.round == record.round;
}

}  // namespace

bool applyPendingRound(const Storage& storage) {
  auto league = loadLeague(storage, /*withQualities=*/false);
  if (!league || league->record.seasonFinished()) return false;
  LeagueRound round = readLeagueRound(storage);
  if (round.hasBeenRead || cutOff(round, league->record)) return false;
  // The match's count, should the match end have been cut short before it, goes before the
  // round is marked read.
  if (!settleMatchCounts(storage)) return false;
  LeagueRecord& record = league->record;
  // The standings say which round they took in last, so a round whose "read" mark below was
  // lost to a stop is not added a second time.
  if (round.round == 0 || league->appliedRound != round.round) {
    applyRound(league->standings, round, record.round);
    if (!writeStandings(storage, league->standings, round.round > 0 ? std::optional<int>(round.round) : std::nullopt))
      return false;
  }
  round.hasBeenRead = true;
  return writeLeagueRound(storage, round);
}

std::optional<SeasonEnd> finishSeason(const Storage& storage, Random& random) {
  auto league = loadLeague(storage);
  if (!league || league->record.seasonFinished() || league->record.round < kSeasonOver) return std::nullopt;
  LeagueRecord& record = league->record;
  SeasonEnd end;
  if (league->seasonEnd) {
    // An earlier run stored next season's standings and stopped before the record.
    end.standings = league->standings;
    end.player = *league->seasonEnd;
  } else {
    end = endSeason(league->standings, league->qualities, record.team, record.division, random);
    // Fixture order, then the standings with the outcome beside them, then the record:
    // whichever write a stop cuts off, the next run either ends the season again from the
    // old standings or completes the record from the new ones.
    if (!writeDivisions(storage, kLeagueFixtureOrderDocument, end.fixtureOrder) ||
        !writeNextSeason(storage, end.standings, end.player))
      return std::nullopt;
  }
  record.division = end.player.division;
  record.outcome = end.player.outcome;
  record.round = 0;
  record.countedFrom.reset();
  if (!writeLeagueRecord(storage, record)) return std::nullopt;
  return end;
}

LeagueStep continueLeague(const Storage& storage) {
  const auto league = loadLeague(storage, /*withQualities=*/false);
  if (!league) return LeagueStep::hub;
  if (league->seasonEnd) return LeagueStep::endOfSeason;
  LeagueRound round = readLeagueRound(storage);
  if (cutOff(round, league->record)) {
    round.hasBeenRead = true;
    if (!writeLeagueRound(storage, round)) return LeagueStep::hub;
  }
  return continueStep(!round.hasBeenRead, league->record.seasonFinished());
}

std::string outcomeHeader(std::string_view outcome) {
  if (const OutcomeRow* row = rowOf(outcome)) return std::string(row->header);
  const int place = outcomePlace(outcome);
  if (place == 2) return "2nd place";
  if (place == 3) return "3rd place";
  return std::to_string(place) + "th place";
}

std::optional<SeasonEndScreen> readSeasonEnd(const Storage& storage) {
  const auto league = loadLeague(storage, /*withQualities=*/false);
  if (!league || !league->record.seasonFinished()) return std::nullopt;
  SeasonEndScreen screen;
  screen.outcome = league->record.outcome;
  screen.header = outcomeHeader(screen.outcome);
  screen.alreadyCounted = countState(storage, league->record).counted;
  return screen;
}

LeagueStep confirmSeasonEnd(const Storage& storage) {
  auto league = loadLeague(storage, /*withQualities=*/false);
  if (!league || !league->record.seasonFinished()) return LeagueStep::hub;
  LeagueRecord& record = league->record;
  const CountState state = countState(storage, record);
  if (state.row && !state.counted) {
    // The mark, then the count, then the record without the outcome: a stop after the
    // mark finds the count not yet raised and raises it; a stop after the count finds it
    // above the mark and leaves it. A mark that could not be stored counts nothing now,
    // and the screen comes again.
    record.countedFrom = state.now;
    if (!writeLeagueRecord(storage, record)) return LeagueStep::hub;
    // A count that could not be written stays owed under its mark, and the screen comes again.
    if (!countLeagueSeason(storage, record.outcome)) return LeagueStep::hub;
  }
  record.countedFrom.reset();
  if (record.outcome == "lost") {
    record.isThere = false;
  } else {
    record.outcome.clear();
    record.round = 1;
  }
  writeLeagueRecord(storage, record);
  return record.isThere ? LeagueStep::leagueView : LeagueStep::hub;
}

}  // namespace kv
