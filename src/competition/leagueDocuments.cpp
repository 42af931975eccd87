/*
 * Turns the league's record, standings, fixture order and computed round into JSON and back,
 * checking members on the way in, so that a damaged document gives nothing or a default instead of
 * a half-valid value. The small readers at the top serve the document readers, and loadLeague
 * joins those into one consistent league. The standings document also carries marks,
 * "appliedRound" and "seasonEnd", which let loadLeague tell a step that stopped between two writes
 * from documents that do not belong together. The stored documents are the only state these
 * functions share.
 */
#include "competition/leagueDocuments.h"

#include "app/catalogue.h"
#include "app/quality.h"
#include "app/settings.h"

#include <algorithm>
#include <cmath>

namespace kv {

namespace {

constexpr std::array<const char*, kDivisions> kDivisionKeys = {"1", "2", "3", "4"};
constexpr const char* kNoDivisionKey = "noDivision";
// A stored result with more goals than this on either side counts as unreadable.
constexpr int kMaxStoredGoals = 99;

// Members the record itself writes; every other key is carried along untouched.
constexpr std::array<const char*, 9> kRecordKeys = {"mode",    "winCondition", "field", "ball",       "team",
                                                    "isThere", "division",     "round", "countedFrom"};

// A missing member and one that is not text look the same to the caller: both give an empty
// string.
std::string text(const Json& object, const char* key) {
  auto it = object.find(key);
  return it != object.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// Takes 3 and 3.0 alike; 3.5, the text "3" or a value outside low..high gives nothing. The range
// is checked on the double before the cast, so a huge number cannot overflow the int.
std::optional<int> wholeNumber(const Json& value, int low, int high) {
  if (!value.is_number()) return std::nullopt;
  const double v = value.get<double>();
  if (!std::isfinite(v) || v != std::floor(v) || v < low || v > high) return std::nullopt;
  return int(v);
}

// The length must match exactly, but the entries are taken as teamRecordFromJson gives them.
// Whether the names form a league is settled later, by hasLeagueShape in divisionsFromJson.
std::optional<std::vector<TeamRecord>> readList(const Json& document, const char* key, size_t size) {
  auto it = document.find(key);
  if (it == document.end() || !it->is_array() || it->size() != size) return std::nullopt;
  std::vector<TeamRecord> list;
  list.reserve(size);
  for (const Json& entry : *it) list.push_back(teamRecordFromJson(entry));
  return list;
}

Json listJson(const std::vector<TeamRecord>& list) {
  Json out = Json::array();
  for (const TeamRecord& r : list) out.push_back(toJson(r));
  return out;
}

// Goals come first, then names, home before away in both pairs; readResult depends on these
// positions.
Json resultJson(const LeagueResult& r) { return Json::array({r.homeGoals, r.awayGoals, r.home, r.away}); }

// One bad part discards the whole result: a wrong length, goals outside 0..99, or a name that is
// not a team.
std::optional<LeagueResult> readResult(const Json& value) {
  if (!value.is_array() || value.size() != 4) return std::nullopt;
  const auto home = wholeNumber(value[0], 0, kMaxStoredGoals), away = wholeNumber(value[1], 0, kMaxStoredGoals);
  if (!home || !away || !value[2].is_string() || !value[3].is_string()) return std::nullopt;
  LeagueResult r{*home, *away, value[2].get<std::string>(), value[3].get<std::string>()};
  if (!isTeam(r.home) || !isTeam(r.away)) return std::nullopt;
  return r;
}

// Compares names alone, sorted: the fixture order is shuffled and the standings carry counts, so
// neither position nor record may matter.
bool sameTeams(const std::vector<TeamRecord>& a, const std::vector<TeamRecord>& b) {
  std::vector<std::string> x, y;
  for (const auto& r : a) x.push_back(r.name);
  for (const auto& r : b) y.push_back(r.name);
  std::sort(x.begin(), x.end());
  std::sort(y.begin(), y.end());
  return x == y;
}

// The members as stored, each on its own.
LeagueMatchMembers membersOf(const Json& d) {
  LeagueMatchMembers m;
  m.mode = text(d, "mode");
  m.winCondition = text(d, "winCondition");
  m.field = text(d, "field");
  m.ball = text(d, "ball");
  m.team = text(d, "team");
  // After a season the member holds an outcome text such as "promoted", which leaves the round
  // empty here.
  if (auto it = d.find("round"); it != d.end()) m.round = wholeNumber(*it, 1, kSeasonOver);
  return m;
}

}  // namespace

// More lenient than readLeagueRecord: a damaged member costs only itself, and the texts are passed
// on without a check against the known modes, venues or teams.
LeagueMatchMembers readLeagueMatchMembers(const Storage& storage) {
  const auto document = storage.readDocument(kLeagueRecordDocument);
  return document && document->is_object() ? membersOf(*document) : LeagueMatchMembers{};
}

// Team, division and round are indispensable, and without a valid one there is no record. The
// other members fall back to the defaults of LeagueRecord.
std::optional<LeagueRecord> readLeagueRecord(const Storage& storage) {
  const auto document = storage.readDocument(kLeagueRecordDocument);
  if (!document || !document->is_object()) return std::nullopt;
  const Json& d = *document;
  const LeagueMatchMembers members = membersOf(d);
  LeagueRecord r;
  r.team = members.team;
  if (!isTeam(r.team)) return std::nullopt;

  if (auto it = d.find("division"); it != d.end() && it->is_string() && *it == kNoDivisionKey)
    r.division = kNoDivision;
  else if (auto n = it != d.end() ? wholeNumber(*it, 1, kDivisions) : std::nullopt)
    r.division = *n;
  else
    return std::nullopt;

  // The one member holds either the season's outcome or the running round, 1 to 20. With an
  // outcome the numeric round is set to 0, which no running season has.
  if (auto it = d.find("round"); it != d.end() && it->is_string() && isSeasonOutcome(it->get<std::string>())) {
    r.outcome = it->get<std::string>();
    r.round = 0;
  } else if (auto n = it != d.end() ? wholeNumber(*it, 1, kSeasonOver) : std::nullopt) {
    r.round = *n;
  } else {
    return std::nullopt;
  }
  if (auto it = d.find("isThere"); it != d.end() && it->is_boolean()) r.isThere = it->get<bool>();
  if (isMode(members.mode)) r.mode = members.mode;
  if (isWinCondition(members.winCondition)) r.winCondition = members.winCondition;
  if (isVenue(members.field)) r.field = members.field;
  if (isBall(members.ball)) r.ball = members.ball;
  // A value out of range is dropped for good: the key is among kRecordKeys, so it does not survive
  // in the extra members either.
  if (auto it = d.find("countedFrom"); it != d.end()) r.countedFrom = wholeNumber(*it, 0, 100'000'000);
  for (auto it = d.begin(); it != d.end(); ++it)
    if (std::find(kRecordKeys.begin(), kRecordKeys.end(), it.key()) == kRecordKeys.end())
      r.extra[it.key()] = it.value();
  return r;
}

Json roundValue(const LeagueRecord& r) { return r.seasonFinished() ? Json(r.outcome) : Json(r.round); }

Json toJson(const LeagueRecord& r) {
  // The carried-along members go in first, so that the record's own values win wherever a key
  // occurs in both.
  Json out = r.extra.is_object() ? r.extra : Json::object();
  out["mode"] = r.mode;
  out["winCondition"] = r.winCondition;
  out["field"] = r.field;
  out["ball"] = r.ball;
  out["team"] = r.team;
  out["isThere"] = r.isThere;
  out["division"] = r.division == kNoDivision ? Json(kNoDivisionKey) : Json(r.division);
  out["round"] = roundValue(r);
  if (r.countedFrom) out["countedFrom"] = *r.countedFrom;
  return out;
}

bool writeLeagueRecord(const Storage& storage, const LeagueRecord& record) {
  return storage.writeDocument(kLeagueRecordDocument, toJson(record));
}

// All or nothing: one list missing or of the wrong length, or a team that is doubled or unknown,
// and there are no divisions.
std::optional<Divisions> divisionsFromJson(const std::optional<Json>& d) {
  if (!d || !d->is_object()) return std::nullopt;
  Divisions divisions;
  for (int n = 1; n <= kDivisions; ++n) {
    auto list = readList(*d, kDivisionKeys[size_t(n - 1)], size_t(kDivisionSizes[size_t(n - 1)]));
    if (!list) return std::nullopt;
    divisions.list(n) = std::move(*list);
  }
  auto outside = readList(*d, kNoDivisionKey, kOutsideTeams);
  if (!outside) return std::nullopt;
  divisions.noDivision = std::move(*outside);
  if (!hasLeagueShape(divisions)) return std::nullopt;
  return divisions;
}

std::optional<Divisions> readDivisions(const Storage& storage, const std::string& document) {
  return divisionsFromJson(storage.readDocument(document));
}

Json toJson(const Divisions& divisions) {
  Json out = Json::object();
  for (int n = 1; n <= kDivisions; ++n) out[kDivisionKeys[size_t(n - 1)]] = listJson(divisions.list(n));
  out[kNoDivisionKey] = listJson(divisions.noDivision);
  return out;
}

bool writeDivisions(const Storage& storage, const std::string& document, const Divisions& divisions) {
  return storage.writeDocument(document, toJson(divisions));
}

// Absent until the season's first round is applied, since writeNextSeason leaves the member out;
// loadLeague then counts it as 0.
std::optional<int> appliedRoundOf(const std::optional<Json>& d) {
  if (!d || !d->is_object()) return std::nullopt;
  auto it = d->find("appliedRound");
  return it == d->end() ? std::nullopt : wholeNumber(*it, 1, kRoundsInSeason);
}

std::optional<int> readAppliedRound(const Storage& storage) {
  return appliedRoundOf(storage.readDocument(kLeagueStandingsDocument));
}

// The counts and the number of the round they include go out in one write, so a repeated step can
// tell whether that round is already in. The document is built afresh, which also removes the
// "seasonEnd" mark.
bool writeStandings(const Storage& storage, const Divisions& standings, std::optional<int> appliedRound) {
  Json out = toJson(standings);
  if (appliedRound) out["appliedRound"] = *appliedRound;
  return storage.writeDocument(kLeagueStandingsDocument, out);
}

// The mark has the record's own encoding, for example {"division": 3, "round": "promoted"} for a
// team that came up from division 4; the division is the new one.
std::optional<SeasonOutcome> seasonEndOf(const std::optional<Json>& d) {
  if (!d || !d->is_object()) return std::nullopt;
  auto it = d->find("seasonEnd");
  if (it == d->end() || !it->is_object()) return std::nullopt;
  const std::string outcome = text(*it, "round");
  if (!isSeasonOutcome(outcome)) return std::nullopt;
  auto division = it->find("division");
  if (division == it->end()) return std::nullopt;
  if (division->is_string() && *division == kNoDivisionKey) return SeasonOutcome{kNoDivision, outcome};
  if (auto n = wholeNumber(*division, 1, kDivisions)) return SeasonOutcome{*n, outcome};
  return std::nullopt;
}

std::optional<SeasonOutcome> readSeasonEndMark(const Storage& storage) {
  return seasonEndOf(storage.readDocument(kLeagueStandingsDocument));
}

// Stores the new members and the player's outcome together, before the league record knows of
// either. Should the step stop there, loadLeague takes the outcome from this mark.
bool writeNextSeason(const Storage& storage, const Divisions& standings, const SeasonOutcome& player) {
  Json out = toJson(standings);
  out["seasonEnd"] = {{"division", player.division == kNoDivision ? Json(kNoDivisionKey) : Json(player.division)},
                      {"round", player.outcome}};
  return storage.writeDocument(kLeagueStandingsDocument, out);
}

// A missing document reads as a round already read with number 0, so nothing seems pending.
// Unreadable results are skipped one by one, and a division may come back with fewer results than
// fixtures.
LeagueRound readLeagueRound(const Storage& storage) {
  LeagueRound round;
  const auto d = storage.readDocument(kLeagueRoundDocument);
  if (!d || !d->is_object()) return round;
  if (auto it = d->find("hasBeenRead"); it != d->end() && it->is_boolean()) round.hasBeenRead = it->get<bool>();
  if (auto it = d->find("round"); it != d->end()) round.round = wholeNumber(*it, 1, kRoundsInSeason).value_or(0);
  for (int n = 1; n <= kDivisions; ++n) {
    auto it = d->find(kDivisionKeys[size_t(n - 1)]);
    if (it == d->end() || !it->is_array()) continue;
    const size_t fixtures = size_t(kDivisionSizes[size_t(n - 1)] / 2);
    auto& results = round.division[size_t(n - 1)];
    for (const Json& entry : *it) {
      // Surplus entries are ignored: 10 results count for a division of 20 teams, 8 for division
      // 4. writePlayedLeagueResult must keep the same limit.
      if (results.size() == fixtures) break;
      if (auto r = readResult(entry)) results.push_back(std::move(*r));
    }
  }
  return round;
}

Json toJson(const LeagueRound& round) {
  Json out = Json::object();
  for (int n = 1; n <= kDivisions; ++n) {
    Json list = Json::array();
    for (const LeagueResult& r : round.division[size_t(n - 1)]) list.push_back(resultJson(r));
    out[kDivisionKeys[size_t(n - 1)]] = std::move(list);
  }
  out["hasBeenRead"] = round.hasBeenRead;
  // 0 stands for an unknown round and is left out, and reading turns the missing member back into
  // 0.
  if (round.round > 0) out["round"] = round.round;
  return out;
}

// Replaces the whole document, so the match-started and match-count members of the round before
// disappear with it.
bool writeLeagueRound(const Storage& storage, const LeagueRound& round) {
  return storage.writeDocument(kLeagueRoundDocument, toJson(round));
}

// Changes the raw document instead of going through LeagueRound, which would lose the match-count
// member. Since settleMatchCounts looks at unread rounds, a count still owed has to be settled
// before this call.
bool markLeagueRoundRead(const Storage& storage) {
  Json round = storage.readDocument(kLeagueRoundDocument).value_or(Json::object());
  if (!round.is_object()) round = Json::object();
  round["hasBeenRead"] = true;
  round.erase(kMatchStartedMember);
  return storage.writeDocument(kLeagueRoundDocument, round);
}

// Overwrites the first result naming the player's team, in place. False means either that no
// eligible result named the team or that the write failed.
bool writePlayedLeagueResult(const Storage& storage, std::optional<int> roundAfter, const PlayedScore& score) {
  auto d = storage.readDocument(kLeagueRoundDocument);
  if (!d || !d->is_object()) return false;
  // With roundAfter 17, round 16 was computed and division 4 is passed over, because applyRound
  // would ignore a score written there.
  for (int n = 1; n <= kDivisions; ++n) {
    // Without the counter, only the divisions that play every round of the season.
    if (!(roundAfter ? divisionCounts(n, *roundAfter) : n < kDivisions)) continue;
    auto it = d->find(kDivisionKeys[size_t(n - 1)]);
    if (it == d->end() || !it->is_array()) continue;
    // The results readLeagueRound takes: the readable ones, up to the division's fixtures.
    const size_t fixtures = size_t(kDivisionSizes[size_t(n - 1)] / 2);
    size_t taken = 0;
    for (Json& entry : *it) {
      if (taken == fixtures) break;
      auto r = readResult(entry);
      if (!r) continue;
      // Unreadable entries use up no place: if the third of nine entries in division 4 is damaged,
      // the ninth is still reached as the eighth readable one.
      ++taken;
      if (r->home == score.team) {
        r->homeGoals = score.teamGoals;
        r->awayGoals = score.opponentGoals;
      } else if (r->away == score.team) {
        // The stored order stays home first, so a 3-1 win for the player's team playing away
        // becomes 1, 3.
        r->homeGoals = score.opponentGoals;
        r->awayGoals = score.teamGoals;
      } else {
        continue;
      }
      entry = resultJson(*r);
      // The mark travels in the same write as the score, so settleMatchCounts can later find a
      // count still owed for it.
      if (score.count) (*d)[kMatchCountMember] = toJson(*score.count);
      return storage.writeDocument(kLeagueRoundDocument, *d);
    }
  }
  return false;
}

// Gives a league only when its documents agree with each other; otherwise nothing, without saying
// which check failed. Without withQualities the frozen table is not read and the qualities stay
// empty.
std::optional<League> loadLeague(const Storage& storage, bool withQualities) {
  auto record = readLeagueRecord(storage);
  if (!record || !record->isThere) return std::nullopt;
  const auto standingsDocument = storage.readDocument(kLeagueStandingsDocument);
  auto standings = divisionsFromJson(standingsDocument);
  auto fixtureOrder = standings ? readDivisions(storage, kLeagueFixtureOrderDocument) : std::nullopt;
  if (!standings || !fixtureOrder) return std::nullopt;
  // At kSeasonOver the end of the season may have replaced the standings but not yet the fixture
  // order, so their members may rightly differ. A finished season has round 0 and is compared.
  if (record->round != kSeasonOver)
    for (int n = kNoDivision; n <= kDivisions; ++n)
      if (!sameTeams(standings->list(n), fixtureOrder->list(n))) return std::nullopt;
  // Standings already of the next season: the end of season stopped before its record.
  auto seasonEnd = record->round == kSeasonOver ? seasonEndOf(standingsDocument) : std::nullopt;
  // During a season the record's round is the one after the last the standings took in,
  // or one further while the round computed last is not yet taken in: any other pair was
  // edited, and playing on would end the season early or count a round twice.
  if (!record->seasonFinished() && !seasonEnd) {
    // With round 6 applied and the record at 7, behind is 1 and round 7 comes next. Once round 7
    // is computed the record says 8 and behind is 2, which passes only while the round document is
    // unread and numbered 7. In a new season the record's 1 less 0 gives 1.
    const int behind = record->round - appliedRoundOf(standingsDocument).value_or(0);
    const auto pending = [&] {
      const LeagueRound round = readLeagueRound(storage);
      return !round.hasBeenRead && round.round == record->round - 1;
    };
    if (behind != 1 && !(behind == 2 && pending())) return std::nullopt;
  }
  // When the mark exists, the record is still the old season's: it may say division 4 while the
  // standings already list the team in division 3, so the mark's division and outcome take
  // precedence.
  const int division = seasonEnd ? seasonEnd->division : record->division;
  const std::string& outcome = seasonEnd ? seasonEnd->outcome : record->outcome;
  // A team found in no list gives an empty optional, which equals no division number, not even
  // kNoDivision.
  if (divisionOf(*standings, record->team) != division) return std::nullopt;
  // Outside the divisions exactly after dropping out, until that is acknowledged.
  if ((division == kNoDivision) != (outcome == "lost")) return std::nullopt;
  // The moves come last because the checks above still read the record and the mark, `outcome`
  // even by reference.
  return League{
      std::move(*record),       std::move(*standings),
      std::move(*fixtureOrder), withQualities ? readFrozenQualities(storage, kLeagueQualityDocument) : Qualities{},
      std::move(seasonEnd),     appliedRoundOf(standingsDocument)};
}

}  // namespace kv
