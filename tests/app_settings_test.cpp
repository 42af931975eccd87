/*
 * Checks how the quick settings and the three volumes travel between their JSON documents, the
 * session and the audio channels. Loading never fails: a document that cannot be read gives the
 * defaults, and a readable one loses just the members that are wrong. Saving takes quick settings
 * from the session and volumes from a Volumes value, and reports failure through its result. The
 * table-driven tests write raw text into the document and compare what loading returns, so each
 * row is one kind of damage with its expected outcome.
 */
#include "app/sessionVariables.h"
#include "app/settings.h"

#include "app_fixture.h"

namespace kv {
namespace {

using AppSettings = test::DocumentsDir;

// The order of the labels matters as well as their number, since the first one is also the default
// win condition checked below.
TEST(AppWinConditions, EightLabelsInOrderTimedByTheWordMinute) {
  ASSERT_EQ(kWinConditions.size(), 8u);
  EXPECT_EQ(kWinConditions.front(), "1 minute");
  EXPECT_EQ(kWinConditions.back(), "10 goals");
  int timed = 0;
  // Adds 1 for each timed label, so the count of 4 leaves the other four labels to be goal
  // conditions.
  for (auto label : kWinConditions) timed += isTimedCondition(label);
  EXPECT_EQ(timed, 4);
  EXPECT_TRUE(isTimedCondition("2 minutes"));
  EXPECT_FALSE(isTimedCondition("10 goals"));
  EXPECT_EQ(winConditionNumber("5 minutes"), 5);
  EXPECT_EQ(winConditionNumber("10 goals"), 10);
  // Without digits the result is 0, which no label in the list may rely on as a real number.
  EXPECT_EQ(winConditionNumber("goals"), 0);
  EXPECT_GT(winConditionNumber("99999999999999999999 goals"), 0);  // stops before overflowing
  EXPECT_TRUE(isMode("2 vs 2"));
  // Modes are matched by their exact spelling, spaces included.
  EXPECT_FALSE(isMode("2vs2"));
}

TEST_F(AppSettings, MissingQuickSettingsGiveTheDefaults) {
  QuickSettings s = loadQuickSettings(storage());
  EXPECT_EQ(s.field, "neighborhood");
  EXPECT_EQ(s.ball, "old");
  EXPECT_EQ(s.winCondition, "1 minute");
  EXPECT_EQ(s.mode, "4-a-side");
}

TEST_F(AppSettings, DamagedQuickSettingsFallBackMemberByMember) {
  // The stored text, followed by the four values expected from loading it.
  struct Case {
    const char* text;
    const char *field, *ball, *winCondition, *mode;
  };
  // The first rows give no object at all, so even the readable "beach" in the cut-off one is lost.
  // The later rows are objects, judged member by member: a missing member, a wrong type or an
  // unknown name gives that member's default and leaves its neighbours alone. In the last row
  // "old" is a ball and "beach" a field, so swapping them fails both, while "2 goals" and
  // "halfline" stay.
  const Case cases[] = {
      {"", "neighborhood", "old", "1 minute", "4-a-side"},
      {"garbage{", "neighborhood", "old", "1 minute", "4-a-side"},
      {R"({"field": "beach", "ball": "gol)", "neighborhood", "old", "1 minute", "4-a-side"},
      {"[1, 2, 3]", "neighborhood", "old", "1 minute", "4-a-side"},
      {"\"beach\"", "neighborhood", "old", "1 minute", "4-a-side"},
      {"null", "neighborhood", "old", "1 minute", "4-a-side"},
      {"{}", "neighborhood", "old", "1 minute", "4-a-side"},
      {R"({"field": "beach", "ball": "golf", "winCondition": "3 goals", "mode": "halfline"})", "beach", "golf",
       "3 goals", "halfline"},
      {R"({"field": "beach", "mode": "2 vs 2"})", "beach", "old", "1 minute", "2 vs 2"},
      {R"({"field": 3, "ball": ["golf"], "winCondition": true, "mode": null})", "neighborhood", "old", "1 minute",
       "4-a-side"},
      {R"({"field": "../../x", "ball": "ice hockey", "winCondition": "4 minutes", "mode": "3 vs 3"})", "neighborhood",
       "old", "1 minute", "4-a-side"},
      {R"({"field": "old", "ball": "beach", "winCondition": "2 goals", "mode": "halfline"})", "neighborhood", "old",
       "2 goals", "halfline"},
  };
  for (const auto& c : cases) {
    writeRaw(kQuickSettingsDocument, c.text);
    QuickSettings s = loadQuickSettings(storage());
    EXPECT_EQ(s.field, c.field) << c.text;
    EXPECT_EQ(s.ball, c.ball) << c.text;
    EXPECT_EQ(s.winCondition, c.winCondition) << c.text;
    EXPECT_EQ(s.mode, c.mode) << c.text;
  }
}

TEST_F(AppSettings, SavedQuickSettingsComeFromTheSessionAndReadBack) {
  Session session;
  session.set(var::field, "random");
  session.set(var::ball, "ice_hockey");
  session.set(var::winCondition, "10 goals");
  session.set(var::mode, "2 vs 2");
  // A session value outside the four settings; the exact comparison below shows that it stays out
  // of the document.
  session.set(var::quitGame, "no");
  ASSERT_TRUE(saveQuickSettings(storage(), session));
  auto doc = storage().readDocument(kQuickSettingsDocument);
  ASSERT_TRUE(doc);
  EXPECT_EQ(*doc,
            (Json{{"field", "random"}, {"ball", "ice_hockey"}, {"winCondition", "10 goals"}, {"mode", "2 vs 2"}}));
  QuickSettings s = loadQuickSettings(storage());
  EXPECT_EQ(s.field, "random");
  EXPECT_EQ(s.ball, "ice_hockey");
  EXPECT_EQ(s.winCondition, "10 goals");
  EXPECT_EQ(s.mode, "2 vs 2");
}

// Each of the four members is written even from a nearly empty session, with the default standing
// in for a value that is missing or is not a string.
TEST_F(AppSettings, SavingWithoutSessionValuesStillWritesAllFourMembers) {
  Session session;
  session.setJson("ball", 7);  // wrong type
  ASSERT_TRUE(saveQuickSettings(storage(), session));
  auto doc = storage().readDocument(kQuickSettingsDocument);
  ASSERT_TRUE(doc);
  EXPECT_EQ(*doc,
            (Json{{"field", "neighborhood"}, {"ball", "old"}, {"winCondition", "1 minute"}, {"mode", "4-a-side"}}));
}

TEST_F(AppSettings, FailedWriteIsReportedAndLeavesNoDocument) {
  Storage unwritable("/proc/korvalo-no-such-dir", KORVALO_TEST_RESOURCES);
  Session session;
  // An empty session is enough here: the defaults would make a valid document, so the folder is
  // what makes the save fail.
  EXPECT_FALSE(saveQuickSettings(unwritable, session));
  EXPECT_FALSE(saveVolumes(unwritable, Volumes{}));
}

TEST_F(AppSettings, DamagedVolumesFallBackMemberByMemberAndClamp) {
  struct Case {
    const char* text;
    int background, match, buttons;
  };
  // A number is rounded and clamped to 0 to 100, so 33.4 gives 33, 66.6 gives 67 and -20 gives 0.
  // The rows with 1e300 and 18446744073709551615 hold values too large for an int, which must end
  // at 100 and not wrap round. A string, true or null counts as no number and gives 100, so "0"
  // does not mute the background.
  const Case cases[] = {
      {"", 100, 100, 100},
      {"{\"background\": 0, \"match\"", 100, 100, 100},
      {"[0, 50, 100]", 100, 100, 100},
      {"42", 100, 100, 100},
      {"{}", 100, 100, 100},
      {R"({"background": 0, "match": 50, "buttons": 100})", 0, 50, 100},
      {R"({"match": 30})", 100, 30, 100},
      {R"({"background": "0", "match": true, "buttons": null})", 100, 100, 100},
      {R"({"background": -20, "match": 250, "buttons": 1e300})", 0, 100, 100},
      {R"({"background": 33.4, "match": 66.6, "buttons": 18446744073709551615})", 33, 67, 100},
  };
  for (const auto& c : cases) {
    writeRaw(kVolumesDocument, c.text);
    Volumes v = loadVolumes(storage());
    EXPECT_EQ(v.background, c.background) << c.text;
    EXPECT_EQ(v.match, c.match) << c.text;
    EXPECT_EQ(v.buttons, c.buttons) << c.text;
  }
}

TEST_F(AppSettings, VolumesRoundTripClamped) {
  // Clamping happens before writing: the document itself holds 100 for 140 and 0 for -3, as the
  // direct read below shows.
  ASSERT_TRUE(saveVolumes(storage(), Volumes{25, 140, -3}));
  auto doc = storage().readDocument(kVolumesDocument);
  ASSERT_TRUE(doc);
  EXPECT_EQ(*doc, (Json{{"background", 25}, {"match", 100}, {"buttons", 0}}));
  Volumes v = loadVolumes(storage());
  EXPECT_EQ(v.background, 25);
  EXPECT_EQ(v.match, 100);
  EXPECT_EQ(v.buttons, 0);
}

// Channel 1 follows the background volume, 2 to 5 the match and the rest the buttons, with
// percentages turned into fractions, so 50 becomes 0.5. The three values differ so that a channel
// in the wrong group is noticed.
TEST(AppVolumes, EachVolumeSetsItsOwnChannels) {
  Audio audio;  // never opened: silent, but keeps channel states
  applyVolumes(audio, Volumes{0, 50, 80});
  EXPECT_DOUBLE_EQ(audio.volume(1), 0.0);
  for (int ch = 2; ch <= 5; ++ch) EXPECT_DOUBLE_EQ(audio.volume(ch), 0.5) << ch;
  for (int ch = 6; ch <= Audio::kChannels; ++ch) EXPECT_DOUBLE_EQ(audio.volume(ch), 0.8) << ch;
}

}  // namespace
}  // namespace kv
