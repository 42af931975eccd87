/*
 * Checks what start-up makes of the documents folder: it fills the session from the quick
 * settings, sets the channel volumes, makes sure a progress record exists and seeds the shared
 * random generator. Missing or damaged settings turn into defaults in memory and are not written
 * back, whereas a damaged progress record is moved aside and replaced. Most tests prepare
 * documents first, call start() and then look at the session, the audio and the folder. The last
 * test covers the choice of font instead.
 */
#include "app/sessionVariables.h"
#include "app/startup.h"

#include "app/progress.h"
#include "app/settings.h"
#include "app_fixture.h"
#include "platform/fonts.h"
#include "platform/random.h"

#include <cstring>

namespace kv {
namespace {

// Holds the session and audio that start-up fills, beside the fixture's documents folder. Calling
// start() again acts as a new run of the game on the same documents.
class AppStartUp : public test::DocumentsDir {
protected:
  void start(std::optional<std::uint64_t> seed = 7) {
    // Both are replaced first, so nothing set by an earlier run in the same test can pass for a
    // result of this one; the documents stay as they are.
    session = Session();
    audio = Audio();
    startUp(storage(), session, audio, StartOptions{seed});
  }
  Session session;
  Audio audio;  // never opened: silent, but keeps channel states
};

TEST_F(AppStartUp, FirstRunOnAnEmptyDocumentsFolder) {
  start();
  EXPECT_EQ(session.find(var::field), "neighborhood");
  EXPECT_EQ(session.find(var::ball), "old");
  EXPECT_EQ(session.find(var::winCondition), "1 minute");
  EXPECT_EQ(session.find(var::mode), "4-a-side");
  EXPECT_EQ(session.find(var::quitGame), "no");
  EXPECT_EQ(session.find(var::gameCondition), "normal");
  EXPECT_EQ(session.find(var::wonInGoldenGoal), false);
  // No team is chosen yet: the variable must be absent, not merely empty.
  EXPECT_FALSE(session.has(var::homeTeam));
  for (int ch = 1; ch <= Audio::kChannels; ++ch) EXPECT_DOUBLE_EQ(audio.volume(ch), 1.0) << ch;

  EXPECT_EQ(storage().readDocument(kProgressDocument), emptyProgress());
  EXPECT_FALSE(exists(kQuickSettingsDocument));
  EXPECT_FALSE(exists(kVolumesDocument));
  // Counts the folder's entries: the progress record is the one thing a first run leaves behind,
  // with no temporary file beside it.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir()), {}), 1);
}

TEST_F(AppStartUp, SecondStartUpLeavesTheRecordByteForByte) {
  start();
  // Puts a draw into the record, so that a second start-up which reset it would change the bytes
  // and lose the count under "star4".
  countMatch(storage(), 4, 2, 2);
  std::string before = readRaw(kProgressDocument);
  start();
  EXPECT_EQ(readRaw(kProgressDocument), before);
  EXPECT_EQ(progressCount(readProgress(storage()), "star4", "draws"), 1);
}

// A record that does not read is kept aside under a name that says so, never over an
// earlier copy but the last, and the record starts again; one that reads stays as it is.
TEST_F(AppStartUp, ADamagedRecordIsKeptAsideAndStartedAgain) {
  std::vector<std::string> damaged;
  // Two rounds more than there are places for copies, so the last place is overwritten twice. The
  // missing closing brace makes each text unreadable, and its number tells the copies apart.
  for (int i = 1; i <= kKeptDamagedProgress + 2; ++i) {
    damaged.push_back("{\"star1\": " + std::to_string(i));
    writeRaw(kProgressDocument, damaged.back());
    EXPECT_EQ(createProgressIfMissing(storage()), ProgressAtStart::damaged) << i;
    // The fresh record must be in place before the next round damages it again.
    EXPECT_EQ(storage().readDocument(kProgressDocument), emptyProgress()) << i;
  }
  // Copies are numbered from 2, the first having its own name, so copy 2 holds damaged[1]. The
  // places before the last keep their first content, and the last one holds the newest damage.
  EXPECT_EQ(readRaw(kDamagedProgressDocument), damaged[0]);
  for (int copy = 2; copy < kKeptDamagedProgress; ++copy)
    EXPECT_EQ(readRaw("progress.damaged-" + std::to_string(copy) + ".json"), damaged[copy - 1]) << copy;
  EXPECT_EQ(readRaw("progress.damaged-" + std::to_string(kKeptDamagedProgress) + ".json"), damaged.back());
  // The record left by the final round is readable, so it is kept; once the document is removed,
  // the same call reports a new one.
  EXPECT_EQ(createProgressIfMissing(storage()), ProgressAtStart::kept);
  std::filesystem::remove(dir() / kProgressDocument);
  EXPECT_EQ(createProgressIfMissing(storage()), ProgressAtStart::created);
}

TEST_F(AppStartUp, StoredVolumesReachTheirChannels) {
  writeRaw(kVolumesDocument, R"({"background": 0, "match": 50, "buttons": 100})");
  start();
  EXPECT_DOUBLE_EQ(audio.volume(1), 0.0);
  for (int ch = 2; ch <= 5; ++ch) EXPECT_DOUBLE_EQ(audio.volume(ch), 0.5) << ch;
  for (int ch = 6; ch <= Audio::kChannels; ++ch) EXPECT_DOUBLE_EQ(audio.volume(ch), 1.0) << ch;
}

TEST_F(AppStartUp, RandomChoicesAreCopiedNotDrawn) {
  writeRaw(kQuickSettingsDocument,
           R"({"field": "random", "ball": "random", "winCondition": "3 goals", "mode": "halfline"})");
  start();
  // The word itself must reach the session, since a choice drawn here would already have replaced
  // it by a particular field or ball.
  EXPECT_EQ(session.get(var::field), "random");
  EXPECT_EQ(session.get(var::ball), "random");
  EXPECT_EQ(session.get(var::winCondition), "3 goals");
  EXPECT_EQ(session.get(var::mode), "halfline");
}

TEST_F(AppStartUp, DamagedDocumentsGiveDefaultsWithoutCrashing) {
  for (const char* text : {"", "\xff\xfe garbage", "{\"field\": \"beach\",", "[]", "null",
                           R"({"field": 1, "ball": {}, "background": "loud", "match": []})"}) {
    // The same text goes into three documents, so one pass shows that each reader copes with it by
    // itself.
    writeRaw(kQuickSettingsDocument, text);
    writeRaw(kVolumesDocument, text);
    writeRaw(kProgressDocument, text);
    ASSERT_NO_THROW(start()) << text;
    EXPECT_EQ(session.get(var::field), "neighborhood") << text;
    EXPECT_EQ(session.get(var::ball), "old") << text;
    EXPECT_EQ(session.get(var::quitGame), "no") << text;
    EXPECT_DOUBLE_EQ(audio.volume(1), 1.0) << text;
    EXPECT_DOUBLE_EQ(audio.volume(3), 1.0) << text;
    // A record that is not an object of counts is kept aside and started again.
    const bool object = text[0] == '{' && text[std::strlen(text) - 1] == '}';
    // A text with both braces is readable and stays as written, although its members are not
    // counts; the others give way to an empty record, indented by four and ended by a newline.
    // "{\"field\": \"beach\"," lacks its closing brace and so counts among the others. For the
    // empty text the first test fails, so the index before its start is never used.
    EXPECT_EQ(readRaw(kProgressDocument), object ? text : emptyProgress().dump(4) + "\n") << text;
  }
}

TEST_F(AppStartUp, AGivenSeedMakesDrawsRepeatable) {
  start(12345);
  std::vector<int> first;
  for (int i = 0; i < 20; ++i) first.push_back(rng().integer(1, 1000));
  // Seeding again must rewind the shared generator, whatever was drawn from it in between.
  start(12345);
  std::vector<int> second;
  for (int i = 0; i < 20; ++i) second.push_back(rng().integer(1, 1000));
  EXPECT_EQ(first, second);
}

TEST_F(AppStartUp, UnwritableDocumentsFolderIsSilent) {
  Storage unwritable("/proc/korvalo-no-such-dir", KORVALO_TEST_RESOURCES);
  Session s;
  Audio a;
  EXPECT_NO_THROW(startUp(unwritable, s, a, StartOptions{}));
  // The session still gets its defaults, though the progress record could not be created.
  EXPECT_EQ(s.get(var::mode), "4-a-side");
}

// The build puts the game's own font beside its resources, and start-up takes it without
// asking fontconfig; a resources folder without it still gets the system's face.
TEST(StartUpFonts, TheGamesOwnFontIsTakenWhenItIsThereAndTheSystemsOtherwise) {
  Fonts own;
  ASSERT_TRUE(own.open(KORVALO_TEST_RESOURCES));
  EXPECT_EQ(own.path(), std::string(KORVALO_TEST_RESOURCES) + "/Fonts/DejaVuSans.ttf");
  EXPECT_NE(own.font(40), nullptr);
  Fonts system;
  // Opening must succeed by way of a system font, so the machine running this needs one installed.
  ASSERT_TRUE(system.open("/nonexistent-korvalo-resources"));
  EXPECT_FALSE(system.path().starts_with("/nonexistent-korvalo-resources"));
  EXPECT_NE(system.font(40), nullptr);
}

}  // namespace
}  // namespace kv
