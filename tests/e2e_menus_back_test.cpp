// The back key on the settings' pickers, the quality editor and the sound options, headless
// through the real binary: it closes each as a phone dialog closes, with the button sound,
// and leaves every stored choice as it was. And on the competitions' table screens, where it
// takes "Back".
#include "e2e_support.h"

#include <gtest/gtest.h>

#include <fstream>

namespace kv {
namespace {

using nlohmann::json;

constexpr const char* kButton = "Audio/button.mp3";
constexpr const char* kSelection = "Audio/selection.mp3";

// The background volume's bar in the sound options, and the first star of the editor's
// first row (Algeria, three stars by default).
constexpr const char* kBackgroundToZero = "tap 150 898\n";
constexpr const char* kAlgeriaOneStar = "tap 78 320\n";

TEST(MenusBack, ClosesEveryDialogOfTheSettingsWithoutStoringAnything) {
  test::TempDir docs;
  std::string changeAndGoBack = std::string("goto settings\n") +
                                "tap-text \"Choose mode\"\nframes 1\ntap-text \"halfline\"\nkey back\nframes 1\n"
                                "print scene\n"
                                "tap-text \"Win Condition\"\nframes 1\ntap-text \"3 goals\"\nkey escape\nframes 1\n"
                                "print scene\n"
                                "tap-text \"Sound\"\nframes 1\n" +
                                kBackgroundToZero +
                                "key back\nframes 1\n"
                                "print scene\n"
                                "tap-text \"Choose Venue\"\nframes 1\ntap-text \"random venue\"\nkey back\nframes 1\n"
                                "print scene\n"
                                "tap-text \"Choose Ball\"\nframes 1\ntap-text \"random ball\"\nkey escape\nframes 1\n"
                                "print scene\n"
                                "goto settings.setTeamsQuality\nframes 1\n" +
                                kAlgeriaOneStar +
                                "key back\nframes 1\n"
                                "print scene\n"
                                "print var mode\nprint var winCondition\nprint var field\nprint var ball\n";
  // Each one opened again and accepted untouched stores what it starts on.
  std::string acceptUntouched =
      "tap-text \"Choose mode\"\nframes 1\ntap-text \"Accept\"\nframes 1\n"
      "tap-text \"Win Condition\"\nframes 1\ntap-text \"Accept\"\nframes 1\n"
      "tap-text \"Sound\"\nframes 1\nprint texts\ntap-text \"Accept\"\nframes 1\n"
      "tap-text \"Choose Venue\"\nframes 1\ntap-text \"Accept\"\nframes 1\n"
      "tap-text \"Choose Ball\"\nframes 1\ntap-text \"Accept\"\nframes 1\n"
      "goto settings.setTeamsQuality\nframes 1\ntap-text \"Accept\"\nframes 1\n";
  auto run = test::runScript(docs, "mark back\n" + changeAndGoBack + "mark accept\n" + acceptUntouched);
  ASSERT_EQ(run.exitCode, 0) << run.out;

  auto back = run.section("back");
  EXPECT_EQ(back.lines("scene "), std::vector<std::string>(6, "scene settings"));
  EXPECT_TRUE(back.lines("overlay ").empty());
  EXPECT_EQ(back.lines("var "), (std::vector<std::string>{"var mode \"4-a-side\"", "var winCondition \"1 minute\"",
                                                          "var field \"neighborhood\"", "var ball \"old\""}));
  EXPECT_TRUE(back.events("write").empty());
  for (auto& e : back.events("audio", "volume")) ADD_FAILURE() << e.dump();
  EXPECT_EQ(back.plays(kSelection).size(), 5u);    // each change was made
  EXPECT_EQ(back.plays(kButton).size(), 5u + 6u);  // five hub buttons, six backs

  auto accept = run.section("accept");
  auto shown = accept.textBlocks();
  ASSERT_EQ(shown.size(), 1u);
  int percents = 0;
  for (auto& t : shown[0]) percents += t.text == "100%";
  EXPECT_EQ(percents, 3);
  EXPECT_EQ(json::parse(docs.read("chosenVariables.json")),
            (json{{"field", "neighborhood"}, {"ball", "old"}, {"winCondition", "1 minute"}, {"mode", "4-a-side"}}));
  EXPECT_EQ(json::parse(docs.read("audio.json")), (json{{"match", 100}, {"background", 100}, {"buttons", 100}}));
  std::ifstream defaults(std::string(KORVALO_TEST_RESOURCES) + "/data/resetDifficult.json");
  EXPECT_EQ(json::parse(docs.read("difficult.json")), json::parse(defaults));
}

TEST(MenusBack, AQualityEditorLeftByBackShowsTheRatingsLastAccepted) {
  test::TempDir docs;
  // Algeria accepted at one star, then raised to five and left by back: one star stays.
  auto r = test::runScript(docs, std::string("goto settings.setTeamsQuality\nframes 1\n") + kAlgeriaOneStar +
                                     "tap-text \"Accept\"\nframes 1\n"
                                     "goto settings.setTeamsQuality\nframes 1\ntap 378 320\nkey back\nframes 1\n"
                                     "goto settings.setTeamsQuality\nframes 1\ntap-text \"Accept\"\nframes 1\n");
  ASSERT_EQ(r.exitCode, 0) << r.out;
  EXPECT_EQ(json::parse(docs.read("difficult.json"))["Algeria"], 1);
}

// The group view and the division tables are one screen: the back key takes its "Back" to
// the hub, and documents it cannot use send it there at once, writing nothing.
TEST(MenusBack, BothTableScreensGoBackToTheirHub) {
  struct Case {
    const char* newDocument;
    const char* create;
    const char* table;
    const char* damaged;  // a document the table reads
    const char* hub;
  };
  const Case cases[] = {
      {"tournament_newTournament.json", "tournamentHandler.createTournament", "tournamentHandler.groupsView",
       "tournament_tournamentGroups.json", "tournamentHandler.tournament"},
      {"league_newLeague.json", "leagueHandler.createLeague", "leagueHandler.leagueView", "league_leagueDivisions.json",
       "leagueHandler.league"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.table);
    const std::string hub = std::string("scene ") + c.hub;
    test::TempDir docs;
    docs.write(c.newDocument, R"({"team": "Chile"})");
    auto r = test::runScript(docs, std::string("goto ") + c.create + "\nframes 1\nprint scene\nmark back\n" +
                                       "key escape\nframes 1\nprint scene\n");
    ASSERT_EQ(r.exitCode, 0) << r.out;
    EXPECT_EQ(r.lines("scene ").at(0), std::string("scene ") + c.table);
    auto back = r.section("back");
    EXPECT_EQ(back.lines("scene "), std::vector<std::string>{hub});
    EXPECT_EQ(back.plays(kButton).size(), 1u);
    EXPECT_TRUE(back.events("write").empty());

    docs.write(c.damaged, "{}");
    auto damaged = test::runScript(docs, std::string("goto ") + c.table + "\nframes 1\nprint scene\n");
    ASSERT_EQ(damaged.exitCode, 0) << damaged.out;
    EXPECT_EQ(damaged.lines("scene "), std::vector<std::string>{hub});
    EXPECT_TRUE(damaged.events("write").empty());
  }
}

}  // namespace
}  // namespace kv
