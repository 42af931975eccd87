// Every match the game plays is kept as a replay that plays again to the same end, bit for
// bit: matches of all three modes played by scripted launches, a knockout decided by a
// scripted golden goal and a quit match, each verified in the test and by `korvalo replay`.
#include "documentKinds.h"
#include "e2e_support.h"
#include "match/replayDocuments.h"
#include "match/replayTrack.h"

#include <gtest/gtest.h>

#include <ctime>
#include <random>

namespace kv {
namespace {

struct Played {
  const char* scene;
  const char* winCondition;
  const char* gameCondition;
  const char* ending;  // the script lines after the launches, back to a menu
};

// Launches all over the home half for about `seconds`: a finger put down (on a player or
// not), held for a while, sometimes slid, and lifted towards the top; a pause on the way.
std::string launches(std::uint64_t seed, int seconds) {
  std::mt19937_64 random(seed);
  auto uniform = [&](int a, int b) { return std::uniform_int_distribution<int>(a, b)(random); };
  std::string s;
  for (int t = 0; t < seconds; ++t) {
    const int x = uniform(100, 980), y = uniform(1100, 1750);
    s += "touch began " + std::to_string(x) + " " + std::to_string(y) + "\n";
    s += "frames " + std::to_string(uniform(1, 40)) + "\n";
    if (uniform(0, 2) == 0) s += "touch moved " + std::to_string(x + 20) + " " + std::to_string(y - 30) + "\n";
    s += "frames " + std::to_string(uniform(1, 20)) + "\n";
    s += "touch ended " + std::to_string(uniform(0, 1079)) + " " + std::to_string(uniform(200, 1000)) + "\n";
    s += "frames " + std::to_string(uniform(1, 10)) + "\n";
    if (t == seconds / 2) s += "key escape\nframes 2\ntap-text \"Resume\"\nframes 1\n";
  }
  return s;
}

TEST(Replays, EveryModePlayedByLaunchesIsKeptAndPlaysAgainTheSame) {
  const std::vector<Played> matches = {
      {"matchesHandler.standardMatch", "1 minute", "normal", "wait 61000\ntap-text \"Back\"\n"},
      {"matchesHandler.2vs2Match", "1 minute", "normal", "wait 61000\ntap-text \"Back\"\n"},
      {"matchesHandler.halflineMatch", "1 minute", "normal", "wait 61000\ntap-text \"Back\"\n"},
      {"matchesHandler.2vs2Match", "3 goals", "normal", "end-match 3 1\nframes 1\ntap-text \"Back\"\n"},
      // (A knockout takes its win condition from a tournament record; with none, "1 minute".)
      {"matchesHandler.standardMatch", "1 minute", "tournament knockout",
       "end-match 2 1 golden\nframes 1\ntap-text \"Continue\"\n"},
      {"matchesHandler.halflineMatch", "5 goals", "normal", "key escape\nframes 1\ntap-text \"Quit match\"\n"},
  };
  test::TempDir docs;
  std::string script;
  std::uint64_t seed = 1;
  for (const Played& m : matches) {
    script += std::string("set homeTeam \"Peru\"\nset awayTeam \"Spain\"\nset gameCondition \"") + m.gameCondition +
              "\"\nset winCondition \"" + m.winCondition + "\"\ngoto " + m.scene + "\n" + launches(seed++, 12) +
              m.ending + "frames 2\n";
  }
  // A replay of each match in turn, oldest first.
  const auto r = test::runScript(docs, script);
  ASSERT_EQ(r.exitCode, 0) << r.out;
  const Storage storage(docs.path(), docs.path());
  const std::vector<ReplayEntry> kept = listReplays(storage);
  ASSERT_EQ(kept.size(), matches.size());
  for (std::size_t i = 0; i < matches.size(); ++i) {
    const ReplayEntry& entry = kept[matches.size() - 1 - i];
    const ReplayRead read = readReplay(storage, entry.name);
    ASSERT_TRUE(read.replay) << entry.name;
    const Replay& replay = *read.replay;
    const std::string what = std::string(matches[i].scene) + " " + matches[i].winCondition;
    EXPECT_EQ(replay.setup.winCondition, matches[i].winCondition) << what;
    EXPECT_GT(replay.inputs.size(), 20u) << what << ": the launches were not noted";
    const ReplayVerdict verdict = verifyReplay(replay);
    EXPECT_TRUE(verdict.scoreAgrees) << what;
    EXPECT_TRUE(verdict.checksumAgrees) << what;
  }
  EXPECT_TRUE(kept[0].quit);
  EXPECT_EQ(kept[1].homeGoals, 2);
  EXPECT_EQ(readReplay(storage, kept[1].name).replay->inputs.back().finger, 1) << "the golden goal was not noted";
  EXPECT_EQ(kept[2].homeGoals, 3);

  // The command agrees, and tells a changed or unreadable replay apart.
  auto command = [&](const std::string& file, const std::string& flags) {
    return test::shellRun(std::string(KORVALO_TEST_BINARY) + " replay " + file + " " + flags + " 2>&1");
  };
  const std::string first = docs.file(kept.back().name);
  const auto verified = command(first, "--verify");
  EXPECT_EQ(verified.exitCode, 0) << verified.out;
  EXPECT_NE(verified.out.find("Peru "), std::string::npos) << verified.out;
  EXPECT_NE(verified.out.find("verified"), std::string::npos) << verified.out;

  Json changed = *storage.readDocument(kept.back().name);
  changed["seed"] = changed["seed"].get<std::uint64_t>() + 1;
  docs.write("changed.json", changed.dump());
  const auto differs = command(docs.file("changed.json"), "--verify --json");
  EXPECT_EQ(differs.exitCode, 1) << differs.out;
  EXPECT_EQ(Json::parse(differs.out, nullptr, false).value("checksumAgrees", true), false) << differs.out;
  EXPECT_EQ(command(docs.file("changed.json"), "").exitCode, 0) << "without --verify a difference is no failure";

  changed["format"] = 2;
  docs.write("newer.json", changed.dump());
  const auto newer = command(docs.file("newer.json"), "--verify");
  EXPECT_EQ(newer.exitCode, 2);
  EXPECT_NE(newer.out.find("made by a newer version of the game"), std::string::npos) << newer.out;
  docs.write("torn.json", docs.read(kept.back().name).substr(0, 100));
  EXPECT_EQ(command(docs.file("torn.json"), "--verify").exitCode, 2);
  EXPECT_EQ(command("", "").exitCode, 2);
}

}  // namespace
}  // namespace kv

