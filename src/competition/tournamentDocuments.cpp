/*
 * Keeps a tournament in several JSON documents: its record, the groups, the fixtures, the latest
 * group and knockout rounds, and the bracket. Readers of everything but the record check shape and
 * team names and return nothing at the first bad value, so callers never get half a structure. A
 * simulated round is stored unread, the played score may replace the player's entry, and the mark
 * is set once it is applied. Since documents are written one at a time, an interruption can leave
 * a round ahead of the record; comparing its pairs with the record's phase tells the two cases
 * apart. Closing a tournament also records what its count is owed.
 */
#include "competition/tournamentDocuments.h"

#include "app/catalogue.h"
#include "app/progress.h"
#include "app/quality.h"
#include "app/settings.h"
#include "competition/standings.h"
#include "platform/boundedJson.h"

#include <algorithm>
#include <cmath>
#include <set>

namespace kv {

namespace {

// Upper bound for a goal count read from a document; a result with a value out of range is
// rejected as a whole.
constexpr int kMaxGoals = 1000;
constexpr const char* kCountedFrom = "countedFrom";
constexpr const char* kGivenUp = "givenUp";

// Storage already refuses a file too large to be a document of ours.
std::optional<Json> readObject(const Storage& storage, const char* name) {
  // A document that is missing and one whose top level is not an object look the same to callers,
  // and after this check they can use find() directly.
  auto doc = storage.readDocument(name);
  if (!doc || !doc->is_object()) return std::nullopt;
  return doc;
}

// A missing key and a value of another type both give an empty string, so reading the record
// cannot fail on one bad member; playable() judges the values later.
std::string text(const Json& object, const char* key) {
  auto it = object.find(key);
  return it != object.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// The output changes only on success, and the type is checked before the value is taken as a
// string.
bool catalogueName(const Json& value, std::string& out) {
  if (!value.is_string() || !isTeam(value.get<std::string>())) return false;
  out = value.get<std::string>();
  return true;
}

bool goals(const Json& value, int& out) {
  const auto v = boundedInteger(value, 0, kMaxGoals);
  if (v) out = static_cast<int>(*v);
  return v.has_value();
}

// [g1, g2, (golden,) t1, t2] with both names teams of `allowed` (any catalogue team when
// allowed is empty).
std::optional<MatchOutcome> outcomeFromJson(const Json& v, bool withGolden, const std::vector<std::string>& allowed) {
  // The length depends on the win condition: [2, 1, true, A, B] when timed, with the names at 3
  // and 4, and [2, 1, A, B] otherwise, with the names at 2 and 3. A round must be read with the
  // same setting it was written with, or the length check rejects it. That check also guards the
  // indexing below.
  const size_t size = withGolden ? 5 : 4;
  if (!v.is_array() || v.size() != size) return std::nullopt;
  MatchOutcome m;
  const size_t at = withGolden ? 3 : 2;
  if (!goals(v[0], m.firstGoals) || !goals(v[1], m.secondGoals)) return std::nullopt;
  if (withGolden) {
    if (!v[2].is_boolean()) return std::nullopt;
    m.goldenGoal = v[2].get<bool>();
  }
  if (!catalogueName(v[at], m.first) || !catalogueName(v[at + 1], m.second) || m.first == m.second) return std::nullopt;
  auto inList = [&](const std::string& t) {
    return allowed.empty() || std::find(allowed.begin(), allowed.end(), t) != allowed.end();
  };
  if (!inList(m.first) || !inList(m.second)) return std::nullopt;
  return m;
}

// Must keep the same layout as outcomeFromJson, since the position of the names is what that
// function relies on.
Json outcomeToJson(const MatchOutcome& m, bool withGolden) {
  if (withGolden) return Json::array({m.firstGoals, m.secondGoals, m.goldenGoal, m.first, m.second});
  return Json::array({m.firstGoals, m.secondGoals, m.first, m.second});
}

// The played score into a result that names the team, the team's goals on its side.
bool scoreInto(MatchOutcome& m, const PlayedScore& score) {
  // The stored order of the two teams is kept and the goals are turned to fit. If the player's
  // team is second and won 3-1, the result becomes firstGoals 1 and secondGoals 3. False means the
  // team is in neither place and nothing was changed.
  if (m.first == score.team) {
    m.firstGoals = score.teamGoals;
    m.secondGoals = score.opponentGoals;
  } else if (m.second == score.team) {
    m.firstGoals = score.opponentGoals;
    m.secondGoals = score.teamGoals;
  } else {
    return false;
  }
  return true;
}

std::vector<std::string> namesOf(const std::vector<TeamRecord>& group) {
  std::vector<std::string> names;
  for (const TeamRecord& r : group) names.push_back(r.name);
  return names;
}

// A stage of the bracket: `entries` arrays of up to two catalogue names.
template <size_t N>
bool stageFromJson(const Json& doc, const char* key, std::array<std::vector<std::string>, N>& out) {
  auto it = doc.find(key);
  if (it == doc.end() || !it->is_array() || it->size() != N) return false;
  for (size_t i = 0; i < N; ++i) {
    const Json& entry = (*it)[i];
    if (!entry.is_array() || entry.size() > 2) return false;
    for (const Json& name : entry) {
      std::string team;
      if (!catalogueName(name, team)) return false;
      out[i].push_back(team);
    }
  }
  return true;
}

// The final and the third-place match are flat lists, so the value is wrapped as a stage with a
// single entry to pass the same checks. The output is assigned only when they succeed.
bool listFromJson(const Json& doc, const char* key, std::vector<std::string>& out) {
  std::array<std::vector<std::string>, 1> one;
  Json wrapped = Json::object();
  auto it = doc.find(key);
  if (it == doc.end()) return false;
  wrapped[key] = Json::array({*it});
  if (!stageFromJson(wrapped, key, one)) return false;
  out = one[0];
  return true;
}

}  // namespace

std::optional<TournamentRecord> readTournamentRecord(const Storage& storage) {
  auto doc = readObject(storage, kTournamentDocument);
  if (!doc) return std::nullopt;
  TournamentRecord r;
  // The whole document is kept beside the parsed fields, so members that are not parsed here
  // survive the next write.
  r.document = *doc;
  r.mode = text(*doc, "mode");
  r.winCondition = text(*doc, "winCondition");
  r.field = text(*doc, "field");
  r.ball = text(*doc, "ball");
  r.team = text(*doc, "team");
  r.phase = phaseFromText(text(*doc, "phase"));
  auto there = doc->find("isThere");
  // Only a stored boolean true counts; the type test comes first, so a value of another type reads
  // as false.
  r.isThere = there != doc->end() && there->is_boolean() && there->get<bool>();
  auto mark = doc->find(kCountedFrom);
  if (mark != doc->end())
    if (const auto from = boundedInteger(*mark, 0, kMaxCount)) r.countedFrom = static_cast<int>(*from);
  auto givenUp = doc->find(kGivenUp);
  r.givenUp = givenUp != doc->end() && givenUp->is_boolean() && givenUp->get<bool>();
  return r;
}

// Any phase that could be parsed is accepted, final standings included; whether the tournament is
// still open is a separate question answered by isThere.
bool playable(const TournamentRecord& r) {
  return isTeam(r.team) && r.phase && isMode(r.mode) && isWinCondition(r.winCondition) && isVenue(r.field) &&
         isBall(r.ball);
}

bool writeTournamentRecord(const Storage& storage, TournamentRecord r) {
  Json& d = r.document;
  if (!d.is_object()) d = Json::object();
  d["mode"] = r.mode;
  d["winCondition"] = r.winCondition;
  d["field"] = r.field;
  d["ball"] = r.ball;
  d["team"] = r.team;
  // A phase the record did not name is written back as it was read.
  d["phase"] = r.phase ? std::string(phaseText(*r.phase)) : text(d, "phase");
  d["isThere"] = r.isThere;
  // The document still carries the members it was read with, so an absent mark has to be erased
  // here; otherwise a settled count would come back as owed.
  if (r.countedFrom)
    d[kCountedFrom] = *r.countedFrom;
  else
    d.erase(kCountedFrom);
  if (r.givenUp)
    d[kGivenUp] = true;
  else
    d.erase(kGivenUp);
  return storage.writeDocument(kTournamentDocument, d);
}

std::optional<Groups> readGroups(const Storage& storage) {
  auto doc = readObject(storage, kGroupsDocument);
  if (!doc) return std::nullopt;
  Groups groups;
  // One set serves all eight groups, so a team listed twice is refused even when the two places
  // are in different groups. A successful read therefore holds 32 different teams.
  std::set<std::string> seen;
  for (int x = 0; x < kGroupCount; ++x) {
    auto it = doc->find(kGroupLetters[size_t(x)]);
    if (it == doc->end() || !it->is_array() || it->size() != size_t(kTeamsPerGroup)) return std::nullopt;
    for (const Json& value : *it) {
      TeamRecord r = teamRecordFromJson(value);
      if (!isTeam(r.name) || !seen.insert(r.name).second) return std::nullopt;
      groups[size_t(x)].push_back(r);
    }
  }
  return groups;
}

bool writeGroups(const Storage& storage, const Groups& groups) {
  Json doc = Json::object();
  for (int x = 0; x < kGroupCount; ++x) {
    Json list = Json::array();
    // Records are written in their present order, which matters because drawFixtures builds its
    // rounds from positions in the group.
    for (const TeamRecord& r : groups[size_t(x)]) list.push_back(toJson(r));
    doc[kGroupLetters[size_t(x)]] = list;
  }
  return storage.writeDocument(kGroupsDocument, doc);
}

std::optional<Fixtures> readFixtures(const Storage& storage, const Groups& groups) {
  auto doc = readObject(storage, kFixturesDocument);
  if (!doc) return std::nullopt;
  Fixtures f;
  for (int x = 0; x < kGroupCount; ++x) {
    auto group = doc->find(kGroupLetters[size_t(x)]);
    if (group == doc->end() || !group->is_object()) return std::nullopt;
    // The groups must be read first, since a fixture is accepted only when both teams belong to
    // the group it is stored under.
    const std::vector<std::string> names = namesOf(groups[size_t(x)]);
    for (int round = 0; round < kGroupRounds; ++round) {
      // Rounds count from 0 in memory and from 1 in the document, so round 0 is stored as
      // "match1".
      auto it = group->find("match" + std::to_string(round + 1));
      if (it == group->end() || !it->is_array() || it->size() != 2) return std::nullopt;
      for (size_t k = 0; k < 2; ++k) {
        const Json& pair = (*it)[k];
        if (!pair.is_array() || pair.size() != 2) return std::nullopt;
        Fixture fixture;
        for (size_t t = 0; t < 2; ++t)
          if (!catalogueName(pair[t], fixture[t]) || std::find(names.begin(), names.end(), fixture[t]) == names.end())
            return std::nullopt;
        if (fixture[0] == fixture[1]) return std::nullopt;
        f[size_t(x)][size_t(round)][k] = fixture;
      }
    }
  }
  return f;
}

bool writeFixtures(const Storage& storage, const Fixtures& fixtures) {
  Json doc = Json::object();
  for (int x = 0; x < kGroupCount; ++x) {
    Json group = Json::object();
    for (int round = 0; round < kGroupRounds; ++round) {
      Json pairs = Json::array();
      for (const Fixture& f : fixtures[size_t(x)][size_t(round)]) pairs.push_back(Json::array({f[0], f[1]}));
      group["match" + std::to_string(round + 1)] = pairs;
    }
    doc[kGroupLetters[size_t(x)]] = group;
  }
  return storage.writeDocument(kFixturesDocument, doc);
}

bool roundRead(const Storage& storage, const char* document) {
  auto doc = readObject(storage, document);
  // A missing document counts as read because there is nothing to apply, so callers must not take
  // true as proof that results exist.
  return !doc || !isUnreadRound(*doc);
}

bool markRoundRead(const Storage& storage, const char* document) {
  auto doc = readObject(storage, document);
  // Only the marks change, so the results stay available to be shown again. With no document to
  // start from, a small one holding just the read mark is written.
  Json d = doc ? *doc : Json::object();
  d["hasBeenRead"] = true;
  d.erase(kMatchStartedMember);  // the match's close, if any, was settled at start-up
  return storage.writeDocument(document, d);
}

std::optional<GroupRound> readGroupRound(const Storage& storage, const Groups& groups) {
  auto doc = readObject(storage, kGroupRoundDocument);
  if (!doc) return std::nullopt;
  GroupRound round;
  for (int x = 0; x < kGroupCount; ++x) {
    auto it = doc->find(kGroupLetters[size_t(x)]);
    if (it == doc->end() || !it->is_array() || it->size() != 2) return std::nullopt;
    const std::vector<std::string> names = namesOf(groups[size_t(x)]);
    for (size_t k = 0; k < 2; ++k) {
      // Checks that the teams belong to the group but not that they meet in this round;
      // pendingGroupRound makes that comparison against the fixtures. Whether the round was read
      // is not looked at either.
      auto m = outcomeFromJson((*it)[k], false, names);
      if (!m) return std::nullopt;
      round[size_t(x)][k] = *m;
    }
  }
  return round;
}

bool writeGroupRound(const Storage& storage, const GroupRound& round, bool hasBeenRead) {
  // The document is built from nothing, so members added to the previous round, such as the played
  // match's count, do not carry over.
  Json doc = Json::object();
  for (int x = 0; x < kGroupCount; ++x) {
    Json list = Json::array();
    for (const MatchOutcome& m : round[size_t(x)]) list.push_back(outcomeToJson(m, false));
    doc[kGroupLetters[size_t(x)]] = list;
  }
  doc["hasBeenRead"] = hasBeenRead;
  return storage.writeDocument(kGroupRoundDocument, doc);
}

bool writePlayedGroupResult(const Storage& storage, const PlayedScore& score) {
  auto doc = readObject(storage, kGroupRoundDocument);
  if (!doc) return false;
  for (const char* letter : kGroupLetters) {
    auto group = doc->find(letter);
    if (group == doc->end() || !group->is_array()) continue;
    for (Json& entry : *group) {
      // Looks for the first readable result that names the team, in any group, and skips entries
      // it cannot read. No list of allowed names is passed because the search runs without the
      // groups.
      auto m = outcomeFromJson(entry, false, {});
      if (!m || !scoreInto(*m, score)) continue;
      entry = outcomeToJson(*m, false);
      // The count goes into the same document as the score, so both are stored by a single write.
      // Editing the document in place leaves the read mark and the other results as they were.
      if (score.count) (*doc)[kMatchCountMember] = toJson(*score.count);
      return storage.writeDocument(kGroupRoundDocument, *doc);
    }
  }
  return false;
}

std::optional<Bracket> readBracket(const Storage& storage) {
  auto doc = readObject(storage, kBracketDocument);
  if (!doc) return std::nullopt;
  Bracket b;
  std::array<std::vector<std::string>, 8> sixteen;
  if (!stageFromJson(*doc, "roundOf16", sixteen)) return std::nullopt;
  for (size_t k = 0; k < sixteen.size(); ++k) {
    // The round of 16 is held as fixed pairs, so both names must be there, while later stages may
    // be short because they fill up as rounds are played.
    if (sixteen[k].size() != 2) return std::nullopt;
    b.roundOf16[k] = {sixteen[k][0], sixteen[k][1]};
  }
  if (!stageFromJson(*doc, "quarterFinals", b.quarterFinals) || !stageFromJson(*doc, "semiFinals", b.semiFinals) ||
      !listFromJson(*doc, "final", b.final) || !listFromJson(*doc, "thirdPlace", b.thirdPlace))
    return std::nullopt;
  return b;
}

bool writeBracket(const Storage& storage, const Bracket& b) {
  // Serves both the fixed pairs of the round of 16 and the variable lists after it. A stage not
  // yet reached is written with empty entries, which stageFromJson accepts on the way back.
  auto stage = [](const auto& entries) {
    Json list = Json::array();
    for (const auto& e : entries) {
      Json names = Json::array();
      for (const auto& t : e) names.push_back(t);
      list.push_back(names);
    }
    return list;
  };
  auto names = [](const std::vector<std::string>& list) {
    Json out = Json::array();
    for (const auto& t : list) out.push_back(t);
    return out;
  };
  Json doc = {{"roundOf16", stage(b.roundOf16)},
              {"quarterFinals", stage(b.quarterFinals)},
              {"semiFinals", stage(b.semiFinals)},
              {"final", names(b.final)},
              {"thirdPlace", names(b.thirdPlace)}};
  return storage.writeDocument(kBracketDocument, doc);
}

std::optional<std::vector<MatchOutcome>> readKnockoutRound(const Storage& storage, int count, bool timed) {
  auto doc = readObject(storage, kKnockoutRoundDocument);
  if (!doc) return std::nullopt;
  std::vector<MatchOutcome> results;
  // The document does not say which stage it holds, so the caller supplies the number of results.
  // Extra entries are ignored, and a count of 0 gives an empty list rather than a failure;
  // samePairs is what ties the results to a stage.
  for (int k = 1; k <= count; ++k) {
    auto it = doc->find(std::to_string(k));
    if (it == doc->end()) return std::nullopt;
    auto m = outcomeFromJson(*it, timed, {});
    if (!m) return std::nullopt;
    results.push_back(*m);
  }
  return results;
}

bool writeKnockoutRound(const Storage& storage, const std::vector<MatchOutcome>& results, bool timed,
                        bool hasBeenRead) {
  Json doc = Json::object();
  // Keys count from 1, as readKnockoutRound expects: the result at index 0 is stored under "1".
  for (size_t k = 0; k < results.size(); ++k) doc[std::to_string(k + 1)] = outcomeToJson(results[k], timed);
  doc["hasBeenRead"] = hasBeenRead;
  return storage.writeDocument(kKnockoutRoundDocument, doc);
}

// The phase is the one the simulation moved on to, not the one played: at quarterFinals the stored
// round is the round of 16 with 8 results, and at `end` it is the final and the third-place match.
int knockoutResultsFor(TournamentPhase phase) {
  if (phase == TournamentPhase::quarterFinals) return 8;
  if (phase == TournamentPhase::semiFinals) return 4;
  if (phase == TournamentPhase::final || phase == TournamentPhase::end) return 2;
  return 0;
}

bool writePlayedKnockoutResult(const Storage& storage, TournamentPhase phase, bool timed, const PlayedScore& score) {
  auto doc = readObject(storage, kKnockoutRoundDocument);
  if (!doc) return false;
  for (int k = 1; k <= knockoutResultsFor(phase); ++k) {
    auto it = doc->find(std::to_string(k));
    if (it == doc->end()) continue;
    auto m = outcomeFromJson(*it, timed, {});
    if (!m || !scoreInto(*m, score)) continue;
    // scoreInto sets goals only, so the flag is taken over here. It reaches the document only when
    // the round is timed, because the untimed layout has no place for it.
    m->goldenGoal = score.goldenGoal;
    *it = outcomeToJson(*m, timed);
    if (score.count) (*doc)[kMatchCountMember] = toJson(*score.count);
    return storage.writeDocument(kKnockoutRoundDocument, *doc);
  }
  return false;
}

namespace {

bool samePairs(const std::vector<MatchOutcome>& results, const std::vector<Fixture>& matches) {
  // An empty list of matches never agrees, even with an empty list of results; otherwise a stage
  // that is not filled would pass for a pending round.
  if (results.size() != matches.size() || matches.empty()) return false;
  for (size_t k = 0; k < matches.size(); ++k)
    if (results[k].first != matches[k][0] || results[k].second != matches[k][1]) return false;
  return true;
}

}  // namespace

// Tells how far the last simulation got by comparing pairs. If the stored round matches the stage
// before the record's phase, the record had moved on and the round is played. If it matches the
// phase's own stage, the round was written but the record was not. At quarterFinals, for example,
// the eight pairs of the round of 16 mean played and the four quarter-final pairs mean cut off.
PendingKnockout pendingKnockout(const Storage& storage, const TournamentRecord& record, const Bracket& bracket) {
  const bool timed = isTimedCondition(record.winCondition);
  // A missing phase is treated as `end`, so only the final stage can match it as played.
  const TournamentPhase phase = record.phase.value_or(TournamentPhase::end);
  const std::vector<Fixture> played = knockoutMatches(bracket, previousPhase(phase));
  // The stage before the round of 16 is a group round, which has no knockout pairs to compare.
  if (phase != TournamentPhase::roundOf16) {
    auto results = readKnockoutRound(storage, int(played.size()), timed);
    if (results && samePairs(*results, played)) return PendingKnockout::played;
  }
  const std::vector<Fixture> cutOff = knockoutMatches(bracket, phase);
  auto results = readKnockoutRound(storage, int(cutOff.size()), timed);
  if (results && samePairs(*results, cutOff)) return PendingKnockout::cutOff;
  return PendingKnockout::damaged;
}

PendingKnockout pendingGroupRound(const TournamentRecord& record, const std::optional<GroupRound>& round,
                                  const Fixtures& fixtures) {
  if (!round) return PendingKnockout::damaged;
  // True when all 16 results name the same teams in the same order as the fixtures of round n;
  // scores play no part.
  auto holds = [&](int n) {
    for (int x = 0; x < kGroupCount; ++x)
      for (size_t k = 0; k < 2; ++k) {
        const MatchOutcome& m = (*round)[size_t(x)][k];
        const Fixture& f = fixtures[size_t(x)][size_t(n - 1)][k];
        if (m.first != f[0] || m.second != f[1]) return false;
      }
    return true;
  };
  const TournamentPhase phase = record.phase.value_or(TournamentPhase::round1);
  // In round2, the pairs of round 1 mean the round was played and only needs applying, while the
  // pairs of round 2 mean the record never moved on. For round1 there is no earlier round, and
  // previousPhase would return round1 itself.
  if (phase != TournamentPhase::round1 && holds(groupRoundOf(previousPhase(phase)))) return PendingKnockout::played;
  // groupRoundOf gives 3 for roundOf16 as well, the round just tested as played, so the phase has
  // no group round of its own that could be cut off.
  if (phase != TournamentPhase::roundOf16 && holds(groupRoundOf(phase))) return PendingKnockout::cutOff;
  return PendingKnockout::damaged;
}

// Marks a cut-off round as read so that it is never applied, and the step can be simulated again.
// Returns false only when that mark could not be written; a round that is played or damaged is
// left as it is and gives true.
bool discardCutOffRounds(const Storage& storage, const TournamentRecord& record) {
  if (record.phase && isGroupPhase(*record.phase)) {
    if (roundRead(storage, kGroupRoundDocument)) return true;
    // The group round of "round1" can only be a cut-off one: creation marks the old one read.
    bool cutOff = record.phase == TournamentPhase::round1;
    if (!cutOff) {
      // Telling the cases apart needs both the groups and the fixtures. If either cannot be read,
      // the round is not treated as cut off and stays unread.
      auto groups = readGroups(storage);
      auto fixtures = groups ? readFixtures(storage, *groups) : std::nullopt;
      cutOff =
          fixtures && pendingGroupRound(record, readGroupRound(storage, *groups), *fixtures) == PendingKnockout::cutOff;
    }
    return !cutOff || markRoundRead(storage, kGroupRoundDocument);
  }
  if (roundRead(storage, kKnockoutRoundDocument)) return true;
  auto bracket = readBracket(storage);
  if (bracket && pendingKnockout(storage, record, *bracket) == PendingKnockout::cutOff)
    return markRoundRead(storage, kKnockoutRoundDocument);
  return true;
}

// Returns the record only if the documents its next step needs can be read and agree with one
// another. The checks run from the record outwards because each needs the one before: fixtures are
// checked against the groups, and a pending round against the fixtures or the bracket. Nothing is
// written here.
std::optional<TournamentRecord> runningTournament(const Storage& storage) {
  auto record = readTournamentRecord(storage);
  if (!record || !record->isThere || !playable(*record)) return std::nullopt;
  auto groups = readGroups(storage);
  if (!groups || groupOf(*groups, record->team) < 0) return std::nullopt;
  auto fixtures = readFixtures(storage, *groups);
  if (!fixtures) return std::nullopt;
  const TournamentPhase phase = *record->phase;  // playable
  // A pending round must be readable; one that a kill cut off counts, as the continuation
  // discards it.
  if (isGroupPhase(phase)) {
    // A round already read needs no check, and an unread one in round1 is always a cut-off one,
    // which discardCutOffRounds puts aside.
    if (roundRead(storage, kGroupRoundDocument) || phase == TournamentPhase::round1) return record;
    if (pendingGroupRound(*record, readGroupRound(storage, *groups), *fixtures) == PendingKnockout::damaged)
      return std::nullopt;
    return record;
  }
  auto bracket = readBracket(storage);
  if (!bracket) return std::nullopt;
  if (!roundRead(storage, kKnockoutRoundDocument)) {
    if (pendingKnockout(storage, *record, *bracket) == PendingKnockout::damaged) return std::nullopt;
    return record;
  }
  // continuationStep shows the last results again at `end` even though they were read, so they
  // must still be readable. At the other knockout phases a round that was read is not needed any
  // more.
  if (phase == TournamentPhase::end &&
      !readKnockoutRound(storage, knockoutResultsFor(phase), isTimedCondition(record->winCondition)))
    return std::nullopt;
  return record;
}

bool tournamentRunning(const Storage& storage) { return runningTournament(storage).has_value(); }

namespace {

bool countClosed(const Storage& storage, const TournamentRecord& record) {
  // A phase the record does not name counts as a knockout loss, as a missing one.
  if (record.phase && isFinalStanding(*record.phase) && !record.givenUp)
    return countTournamentEnd(storage, record.phase == TournamentPhase::win);
  return countTournamentElimination(storage, record.phase && isGroupPhase(*record.phase));
}

}  // namespace

bool closeAndCount(const Storage& storage, TournamentRecord record, Closing closing) {
  // The total must be read before anything is counted, because settleTournamentCount later
  // compares against it to see whether the count took place.
  const int before = progressCount(readProgress(storage), "tournament", "total");
  record.isThere = false;
  record.countedFrom = before;
  record.givenUp = closing == Closing::givenUp;
  // The record goes first: once it is closed the tournament can never be counted again by
  // a continuation or a give-up, and its mark lets the next hub finish a cut-off count.
  // A record that could not be closed is still running, so nothing may count it yet.
  if (!writeTournamentRecord(storage, record)) return false;
  // If this fails, the record is already closed and still carries its mark, so
  // settleTournamentCount can finish the count later. The mark also stays after a success, until
  // that function removes it.
  return countClosed(storage, record);
}

bool settleTournamentCount(const Storage& storage) {
  auto record = readTournamentRecord(storage);
  // An open tournament, or a closed one without a mark, owes nothing.
  if (!record || record->isThere || !record->countedFrom) return true;
  const int total = progressCount(readProgress(storage), "tournament", "total");
  // A count that could not be written stays owed, mark and all.
  if (total == *record->countedFrom && !countClosed(storage, *record)) return false;
  record->countedFrom.reset();
  // If this write fails after the count succeeded, the next call finds the total already moved and
  // only tries to remove the mark again.
  return writeTournamentRecord(storage, *record);
}

}  // namespace kv
