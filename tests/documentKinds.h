#pragma once
// Every document the game reads, one row each: a sound example, and what the game takes
// from it through its own reader, as JSON. The damage test and the document fuzz target
// both run over this table, so a new kind of document is one more row here.
#include "app/catalogue.h"
#include "app/progress.h"
#include "app/quality.h"
#include "app/sessionVariables.h"
#include "app/settings.h"
#include "app/twoPlayers.h"
#include "competition/competitionMatch.h"
#include "competition/leagueFlow.h"
#include "competition/newCompetition.h"
#include "competition/tournamentSteps.h"
#include "match/matchResult.h"
#include "match/matchSetup.h"
#include "match/replayDocuments.h"
#include "match/replayRun.h"
#include "match_replays.h"
#include "platform/random.h"
#include "platform/session.h"
#include "platform/storage.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace kv::test {

struct DocumentKind {
  std::string name;  // the document's file name
  Json example;      // a document as the game writes it
  // Reads the document as the game does and gives what it took from it. The reader may
  // write documents of its own (the round documents count the match in the progress record).
  std::function<Json(const Storage&)> read;
  // Documents the reader writes besides the one it reads, left out of "nothing else changed".
  std::vector<std::string> alsoWrites = {};
  // Sound documents laid down beside it first, which its reader needs to get anywhere.
  std::vector<std::pair<std::string, Json>> companions = {};
  // The size its reader takes at most (a replay's bound follows what the recorder keeps).
  long maxBytes = kMaxDocumentBytes;
};

