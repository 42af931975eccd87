// The tournament as a player walks it, headless through the real binary: both copies of
// the set-up wizard, and a whole tournament from the play menu to its end screen, closed
// and continued on the way.
#include "e2e_support.h"

#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace kv {
namespace {

using nlohmann::json;

constexpr const char* kSelection = "Audio/selection.mp3";

struct Copy {
  const char* folder;
  const char* document;
  const char* hub;
};
constexpr Copy kCopies[] = {{"tournamentHandler", "tournament_newTournament.json", "tournamentHandler.tournament"},
                            {"leagueHandler", "league_newLeague.json", "leagueHandler.league"}};

// Steps read the document, change their own key, keep the rest; "random" draws what a
// fresh record opens; "Play" without a team does nothing; the settings stay as they were.
TEST(TournamentWizard, BothCopiesFillTheirOwnDocumentKeyByKey) {
  for (const Copy& c : kCopies) {
    test::TempDir docs;
    docs.write(c.document, R"({"team": "Peru", "extra": 1})");
    const std::string f = c.folder;
    auto r = test::runScript(docs, "goto " + f +
                                       ".chooseMode\n"
                                       "tap-text \"2 vs 2\"\ntap-text \"Accept\"\n"
                                       "tap-text \"5 goals\"\ntap-text \"Accept\"\n"
                                       "tap-text \"random venue\"\ntap-text \"Accept\"\n"
                                       "mark ball\n"
                                       "tap 540 1500\n"  // on the strip, on no ball
                                       "tap-text \"random ball\"\ntap-text \"Accept\"\n"
                                       "mark team\n"
                                       "tap-text \"Play\"\nprint scene\nprint texts\n"  // no team chosen
                                       "mark back\n"
                                       "tap-text \"Back\"\ntap-text \"Back\"\n"
                                       "tap-text \"neighborhood venue\"\ntap-text \"Accept\"\n"
                                       "tap-text \"Back\"\ntap-text \"Back\"\ntap-text \"Back\"\n"
                                       "print scene\n"
                                       "print var mode\nprint var winCondition\nprint var field\nprint var ball\n"
                                       "tap-text \"Back\"\nframes 1\nprint scene\n");
    // The league's hub is the league's own work: until it is registered, the last "Back"
    // ends the run with a failed scene change (3).
    const bool league = std::string(c.folder) == "leagueHandler";
    const bool hubMissing = league && r.exitCode == 3;
    ASSERT_TRUE(r.exitCode == 0 || hubMissing) << r.out;
    EXPECT_EQ(json::parse(docs.read(c.document)), (json{{"mode", "2 vs 2"},
                                                        {"winCondition", "5 goals"},
                                                        {"field", "neighborhood"},
                                                        {"ball", "old"},
                                                        {"team", "Peru"},
                                                        {"extra", 1}}))
        << c.folder;
    std::vector<std::string> scenes = {"scene " + f + ".chooseTeam", "scene " + f + ".chooseMode"};
    if (!hubMissing) scenes.push_back(std::string("scene ") + c.hub);
    EXPECT_EQ(r.lines("scene "), scenes);
    // The settings stay as start-up set them, and nothing wrote their document.
    EXPECT_EQ(r.lines("var "), (std::vector<std::string>{"var mode \"4-a-side\"", "var winCondition \"1 minute\"",
                                                         "var field \"neighborhood\"", "var ball \"old\""}));
    for (auto& w : r.events("write"))
      if (w.value("document", "") != "progress.json") { EXPECT_EQ(w.value("document", ""), c.document); }
    // The tournament's ball step sounds on every tap of the strip, and once more for a ball.
    const size_t ballSounds = r.section("ball").plays(kSelection).size();
    EXPECT_EQ(ballSounds, league ? 1u : 3u) << c.folder;
    EXPECT_TRUE(r.section("team").plays(kSelection).empty());
    // "Play" without a team does nothing but the button sound: no hint, nothing written.
    const auto team = r.section("team");
    const auto blocks = team.textBlocks();
    ASSERT_FALSE(blocks.empty());
    const auto& shown = blocks.front();
    EXPECT_TRUE(std::none_of(shown.begin(), shown.end(), [](auto& t) { return t.text.find("first") != t.text.npos; }));
    EXPECT_EQ(team.plays("Audio/button.mp3").size(), 1u);
    EXPECT_TRUE(team.events("write").empty());
  }
}

TEST(TournamentWizard, EveryTeamCanBeChosenTheLastOneIncluded) {
  test::TempDir docs;
  auto r = test::runScript(docs,
                           "goto tournamentHandler.chooseTeam\n"
                           "wheel 540 1000 -400\nframes 60\n"
                           "tap-text \"Wales\"\ntap-text \"Play\"\nprint scene\n");
  ASSERT_EQ(r.exitCode, 0) << r.out;
  EXPECT_EQ(json::parse(docs.read("tournament_newTournament.json"))["team"], "Wales");
  EXPECT_EQ(r.lines("scene "), std::vector<std::string>{"scene tournamentHandler.groupsView"});
}

// Plays the player's match of the current round with a win and goes on to the next view.
std::string winRound(const char* play, const char* score) {
  return std::string("tap-text \"") + play + "\"\nend-match " + score +
         "\nframes 1\n"
         "tap-text \"Continue\"\n"   // the match-end overlay
         "tap-text \"Continue\"\n";  // the results view
}

TEST(TournamentRoad, AWholeTournamentClosedAndContinuedToItsEndScreen) {
  test::TempDir docs;
  // Run 1: from the play menu through the group stage, the round of 16 ended, and the game
  // closed on the match-end overlay before its "Continue".
  std::string first =
      "tap-text \"Play\"\ntap-text \"Tournament\"\ntap-text \"New\"\n"
      "tap-text \"Accept\"\ntap-text \"Accept\"\ntap-text \"Accept\"\ntap-text \"Accept\"\n"
      "tap-text \"Argentina\"\ntap-text \"Play\"\n";
  for (int round = 0; round < 3; ++round) first += winRound("Play", "3 0");
  first +=
      "print texts\nmark continue\ntap-text \"Continue\"\nprint scene\n"
      "tap-text \"Play\"\nprint var gameCondition\nend-match 2 1\nframes 1\n";
  auto r1 = test::runScript(docs, first);
  ASSERT_EQ(r1.exitCode, 0) << r1.out;
  auto record = json::parse(docs.read("tournament_tournament.json"));
  EXPECT_EQ(record["phase"], "quarterFinals");
  EXPECT_EQ(record["team"], "Argentina");
  EXPECT_EQ(record["isThere"], true);
  EXPECT_EQ(json::parse(docs.read("tournament_simulateKnockout.json"))["hasBeenRead"], false);
  auto groups = json::parse(docs.read("tournament_tournamentGroups.json"));
  for (auto& [letter, group] : groups.items())
    for (auto& team : group) {
      EXPECT_EQ(team["victories"].get<int>() + team["draws"].get<int>() + team["losses"].get<int>(), 3);
      if (team["name"] == "Argentina") { EXPECT_EQ(team["points"], 9); }
    }
  EXPECT_EQ(r1.section("continue").lines("scene "), std::vector<std::string>{"scene tournamentHandler.knockout"});
  EXPECT_EQ(r1.lines("var "), std::vector<std::string>{"var gameCondition \"tournament knockout\""});

  // Run 2: "Continue tournament" applies the round of 16, then quarter-finals, semi-finals
  // and the final are won; the game is closed on the end screen.
  std::string second =
      "goto tournamentHandler.tournament\ntap-text \"Continue tournament\"\nprint scene\n"
      "tap-text \"Continue\"\n";
  for (int step = 0; step < 2; ++step) second += winRound("Play", "2 1");
  second +=
      "tap-text \"Play\"\nprint var gameCondition\nend-match 2 1\nframes 1\ntap-text \"Continue\"\n"
      "print texts\ntap-text \"Continue\"\nprint scene\n";
  auto r2 = test::runScript(docs, second, "--seed 8");
  ASSERT_EQ(r2.exitCode, 0) << r2.out;
  EXPECT_EQ(r2.lines("scene "),
            (std::vector<std::string>{"scene tournamentHandler.knockoutResultView", "scene tournamentHandler.END"}));
  EXPECT_EQ(r2.lines("var "), std::vector<std::string>{"var gameCondition \"tournament Final\""});
  auto lastResults = r2.textBlocks().back();
  EXPECT_TRUE(std::any_of(lastResults.begin(), lastResults.end(), [](auto& t) { return t.text == "Third Place"; }));
  EXPECT_EQ(json::parse(docs.read("tournament_tournament.json"))["phase"], "WIN");
  EXPECT_EQ(json::parse(docs.read("progress.json"))["tournament"]["total"], 0);  // not yet: in memory only

  // Run 3: the same end screen again; its "Continue" counts the win once and closes.
  auto r3 = test::runScript(docs,
                            "goto tournamentHandler.tournament\ntap-text \"Continue tournament\"\n"
                            "print texts\ntap-text \"Continue\"\nprint scene\n"
                            "tap-text \"Continue tournament\"\nprint scene\n");
  ASSERT_EQ(r3.exitCode, 0) << r3.out;
  EXPECT_EQ(r3.textBlocks()[0].front().text, "WINNERS");
  EXPECT_EQ(r3.lines("overlay "), std::vector<std::string>{"overlay tournamentHandler.noTournament"});
  auto progress = json::parse(docs.read("progress.json"));
  EXPECT_EQ(progress["tournament"], (json{{"total", 1}, {"wins", 1}, {"groupLosses", 0}, {"knockoutLosses", 0}}));
  int played = 0;
  for (int stars = 1; stars <= 6; ++stars) played += progress["star" + std::to_string(stars)]["wins"].get<int>();
  EXPECT_EQ(played, 7);  // three group matches, four knockout matches, all won
  EXPECT_GE(progress["star6"]["total"].get<int>() + progress["star5"]["total"].get<int>() +
                progress["star4"]["total"].get<int>() + progress["star3"]["total"].get<int>() +
                progress["star2"]["total"].get<int>(),
            1);
  auto bracket = json::parse(docs.read("tournament_knockoutBrackets.json"));
  EXPECT_TRUE(bracket["final"][0] == "Argentina" || bracket["final"][1] == "Argentina");
  auto finalRound = json::parse(docs.read("tournament_simulateKnockout.json"));
  EXPECT_EQ(finalRound["hasBeenRead"], true);
  EXPECT_EQ(finalRound["1"].size(), 5u);  // timed: the golden-goal flag
  record = json::parse(docs.read("tournament_tournament.json"));
  EXPECT_EQ(record["isThere"], false);
  EXPECT_EQ(record["phase"], "WIN");
}

// A group match quit from the pause overlay: "Continue tournament" applies the round with
// the player's 0-5 defeat and shows its results.
TEST(TournamentRoad, AQuitMatchIsAppliedAsADefeatOnContinue) {
  test::TempDir docs;
  docs.write("tournament_newTournament.json", R"({"team": "Chile"})");
  auto r = test::runScript(docs,
                           "goto tournamentHandler.createTournament\ntap-text \"Play\"\nwait 500\n"
                           "key escape\nframes 1\ntap-text \"Quit match\"\nframes 1\nprint scene\n"
                           "goto tournamentHandler.tournament\ntap-text \"Continue tournament\"\nprint scene\n");
  ASSERT_EQ(r.exitCode, 0) << r.out;
  EXPECT_EQ(r.lines("scene "),
            (std::vector<std::string>{"scene mainMenu", "scene tournamentHandler.groupsResultView"}));
  auto groups = json::parse(docs.read("tournament_tournamentGroups.json"));
  for (auto& [letter, group] : groups.items())
    for (auto& team : group)
      if (team["name"] == "Chile") {
        EXPECT_EQ(team["losses"], 1);
        EXPECT_EQ(team["goalsConceded"], 5);
      }
}

// The player's flag wears a white ring wherever it stands in the bracket, one clear of the
// ring the bracket draws round every flag; no other flag wears one. Seen in a screenshot.
TEST(TournamentRoad, TheBracketRingsThePlayersFlagWhereverItStands) {
  test::TempDir docs;
  docs.write("tournament_tournament.json", R"({"mode": "4-a-side", "winCondition": "1 minute",
      "field": "neighborhood", "ball": "old", "team": "Chile", "isThere": true, "phase": "quarterFinals"})");
  docs.write("tournament_knockoutBrackets.json", R"({"roundOf16": [["Spain", "Peru"], ["Chile", "Italy"],
      ["Brazil", "Ghana"], ["Japan", "Iran"], ["France", "Wales"], ["Mexico", "Cuba"], ["Togo", "Qatar"],
      ["Iraq", "Haiti"]], "quarterFinals": [["Spain", "Chile"], ["Brazil", "Japan"], ["France", "Mexico"],
      ["Togo", "Iraq"]], "semiFinals": [[], []], "final": [], "thirdPlace": []})");
  auto r = test::runScript(
      docs, "goto tournamentHandler.knockout\nframes 2\nscreenshot " + docs.file("bracket.png") + "\nprint scene\n");
  ASSERT_EQ(r.exitCode, 0) << r.out;
  ASSERT_EQ(r.lines("scene "), std::vector<std::string>{"scene tournamentHandler.knockout"});
  SDL_Surface* loaded = IMG_Load(docs.file("bracket.png").c_str());
  ASSERT_TRUE(loaded);
  SDL_Surface* shot = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(loaded);
  ASSERT_TRUE(shot && shot->w == 1080 && shot->h == 1920);
  // Four points of a circle just outside the flag's own edge (87 units across), on the
  // diagonals, clear of the bracket's lines: red there, where the bracket's own thin white
  // ring around every flag never reaches.
  auto ringed = [shot](float x, float y) {
    int red = 0;
    for (float angle : {45.f, 135.f, 225.f, 315.f}) {
      const float a = angle * 3.14159265f / 180, radius = 43.5f + 14;
      const int px = int(std::lround(x + radius * std::cos(a))), py = int(std::lround(y + radius * std::sin(a)));
      const auto* p = static_cast<const Uint8*>(shot->pixels) + py * shot->pitch + px * 4;
      red += p[0] > 200 && p[1] < 120 && p[2] < 120;
    }
    return red == 4;
  };
  EXPECT_TRUE(ringed(345, 200));  // Chile in the round of 16, pair 2 first
  EXPECT_TRUE(ringed(410, 390));  // and in quarter-final 1, second
  for (auto [x, y] : {std::pair{85.f, 200.f}, {475.f, 200.f}, {150.f, 390.f}, {670.f, 390.f}, {85.f, 1540.f}})
    EXPECT_FALSE(ringed(x, y)) << x << " " << y;
  SDL_FreeSurface(shot);
}

}  // namespace
}  // namespace kv