namespace kv {
namespace {

// The time the replay screen's bar shows, from a "print texts" block: the first clock text
// left of the middle at the bar's height.
std::string barTime(const std::vector<test::ShownText>& block) {
  for (const test::ShownText& t : block)
    if (t.y == 1615 && t.x < 540) return t.text;
  return "(none)";
}

// The bar's time at a frame: the seconds the match clock had counted there (a step behind
// the frame), rounded up, so that with the clock counting down the two make the match.
std::string clock(double frame) {
  const auto counted = std::max<long long>(0, static_cast<long long>(frame) - 1);
  const long long s = (counted + 59) / 60;
  return std::to_string(s / 60) + ":" + (s % 60 < 10 ? "0" : "") + std::to_string(s % 60);
}

TEST(Replays, TheListOpensAReplayThatPlaysPausesScrubsAndJumpsToItsGoals) {
  test::TempDir docs;
  const Storage storage(docs.path(), docs.path());
  // Two computers, the home one far the better: goals come soon and in a known order.
  Replay replay = test::computersToThreeGoals(6, 1, 3);
  replay.date = 1767225600;
  ReplayTrack track(replay);
  track.buildAll();
  ASSERT_TRUE(track.agrees());
  ASSERT_GE(track.goals().size(), 3u);
  // In frames, sixty a second.
  const auto goal1 = static_cast<double>(track.goals()[0].frame), goal2 = static_cast<double>(track.goals()[1].frame);
  ASSERT_GT(goal1, 180);
  ASSERT_EQ(keepReplay(storage, replay), "replays/replay-000001.json");

  const std::string row =
      "Peru " + std::to_string(replay.end.homeGoals) + " - " + std::to_string(replay.end.awayGoals) + " Spain";
  auto r = test::runScript(docs,
                           "goto playMenu\nframes 1\ntap-text \"Replays\"\nframes 1\nmark list\nprint texts\n"
                           "tap-text \"" +
                               row +
                               "\"\nframes 1\nmark start\nprint scene\nprint texts\n"
                               "wait 2000\nmark played\nprint texts\n"
                               "tap-text \"Pause\"\nwait 1000\nmark paused\nprint texts\n"
                               // Scrubbed back to the kick-off, then from goal to goal.
                               "touch began 540 1615\ntouch moved 100 1615\ntouch ended 100 1615\nframes 1\n"
                               "mark scrubbed\nprint texts\n"
                               "tap-text \"Goal >\"\nframes 1\nmark goal1\nprint texts\n"
                               "tap-text \"Goal >\"\nframes 1\nmark goal2\nprint texts\n"
                               "tap-text \"< Goal\"\nframes 1\nmark back1\nprint texts\n"
                               "tap-text \"Play\"\nwait 2000\nmark through\nprint texts\n"
                               "tap-text \"4x\"\nwait 500\nmark fast\nprint texts\n"
                               "tap-text \"Pause\"\ntouch began 540 1615\ntouch ended 540 1615\nframes 1\n"
                               "mark half\nprint texts\n"
                               "wait 4000\nmark hides\nprint texts\n"
                               "tap-text \"Play\"\nwait 4000\nmark hidden\nprint texts\ntap 540 900\nframes 1\n"
                               "mark shown\nprint texts\n"
                               "key escape\nframes 1\nmark left\nprint scene\n");
  ASSERT_EQ(r.exitCode, 0) << r.out;
  auto texts = [&](const std::string& mark) {
    auto blocks = r.section(mark).textBlocks();
    return blocks.empty() ? std::vector<test::ShownText>() : blocks.back();
  };
  auto shows = [&](const std::string& mark, const std::string& text) {
    for (const auto& t : texts(mark))
      if (t.text.rfind(text, 0) == 0) return true;
    return false;
  };
  EXPECT_TRUE(shows("list", row));
  EXPECT_TRUE(shows("list", "4-a-side \u00b7 3 goals \u00b7 Quick play \u00b7 "));
  EXPECT_EQ(r.section("start").lines("scene "), std::vector<std::string>{"scene matchesHandler.replay"});
  EXPECT_TRUE(shows("start", "0 - 0"));
  EXPECT_TRUE(shows("start", "3 to win"));
  EXPECT_EQ(barTime(texts("start")), "0:00");
  EXPECT_EQ(barTime(texts("played")), "0:02");
  EXPECT_EQ(barTime(texts("paused")), "0:02") << "paused, the replay stands";
  EXPECT_TRUE(shows("paused", "Play"));
  EXPECT_EQ(barTime(texts("scrubbed")), "0:00");
  // A jump lands three seconds before the goal; pressed again, before the next one; back, the one before.
  EXPECT_EQ(barTime(texts("goal1")), clock(goal1 - 180));
  EXPECT_EQ(barTime(texts("goal2")), clock(goal2 - 180));
  EXPECT_EQ(barTime(texts("back1")), clock(goal1 - 180));
  // (A section holds what came after its mark: the taps and plays that lead to the next one.)
  for (const char* jumps : {"scrubbed", "goal1", "goal2"})
    EXPECT_TRUE(r.section(jumps).plays("Audio/goal.mp3").empty()) << "a jump sounds nothing";
  // Played on at 1x, then at 4x through the first goal: it is scored and heard.
  EXPECT_EQ(barTime(texts("through")), clock(goal1 - 60));
  EXPECT_TRUE(r.section("back1").plays("Audio/goal.mp3").empty());
  EXPECT_EQ(barTime(texts("fast")), clock(goal1 + 60));
  EXPECT_EQ(r.section("through").plays("Audio/goal.mp3"), std::vector<int>{3});
  EXPECT_TRUE(shows("fast", track.goals()[0].scorer == Side::home ? "1 - 0" : "0 - 1"));
  EXPECT_EQ(barTime(texts("half")), clock(static_cast<double>(track.frames() - 1) / 2));
  // Paused, the panel stays; playing, it hides after three seconds and a tap on the pitch brings it back.
  EXPECT_TRUE(shows("hides", "Play"));
  EXPECT_FALSE(shows("hidden", "Pause"));
  EXPECT_TRUE(shows("hidden", "Replay"));
  EXPECT_TRUE(shows("shown", "Pause"));
  EXPECT_EQ(r.section("left").lines("scene "), std::vector<std::string>{"scene replays"});
}

TEST(Replays, TheMatchEndOffersTheReplayAndLeadsOnAsItsButtonDoes) {
  test::TempDir docs;
  auto r = test::runScript(docs,
                           "set homeTeam \"Peru\"\nset awayTeam \"Spain\"\nset winCondition \"1 minute\"\n"
                           "goto matchesHandler.2vs2Match\nwait 500\nend-match 2 0\nframes 1\nmark end\nprint texts\n"
                           "tap-text \"Replay\"\nframes 1\nmark replay\nprint scene\nprint texts\n"
                           "tap-text \"Back\"\nframes 1\nmark back\nprint scene\n");
  ASSERT_EQ(r.exitCode, 0) << r.out;
  auto blocks = r.section("end").textBlocks();
  ASSERT_FALSE(blocks.empty());
  std::vector<std::string> end;
  for (const auto& t : blocks.back()) end.push_back(t.text);
  // Beneath the overlay's header, the frozen match's score and clock; then the overlay.
  EXPECT_EQ(end,
            (std::vector<std::string>{"2 - 0", "0:59", "Match end", "YOU WON", "Peru 2 - 0 Spain", "Back", "Replay"}));
  EXPECT_EQ(r.section("replay").lines("scene "), std::vector<std::string>{"scene matchesHandler.replay"});
  EXPECT_EQ(r.section("back").lines("scene "), std::vector<std::string>{"scene mainMenu"});
  // The match scene went as the match end's own button sends it; the replay screen went on leaving.
  auto removed = [&](const std::string& mark) {
    std::vector<std::string> names;
    for (auto& e : r.section(mark).events("remove")) names.push_back(e.value("name", ""));
    return names;
  };
  EXPECT_EQ(removed("end"), std::vector<std::string>{"matchesHandler.2vs2Match"});
  EXPECT_EQ(removed("replay"), std::vector<std::string>{"matchesHandler.replay"});
}

// The panel covers the bottom goal: after "Goal >" to a goal conceded it makes way before
// the goal, at every speed. Hidden, the bar still takes a press, and the panel comes back.
TEST(Replays, ThePanelMakesWayForAGoalConcededAndTheBarTakesAPressWhileHidden) {
  test::TempDir docs;
  const Storage storage(docs.path(), docs.path());
  // The away computer far the better: its goals go into the bottom goal.
  Replay replay = test::computersToThreeGoals(1, 6, 4);
  replay.date = 1767225600;
  ReplayTrack track(replay);
  track.buildAll();
  ASSERT_TRUE(track.agrees());
  ASSERT_FALSE(track.goals().empty());
  const TrackGoal goal = track.goals()[0];
  ASSERT_EQ(goal.scorer, Side::away);
  ASSERT_GT(goal.frame, 240);
  ASSERT_EQ(keepReplay(storage, replay), "replays/replay-000001.json");
  const std::string row =
      "Peru " + std::to_string(replay.end.homeGoals) + " - " + std::to_string(replay.end.awayGoals) + " Spain";
  const std::string open = "goto playMenu\nframes 1\ntap-text \"Replays\"\nframes 1\ntap-text \"" + row + "\"\nframes 1\n";
  auto shows = [](const test::RunResult& r, const std::string& mark, const std::string& text) {
    for (const auto& block : r.section(mark).textBlocks())
      for (const auto& t : block)
        if (t.text == text) return true;
    return false;
  };
  for (const auto& [speed, factor] :
       std::vector<std::pair<std::string, double>>{{"0.5x", 0.5}, {"1x", 1}, {"2x", 2}, {"4x", 4}}) {
    // A tenth of a second before the goal, in the watcher's time.
    const int before = static_cast<int>(3000 / factor) - 100;
    auto r = test::runScript(docs, open + "tap-text \"" + speed + "\"\ntap-text \"Goal >\"\nframes 1\nmark jumped\nprint texts\n" +
                                       "wait " + std::to_string(before) + "\nmark goal\nprint texts\n");
    ASSERT_EQ(r.exitCode, 0) << r.out;
    EXPECT_TRUE(shows(r, "jumped", "Pause")) << speed << ": the panel is there to jump again";
    EXPECT_TRUE(shows(r, "goal", "0 - 0")) << speed << ": the goal is still to come";
    EXPECT_FALSE(shows(r, "goal", "Pause")) << speed << ": the panel still covers the goal";
  }
  // Jumped to while paused, the panel stays for the next press; played, it makes way again.
  {
    auto r = test::runScript(docs, open + "tap-text \"Pause\"\ntap-text \"Goal >\"\nwait 2000\nmark paused\nprint texts\n"
                                          "tap-text \"Play\"\nwait 2900\nmark goal\nprint texts\n");
    ASSERT_EQ(r.exitCode, 0) << r.out;
    EXPECT_TRUE(shows(r, "paused", "Play"));
    EXPECT_TRUE(shows(r, "goal", "0 - 0"));
    EXPECT_FALSE(shows(r, "goal", "Pause")) << "played from a jump made while paused";
  }
  // Played on until the panel hides, a press on the bar's place shows it and scrubs.
  auto r = test::runScript(docs, open + "wait 3500\nmark hidden\nprint texts\n"
                                        "touch began 540 1615\ntouch ended 540 1615\nframes 1\nmark pressed\nprint texts\n"
                                        "tap-text \"Pause\"\ntouch began 930 1615\ntouch ended 930 1615\nframes 1\n"
                                        "mark end\nprint texts\n");
  ASSERT_EQ(r.exitCode, 0) << r.out;
  EXPECT_FALSE(shows(r, "hidden", "Pause"));
  EXPECT_TRUE(shows(r, "pressed", "Pause")) << "the press brings the panel back";
  const auto half = static_cast<long long>((track.expectedFrames() - 1) / 2 - 1 + 59) / 60;
  const std::string halfText = std::to_string(half / 60) + ":" + (half % 60 < 10 ? "0" : "") + std::to_string(half % 60);
  EXPECT_TRUE(shows(r, "pressed", halfText)) << "the press moves the replay to the middle, " << halfText;
  // On the final picture the bar's time is the whole match's, as its right end reads.
  std::vector<std::string> atBar;
  for (const auto& block : r.section("end").textBlocks())
    for (const auto& t : block)
      if (t.y == 1615) atBar.push_back(t.text);
  ASSERT_EQ(atBar.size(), 2u);
  EXPECT_EQ(atBar[0], atBar[1]);
}

// Opened from the match end, in the very frame the match scene goes, the replay has its
// crowd and its whistle as it has them opened from the list: the match's going takes
// nothing the replay holds.
TEST(Replays, FromTheMatchEndTheReplayKeepsItsCrowdAndWhistleAsFromTheList) {
  test::TempDir docs;
  auto r = test::runScript(docs,
                           "set homeTeam \"Peru\"\nset awayTeam \"Spain\"\nset winCondition \"1 minute\"\n"
                           "goto matchesHandler.2vs2Match\nwait 500\nend-match 1 0\nframes 1\n"
                           "mark fromEnd\ntap-text \"Replay\"\nframes 30\nmark back\ntap-text \"Back\"\nframes 1\n"
                           "goto playMenu\nframes 1\ntap-text \"Replays\"\nframes 1\n"
                           "mark fromList\ntap-text \"Peru 1 - 0 Spain\"\nframes 30\nmark end\n");
  ASSERT_EQ(r.exitCode, 0) << r.out;
  // What the match's own channels (crowd 2, whistle 4) and sounds went through meanwhile.
  auto heard = [&](const std::string& mark) {
    std::vector<std::string> ops;
    for (const auto& e : r.section(mark).events("audio")) {
      const int channel = e.value("channel", 0);
      const std::string op = e.value("op", "");
      if (op == "release") ops.push_back("release " + e.value("path", ""));
      else if (channel == 2 || channel == 4) ops.push_back(op + " " + std::to_string(channel));
    }
    return ops;
  };
  const std::vector<std::string> fromList = heard("fromList");
  EXPECT_EQ(fromList, (std::vector<std::string>{"play 4", "play 2"})) << "the kick-off's whistle, then the crowd";
  EXPECT_EQ(heard("fromEnd"), fromList);
}

}  // namespace
}  // namespace kv