namespace detail {

inline Json quickSettingsRead(const Storage& storage) {
  QuickSettings s = loadQuickSettings(storage);
  return {{"field", s.field}, {"ball", s.ball}, {"winCondition", s.winCondition}, {"mode", s.mode}};
}

inline Json volumesRead(const Storage& storage) {
  Volumes v = loadVolumes(storage);
  return {{"background", v.background}, {"match", v.match}, {"buttons", v.buttons}};
}

// A competition record as the match set-up and the match end read it.
inline Json competitionRecordRead(const Storage& storage, const std::string& condition) {
  Session session;
  session.set(var::gameCondition, condition);
  session.set(var::awayTeam, "Spain");
  MatchSetup setup = resolveMatchSetup(storage, session);
  PlayedMatch ended = takePlayedMatch(storage, session);
  MatchEndTexts texts = describeMatchEnd(ended.ended, ended.playerTeam);
  return {{"field", setup.venue},   {"ball", setup.ball},
          {"team", setup.homeTeam}, {"winCondition", setup.winCondition},
          {"mode", setup.mode},     {"scoreLine", texts.scoreLine}};
}

// A round document after the match end has written the played score into it.
inline Json roundRead(const Storage& storage, const std::string& document, const std::string& condition) {
  Session session;
  session.set(var::gameCondition, condition);
  session.set(var::homeGoals, 3);
  session.set(var::awayGoals, 1);
  session.set(var::lastMatchDifficult, 2);
  recordMatchEnd(storage, session);
  auto after = storage.readDocument(document);
  return after && after->is_object() ? *after : Json();
}

inline Json tournamentRecord(const std::string& phase) {
  return {{"team", "Peru"},     {"field", "hockey"}, {"ball", "tennis"}, {"winCondition", "2 minutes"},
          {"mode", "halfline"}, {"phase", phase}};
}

inline Json leagueRecord() {
  return {{"team", "Peru"},   {"field", "beach"}, {"ball", "golf"}, {"winCondition", "5 goals"},
          {"mode", "2 vs 2"}, {"round", 3}};
}

inline Json qualityExample() {
  Json table = Json::object();
  for (auto team : kTeams) table[std::string(team)] = 2;
  table["Brazil"] = 5;
  return table;
}

// The documents the game's own steps write, taken from a scratch folder: the sound
// examples of the competition documents are what a real creation leaves behind.
inline std::map<std::string, Json> writtenBy(const std::function<void(const Storage&)>& steps) {
  std::string pattern = (std::filesystem::temp_directory_path() / "korvalo-kinds-XXXXXX").string();
  if (!mkdtemp(pattern.data())) std::abort();
  const Storage storage(pattern, pattern);
  storage.writeDocument(kQualityDocument, qualityExample());
  steps(storage);
  std::map<std::string, Json> written;
  for (const auto& entry : std::filesystem::directory_iterator(pattern))
    written[entry.path().filename().string()] = storage.readDocument(entry.path().filename().string()).value();
  std::filesystem::remove_all(pattern);
  return written;
}

inline Json newTournament() {
  return {
      {"mode", "halfline"}, {"winCondition", "2 minutes"}, {"field", "hockey"}, {"ball", "tennis"}, {"team", "Peru"}};
}
inline Json newLeague() {
  return {{"mode", "2 vs 2"}, {"winCondition", "5 goals"}, {"field", "beach"}, {"ball", "golf"}, {"team", "Peru"}};
}

// A tournament one group round after its creation, with the bracket its groups would give.
inline const std::map<std::string, Json>& createdTournament() {
  static const auto written = writtenBy([](const Storage& s) {
    s.writeDocument(kNewTournamentDocument, newTournament());
    Random random(11);
    createTournament(s, random);
    Session session;
    simulateGroupRoundStep(s, session, random);
    applyGroupRoundStep(s);
    writeBracket(s, bracketFromGroups(*readGroups(s), readFrozenQualities(s, kTournamentQualityDocument)));
  });
  return written;
}
inline const Json& tournamentDocument(const std::string& name) { return createdTournament().at(name); }
// The record moved on to `phase`.
inline Json tournamentAt(const std::string& phase) {
  Json record = tournamentDocument(kTournamentDocument);
  record["phase"] = phase;
  return record;
}

// A league three rounds into its first season.
inline const std::map<std::string, Json>& createdLeague() {
  static const auto written = writtenBy([](const Storage& s) {
    s.writeDocument(kNewLeagueDocument, newLeague());
    Random random(11);
    createLeague(s, random);
    for (int round = 1; round <= 3; ++round) {
      startRound(s, random);
      applyPendingRound(s);
    }
  });
  return written;
}
inline const Json& leagueDocument(const std::string& name) { return createdLeague().at(name); }

inline Json teamRecords(const std::vector<TeamRecord>& records) {
  Json out = Json::array();
  for (const TeamRecord& r : records) out.push_back(toJson(r));
  return out;
}
template <class T>
Json orNull(const std::optional<T>& value, const std::function<Json(const T&)>& json) {
  return value ? json(*value) : Json();
}

// A competition reader hands on catalogue teams only: they become flags and asset paths.
// Anything else is a fault the damage test and the fuzz target must both stop on.
[[noreturn]] inline void letThrough(const std::string& what, const std::string& value) {
  std::fprintf(stderr, "%s outside its list was let through: %s\n", what.c_str(), value.substr(0, 80).c_str());
  std::abort();
}
inline void onlyCatalogueTeams(const Json& taken) {
  if (taken.is_string() && !isTeam(taken.get<std::string>())) letThrough("a team", taken.dump());
  if (taken.is_object() && taken.contains("name")) return onlyCatalogueTeams(taken["name"]);
  if (taken.is_array())
    for (const Json& item : taken) onlyCatalogueTeams(item);
  if (taken.is_object())
    for (const auto& [key, item] : taken.items())
      if (item.is_array()) onlyCatalogueTeams(item);
}
inline void onlyListed(bool listed, const std::string& value) {
  if (!listed) letThrough("a setting", value);
}

// What the hub and "Continue tournament" make of the documents, beside what a reader took.
inline Json withTournamentDecision(const Storage& storage, Json taken) {
  onlyCatalogueTeams(taken);
  const bool running = tournamentRunning(storage);
  return {
      {"taken", std::move(taken)}, {"running", running}, {"continue", static_cast<int>(continueTournament(storage))}};
}

// The creation's new record, as it stored it.
inline Json createdTournamentRead(const Storage& storage) {
  Random random(6);
  const int next = static_cast<int>(createTournament(storage, random));
  auto r = readTournamentRecord(storage);
  if (!r) return {{"next", next}};
  onlyCatalogueTeams(Json(r->team));
  onlyListed(isMode(r->mode) && isWinCondition(r->winCondition) && isVenue(r->field) && isBall(r->ball),
             r->mode + " " + r->winCondition + " " + r->field + " " + r->ball);
  return {{"mode", r->mode},       {"winCondition", r->winCondition},
          {"field", r->field},     {"ball", r->ball},
          {"team", r->team},       {"phase", r->phase ? std::string(phaseText(*r->phase)) : std::string()},
          {"isThere", r->isThere}, {"next", next}};
}

inline Json groupsRead(const Storage& storage) {
  return withTournamentDecision(storage, orNull<Groups>(readGroups(storage), [](const Groups& groups) {
                                  Json out = Json::array();
                                  for (const auto& group : groups) out.push_back(teamRecords(group));
                                  return out;
                                }));
}

inline Json fixturesRead(const Storage& storage) {
  auto groups = readGroups(storage);
  Json taken;
  if (auto fixtures = groups ? readFixtures(storage, *groups) : std::nullopt) {
    taken = Json::array();
    for (const auto& group : *fixtures)
      for (const auto& round : group)
        for (const Fixture& f : round) taken.push_back(Json::array({f[0], f[1]}));
  }
  return withTournamentDecision(storage, taken);
}

inline Json bracketRead(const Storage& storage) {
  return withTournamentDecision(storage, orNull<Bracket>(readBracket(storage), [](const Bracket& b) {
                                  Json out = Json::array();
                                  for (const Fixture& f : b.roundOf16) out.push_back(Json::array({f[0], f[1]}));
                                  for (const auto& stage : b.quarterFinals) out.push_back(stage);
                                  for (const auto& stage : b.semiFinals) out.push_back(stage);
                                  out.push_back(b.final);
                                  out.push_back(b.thirdPlace);
                                  return out;
                                }));
}

// The league the creation stored, or that it made none.
inline Json createdLeagueRead(const Storage& storage) {
  Random random(5);
  const bool created = createLeague(storage, random);
  auto record = readLeagueRecord(storage);
  if (record) {
    onlyCatalogueTeams(Json(record->team));
    onlyListed(
        isMode(record->mode) && isWinCondition(record->winCondition) && isVenue(record->field) && isBall(record->ball),
        record->mode + " " + record->winCondition + " " + record->field + " " + record->ball);
  }
  return {{"created", created}, {"league", record ? toJson(*record) : Json()}};
}

// A divisions document as its reader takes it, and what the hub and "Continue league"
// make of the league then.
inline Json divisionsRead(const Storage& storage, const std::string& document) {
  auto league = loadLeague(storage);
  const Json taken = orNull<Divisions>(readDivisions(storage, document), [](const Divisions& d) { return toJson(d); });
  onlyCatalogueTeams(taken);
  return {{"taken", taken},
          {"appliedRound", orNull<int>(readAppliedRound(storage), [](const int& r) { return Json(r); })},
          {"seasonEnd", readSeasonEndMark(storage).has_value()},
          {"running", league.has_value()},
          {"continue", static_cast<int>(continueLeague(storage))}};
}

inline constexpr const char* kSampleReplayName = "replays/replay-000001.json";

// What the list shows of the kept replays, and what playing the one of the row gives.
inline Json replayRead(const Storage& storage) {
  Json listed = Json::array();
  for (const ReplayEntry& e : listReplays(storage)) {
    if (e.problem == ReplayProblem::none) {
      onlyListed((e.homeTeam.empty() || isTeam(e.homeTeam)) && (e.awayTeam.empty() || isTeam(e.awayTeam)) &&
                     isMode(e.mode) && isWinCondition(e.winCondition),
                 e.homeTeam + " " + e.awayTeam + " " + e.mode + " " + e.winCondition);
    }
    listed.push_back({{"name", e.name},
                      {"newer", e.problem == ReplayProblem::newerFormat},
                      {"teams", e.homeTeam + " " + e.awayTeam},
                      {"score", Json::array({e.homeGoals, e.awayGoals})},
                      {"quit", e.quit},
                      {"mode", e.mode},
                      {"winCondition", e.winCondition},
                      {"gameCondition", e.gameCondition},
                      {"date", e.date}});
  }
  Json replayed;
  const ReplayRead read = readReplay(storage, kSampleReplayName);
  if (read.replay) {
    const MatchSetup& s = read.replay->setup;
    onlyListed(isVenue(s.venue) && isBall(s.ball), s.venue + " " + s.ball);
    const ReplayVerdict v = verifyReplay(*read.replay);
    replayed = {{"agrees", v.agrees()},
                {"score", Json::array({v.outcome.homeGoals, v.outcome.awayGoals})},
                {"endStep", v.outcome.endStep}};
  }
  return {{"listed", std::move(listed)}, {"replayed", std::move(replayed)}};
}

}  // namespace detail

