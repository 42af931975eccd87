#pragma once
// Every document the game reads, one row each: a sound example, and what the game takes
// from it through its own reader, as JSON. The damage test and the document fuzz target
// both run over this table, so a new kind of document is one more row here.
#include "app/catalogue.h"
#include "app/progress.h"
#include "app/quality.h"
#include "app/settings.h"
#include "match/matchResult.h"
#include "match/matchSetup.h"
#include "platform/session.h"
#include "platform/storage.h"

#include <functional>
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
  session.set("gameCondition", condition);
  session.set("awayTeam", "Spain");
  MatchSetup setup = resolveMatchSetup(storage, session);
  MatchEndTexts texts = describeMatchEnd(storage, session);
  return {{"field", setup.venue},       {"ball", setup.ball}, {"team", setup.homeTeam},
          {"winCondition", setup.winCondition}, {"mode", setup.mode}, {"scoreLine", texts.scoreLine}};
}

// A round document after the match end has written the played score into it.
inline Json roundRead(const Storage& storage, const std::string& document, const std::string& condition) {
  Session session;
  session.set("gameCondition", condition);
  session.set("homeGoals", 3);
  session.set("awayGoals", 1);
  session.set("lastMatchDifficult", 2);
  recordMatchEnd(storage, session);
  auto after = storage.readDocument(document);
  return after && after->is_object() ? *after : Json();
}

inline Json tournamentRecord(const std::string& phase) {
  return {{"team", "Peru"}, {"field", "hockey"}, {"ball", "tennis"}, {"winCondition", "2 minutes"},
          {"mode", "halfline"}, {"phase", phase}};
}

inline Json leagueRecord() {
  return {{"team", "Peru"}, {"field", "beach"}, {"ball", "golf"}, {"winCondition", "5 goals"},
          {"mode", "2 vs 2"}, {"round", 3}};
}

inline Json qualityExample() {
  Json table = Json::object();
  for (auto team : kTeams) table[std::string(team)] = 2;
  table["Brazil"] = 5;
  return table;
}

}  // namespace detail

inline const std::vector<DocumentKind>& documentKinds() {
  static const std::vector<DocumentKind> kinds = {
      {kQuickSettingsDocument,
       {{"field", "beach"}, {"ball", "golf"}, {"winCondition", "3 goals"}, {"mode", "2 vs 2"}},
       detail::quickSettingsRead},
      {kVolumesDocument, {{"background", 10}, {"match", 50}, {"buttons", 0}}, detail::volumesRead},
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
       [](const Storage& s) { return readQualityTable(s, kTournamentQualityDocument); }},
      {kLeagueQualityDocument, detail::qualityExample(),
       [](const Storage& s) { return readQualityTable(s, kLeagueQualityDocument); }},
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
  };
  return kinds;
}

}  // namespace kv::test
