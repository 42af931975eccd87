// Whole matches through the real scenes, headless.
#include "e2e_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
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

// With the disk full at a match end the overlay says so; its first press ("Back",
// "Continue", or the back key, which is the overlay's button) tries again and stays, a press
// after it leads on all the same, in quick play and in both competitions. Once there is
// space the match is counted once at most: a competition's score that went in with its
// count owed is counted when the round is applied, never twice; one that did not go in
// leaves the round its 0-5 placeholder, counted as the loss of a match cut off; with space
// back at the first press, that press counts and leads on.
TEST(MatchRoad, AFullDiskNeverKeepsThePlayerOnTheMatchEnd) {
  struct Competition {
    const char* name;
    std::string create, toMatch, resume;
  };
  const auto wizard = [](const char* kind, const char* team) {
    return std::string("tap-text \"Play\"\ntap-text \"") + kind + "\"\ntap-text \"New\"\n" +
           "tap-text \"Accept\"\ntap-text \"Accept\"\ntap-text \"Accept\"\ntap-text \"Accept\"\ntap-text \"" + team +
           "\"\ntap-text \"Play\"\n";
  };
  const auto resume = [](const char* button, const char* kind) {
    return std::string("goto playMenu\ntap-text \"") + button + "\"\ntap-text \"Continue " + kind + "\"\n";
  };
  const Competition quick{"quick play", "frames 1\n",
                          "set homeTeam \"Brazil\"\nset awayTeam \"Chile\"\nset gameCondition \"normal\"\n"
                          "goto matchesHandler.standardMatch\nframes 2\n",
                          "frames 1\n"};
  const Competition tournament{"tournament", wizard("Tournament", "Argentina"),
                               resume("Tournament", "tournament") + "tap-text \"Play\"\n",
                               resume("Tournament", "tournament") + "frames 2\n"};
  const Competition league{"league", wizard("League", "Austria"), resume("League", "league") + "tap-text \"Play\"\n",
                           resume("League", "league") + "frames 2\n"};
  struct Row {
    const Competition& competition;
    int failFrom;  // counted from the match end's first write
    bool once;     // only that write fails: space again right after
    const char* press;
    int counted;  // the match's count once there is space again: the win
    int lost;     // or the loss of the kicked-off match its round takes as 0-5
  };
  const Row rows[] = {
      {quick, 1, false, "tap-text \"Back\"", 0, 0},
      {quick, 1, false, "key escape", 0, 0},
      {tournament, 1, false, "tap-text \"Continue\"", 0, 1},  // not even the score went in
      {tournament, 2, false, "key back", 1, 0},               // the score went in, its count owed
      {tournament, 2, true, "tap-text \"Continue\"", 1, 0},   // the retry counts it
      {league, 2, false, "tap-text \"Continue\"", 1, 0},
      {league, 1, false, "key escape", 0, 1},
  };
  for (const Row& row : rows) {
    const Competition& c = row.competition;
    const std::string what = std::string(c.name) + ", failing from " + std::to_string(row.failFrom) +
                             (row.once ? " once" : "") + ", " + row.press;
    test::TempDir docs, dry;
    ASSERT_EQ(test::runScript(docs, c.create).exitCode, 0) << what;
    // A frame of play first, so the kick-off's mark on the round is written before the end.
    const std::string toEnd =
        c.toMatch + "frames 1\nprint var lastMatchDifficult\nmark end\nend-match 1 0\nframes 1\n";
    // The writes before the match end, counted on a copy.
    std::filesystem::copy(docs.path(), dry.path(), std::filesystem::copy_options::recursive);
    const auto reference = test::runScript(dry, toEnd);
    ASSERT_EQ(reference.exitCode, 0) << what << reference.out;
    int before = 0;
    for (const auto& e : reference.trace) {
      if (e.value("event", "") == "mark") break;
      before += e.value("event", "") == "write";
    }
    const int first = before + row.failFrom;
    setenv("KORVALO_FAIL_WRITES_FROM", std::to_string(first).c_str(), 1);
    if (row.once) setenv("KORVALO_FAIL_WRITES_UNTIL", std::to_string(first).c_str(), 1);
    const std::string press = std::string(row.press) + "\nframes 2\n";
    auto r = test::runScript(docs, toEnd + "mark notice\nprint texts\n" + press + "mark first\nprint scene\n" +
                                       (row.once ? "" : press + "mark second\nprint scene\n"));
    unsetenv("KORVALO_FAIL_WRITES_FROM");
    unsetenv("KORVALO_FAIL_WRITES_UNTIL");
    ASSERT_EQ(r.exitCode, 0) << what << "\n" << r.out;
    EXPECT_NE(r.section("notice").out.find("The game could not save."), std::string::npos) << what;
    const auto overlays = [&](const char* mark) { return r.section(mark).lines("overlay matchesHandler.matchEnd"); };
    EXPECT_EQ(overlays("first").size(), row.once ? 0u : 1u) << what << ": the first press tries again";
    if (!row.once) { EXPECT_TRUE(overlays("second").empty()) << what << ": a press after the notice leads on"; }
    const auto scenes = r.section(row.once ? "first" : "second").lines("scene ");
    ASSERT_EQ(scenes.size(), 1u) << what;
    EXPECT_EQ(scenes[0].find("scene matchesHandler."), std::string::npos) << what << ": " << scenes[0];
    if (&c == &quick) { EXPECT_EQ(scenes[0], "scene mainMenu") << what; }

    ASSERT_EQ(test::runScript(docs, c.resume).exitCode, 0) << what;  // space again
    const std::string stars = r.lines("var lastMatchDifficult ").at(0).substr(23);
    const auto bucket = nlohmann::json::parse(docs.read("progress.json"))["star" + stars];
    EXPECT_EQ(bucket.value("total", 0), row.counted + row.lost) << what;
    EXPECT_EQ(bucket.value("wins", 0), row.counted) << what;
    EXPECT_EQ(bucket.value("losses", 0), row.lost) << what;
  }
}