inline const std::vector<DocumentKind>& documentKinds() {
  static const std::vector<DocumentKind> kinds = {
      {kQuickSettingsDocument,
       {{"field", "beach"}, {"ball", "golf"}, {"winCondition", "3 goals"}, {"mode", "2 vs 2"}},
       detail::quickSettingsRead},
      {kVolumesDocument, {{"background", 10}, {"match", 50}, {"buttons", 0}}, detail::volumesRead},
      {kTwoPlayersDocument, {{"player1", "Brazil"}, {"player2", "random"}},
       [](const Storage& storage) {
         const TwoPlayerChoices c = loadTwoPlayerChoices(storage);
         return Json{{"player1", c.player1}, {"player2", c.player2}};
       }},
      {kProgressDocument,
       [] {
         Json p = emptyProgress();
         p["star3"]["total"] = 4;
         p["star3"]["wins"] = 3;
         p["league"]["promotions"] = 1;
         return p;
       }(),
       [](const Storage& s) { return readProgress(s); }},
      {kQualityDocument, detail::qualityExample(), [](const Storage& s) { return loadQualityTable(s); }},
      {kTournamentQualityDocument, detail::qualityExample(),
       [](const Storage& s) { return readFrozenTable(s, kTournamentQualityDocument); }},
      {kLeagueQualityDocument, detail::qualityExample(),
       [](const Storage& s) { return readFrozenTable(s, kLeagueQualityDocument); }},
      {"tournament_tournament.json", detail::tournamentRecord("round 2"),
       [](const Storage& s) { return detail::competitionRecordRead(s, "tournament group"); }},
      {"league_league.json", detail::leagueRecord(),
       [](const Storage& s) { return detail::competitionRecordRead(s, "league"); }},
      {"tournament_simulateRound.json",
       {{"A", Json::array({Json::array({0, 5, "Peru", "Spain"}), Json::array({1, 1, "Chile", "Iran"})})},
        {"B", Json::array({Json::array({2, 0, "Japan", "Mexico"})})}},
       [](const Storage& s) { return detail::roundRead(s, "tournament_simulateRound.json", "tournament group"); },
       {kProgressDocument},
       {{"tournament_tournament.json", detail::tournamentRecord("round 2")}}},
      {"tournament_simulateKnockout.json",
       {{"1", Json::array({0, 5, false, "Spain", "Peru"})}, {"2", Json::array({2, 2, true, "Chile", "Iran"})}},
       [](const Storage& s) { return detail::roundRead(s, "tournament_simulateKnockout.json", "tournament knockout"); },
       {kProgressDocument},
       {{"tournament_tournament.json", detail::tournamentRecord("quarterFinals")}}},
      {"league_simulateRound.json",
       {{"1", Json::array({Json::array({0, 5, "Peru", "Spain"}), Json::array({1, 1, "Chile", "Iran"})})},
        {"2", Json::array({Json::array({2, 0, "Japan", "Mexico"})})}},
       [](const Storage& s) { return detail::roundRead(s, "league_simulateRound.json", "league"); },
       {kProgressDocument},
       {{"league_league.json", detail::leagueRecord()}}},
      // The competition documents: each read by the step that reads it in the game.
      {kNewTournamentDocument,
       detail::newTournament(),
       detail::createdTournamentRead,
       {kTournamentDocument, kGroupsDocument, kFixturesDocument, kTournamentQualityDocument, kGroupRoundDocument}},
      {kNewLeagueDocument,
       detail::newLeague(),
       detail::createdLeagueRead,
       {kLeagueRecordDocument, kLeagueStandingsDocument, kLeagueFixtureOrderDocument, kLeagueQualityDocument,
        kLeagueRoundDocument}},
      {kGroupsDocument,
       detail::tournamentDocument(kGroupsDocument),
       detail::groupsRead,
       {},
       {{kTournamentDocument, detail::tournamentAt("round2")},
        {kFixturesDocument, detail::tournamentDocument(kFixturesDocument)}}},
      {kFixturesDocument,
       detail::tournamentDocument(kFixturesDocument),
       detail::fixturesRead,
       {},
       {{kTournamentDocument, detail::tournamentAt("round2")},
        {kGroupsDocument, detail::tournamentDocument(kGroupsDocument)}}},
      {kBracketDocument,
       detail::tournamentDocument(kBracketDocument),
       detail::bracketRead,
       {},
       {{kTournamentDocument, detail::tournamentAt("quarterFinals")},
        {kGroupsDocument, detail::tournamentDocument(kGroupsDocument)},
        {kFixturesDocument, detail::tournamentDocument(kFixturesDocument)}}},
      {kLeagueStandingsDocument,
       detail::leagueDocument(kLeagueStandingsDocument),
       [](const Storage& s) { return detail::divisionsRead(s, kLeagueStandingsDocument); },
       {},
       {{kLeagueRecordDocument, detail::leagueDocument(kLeagueRecordDocument)},
        {kLeagueFixtureOrderDocument, detail::leagueDocument(kLeagueFixtureOrderDocument)}}},
      {kLeagueFixtureOrderDocument,
       detail::leagueDocument(kLeagueFixtureOrderDocument),
       [](const Storage& s) { return detail::divisionsRead(s, kLeagueFixtureOrderDocument); },
       {},
       {{kLeagueRecordDocument, detail::leagueDocument(kLeagueRecordDocument)},
        {kLeagueStandingsDocument, detail::leagueDocument(kLeagueStandingsDocument)}}},
      {detail::kSampleReplayName, replayToJson(detail::sampleReplay()), detail::replayRead, {}, {}, kMaxReplayBytes},
  };
  return kinds;
}

}  // namespace kv::test
