// The real binary, headless, from an empty documents folder.
#include "e2e_support.h"

#include <gtest/gtest.h>

namespace kv {
namespace {

// Runs the game twice over one folder: the first run has to create the record with nothing but
// zero counts, the second has to leave it exactly as it was.
TEST(HeadlessStart, FirstStartCreatesOnlyTheProgressRecord) {
  test::TempDir docs;
  auto r = test::runScript(docs,
                           "print scene\n"
                           "print var field\nprint var ball\nprint var winCondition\nprint var mode\n"
                           "print var quitGame\nprint var gameCondition\nprint var wonInGoldenGoal\n"
                           "print var homeTeam\n");
  ASSERT_EQ(r.exitCode, 0) << r.out;
  EXPECT_EQ(r.lines("scene "), std::vector<std::string>{"scene mainMenu"});
  // Values come back as JSON, so texts keep their quotes while false stands bare; "absent" is the
  // word for a variable with no value. The vector fixes the order too, so it follows the order of
  // the print lines in the script.
  EXPECT_EQ(r.lines("var "),
            (std::vector<std::string>{"var field \"neighborhood\"", "var ball \"old\"", "var winCondition \"1 minute\"",
                                      "var mode \"4-a-side\"", "var quitGame \"no\"", "var gameCondition \"normal\"",
                                      "var wonInGoldenGoal false", "var homeTeam absent"}));
  auto progress = nlohmann::json::parse(docs.read("progress.json"));
  EXPECT_EQ(progress.size(), 8u);
  // Every count in every bucket is checked, and a failure names both, as "star1.total".
  for (auto& [bucket, counts] : progress.items())
    for (auto& [key, value] : counts.items()) EXPECT_EQ(value, 0) << bucket << "." << key;
  EXPECT_FALSE(docs.exists("chosenVariables.json"));
  EXPECT_FALSE(docs.exists("audio.json"));

  // Compared as raw text rather than parsed JSON, so a rewrite that merely changed key order or
  // spacing would fail as well.
  std::string before = docs.read("progress.json");
  ASSERT_EQ(test::runScript(docs, "frames 2\n").exitCode, 0);
  EXPECT_EQ(docs.read("progress.json"), before);
}

// Start-up removes the temporaries a killed run left beside the game's own documents and
// replays, and nothing else of the folder, nor anything below it.
TEST(HeadlessStart, OnlyTheGamesOwnTemporariesGo) {
  test::TempDir docs;
  std::filesystem::create_directories(docs.file("other/deep"));
  std::filesystem::create_directories(docs.file("replays"));
  // Name and place must both match for a temporary to go. The second list holds the near misses:
  // replays/notes.json.tmp lies in the right folder under a foreign name, and
  // other/deep/progress.json.tmp has the right name in a foreign folder.
  const std::vector<std::string> ours = {"progress.json.tmp", "league_league.json.tmp",
                                         "tournament_tournament.json.tmp", "replays/replay-000001.json.tmp"};
  const std::vector<std::string> theirs = {"mywork.json.tmp", "other/deep/mywork.json.tmp",
                                           "other/deep/progress.json.tmp", "replays/notes.json.tmp"};
  for (const auto& name : ours) docs.write(name, "{\"torn");
  for (const auto& name : theirs) docs.write(name, "mine");
  ASSERT_EQ(test::runScript(docs, "frames 1\n").exitCode, 0);
  for (const auto& name : ours) EXPECT_FALSE(docs.exists(name)) << name;
  // Reading the content back, instead of asking whether the file exists, also catches one that was
  // emptied or rewritten.
  for (const auto& name : theirs) EXPECT_EQ(docs.read(name), "mine") << name;
}

// A progress record that does not read is kept beside the fresh one and the main menu says
// so once.
TEST(HeadlessStart, ADamagedProgressRecordIsKeptAsideAndToldOnce) {
  test::TempDir docs;
  // Cut off in the middle of a key, but with star1 complete at a total of 5. The 0 expected for
  // star1 further down therefore shows that nothing was salvaged from the torn text into the fresh
  // record.
  const std::string torn = "{\"star1\": {\"total\": 5, \"wins\": 5}, \"star2\": {\"to";
  docs.write("progress.json", torn);
  auto r = test::runScript(
      docs, "print scene\nscreenshot " + docs.file("damaged.png") + "\ntap-text \"Accept\"\nprint scene\n");
  ASSERT_EQ(r.exitCode, 0) << r.out;
  // The script prints the scene twice, before and after "Accept", yet a single overlay line is
  // expected: the notice is up at the first print and gone at the second.
  EXPECT_EQ(r.lines("overlay "), std::vector<std::string>{"overlay progressDamaged"});
  EXPECT_EQ(docs.read("progress.damaged.json"), torn);
  EXPECT_EQ(nlohmann::json::parse(docs.read("progress.json"))["star1"]["total"], 0);
  // The second run starts with progress.damaged.json still in the folder, so the kept copy alone
  // must not raise the notice again.
  r = test::runScript(docs, "print scene\n");
  EXPECT_EQ(r.lines("overlay "), std::vector<std::string>{}) << "told once";
}

TEST(HeadlessStart, TheMenuMusicStartsOnceOnChannelOne) {
  test::TempDir docs;
  auto r = test::runScript(docs, "frames 3\n");
  int plays = 0;
  // Goes through the whole trace instead of stopping at the first match, so a second start of the
  // music in a later frame would make the count 2 and fail.
  for (auto& e : r.trace)
    if (e.value("op", "") == "play" && e.value("path", "") == "Audio/Not_For_Nothing.mp3") {
      ++plays;
      EXPECT_EQ(e["channel"], 1);
      EXPECT_EQ(e["loops"], -1);
    }
  EXPECT_EQ(plays, 1);
}

TEST(HeadlessScript, BadLinesFailWithStatusTwoNamingTheLine) {
  test::TempDir docs;
  struct Case {
    const char* script;
    const char* message;
  } cases[] = {
      {"frames 1\njump 3\n", "line 2"},
      {"# comment\ntap-text \"No such button\"\n", "line 2"},
      {"tap 10\n", "line 1"},
      {"set mode not-json\n", "line 1"},
      // Words no script should carry: each fails before the game starts, naming its line.
      {"frames 1\nprint var \xff\xfe\n", "line 2: not UTF-8"},
      {"tap-text \"Play\" 1e10\n", "line 1: tap-text: N must be"},
      {"wait 1e308\n", "line 1: wait: MS must be"},
      {"wait inf\n", "line 1: wait: MS must be"},
      {"wait -0.5\n", "line 1: wait: MS must be"},
      {"frames 1e18\n", "line 1: frames: N must be"},
      {"frames 1e30\n", "line 1: frames: N must be"},
      {"frames 2.5\n", "line 1: frames: N must be"},
      {"touch ended inf 100\n", "line 1: touch: X must be"},
      {"touch began 10 nan\n", "line 1: touch: Y must be"},
      {"touch began 10 10 1e300\n", "line 1: touch: FINGER must be"},
      {"tap 1e39 5\n", "line 1: tap: X must be"},
      {"wheel 10 10 1e400\n", "line 1: wheel: DY must be"},
      {"touch sideways 10 10\n", "line 1: touch needs"},
      {"print nothing\n", "line 1: print needs"},
      {"print var\n", "line 1: print needs"},
      {"\"unclosed\n", "line 1: unclosed quote"},
      // Only the game's own session variables are there to be set.
      {"frames 1\nset lastReplay \"x\"\n", "line 2: set: \"lastReplay\" is no session variable"},
      {"set replayPath \"/tmp/x.json\"\n", "line 1: set: \"replayPath\" is no session variable"},
  };
  for (const Case& c : cases) {
    auto r = test::runScript(docs, c.script);
    // Status 2 stands for a script that is refused; an unknown scene in a well-formed goto ends
    // with 3 instead, as a later test checks.
    EXPECT_EQ(r.exitCode, 2) << c.script;
    EXPECT_NE(r.out.find(c.message), std::string::npos) << r.out;
  }
  // A huge unknown word is named, not echoed whole; a value nested past any document's
  // depth is refused like any other bad JSON.
  auto huge = test::runScript(docs, std::string(1 << 20, 'x') + "\n");
  EXPECT_EQ(huge.exitCode, 2);
  // The word is 1,048,576 characters long, so an output under 400 leaves room for just its
  // beginning, which the next check looks for.
  EXPECT_LT(huge.out.size(), 400u);
  EXPECT_NE(huge.out.find("line 1: unknown command \"xxxx"), std::string::npos) << huge.out.substr(0, 400);
  // The brackets are balanced, 100,000 deep, so depth is all that is wrong with the value.
  // Expecting status 2 also rules out a crash while parsing it.
  auto deep = test::runScript(docs, "set x " + std::string(100000, '[') + std::string(100000, ']') + "\nprint var x\n");
  EXPECT_EQ(deep.exitCode, 2);
  EXPECT_NE(deep.out.find("line 1: set: not JSON, or nested deeper than"), std::string::npos)
      << deep.out.substr(0, 400);
  EXPECT_LT(deep.out.size(), 400u);
}

// "print texts" gives every text whole, however long: a script reads a notice or the help
// from it. Only an error message's echo of the script's own words is cut (see above).
TEST(HeadlessScript, PrintTextsGivesEveryTextWhole) {
  test::TempDir docs;
  auto r = test::runScript(docs,
                           "goto help\nframes 1\nprint texts\n"
                           "mark notice\ngoto settings\noverlay unlockable.win50good\nframes 1\nprint texts\n");
  ASSERT_EQ(r.exitCode, 0) << r.out;
  const auto blocks = r.textBlocks();
  // One block for each "print texts": the help comes first, the notice second. This has to be an
  // ASSERT because both blocks are indexed below.
  ASSERT_EQ(blocks.size(), 2u);
  size_t longest = 0;
  for (const auto& t : blocks[0]) longest = std::max(longest, t.text.size());
  EXPECT_GT(longest, 300u);
  bool whole = false;
  for (const auto& t : blocks[0]) whole = whole || t.text.rfind("as showed bellow:") == t.text.size() - 17;
  EXPECT_TRUE(whole) << r.out;
  bool notice = false;
  // The whole text is compared, line break and indent included, so a notice split into one entry
  // per line would not match.
  for (const auto& t : blocks[1])
    notice = notice || t.text == "Win 50 matches against 4 star\n   teams or higher to unlock";
  EXPECT_TRUE(notice) << r.out;
}

TEST(HeadlessScript, NumbersAtTheEdgeOfTheirRangesStillRun) {
  test::TempDir docs;
  // All three numbers are valid JSON. 12345678901234567890 is above the signed 64-bit maximum of
  // about 9.22e18 but still fits an unsigned one, so it takes another path than the two doubles.
  auto r = test::runScript(docs,
                           "set homeTeam \"Brazil\"\nset awayTeam \"Chile\"\n"
                           "goto matchesHandler.standardMatch\nframes 1\n"
                           // Numbers no int holds read as absent at the match end.
                           "set homeGoals 1e300\nset awayGoals -1e300\nset lastMatchDifficult 12345678901234567890\n"
                           "overlay matchesHandler.matchEnd\nframes 1\nprint texts\n"
                           "tap-text \"Back\" 10000\n");
  // The tap-text finds no ten-thousandth "Back", which is a clean failure, not an overflow.
  EXPECT_EQ(r.exitCode, 2);
  // What was printed before the failing line is still in the output, so the score can be checked
  // although the run ends with status 2.
  EXPECT_NE(r.out.find("Brazil 0 - 0 Chile"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("line 11: no visible text \"Back\" number 10000"), std::string::npos) << r.out;
  // Finger 1000000000 still fits a 32-bit int, whose maximum is 2147483647. Both touch lines carry
  // the same number, so the touch that began is also the one that ends.
  auto edge = test::runScript(docs,
                              "touch began 100000 -100000 1000000000\ntouch ended 0 0 1000000000\n"
                              "wheel 1 1 1000 -1000\nwait 0\nframes 0\nprint scene\n");
  EXPECT_EQ(edge.exitCode, 0) << edge.out;
}

TEST(HeadlessScript, CommentsEndALineOutsideQuotes) {
  test::TempDir docs;
  auto r = test::runScript(docs,
                           "  # an indented comment\n"
                           "set homeTeam \"Brazil #1\"  # after a command\n"
                           "print var homeTeam # and after a print\n");
  ASSERT_EQ(r.exitCode, 0) << r.out;
  // The # inside the quotes is part of the value, while the two comments after commands leave no
  // trace in it.
  EXPECT_EQ(r.lines("var "), std::vector<std::string>{"var homeTeam \"Brazil #1\""});
}

TEST(HeadlessScript, TheTraceNamesTheSoundOfAPausedChannel) {
  test::TempDir docs;
  auto r = test::runScript(docs,
                           "set homeTeam \"Brazil\"\nset awayTeam \"Chile\"\n"
                           "goto matchesHandler.standardMatch\nframes 2\n");
  ASSERT_EQ(r.exitCode, 0) << r.out;
  auto pauses = r.events("audio", "pause");
  // front() on an empty list is undefined, so the test has to stop here when no pause was traced.
  ASSERT_FALSE(pauses.empty());
  EXPECT_EQ(pauses.front()["channel"], 1);
  EXPECT_EQ(pauses.front()["path"], "Audio/Not_For_Nothing.mp3");
}

TEST(HeadlessScript, GoingToAnUnknownSceneFailsTheRun) {
  test::TempDir docs;
  auto r = test::runScript(docs, "goto tournamentHandler.nowhere\nprint scene\n");
  // The line itself is well formed, hence 3 and not the 2 of a script that is refused.
  EXPECT_EQ(r.exitCode, 3);
  EXPECT_NE(r.out.find("tournamentHandler.nowhere"), std::string::npos);
}

TEST(HeadlessScript, SetAndScreenshot) {
  test::TempDir docs;
  auto r =
      test::runScript(docs, "set homeTeam \"Brazil\"\nprint var homeTeam\nscreenshot " + docs.file("s.png") + "\n");
  ASSERT_EQ(r.exitCode, 0) << r.out;
  EXPECT_EQ(r.lines("var "), std::vector<std::string>{"var homeTeam \"Brazil\""});
  EXPECT_TRUE(docs.exists("s.png"));
  // A picture never replaces a document, by its name or through a hard link elsewhere.
  test::TempDir work;
  // Gives the record a second name with a picture's ending, which no comparison of paths would
  // recognise. The runs above must have created progress.json first, and both folders must be on
  // one file system, or making the link throws.
  std::filesystem::create_hard_link(docs.file("progress.json"), work.file("progress.png"));
  const std::string progress = docs.read("progress.json");
  for (const std::string& path : {docs.file("progress.json"), work.file("progress.png")}) {
    auto refused = test::runScript(docs, "screenshot " + path + "\n");
    EXPECT_EQ(refused.exitCode, 2) << path;
    // The message quotes the path as the script gave it but names the document it leads to, so
    // work's progress.png is reported as progress.json too.
    EXPECT_NE(refused.out.find("line 1: screenshot: \"" + path + "\" is the document progress.json"),
              std::string::npos)
        << refused.out;
  }
  EXPECT_EQ(docs.read("progress.json"), progress);
}

}  // namespace
}  // namespace kv
