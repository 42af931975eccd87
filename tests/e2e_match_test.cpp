// Whole matches through the real scenes, headless.
#include "e2e_support.h"

#include <gtest/gtest.h>

#include <sstream>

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

TEST(MatchRoad, AFingerBesideThePausePictureStillPauses) {
  // The pause picture is 75 units wide at (1010, 60); a finger 56 units off its centre, on
  // the header beside it, pauses; one 60 units off does not.
  test::TempDir docs;
  auto r = test::runScript(docs,
                           "set homeTeam \"Brazil\"\nset awayTeam \"Spain\"\n"
                           "goto matchesHandler.standardMatch\n"
                           "wait 500\n"
                           "touch began 950 60\ntouch ended 950 60\nframes 2\nprint scene\n"
                           "touch began 1066 116\ntouch ended 1066 116\nframes 2\nprint scene\n");
  ASSERT_EQ(r.exitCode, 0) << r.out;
  std::vector<std::string> seen;
  for (const auto& line : r.lines(""))
    if (line.rfind("scene ", 0) == 0 || line.rfind("overlay ", 0) == 0) seen.push_back(line);
  EXPECT_EQ(seen, (std::vector<std::string>{"scene matchesHandler.standardMatch", "scene matchesHandler.standardMatch",
                                            "overlay matchesHandler.pause"}))
      << r.out;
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
  // The click of "Quit match" rings out: the quit stops the match's own channels only.
  auto clicks = r.plays("Audio/button.mp3");
  ASSERT_EQ(clicks.size(), 1u);
  EXPECT_GE(clicks[0], 6);
  EXPECT_EQ(countOps(r, "stop", clicks[0]), 0);
  for (auto& e : r.events("audio", "stop")) EXPECT_LE(e.value("channel", 0), 5) << e.dump();
}

// With the disk full at the quit, the loss cannot be counted and the main menu says so; a
// replay that alone cannot be kept is not offered and needs no notice.
TEST(MatchRoad, AQuitWhoseLossCannotBeWrittenSaysSo) {
  const std::string quit =
      "set homeTeam \"Brazil\"\nset awayTeam \"Spain\"\ngoto matchesHandler.2vs2Match\nwait 500\n"
      "key escape\nframes 1\ntap-text \"Quit match\"\nframes 3\nprint scene\nprint var lastMatchDifficult\n";
  struct Row {
    const char* failing;  // the writes of the quit that fail: its loss is the first, its replay the second
    const char* until;
    bool told;
    int losses;
  };
  for (const Row& row : {Row{"1", nullptr, true, 0}, Row{"2", "2", false, 1}}) {
    test::TempDir docs;
    ASSERT_EQ(test::runScript(docs, "frames 1\n").exitCode, 0);  // the documents a first start lays down
    setenv("KORVALO_FAIL_WRITES_FROM", row.failing, 1);
    if (row.until) setenv("KORVALO_FAIL_WRITES_UNTIL", row.until, 1);
    auto r = test::runScript(docs, quit);
    unsetenv("KORVALO_FAIL_WRITES_FROM");
    unsetenv("KORVALO_FAIL_WRITES_UNTIL");
    ASSERT_EQ(r.exitCode, 0) << r.out;
    EXPECT_EQ(r.lines("scene ").back(), "scene mainMenu") << row.failing;
    EXPECT_EQ(r.lines("overlay notSaved").size(), row.told ? 1u : 0u) << row.failing << "\n" << r.out;
    const std::string stars = r.lines("var lastMatchDifficult ").at(0).substr(23);
    const auto progress = nlohmann::json::parse(docs.read("progress.json"));
    EXPECT_EQ(progress["star" + stars].value("losses", 0), row.losses) << row.failing;
  }
}

// "body home1 X Y VX VY" as numbers.
std::vector<double> body(const std::string& line) {
  std::vector<double> v;
  std::stringstream in(line.substr(line.find(' ', 5) + 1));
  for (double d; in >> d;) v.push_back(d);
  return v;
}

TEST(MatchRoad, ASecondFingerNeitherPicksNorLaunches) {
  test::TempDir docs;
  // Kick-off spots: home1 at (290, 1320), home2 at (790, 1320). Finger 1 holds home1, finger
  // 2 lands on home2; lifting finger 1 straight above home1 launches home1 upwards, and
  // finger 2 lifting afterwards launches nothing.
  auto r = test::runScript(docs,
                           "set homeTeam \"Brazil\"\nset awayTeam \"Chile\"\n"
                           "goto matchesHandler.standardMatch\nframes 2\n"
                           "touch began 290 1320 1\nframes 1\ntouch began 790 1320 2\nwait 300\n"
                           "touch ended 290 900 1\nframes 1\nprint bodies\n"
                           "touch moved 790 1100 2\ntouch ended 790 900 2\nframes 1\nprint bodies\n");
  ASSERT_EQ(r.exitCode, 0) << r.out;
  auto ones = r.lines("body home1 "), twos = r.lines("body home2 ");
  ASSERT_EQ(ones.size(), 2u);
  ASSERT_EQ(twos.size(), 2u);
  auto launched = body(ones[0]);
  EXPECT_NEAR(launched[2], 0, 1);
  EXPECT_LT(launched[3], -400);  // about 300 ms of charge: some 500 units a second
  for (auto& line : twos) {
    auto still = body(line);
    EXPECT_NEAR(still[0], 790, 0.5) << line;
    EXPECT_NEAR(still[1], 1320, 0.5) << line;
    EXPECT_NEAR(still[3], 0, 0.5) << line;
  }
}

}  // namespace
}  // namespace kv
