// The menus as a player walks them, headless through the real binary: the quick-play road,
// quick double taps, and the back key.
#include "e2e_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

namespace kv {
namespace {

constexpr const char* kMusic = "Audio/Not_For_Nothing.mp3";
constexpr const char* kButton = "Audio/button.mp3";
constexpr const char* kSelection = "Audio/selection.mp3";

bool allFromSix(const std::vector<int>& channels) {
  return std::all_of(channels.begin(), channels.end(), [](int c) { return c >= 6; });
}

TEST(MenusRoad, QuickPlayToAFinishedMatchAndBackWithTheSameTeams) {
  test::TempDir docs;
  auto r = test::runScript(docs,
                           "tap-text \"Play\"\n"
                           "tap-text \"Quick play\"\n"
                           "tap-text \"Argentina\"\n"    // the player's list
                           "tap-text \"Australia\" 2\n"  // the computer's list
                           "tap-text \"Play\"\n"
                           "print var homeTeam\nprint var awayTeam\nprint var gameCondition\n"
                           "print var lastMatchDifficult\n"
                           "wait 61000\n"  // "1 minute", the first-run win condition
                           "print scene\n"
                           "tap-text \"Back\"\n"
                           "frames 1\n"
                           "tap-text \"Play\"\n"
                           "tap-text \"Quick play\"\n"
                           "tap-text \"Play\"\n"  // the selections are still there: a rematch
                           "print var homeTeam\nprint var awayTeam\n");
  ASSERT_EQ(r.exitCode, 0) << r.out;
  EXPECT_EQ(r.scenes(),
            (std::vector<std::string>{"mainMenu", "playMenu", "chooseTeams", "matchesHandler.standardMatch", "mainMenu",
                                      "playMenu", "chooseTeams", "matchesHandler.standardMatch"}));
  EXPECT_EQ(r.lines("var "), (std::vector<std::string>{"var homeTeam \"Argentina\"", "var awayTeam \"Australia\"",
                                                       "var gameCondition \"normal\"", "var lastMatchDifficult 3",
                                                       "var homeTeam \"Argentina\"", "var awayTeam \"Australia\""}));
  EXPECT_EQ(r.lines("overlay "), std::vector<std::string>{"overlay matchesHandler.matchEnd"});
  EXPECT_EQ(nlohmann::json::parse(docs.read("progress.json"))["star3"]["total"], 1);

  // The music starts once for the run; each match pauses it, leaving the match resumes it.
  EXPECT_EQ(r.plays(kMusic), std::vector<int>{1});
  std::vector<std::string> musicAndScenes;
  for (auto& e : r.trace) {
    if (e.value("event", "") == "scene") musicAndScenes.push_back(e["name"]);
    if (e.value("event", "") == "audio" && e.value("channel", 0) == 1 && e["op"] != "volume")
      musicAndScenes.push_back(e["op"]);
  }
  EXPECT_EQ(musicAndScenes, (std::vector<std::string>{"play", "mainMenu", "playMenu", "chooseTeams", "pause",
                                                      "matchesHandler.standardMatch", "resume", "mainMenu", "playMenu",
                                                      "chooseTeams", "pause", "matchesHandler.standardMatch"}));
  // Seven buttons and two rows, each sound on a free channel from 6 up.
  EXPECT_EQ(r.plays(kButton).size(), 7u);
  EXPECT_EQ(r.plays(kSelection).size(), 2u);
  EXPECT_TRUE(allFromSix(r.plays(kButton)));
  EXPECT_TRUE(allFromSix(r.plays(kSelection)));
}

// A second finger lifted on another button while the first one's screen change is under
// way changes nothing more: neither the old screen nor the new one takes that tap.
TEST(MenusRoad, TwoQuickTapsReachOnlyTheFirstScreen) {
  struct Case {
    const char* first;
    int secondY;  // another main-menu button, under which the new screen has one too
    const char* scene;
  } cases[] = {
      {"Settings", 1320, "settings"},  // "Info"; the hub has "Sound" there
      {"Play", 1620, "playMenu"},      // "Progress"; the play menu has "Back to menu" near it
      {"Help", 420, "help"},
  };
  const std::vector<int> menuY = {420, 720, 1020, 1320, 1620};
  const std::vector<std::string> labels = {"Play", "Help", "Settings", "Info", "Progress"};
  std::string script;
  for (const Case& c : cases) {
    std::string first = std::to_string(menuY[std::find(labels.begin(), labels.end(), c.first) - labels.begin()]);
    std::string second = std::to_string(c.secondY);
    // (A screen just gone to takes taps once its first moments are over.)
    script += std::string("mark ") + c.first + "\ngoto mainMenu\nwait 300\ntouch began 540 " + first + "\ntouch began 540 " +
              second + " 2\nframes 1\ntouch ended 540 " + first + "\ntouch ended 540 " + second +
              " 2\nframes 2\nprint scene\n";
  }
  test::TempDir docs;
  auto run = test::runScript(docs, script);
  ASSERT_EQ(run.exitCode, 0) << run.out;
  for (const Case& c : cases) {
    auto r = run.section(c.first);
    EXPECT_EQ(r.lines("scene "), std::vector<std::string>{std::string("scene ") + c.scene}) << c.first;
    EXPECT_TRUE(r.lines("overlay ").empty()) << c.first;
    EXPECT_EQ(r.plays(kButton).size(), 1u) << c.first;
  }
}

// Two quick taps on the same spot, the second one 40 to 250 ms after the first, lead to the
// first one's screen only, although the new screen has a button right there: a screen takes
// no tap in its first moments on view. A tap after them is taken. The pitch is not held: a
// player held at the kick-off and let go in the match's first moments is launched.
TEST(MenusRoad, TheSecondTapOfADoubleTapNeverActsOnTheScreenTheFirstOpened) {
  struct Case {
    const char* from;
    int y;  // the first button, and where the next screen has one too
    int gapMs;
    const char* scene;
  } cases[] = {
      {"mainMenu", 345, 40, "playMenu"},  // "Play" (324 to 516), then "Quick play" (174 to 366)
      {"mainMenu", 345, 120, "playMenu"},
      {"mainMenu", 345, 250, "playMenu"},
      {"mainMenu", 345, 340, "chooseTeams"},
      {"playMenu", 795, 120, "tournamentHandler.tournament"},  // "Tournament" (774 to 966), then "New"
  };
  std::string script;
  for (const Case& c : cases) {
    const std::string at = "540 " + std::to_string(c.y);
    script += "mark " + std::string(c.from) + std::to_string(c.gapMs) + "\ngoto " + c.from +
              "\nwait 300\ntouch began " + at + "\ntouch ended " + at + "\nwait " + std::to_string(c.gapMs) +
              "\ntouch began " + at + "\ntouch ended " + at + "\nframes 2\nprint scene\n";
  }
  script +=
      "mark kickOff\nset homeTeam \"Brazil\"\nset awayTeam \"Chile\"\nset gameCondition \"normal\"\n"
      "goto matchesHandler.standardMatch\ntouch began 290 1320\nwait 100\ntouch ended 290 900\nframes 1\n"
      "print bodies\n";
  test::TempDir docs;
  auto run = test::runScript(docs, script);
  ASSERT_EQ(run.exitCode, 0) << run.out;
  for (const Case& c : cases) {
    auto r = run.section(c.from + std::to_string(c.gapMs));
    EXPECT_EQ(r.lines("scene "), std::vector<std::string>{std::string("scene ") + c.scene}) << c.from << c.gapMs;
  }
  auto player = run.section("kickOff").lines("body home1 ");
  ASSERT_EQ(player.size(), 1u);
  double x, y, vx, vy;
  ASSERT_EQ(std::sscanf(player[0].c_str(), "body home1 %lf %lf %lf %lf", &x, &y, &vx, &vy), 4);
  EXPECT_LT(vy, -50) << player[0];
}

// Escape (and a phone's back key) takes the screen's single way out, and does nothing where
// the screen is only left by a choice.
TEST(MenusRoad, TheBackKeyTakesTheWayOutOrNothing) {
  struct Case {
    const char* setUp;  // script lines that reach the screen
    const char* key;
    const char* after;  // "print scene" lines afterwards
    int buttonSounds;
  } cases[] = {
      {"goto mainMenu", "escape", "scene mainMenu", 0},  // the home screen has no way back
      {"goto playMenu", "escape", "scene mainMenu", 1},
      {"goto help", "back", "scene mainMenu", 1},
      {"goto info", "escape", "scene mainMenu", 1},
      {"goto progress", "escape", "scene mainMenu", 1},
      {"goto chooseTeams", "escape", "scene playMenu", 1},
      {"goto settings", "back", "scene mainMenu", 1},
      // The pickers, the editor and the sound options close like a phone dialog.
      {"goto settings.chooseVenue", "escape", "scene settings", 1},
      {"goto settings.chooseBall", "back", "scene settings", 1},
      {"goto settings.setTeamsQuality", "escape", "scene settings", 1},
      {"goto settings\noverlay settings.chooseMode", "escape", "scene settings", 1},
      {"goto settings\noverlay settings.winCondition", "back", "scene settings", 1},
      {"goto settings\noverlay settings.soundOptions", "escape", "scene settings", 1},
      {"goto settings.chooseVenue\noverlay unlockable.play10", "escape", "scene settings.chooseVenue", 1},
      {"goto settings\noverlay unlockable.win6star", "back", "scene settings", 1},
      {"goto mainMenu\noverlay notImplementedYet", "escape", "scene mainMenu", 0},  // its "Accept" is silent
  };
  std::string script;
  for (size_t i = 0; i < std::size(cases); ++i)
    script += "mark " + std::to_string(i) + "\n" + cases[i].setUp + "\nframes 1\nkey " + cases[i].key +
              "\nframes 1\nprint scene\n";
  test::TempDir docs;
  auto run = test::runScript(docs, script);
  ASSERT_EQ(run.exitCode, 0) << run.out;
  for (size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    auto r = run.section(std::to_string(i));
    std::string printed;
    for (auto& line : r.lines("")) printed += (printed.empty() ? "" : "\n") + line;
    EXPECT_EQ(printed, c.after) << c.setUp;
    EXPECT_EQ(r.plays(kButton).size(), static_cast<size_t>(c.buttonSounds)) << c.setUp;
  }
}

}  // namespace
}  // namespace kv
