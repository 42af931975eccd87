// The real binary, headless, from an empty documents folder.
#include "e2e_support.h"

#include <gtest/gtest.h>

namespace kv {
namespace {

TEST(HeadlessStart, FirstStartCreatesOnlyTheProgressRecord) {
  test::TempDir docs;
  auto r = test::runScript(docs,
                           "print scene\n"
                           "print var field\nprint var ball\nprint var winCondition\nprint var mode\n"
                           "print var quitGame\nprint var gameCondition\nprint var wonInGoldenGoal\n"
                           "print var homeTeam\n");
  ASSERT_EQ(r.exitCode, 0) << r.out;
  EXPECT_EQ(r.lines("scene "), std::vector<std::string>{"scene mainMenu"});
  EXPECT_EQ(r.lines("var "), (std::vector<std::string>{
                                 "var field \"neighborhood\"", "var ball \"old\"", "var winCondition \"1 minute\"",
                                 "var mode \"4-a-side\"", "var quitGame \"no\"", "var gameCondition \"normal\"",
                                 "var wonInGoldenGoal false", "var homeTeam absent"}));
  auto progress = nlohmann::json::parse(docs.read("progress.json"));
  EXPECT_EQ(progress.size(), 8u);
  for (auto& [bucket, counts] : progress.items())
    for (auto& [key, value] : counts.items()) EXPECT_EQ(value, 0) << bucket << "." << key;
  EXPECT_FALSE(docs.exists("chosenVariables.json"));
  EXPECT_FALSE(docs.exists("audio.json"));

  std::string before = docs.read("progress.json");
  ASSERT_EQ(test::runScript(docs, "frames 2\n").exitCode, 0);
  EXPECT_EQ(docs.read("progress.json"), before);
}

TEST(HeadlessStart, TheMenuMusicStartsOnceOnChannelOne) {
  test::TempDir docs;
  auto r = test::runScript(docs, "frames 3\n");
  int plays = 0;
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
  };
  for (const Case& c : cases) {
    auto r = test::runScript(docs, c.script);
    EXPECT_EQ(r.exitCode, 2) << c.script;
    EXPECT_NE(r.out.find(c.message), std::string::npos) << r.out;
  }
}

TEST(HeadlessScript, CommentsEndALineOutsideQuotes) {
  test::TempDir docs;
  auto r = test::runScript(docs,
                           "  # an indented comment\n"
                           "set homeTeam \"Brazil #1\"  # after a command\n"
                           "print var homeTeam # and after a print\n");
  ASSERT_EQ(r.exitCode, 0) << r.out;
  EXPECT_EQ(r.lines("var "), std::vector<std::string>{"var homeTeam \"Brazil #1\""});
}

TEST(HeadlessScript, TheTraceNamesTheSoundOfAPausedChannel) {
  test::TempDir docs;
  auto r = test::runScript(docs,
                           "set homeTeam \"Brazil\"\nset awayTeam \"Chile\"\n"
                           "goto matchesHandler.standardMatch\nframes 2\n");
  ASSERT_EQ(r.exitCode, 0) << r.out;
  auto pauses = r.events("audio", "pause");
  ASSERT_FALSE(pauses.empty());
  EXPECT_EQ(pauses.front()["channel"], 1);
  EXPECT_EQ(pauses.front()["path"], "Audio/Not_For_Nothing.mp3");
}

TEST(HeadlessScript, GoingToAnUnknownSceneFailsTheRun) {
  test::TempDir docs;
  auto r = test::runScript(docs, "goto tournamentHandler.nowhere\nprint scene\n");
  EXPECT_EQ(r.exitCode, 3);
  EXPECT_NE(r.out.find("tournamentHandler.nowhere"), std::string::npos);
}

TEST(HeadlessScript, SetAndScreenshot) {
  test::TempDir docs;
  auto r = test::runScript(docs, "set homeTeam \"Brazil\"\nprint var homeTeam\nscreenshot " + docs.file("s.png") + "\n");
  ASSERT_EQ(r.exitCode, 0) << r.out;
  EXPECT_EQ(r.lines("var "), std::vector<std::string>{"var homeTeam \"Brazil\""});
  EXPECT_TRUE(docs.exists("s.png"));
}

}  // namespace
}  // namespace kv
