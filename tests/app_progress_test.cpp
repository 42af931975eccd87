/*
 * Checks the stored progress record, from its creation to the unlocks it grants. The fixture tests
 * lay down raw text or call the counting functions in a fresh folder, then read the record back
 * through readProgress() or, where the stored form matters, through readDocument() or the raw
 * bytes. The unlock tests need no files: they build records in memory with recordWith() and
 * compare availability as strings of 0 and 1.
 */
#include "app/progress.h"

#include "app_fixture.h"
#include "platform/random.h"

#include <cstring>
#include <filesystem>
#include <map>

namespace kv {
namespace {

using AppProgress = test::DocumentsDir;

// One count to set. The value is a Json and not an int, so a case can also plant a wrong type,
// such as the text "10".
struct Count {
  const char* member;
  const char* count;
  Json value;
};

// An empty record with some counts set.
Json recordWith(std::initializer_list<Count> counts) {
  // Starts from the full empty record, so a case lists just the counts that differ from 0. Nothing
  // here checks that the parts fit the total.
  Json record = emptyProgress();
  for (const auto& c : counts) record[c.member][c.count] = c.value;
  return record;
}

// Availability of every entry as a string of 0 and 1, entry 0 first.
std::string venueMask(const Json& record) {
  std::string mask;
  // The string is as long as the catalogue, so a venue added there makes the masks in
  // AvailabilityByRecord too short.
  for (std::size_t i = 0; i < kVenues.size(); ++i) mask += venueAvailable(record, int(i)) ? '1' : '0';
  return mask;
}
std::string ballMask(const Json& record) {
  std::string mask;
  for (std::size_t i = 0; i < kBalls.size(); ++i) mask += ballAvailable(record, int(i)) ? '1' : '0';
  return mask;
}

// Holds for records made by counting, where a match adds one to the total and one to a result. A
// hand-written record may read back with a total above its parts, as star4 with total 4 and wins 2
// does below, so this check does not suit those.
void expectBucketsConsistent(const Json& record) {
  for (int stars = kMinStars; stars <= kMaxStars; ++stars) {
    auto b = starBucket(stars);
    EXPECT_EQ(progressCount(record, b, "total"),
              progressCount(record, b, "wins") + progressCount(record, b, "draws") + progressCount(record, b, "losses"))
        << b;
  }
  EXPECT_EQ(progressCount(record, "tournament", "total"), progressCount(record, "tournament", "wins") +
                                                              progressCount(record, "tournament", "groupLosses") +
                                                              progressCount(record, "tournament", "knockoutLosses"));
}

TEST(AppProgressRecord, EmptyRecordHasEightMembersOfZeroCounts) {
  Json record = emptyProgress();
  ASSERT_TRUE(record.is_object());
  // Six star buckets, the tournament and the league; the size catches an extra member that the
  // checks below would not look at.
  EXPECT_EQ(record.size(), 8u);
  for (const char* m : {"star1", "star2", "star3", "star4", "star5", "star6"})
    EXPECT_EQ(record[m], (Json{{"total", 0}, {"wins", 0}, {"draws", 0}, {"losses", 0}})) << m;
  EXPECT_EQ(record["tournament"], (Json{{"total", 0}, {"wins", 0}, {"groupLosses", 0}, {"knockoutLosses", 0}}));
  EXPECT_EQ(record["league"], (Json{{"wins", 0}, {"promotions", 0}, {"relegations", 0}, {"losses", 0}}));
}

TEST_F(AppProgress, CreatedWhenMissingAndIndented) {
  createProgressIfMissing(storage());
  ASSERT_TRUE(exists(kProgressDocument));
  EXPECT_EQ(storage().readDocument(kProgressDocument), emptyProgress());
  // Looks at the raw text, since parsing would hide the layout: a top member stands on its own
  // line behind four blanks.
  EXPECT_NE(readRaw(kProgressDocument).find("\n    \"star1\""), std::string::npos);
}

// A record that reads is left byte for byte; one that does not is kept aside as it was.
TEST_F(AppProgress, ExistingRecordIsNeverTouchedByCreation) {
  for (const char* text : {"{broken", "", "[]", R"({"star1": {"total": 4}})"}) {
    // Removes the copy an earlier round set aside, so the last check reads this round's.
    std::filesystem::remove(dir() / kDamagedProgressDocument);
    writeRaw(kProgressDocument, text);
    // The outer braces are enough to tell these four texts apart. The empty string fails the first
    // test, so the index strlen - 1 is not reached with length 0. The last text has one count of
    // one bucket and still counts as kept: a partial record reads.
    const bool reads = text[0] == '{' && text[std::strlen(text) - 1] == '}';
    EXPECT_EQ(createProgressIfMissing(storage()), reads ? ProgressAtStart::kept : ProgressAtStart::damaged) << text;
    EXPECT_EQ(readRaw(reads ? kProgressDocument : kDamagedProgressDocument), text);
  }
}

TEST_F(AppProgress, DamagedRecordsReadAsZeroWhereBroken) {
  struct Case {
    const char* text;
    Json expected;
  };
  // Damage is contained at three levels. Text that is no object gives the empty record, a bucket
  // whose parts pass its total goes back to 0, and a single bad count reads as 0 beside sound
  // ones. In star4 with total 4, 2.9 is cut to 2 and 1e30 reads as 0, and 2 + 0 fits in 4. In the
  // tournament case, wins 1 + groupLosses 1 = 2 passes total 1, so the bucket is cleared.
  const Case cases[] = {
      {"", emptyProgress()},
      {"{not json", emptyProgress()},
      {R"({"star1": {"total": 3, "wins": 3, "dra)", emptyProgress()},
      {"[1, 2]", emptyProgress()},
      {"17", emptyProgress()},
      {"{}", emptyProgress()},
      {R"({"star2": {"total": 5, "wins": 2, "draws": 1, "losses": 2}})",
       recordWith({{"star2", "total", 5}, {"star2", "wins", 2}, {"star2", "draws", 1}, {"star2", "losses", 2}})},
      {R"({"star3": 7, "league": [1], "tournament": {"total": "2", "wins": true, "groupLosses": null}})",
       emptyProgress()},
      // Wins above the total: the bucket reads as 0 throughout.
      {R"({"star4": {"total": -3, "wins": 2.9, "draws": 1e30}, "other": {"x": 1}})", emptyProgress()},
      {R"({"star4": {"total": 4, "wins": 2.9, "draws": 1e30}, "other": {"x": 1}})",
       recordWith({{"star4", "total", 4}, {"star4", "wins", 2}})},
      {R"({"star1": {"total": 3, "wins": 4}, "tournament": {"total": 1, "wins": 1, "groupLosses": 1}})",
       emptyProgress()},
      // A count no game reaches reads as 0; at the limit it stands.
      {R"({"star2": {"total": 100000001, "wins": 1}, "league": {"wins": 1e12, "losses": 100000000}})",
       recordWith({{"league", "losses", kMaxCount}})},
      {R"({"star5": {"total": 100000000, "wins": 50000000, "draws": 50000000}})",
       recordWith(
           {{"star5", "total", kMaxCount}, {"star5", "wins", kMaxCount / 2}, {"star5", "draws", kMaxCount / 2}})},
  };
  for (const auto& c : cases) {
    writeRaw(kProgressDocument, c.text);
    Json record;
    ASSERT_NO_THROW(record = readProgress(storage())) << c.text;
    EXPECT_EQ(record, c.expected) << c.text;
  }
  // Takes away the last case's file, to check that a missing record reads like an empty one.
  std::filesystem::remove(dir() / kProgressDocument);
  EXPECT_EQ(readProgress(storage()), emptyProgress());
}

TEST_F(AppProgress, MatchesCountInTheirStarBucketFromThePlayersView) {
  createProgressIfMissing(storage());
  // After the storage come the stars that pick the bucket, the player's goals and the opponent's:
  // 2-1 is a win, 1-1 a draw and 0-4 a loss, all three in star3.
  countMatch(storage(), 3, 2, 1);
  countMatch(storage(), 3, 1, 1);
  countMatch(storage(), 3, 0, 4);
  countMatch(storage(), 5, 3, 0);
  countQuitMatch(storage(), 2);
  Json r = readProgress(storage());
  EXPECT_EQ(r["star3"], (Json{{"total", 3}, {"wins", 1}, {"draws", 1}, {"losses", 1}}));
  EXPECT_EQ(r["star5"], (Json{{"total", 1}, {"wins", 1}, {"draws", 0}, {"losses", 0}}));
  EXPECT_EQ(r["star2"], (Json{{"total", 1}, {"wins", 0}, {"draws", 0}, {"losses", 1}}));
  // 3 in star3, 1 in star5, and the quit match in star2, which counts as played and lost.
  EXPECT_EQ(matchesPlayed(r), 5);
  EXPECT_EQ(matchesWon(r), 2);  // a draw is played, not won
  // The star3 win lies below both limits, which leaves the one in star5.
  EXPECT_EQ(winsVsFourStarsUp(r), 1);
  EXPECT_EQ(winsVsFiveStarsUp(r), 1);
  expectBucketsConsistent(r);
}

TEST_F(AppProgress, StarsOutsideOneToSixCountInTheNearestBucket) {
  EXPECT_EQ(starBucket(0), "star1");
  EXPECT_EQ(starBucket(-7), "star1");
  EXPECT_EQ(starBucket(6), "star6");
  EXPECT_EQ(starBucket(9), "star6");
  // Counting clamps as starBucket() does: 0 stars land in star1, and 12 in star6.
  countMatch(storage(), 0, 1, 0);
  countQuitMatch(storage(), 12);
  Json r = readProgress(storage());
  EXPECT_EQ(progressCount(r, "star1", "wins"), 1);
  EXPECT_EQ(progressCount(r, "star6", "losses"), 1);
  EXPECT_EQ(r.size(), 8u);  // no "star0" or "star12" appears
}

TEST_F(AppProgress, TenthMatchUnlocksTheBasketballVenueWhateverItsResult) {
  for (int result = 0; result < 3; ++result) {
    std::filesystem::remove(dir() / kProgressDocument);
    createProgressIfMissing(storage());
    // Nine matches one short of the threshold: i % 3 goals against 1 give a loss, a draw and a win
    // in turn, three of each, spread over star1 to star5.
    for (int i = 0; i < 9; ++i) countMatch(storage(), 1 + i % 5, i % 3, 1);
    EXPECT_FALSE(venueAvailable(readProgress(storage()), 2));
    // The tenth match is a draw, a defeat or a quit one, so a rule that counted wins would fail
    // here.
    if (result == 0) countMatch(storage(), 2, 0, 0);
    if (result == 1) countMatch(storage(), 2, 0, 3);
    if (result == 2) countQuitMatch(storage(), 2);
    EXPECT_TRUE(venueAvailable(readProgress(storage()), 2)) << result;
  }
}

// What each phase counts as is the tournament's (tournamentDocuments.h, closeAndCount).
TEST_F(AppProgress, TournamentEndsAndEliminations) {
  struct Case {
    bool end;   // end screen, else elimination or give-up
    bool flag;  // the end screen: won; an elimination: in the group stage
    const char* counted;
  };
  const Case cases[] = {
      {true, true, "wins"},
      {true, false, "knockoutLosses"},
      {false, true, "groupLosses"},
      {false, false, "knockoutLosses"},
  };
  for (const auto& c : cases) {
    // A new record per case, so that the total and one result are the two counts that differ from
    // 0.
    std::filesystem::remove(dir() / kProgressDocument);
    createProgressIfMissing(storage());
    if (c.end)
      countTournamentEnd(storage(), c.flag);
    else
      countTournamentElimination(storage(), c.flag);
    Json r = readProgress(storage());
    Json expected = recordWith({{"tournament", "total", 1}, {"tournament", c.counted, 1}});
    EXPECT_EQ(r, expected) << c.end << " " << c.flag;
  }
}

TEST_F(AppProgress, GroupStagesPassedLeaveOutGroupLosses) {
  // No record is created first: the first count has to start one itself.
  countTournamentElimination(storage(), true);   // "round2"
  countTournamentElimination(storage(), true);   // "roundOf16"
  countTournamentElimination(storage(), false);  // "semiFinals"
  countTournamentEnd(storage(), false);          // "runner-up"
  countTournamentEnd(storage(), true);           // "WIN"
  Json r = readProgress(storage());
  // 5 tournaments less 2 group losses. The semi-final loser and the runner-up got past the groups,
  // as the winner did.
  EXPECT_EQ(groupStagesPassed(r), 3);
  expectBucketsConsistent(r);
}

TEST_F(AppProgress, LeagueSeasons) {
  createProgressIfMissing(storage());
  for (const char* outcome : {"WIN", "promoted", "promoted", "relegated", "lost"})
    countLeagueSeason(storage(), outcome);
  Json expected = recordWith(
      {{"league", "wins", 1}, {"league", "promotions", 2}, {"league", "relegations", 1}, {"league", "losses", 1}});
  EXPECT_EQ(readProgress(storage()), expected);

  // An ordinary place changes nothing, not even the file.
  std::string before = readRaw(kProgressDocument);
  // The match on outcomes is exact: "win" in lower case is not "WIN" and counts as nothing.
  for (const char* outcome : {"none ", "none", "", "win", "3"}) countLeagueSeason(storage(), outcome);
  EXPECT_EQ(readRaw(kProgressDocument), before);
}

TEST_F(AppProgress, UpdatesWriteACompleteRecordBackOverADamagedOne) {
  writeRaw(kProgressDocument, R"({"star1": {"total": "x", "wins": 4}, "league": {"wins": 2}, "junk": 1})");
  countMatch(storage(), 3, 1, 0);
  // Reads the document itself, because readProgress() fills gaps and would hide an incomplete
  // file.
  auto stored = storage().readDocument(kProgressDocument);
  ASSERT_TRUE(stored);
  // star1's wins stood above its unreadable total: the bucket went back to 0.
  EXPECT_EQ(*stored, recordWith({{"league", "wins", 2}, {"star3", "total", 1}, {"star3", "wins", 1}}));

  // A record that disappeared while the game ran is written anew.
  std::filesystem::remove(dir() / kProgressDocument);
  countQuitMatch(storage(), 4);
  stored = storage().readDocument(kProgressDocument);
  ASSERT_TRUE(stored);
  EXPECT_EQ(*stored, recordWith({{"star4", "total", 1}, {"star4", "losses", 1}}));

  // Text that does not parse holds nothing to keep, so the record restarts with this one
  // tournament.
  writeRaw(kProgressDocument, "{truncat");
  countTournamentEnd(storage(), true);
  EXPECT_EQ(storage().readDocument(kProgressDocument),
            recordWith({{"tournament", "total", 1}, {"tournament", "wins", 1}}));
}

// A full bucket takes no more (its parts never pass its total); counts no game reaches
// read as none, and counting starts from there.
TEST_F(AppProgress, CountsStopAtTheirCapInsteadOfOverflowing) {
  writeRaw(kProgressDocument, R"({"star2": {"total": 100000000, "wins": 99999999}, "league": {"wins": 100000000}})");
  // The total stands at the cap and wins one below it. Neither the win nor the quit match is
  // added, though wins alone would have room: a part must not grow without its total.
  countMatch(storage(), 2, 1, 0);
  countQuitMatch(storage(), 2);
  countLeagueSeason(storage(), "WIN");
  Json r = readProgress(storage());
  EXPECT_EQ(progressCount(r, "star2", "total"), kMaxCount);
  EXPECT_EQ(progressCount(r, "star2", "wins"), kMaxCount - 1);
  EXPECT_EQ(progressCount(r, "star2", "losses"), 0);
  EXPECT_EQ(progressCount(r, "league", "wins"), kMaxCount);
  // Guards the sum over the buckets, which an overflow could turn negative.
  EXPECT_GT(matchesPlayed(r), 0);

  // Both counts lie above the cap and read as 0, so the new win gives 1 and 1. 2147483647 is also
  // the largest 32-bit int, where adding one to the raw value would overflow.
  writeRaw(kProgressDocument, R"({"star2": {"total": 1e12, "wins": 2147483647}})");
  countMatch(storage(), 2, 1, 0);
  r = readProgress(storage());
  EXPECT_EQ(progressCount(r, "star2", "total"), 1);
  EXPECT_EQ(progressCount(r, "star2", "wins"), 1);
}

TEST_F(AppProgress, AFailedWriteIsSilent) {
  // /proc takes no new folders, so the writes fail whichever user runs the test.
  Storage unwritable("/proc/korvalo-no-such-dir", KORVALO_TEST_RESOURCES);
  EXPECT_NO_THROW({
    createProgressIfMissing(unwritable);
    countMatch(unwritable, 3, 1, 0);
    countQuitMatch(unwritable, 3);
    countTournamentEnd(unwritable, true);
    countTournamentElimination(unwritable, true);
    countLeagueSeason(unwritable, "WIN");
  });
  EXPECT_EQ(readProgress(unwritable), emptyProgress());
}

TEST(AppUnlocks, AvailabilityByRecord) {
  struct Case {
    const char* what;
    Json record;
    const char* venues;  // entries 0..7
    const char* balls;   // entries 0..9
    bool editor;
  };
  // Many cases stand just below or at a threshold: 9 and 10 played, 4 and 5 won, 19 and 20 won. A
  // case also opens whatever else its counts reach: 49 good wins are 49 matches played and won,
  // which opens venues 2 and 3 (10 played, 20 won) and balls 2 and 3 (5 won, 40 played). Wins in
  // star5 count as good and as very good, so 21 + 29 reaches 50 good ones while 29 stays short of
  // 30.
  const Case cases[] = {
      {"fresh", emptyProgress(), "11000000", "1100000000", false},
      {"garbage record", Json("nonsense"), "11000000", "1100000000", false},
      {"9 played", recordWith({{"star1", "total", 9}, {"star1", "losses", 9}}), "11000000", "1100000000", false},
      {"10 played", recordWith({{"star1", "total", 10}, {"star1", "losses", 10}}), "11100000", "1100000000", false},
      {"10 played as text", recordWith({{"star1", "total", "10"}}), "11000000", "1100000000", false},
      {"4 won", recordWith({{"star2", "total", 4}, {"star2", "wins", 4}}), "11000000", "1100000000", false},
      {"5 won", recordWith({{"star2", "total", 5}, {"star2", "wins", 5}}), "11000000", "1110000000", false},
      {"19 won",
       recordWith({{"star1", "total", 10}, {"star1", "wins", 10}, {"star3", "total", 9}, {"star3", "wins", 9}}),
       "11100000", "1110000000", false},
      {"20 won",
       recordWith({{"star1", "total", 10}, {"star1", "wins", 10}, {"star3", "total", 10}, {"star3", "wins", 10}}),
       "11110000", "1110000000", false},
      {"40 drawn", recordWith({{"star2", "total", 40}, {"star2", "draws", 40}}), "11100000", "1101000000", false},
      {"5 group stages passed", recordWith({{"tournament", "total", 5}, {"tournament", "knockoutLosses", 5}}),
       "11001000", "1100100000", false},
      {"4 passed of 6",
       recordWith({{"tournament", "total", 6}, {"tournament", "groupLosses", 2}, {"tournament", "knockoutLosses", 4}}),
       "11000000", "1100000000", false},
      {"a tournament won", recordWith({{"tournament", "total", 1}, {"tournament", "wins", 1}}), "11000001",
       "1100000001", false},
      {"a promotion", recordWith({{"league", "promotions", 1}}), "11000100", "1100000000", false},
      {"a league lost", recordWith({{"league", "losses", 1}}), "11000000", "1100010000", false},
      {"a league won", recordWith({{"league", "wins", 1}}), "11000000", "1100000100", false},
      {"relegations only", recordWith({{"league", "relegations", 5}}), "11000000", "1100000000", false},
      {"49 good wins", recordWith({{"star4", "total", 49}, {"star4", "wins", 49}}), "11110000", "1111000000", false},
      {"50 good wins, 29 very good",
       recordWith({{"star4", "total", 21}, {"star4", "wins", 21}, {"star5", "total", 29}, {"star5", "wins", 29}}),
       "11110010", "1111000000", false},
      {"30 very good wins",
       recordWith({{"star5", "total", 20}, {"star5", "wins", 20}, {"star6", "total", 10}, {"star6", "wins", 10}}),
       "11110000", "1110001010", true},
      {"a six-star match lost", recordWith({{"star6", "total", 1}, {"star6", "losses", 1}}), "11000000", "1100000010",
       false},
      {"a six-star match won", recordWith({{"star6", "total", 1}, {"star6", "wins", 1}}), "11000000", "1100000010",
       true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(venueMask(c.record), c.venues) << c.what;
    EXPECT_EQ(ballMask(c.record), c.balls) << c.what;
    EXPECT_EQ(qualityEditorAvailable(c.record), c.editor) << c.what;
  }
  // Indexes just outside the catalogue, below 0 or at its size, read as locked instead of failing.
  EXPECT_FALSE(venueAvailable(emptyProgress(), -1));
  EXPECT_FALSE(venueAvailable(emptyProgress(), 8));
  EXPECT_FALSE(ballAvailable(emptyProgress(), 10));
}

TEST(AppUnlocks, RandomDrawsAreUniformOverAvailableEntriesOnly) {
  // A fixed seed repeats the same draws from run to run, so the bounds below do not fail now and
  // then by chance.
  rng().seed(20240611);
  for (int i = 0; i < 200; ++i) {
    // Entries 0 and 1 are both open on an empty record, yet one name comes out: the draw leaves
    // entry 0 aside.
    EXPECT_EQ(randomVenue(emptyProgress()), "neighborhood");
    EXPECT_EQ(randomBall(emptyProgress()), "old");
  }
  // Venues 1, 2, 4, 7 and balls 1, 3, 4, 9 available.
  Json record = recordWith(
      {{"star1", "total", 40}, {"star1", "losses", 40}, {"tournament", "total", 5}, {"tournament", "wins", 5}});
  // In this record 40 matches played open venue 2 and ball 3, five group stages passed open venue
  // 4 and ball 4, and a tournament won opens venue 7 and ball 9. Entry 1 is open from the start.
  constexpr int kDraws = 4000;
  std::map<std::string, int> venues, balls;
  for (int i = 0; i < kDraws; ++i) {
    ++venues[randomVenue(record)];
    ++balls[randomBall(record)];
  }
  // The sizes are checked before the lookups below, because operator[] on a map adds a missing
  // name with 0 draws.
  EXPECT_EQ(venues.size(), 4u);
  EXPECT_EQ(balls.size(), 4u);
  for (auto v : {"neighborhood", "basketball", "striped", "chequer"}) {
    // Four names share 4000 draws, so about 1000 each. The bounds are 1000 * 8 / 10 = 800 and 1000
    // * 12 / 10 = 1200; the standard deviation is near 27, so a uniform draw lies well inside
    // them.
    EXPECT_GT(venues[v], kDraws / 4 * 8 / 10) << v;
    EXPECT_LT(venues[v], kDraws / 4 * 12 / 10) << v;
  }
  for (auto b : {"old", "volleyball", "leather", "world_cup"}) {
    EXPECT_GT(balls[b], kDraws / 4 * 8 / 10) << b;
    EXPECT_LT(balls[b], kDraws / 4 * 12 / 10) << b;
  }
  EXPECT_EQ(venues.count("random"), 0u);
  EXPECT_EQ(balls.count("random"), 0u);
}

}  // namespace
}  // namespace kv