namespace kv {
namespace {

// "Replay" at a tournament's match end, then the replay's "Continue", leads where the
// overlay's own "Continue" leads, with the same documents written.
TEST(Replays, AfterATournamentMatchTheReplayContinuesTheTournament) {
  const std::string start =
      "tap-text \"Play\"\ntap-text \"Tournament\"\ntap-text \"New\"\n"
      "tap-text \"Accept\"\ntap-text \"Accept\"\ntap-text \"Accept\"\ntap-text \"Accept\"\n"
      "tap-text \"Argentina\"\ntap-text \"Play\"\ntap-text \"Play\"\nend-match 2 1\nframes 1\n";
  test::TempDir direct, watched;
  const auto plain = test::runScript(direct, start + "tap-text \"Continue\"\nframes 1\nprint scene\n");
  const auto replayed = test::runScript(watched, start +
                                                     "tap-text \"Replay\"\nframes 30\nprint scene\nprint texts\n"
                                                     "tap-text \"Continue\"\nframes 1\nprint scene\n");
  ASSERT_EQ(plain.exitCode, 0) << plain.out;
  ASSERT_EQ(replayed.exitCode, 0) << replayed.out;
  const auto scenes = replayed.lines("scene ");
  ASSERT_EQ(scenes.size(), 2u);
  EXPECT_EQ(scenes[0], "scene matchesHandler.replay");
  EXPECT_EQ(scenes[1], plain.lines("scene ").at(0));
  for (const char* document : {"tournament_tournament.json", "tournament_simulateRound.json",
                               "tournament_tournamentGroups.json", "progress.json"})
    EXPECT_EQ(watched.read(document), direct.read(document)) << document;
  EXPECT_TRUE(watched.exists("replays/replay-000001.json"));
}

}  // namespace
}  // namespace kv

