// Every match the game plays is kept as a replay that plays again to the same end, bit for
// bit: matches of all three modes played by scripted launches, a knockout decided by a
// scripted golden goal and a quit match, each verified in the test and by `korvalo replay`.
#include "e2e_support.h"
#include "match/replayDocuments.h"
#include "match/replayRun.h"

#include <gtest/gtest.h>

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
