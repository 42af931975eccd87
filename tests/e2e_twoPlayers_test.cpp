// Two people on one phone, through the game itself: the play menu's entry, the team pick that
// opens on its last choices, matches of every mode played with two hands at once and kept as
// replays that verify, and a match end that names the winner and leads back to the pick,
// with no single-player document touched.
#include "e2e_support.h"
#include "match/replayDocuments.h"
#include "match/replayRun.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

namespace kv {
namespace {

constexpr const char* kButton = "Audio/button.mp3";

// Both people at once for about `launches` rounds: player 1's finger on a home player and
// player 2's on an away one at kick-off spots and around, held together, lifted towards the
// other's goal, now one first and now the other; a pause on the way.
std::string twoHands(int launches, bool halfline) {
  std::string s;
  const int homeY = halfline ? 1470 : 1320, awayY = halfline ? 570 : 720;
  for (int t = 0; t < launches; ++t) {
    const int x = t % 2 ? 290 : 540;
    s += "touch began " + std::to_string(x) + " " + std::to_string(homeY) + " 1\n";
    s += "frames " + std::to_string(3 + t % 5) + "\n";
    s += "touch began " + std::to_string(1080 - x) + " " + std::to_string(awayY) + " 2\n";
    s += "frames " + std::to_string(20 + 7 * (t % 3)) + "\n";
    s += t % 2 ? "touch ended 540 150 1\nframes 2\ntouch ended 560 1900 2\n"
               : "touch ended 560 1900 2\ntouch ended 520 150 1\n";
    s += "frames " + std::to_string(40 + 10 * (t % 4)) + "\n";
    if (t == launches / 2) s += "key escape\nframes 2\ntap-text \"Resume\"\nframes 1\n";
  }
  return s;
}

TEST(TwoPlayersGame, ThePickOpensOnItsLastTeamsAndTheMatchEndLeadsBackToIt) {
  test::TempDir docs;
  ASSERT_EQ(test::runScript(docs, "frames 1\n").exitCode, 0);
  const auto before = test::snapshot(docs.path());

  auto r = test::runScript(docs,
                           "goto playMenu\ntap-text \"Two players\"\nframes 30\nprint scene\nprint texts\n"
                           "mark empty\ntap-text \"Play\"\nframes 30\nprint scene\n"
                           "mark chosen\ntap-text \"Algeria\"\nframes 2\ntap-text \"Argentina\" 2\nframes 2\n"
                           "tap-text \"Back\"\nframes 30\nprint scene\n");
  ASSERT_EQ(r.exitCode, 0) << r.out;
  EXPECT_EQ(r.lines("scene ")[0], "scene twoPlayers");
  const auto pick = r.textBlocks().at(0);
  auto shows = [](const std::vector<test::ShownText>& block, const std::string& text) {
    for (const auto& t : block)
      if (t.text == text) return true;
    return false;
  };
  EXPECT_TRUE(shows(pick, "Player 1") && shows(pick, "Player 2") && shows(pick, "Back")) << r.out;
  // Without both teams "Play" clicks and nothing else happens.
  const auto empty = r.section("empty");
  EXPECT_EQ(empty.lines("scene ")[0], "scene twoPlayers");
  EXPECT_EQ(empty.plays(kButton).size(), 1u);
  EXPECT_TRUE(empty.events("write").empty());
  EXPECT_EQ(r.section("chosen").lines("scene ")[0], "scene playMenu");

  // The next visit (another run even) opens on them: "Play" plays them at once, as player 1
  // at home (the bottom goal) and player 2 away.
  r = test::runScript(docs,
                      "goto playMenu\ntap-text \"Two players\"\nframes 30\ntap-text \"Play\"\nframes 30\nprint scene\n"
                      "print var gameCondition\nprint var homeTeam\nprint var awayTeam\n"
                      "end-match 1 3\nframes 2\nprint texts\ntap-text \"Back\"\nframes 30\nprint scene\n"
                      // "Replay" shows the match, and its "Back" too leads to the pick.
                      "tap-text \"Play\"\nframes 30\nend-match 2 0\nframes 2\ntap-text \"Replay\"\nframes 30\n"
                      "print scene\ntap-text \"Back\"\nframes 30\nprint scene\n");
  ASSERT_EQ(r.exitCode, 0) << r.out;
  EXPECT_EQ(r.lines("scene ")[0], "scene matchesHandler.standardMatch");
  EXPECT_EQ(r.lines("var "), (std::vector<std::string>{"var gameCondition \"two players\"", "var homeTeam \"Algeria\"",
                                                        "var awayTeam \"Argentina\""}));
  const auto end = r.textBlocks().back();
  EXPECT_TRUE(shows(end, "Argentina wins")) << r.out;
  EXPECT_TRUE(shows(end, "Algeria 1 - 3 Argentina")) << r.out;
  EXPECT_TRUE(shows(end, "Replay")) << r.out;
  // Player 2 reads their own goals first, beside the top goal (the header keeps player 1's).
  const auto turned = std::find_if(end.begin(), end.end(), [](const test::ShownText& t) { return t.text == "3 - 1"; });
  ASSERT_NE(turned, end.end()) << r.out;
  EXPECT_LT(turned->y, 270) << "behind the top goal line";
  EXPECT_GT(turned->y, 120) << "below the header";
  EXPECT_EQ(r.lines("scene "), (std::vector<std::string>{"scene matchesHandler.standardMatch", "scene twoPlayers",
                                                          "scene matchesHandler.replay", "scene twoPlayers"}));

  // Nothing of the single-player game changed: the pick has a document of its own.
  auto after = test::snapshot(docs.path());
  EXPECT_TRUE(after.erase("twoPlayers.json"));
  EXPECT_EQ(after, before);
}

TEST(TwoPlayersGame, EveryModePlayedWithTwoHandsIsKeptAndVerifies) {
  struct Played {
    const char* scene;
    const char* winCondition;
    const char* ending;
  };
  const Played matches[] = {
      {"matchesHandler.standardMatch", "1 minute", "wait 61000\ntap-text \"Back\"\n"},
      {"matchesHandler.2vs2Match", "2 goals", "end-match 2 0\nframes 1\ntap-text \"Back\"\n"},
      {"matchesHandler.halflineMatch", "1 minute", "wait 61000\ntap-text \"Back\"\n"},
      {"matchesHandler.halflineMatch", "5 goals", "key escape\nframes 1\ntap-text \"Quit match\"\n"},
  };
  test::TempDir docs;
  ASSERT_EQ(test::runScript(docs, "frames 1\n").exitCode, 0);
  const auto before = test::snapshot(docs.path());
  std::string script;
  for (const Played& m : matches)
    script += std::string("set homeTeam \"Peru\"\nset awayTeam \"Spain\"\nset gameCondition \"two players\"\n") +
              "set winCondition \"" + m.winCondition + "\"\ngoto " + m.scene + "\n" +
              twoHands(10, std::string(m.scene).find("halfline") != std::string::npos) + m.ending + "frames 2\n";
  script += "goto replays\nframes 2\nprint texts\n";
  const auto r = test::runScript(docs, script);
  ASSERT_EQ(r.exitCode, 0) << r.out;
  // Counted nowhere, the quit neither.
  EXPECT_EQ(test::snapshot(docs.path()), before);

  const Storage storage(docs.path(), docs.path());
  const std::vector<ReplayEntry> kept = listReplays(storage);
  ASSERT_EQ(kept.size(), std::size(matches));
  for (const ReplayEntry& entry : kept) {
    const ReplayRead read = readReplay(storage, entry.name);
    ASSERT_TRUE(read.replay) << entry.name;
    std::set<std::int64_t> fingers;
    for (const ReplayInput& input : read.replay->inputs)
      if (input.kind <= ReplayInputKind::cancelled) fingers.insert(input.finger);
    EXPECT_EQ(fingers, (std::set<std::int64_t>{1, 2})) << entry.name << ": both people's touches";
    EXPECT_TRUE(verifyReplay(*read.replay).agrees()) << entry.name;
    const auto verified = test::shellRun(std::string(KORVALO_TEST_BINARY) + " replay " + docs.file(entry.name) +
                                         " --verify 2>&1");
    EXPECT_EQ(verified.exitCode, 0) << verified.out;
  }
  EXPECT_TRUE(kept[0].quit);
  EXPECT_EQ(kept[2].homeGoals, 2);
  const auto blocks = r.textBlocks();
  ASSERT_FALSE(blocks.empty()) << r.out;
  std::size_t listed = 0;
  for (const auto& t : blocks.back()) listed += t.text.find("2 players") != std::string::npos;
  EXPECT_EQ(listed, std::size(matches)) << r.out;
}

}  // namespace
}  // namespace kv