namespace kv {
namespace {

// A file from outside the documents handed to the list (as the browser's file picker does,
// `open-file`) plays on the replay screen, whose way back is the list; a file that is no
// replay says so there.
TEST(Replays, AFileHandedToTheListPlaysAndLeadsBackToIt) {
  test::TempDir docs, outside;
  auto played = test::runScript(docs,
                                "set homeTeam \"Peru\"\nset awayTeam \"Spain\"\nset winCondition \"1 minute\"\n"
                                "goto matchesHandler.2vs2Match\nwait 500\nend-match 2 0\nframes 1\n"
                                "tap-text \"Back\"\nframes 1\n");
  ASSERT_EQ(played.exitCode, 0) << played.out;
  std::string kept;
  for (const auto& entry : std::filesystem::directory_iterator(docs.path() + "/replays"))
    kept = entry.path().filename().string();
  ASSERT_FALSE(kept.empty());
  outside.write("match.json", docs.read("replays/" + kept));
  outside.write("other.json", "{\"not\": \"a replay\"}");
  for (const char* file : {"match.json", "other.json"}) {
    auto r = test::runScript(docs, "goto replays\nframes 1\nopen-file " + outside.file(file) +
                                       "\nframes 2\nmark opened\nprint scene\nprint texts\n"
                                       "tap-text \"Back\"\nframes 1\nmark back\nprint scene\n");
    ASSERT_EQ(r.exitCode, 0) << file << ": " << r.out;
    EXPECT_EQ(r.section("opened").lines("scene "), std::vector<std::string>{"scene matchesHandler.replay"}) << file;
    const bool cannot = r.section("opened").out.find("This replay cannot be played:") != std::string::npos;
    EXPECT_EQ(cannot, std::string(file) == "other.json") << r.section("opened").out;
    EXPECT_EQ(r.section("back").lines("scene "), std::vector<std::string>{"scene replays"}) << file;
  }
}

// A headless run shows the same at every frame, every time and on any machine, while the
// track is still being built too (the bar's lighter band, how much is ready): there a slice is
// counted, not timed.
TEST(Replays, AHeadlessRunShowsTheSameFramesWhileTheTrackIsBuilt) {
  Replay replay;
  replay.setup.mode = "4-a-side";
  replay.setup.winCondition = "10 goals";
  replay.setup.homeTeam = "Peru";
  replay.setup.awayTeam = "Spain";
  replay.setup.opponentQuality = 1;
  replay.homeQuality = 1;
  replay.seed = 99;
  replay.end.step = 4 * 3600;  // four minutes: several slices
  constexpr int kShots = 2;
  std::vector<std::string> shots[2];
  for (std::vector<std::string>& run : shots) {
    test::TempDir docs;
    ASSERT_FALSE(keepReplay(Storage(docs.path(), docs.path()), replay).empty());
    std::string script = "goto replays\nframes 1\ntap 540 205\n";
    for (int i = 0; i < kShots; ++i) script += "frames 1\nscreenshot " + docs.file(std::to_string(i) + ".png") + "\n";
    auto r = test::runScript(docs, script);
    ASSERT_EQ(r.exitCode, 0) << r.out;
    for (int i = 0; i < kShots; ++i) run.push_back(docs.read(std::to_string(i) + ".png"));
  }
  ASSERT_NE(shots[0].front(), shots[0].back()) << "the track was still being built";
  for (int i = 0; i < kShots; ++i) EXPECT_TRUE(shots[0][i] == shots[1][i]) << "frame " << i;
}

}  // namespace
}  // namespace kv