// The match end writes what it counts first (the score over the placeholder, the progress
// record) and keeps the replay after it: a game killed between the two never keeps a
// replay of a match it did not count.
TEST(MatchRoad, TheMatchEndCountsBeforeItKeepsTheReplay) {
  struct Row {
    const char* name;
    std::string script;
    std::vector<std::string> counted;  // the documents written before the replay
  };
  const Row rows[] = {
      {"quick play",
       "set homeTeam \"Brazil\"\nset awayTeam \"Chile\"\nset gameCondition \"normal\"\n"
       "goto matchesHandler.standardMatch\nframes 2\nmark end\nend-match 1 0\nframes 1\n",
       {"progress.json"}},
      {"league",
       "tap-text \"Play\"\ntap-text \"League\"\ntap-text \"New\"\ntap-text \"Accept\"\ntap-text \"Accept\"\n"
       "tap-text \"Accept\"\ntap-text \"Accept\"\ntap-text \"Austria\"\ntap-text \"Play\"\ntap-text \"Play\"\n"
       "mark end\nend-match 1 0\nframes 1\n",
       {"league_simulateRound.json", "progress.json"}},
  };
  for (const Row& row : rows) {
    test::TempDir docs;
    auto r = test::runScript(docs, row.script);
    ASSERT_EQ(r.exitCode, 0) << r.out;
    std::vector<std::string> written;
    for (const auto& e : r.section("end").events("write")) written.push_back(e.value("document", ""));
    const auto replay = std::find_if(written.begin(), written.end(),
                                     [](const std::string& d) { return d.rfind("replays/", 0) == 0; });
    ASSERT_NE(replay, written.end()) << row.name;
    EXPECT_EQ(replay, written.end() - 1) << row.name << ": the replay comes last";
    for (const std::string& document : row.counted)
      EXPECT_NE(std::find(written.begin(), replay, document), replay) << row.name << ": " << document;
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
