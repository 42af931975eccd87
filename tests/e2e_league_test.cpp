// A league as a player plays it, headless through the real binary: from the play menu
// through the wizard, a quit match and eighteen played ones, the end of the season, the
// game closed on the end-of-season screen and continued into the second season.
#include "e2e_support.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace kv {
namespace {

using nlohmann::json;

// Round on the table screen: "Play", the match ended at once with this score, its
// "Continue", then the results' "Continue" back to the table.
std::string playedRound(int home, int away) {
  return "tap-text \"Play\"\nend-match " + std::to_string(home) + " " + std::to_string(away) +
         "\nframes 1\ntap-text \"Continue\"\ntap-text \"Continue\"\n";
}

std::vector<std::string> texts(const test::RunResult& r) {
  std::vector<std::string> out;
  for (const auto& block : r.textBlocks())
    for (const auto& t : block) out.push_back(t.text);
  return out;
}

bool shows(const std::vector<std::string>& all, const std::string& text) {
  return std::find(all.begin(), all.end(), text) != all.end();
}

TEST(LeagueRoad, ASeasonFromThePlayMenuIntoTheNextSeasonCountingTheOutcomeOnce) {
  test::TempDir docs;
  std::string script =
      "tap-text \"Play\"\ntap-text \"League\"\ntap-text \"New\"\n"
      "tap-text \"Accept\"\ntap-text \"Accept\"\ntap-text \"Accept\"\ntap-text \"Accept\"\n"
      "tap-text \"Austria\"\ntap-text \"Play\"\n"
      "mark first\nprint texts\n"
      // Round 1: the match left from the pause overlay, applied as 0-5 on "Continue league".
      "tap-text \"Play\"\nwait 500\nkey escape\nframes 1\ntap-text \"Quit match\"\nframes 1\n"
      "tap-text \"Play\"\ntap-text \"League\"\ntap-text \"Continue league\"\n"
      "mark quitRound\nprint scene\nprint texts\ntap-text \"Continue\"\n";
  for (int round = 2; round <= 19; ++round) script += playedRound(3, 0);
  script += "mark seasonOver\nprint texts\ntap-text \"Play\"\nmark end\nprint scene\nprint texts\n";
  auto first = test::runScript(docs, script);
  ASSERT_EQ(first.exitCode, 0) << first.out;

  // Division 2 by quality; the table opens on it.
  EXPECT_TRUE(shows(texts(first.section("first")), "Division 2"));
  EXPECT_EQ(first.section("quitRound").lines("scene "),
            std::vector<std::string>{"scene leagueHandler.roundResultView"});
  bool fiveNil = false;
  for (const auto& t : texts(first.section("quitRound")))
    fiveNil = fiveNil || (t.find("Austria") != std::string::npos &&
                          (t.find("0 - 5") != std::string::npos || t.find("5 - 0") != std::string::npos));
  EXPECT_TRUE(fiveNil);
  const auto endTexts = texts(first.section("end"));
  EXPECT_EQ(first.section("end").lines("scene "), std::vector<std::string>{"scene leagueHandler.END"});
  EXPECT_TRUE(shows(endTexts, "Promoted"));
  EXPECT_TRUE(shows(endTexts, "Continue"));

  json record = json::parse(docs.read("league_league.json"));
  EXPECT_EQ(record["round"], "promoted");
  EXPECT_EQ(record["division"], 1);
  json progress = json::parse(docs.read("progress.json"));
  EXPECT_EQ(progress["league"]["promotions"], 0);  // counted only on "Continue"
  int matches = 0;
  for (int stars = 1; stars <= 6; ++stars) matches += progress["star" + std::to_string(stars)]["total"].get<int>();
  EXPECT_EQ(matches, 19);
  json standings = json::parse(docs.read("league_leagueDivisions.json"));
  for (const char* list : {"1", "2", "3", "4", "noDivision"})
    for (const auto& r : standings[list]) EXPECT_EQ(r["points"], 0) << r;

  // The game was closed on the end-of-season screen: continuing shows it again, and its
  // "Continue" counts the promotion once and opens the next season in division 1.
  auto second = test::runScript(docs,
                                "tap-text \"Play\"\ntap-text \"League\"\ntap-text \"Continue league\"\n"
                                "print scene\nmark continue\ntap-text \"Continue\"\nframes 2\nprint scene\n"
                                "print texts\ntap-text \"Play\"\nprint scene\nprint var awayTeam\n");
  ASSERT_EQ(second.exitCode, 0) << second.out;
  EXPECT_EQ(second.lines("scene "),
            (std::vector<std::string>{"scene leagueHandler.END", "scene leagueHandler.leagueView",
                                      "scene matchesHandler.standardMatch"}));
  EXPECT_TRUE(shows(texts(second), "Division 1"));
  // The button sound of "Continue" plays on: the screen it discards keeps the shared sound.
  const auto continued = second.section("continue");
  EXPECT_FALSE(continued.plays("Audio/button.mp3").empty());
  for (const auto& e : continued.events("audio"))
    EXPECT_FALSE(e.value("path", "") == "Audio/button.mp3" && (e["op"] == "stop" || e["op"] == "release")) << e;
  progress = json::parse(docs.read("progress.json"));
  EXPECT_EQ(progress["league"]["promotions"], 1);
  record = json::parse(docs.read("league_league.json"));
  EXPECT_EQ(record["round"], 2);  // the second season's first round is under way
  EXPECT_EQ(record["division"], 1);
  EXPECT_FALSE(record.contains("countedFrom"));
  standings = json::parse(docs.read("league_leagueDivisions.json"));
  const auto& top = standings["1"];
  EXPECT_TRUE(std::any_of(top.begin(), top.end(), [](const json& r) { return r["name"] == "Austria"; }));
}

// A player in division 4: a game closed on the match-end overlay resumes with the played
// score, and once division 4 has met everyone "Play" goes straight to the other results.
// The division tables page by a tap below the header near either edge (x > 962 the next
// division, x < 118 the one before), over the table's rows too; a tap in the header or
// away from the edges never pages.
TEST(LeagueRoad, TheDivisionTablesPageByATapBelowTheHeaderNearAnEdge) {
  test::TempDir docs;
  struct Tap {
    const char* at;
    const char* title;  // on view after it
  } taps[] = {
      {"1000 60", "Division 2"},     // the header, beside the title
      {"540 900", "Division 2"},     // the middle of the table
      {"1000 900", "Division 3"},    // on a row, at the right edge
      {"1000 1500", "Division 4"},   // lower down
      {"1000 700", "Division 4"},    // no division further right
      {"60 1200", "Division 3"},     // the left edge
      {"60 60", "Division 3"},       // the header again
  };
  std::string script =
      "tap-text \"Play\"\ntap-text \"League\"\ntap-text \"New\"\ntap-text \"Accept\"\ntap-text \"Accept\"\n"
      "tap-text \"Accept\"\ntap-text \"Accept\"\ntap-text \"Austria\"\ntap-text \"Play\"\nmark opened\nprint texts\n";
  for (size_t i = 0; i < std::size(taps); ++i)
    script += "mark tap" + std::to_string(i) + "\ntap " + taps[i].at + "\nframes 40\nprint scene\nprint texts\n";
  auto r = test::runScript(docs, script);
  ASSERT_EQ(r.exitCode, 0) << r.out;
  ASSERT_TRUE(shows(texts(r.section("opened")), "Division 2"));
  for (size_t i = 0; i < std::size(taps); ++i) {
    const auto part = r.section("tap" + std::to_string(i));
    EXPECT_EQ(part.lines("scene "), std::vector<std::string>{"scene leagueHandler.leagueView"}) << taps[i].at;
    EXPECT_TRUE(shows(texts(part), taps[i].title)) << taps[i].at;
  }
}

TEST(LeagueRoad, DivisionFourRestsAfterFifteenRoundsAndAClosedMatchEndKeepsItsScore) {
  test::TempDir docs;
  auto first = test::runScript(docs,
                               "tap-text \"Play\"\ntap-text \"League\"\ntap-text \"New\"\n"
                               "tap-text \"Accept\"\ntap-text \"Accept\"\ntap-text \"Accept\"\ntap-text \"Accept\"\n"
                               "tap-text \"Angola\"\ntap-text \"Play\"\nprint texts\n"
                               "tap-text \"Play\"\nend-match 2 0\nframes 1\nquit\n");
  ASSERT_EQ(first.exitCode, 0) << first.out;
  ASSERT_TRUE(shows(texts(first), "Division 4"));
  std::string script =
      "tap-text \"Play\"\ntap-text \"League\"\ntap-text \"Continue league\"\nprint texts\n"
      "tap-text \"Continue\"\n";
  for (int round = 2; round <= 15; ++round) script += playedRound(1, 1);
  script += "mark rest\ntap-text \"Play\"\nprint scene\nprint texts\n";
  auto second = test::runScript(docs, script);
  ASSERT_EQ(second.exitCode, 0) << second.out;
  const auto rest = second.section("rest");
  EXPECT_EQ(rest.scenes(), (std::vector<std::string>{"leagueHandler.simulateRound", "leagueHandler.roundResult",
                                                     "leagueHandler.roundResultView"}));
  EXPECT_TRUE(shows(texts(rest), "Division 1"));
  EXPECT_FALSE(shows(texts(rest), "Division 4"));
  json round = json::parse(docs.read("league_simulateRound.json"));
  EXPECT_EQ(round["4"], json::array());
  EXPECT_EQ(round["hasBeenRead"], true);
  json standings = json::parse(docs.read("league_leagueDivisions.json"));
  for (const auto& r : standings["4"]) {
    EXPECT_EQ(r["victories"].get<int>() + r["draws"].get<int>() + r["losses"].get<int>(), 15) << r;
    // The 2-0 of the first round, written before the game was closed, then fourteen 1-1.
    if (r["name"] == "Angola") {
      EXPECT_EQ(r, (json{{"name", "Angola"},
                         {"victories", 1},
                         {"draws", 14},
                         {"losses", 0},
                         {"goalsScored", 16},
                         {"goalsConceded", 14},
                         {"points", 17}}));
    }
  }
}

}  // namespace
}  // namespace kv
