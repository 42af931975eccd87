// Whole matches through the real scenes, headless.
#include "e2e_support.h"

#include <gtest/gtest.h>

namespace kv {
namespace {

int countOps(const test::RunResult& r, const std::string& op, int channel) {
  int n = 0;
  for (auto& e : r.events("audio", op)) n += e.value("channel", 0) == channel;
  return n;
}

TEST(MatchRoad, OneMinuteQuickMatchEndsAndIsCounted) {
  test::TempDir docs;
  auto r = test::runScript(docs,
                           "set homeTeam \"Brazil\"\n"
                           "set awayTeam \"Chile\"\n"
                           "goto matchesHandler.standardMatch\n"
                           "wait 1000\n"
                           "print bodies\n"
                           "print var lastMatchDifficult\n"
                           "wait 60500\n"
                           "print scene\n"
                           "print var matchResult\n"
                           "tap-text \"Back\"\n"
                           "frames 2\n"
                           "print scene\n");
  ASSERT_EQ(r.exitCode, 0) << r.out;
  EXPECT_EQ(r.lines("body ").size(), 9u);  // four a side and the ball
  auto scenes = r.lines("scene ");
  ASSERT_EQ(scenes.size(), 2u);
  EXPECT_EQ(scenes[0], "scene matchesHandler.standardMatch");
  EXPECT_EQ(r.lines("overlay "), std::vector<std::string>{"overlay matchesHandler.matchEnd"});
  EXPECT_EQ(scenes[1], "scene mainMenu");

  std::string stars = r.lines("var lastMatchDifficult ").at(0).substr(23);
  auto progress = nlohmann::json::parse(docs.read("progress.json"));
  auto bucket = progress["star" + stars];
  EXPECT_EQ(bucket["total"], 1);
  EXPECT_EQ(bucket["wins"].get<int>() + bucket["draws"].get<int>() + bucket["losses"].get<int>(), 1);

  // The menu music paused for the match and came back after it; whistle twice, crowd looped.
  EXPECT_EQ(countOps(r, "pause", 1), 1);
  EXPECT_EQ(countOps(r, "resume", 1), 1);
  EXPECT_EQ(countOps(r, "play", 4), 2);
  EXPECT_EQ(countOps(r, "play", 2), 1);
}

TEST(MatchRoad, QuitFromThePauseOverlayCountsALoss) {
  test::TempDir docs;
  auto r = test::runScript(docs,
                           "set homeTeam \"Brazil\"\nset awayTeam \"Spain\"\n"
                           "goto matchesHandler.2vs2Match\n"
                           "wait 500\n"
                           "key escape\n"
                           "frames 1\n"
                           "print scene\n"
                           "tap-text \"Quit match\"\n"
                           "frames 3\n"
                           "print scene\n"
                           "print var lastMatchDifficult\n"
                           "print var quitGame\n");
  ASSERT_EQ(r.exitCode, 0) << r.out;
  EXPECT_EQ(r.lines("overlay "), std::vector<std::string>{"overlay matchesHandler.pause"});
  EXPECT_EQ(r.lines("scene ").back(), "scene mainMenu");
  EXPECT_EQ(r.lines("var quitGame "), std::vector<std::string>{"var quitGame \"no\""});
  std::string stars = r.lines("var lastMatchDifficult ").at(0).substr(23);
  auto bucket = nlohmann::json::parse(docs.read("progress.json"))["star" + stars];
  EXPECT_EQ(bucket["total"], 1);
  EXPECT_EQ(bucket["losses"], 1);
  EXPECT_EQ(countOps(r, "resume", 1), 1);
}

}  // namespace
}  // namespace kv
