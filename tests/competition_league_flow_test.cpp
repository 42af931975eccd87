/*
 * Drives a league through its documents on disk, from creation to the end of a season. startRound
 * computes a round, saves it as pending and moves the record's round on; applyPendingRound then
 * takes it into the standings, and after the last round finishSeason and confirmSeasonEnd settle
 * the outcome. continueLeague names the step the documents call for. A stop between two writes is
 * imitated by laying an earlier copy of one document back over the newer one.
 */
#include "competition/leagueFlow.h"

#include "competition/competitionMatch.h"
#include "platform/session.h"

#include "app/progress.h"
#include "app/quality.h"
#include "app/sessionVariables.h"
#include "app/gameCondition.h"
#include "app_fixture.h"
#include "platform/random.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>

namespace kv {
namespace {

class LeagueFlow : public test::DocumentsDir {
protected:
  // An ASSERT in this helper leaves only the helper: after a failed creation the calling test
  // still runs on, and its own checks fail too.
  void newLeague(const std::string& team, const std::string& label = "1 minute") {
    createProgressIfMissing(storage());
    storage().writeDocument(kNewLeagueDocument, {{"mode", "2 vs 2"},
                                                 {"winCondition", label},
                                                 {"field", "beach"},
                                                 {"ball", "old"},
                                                 {"team", team},
                                                 {"note", "kept"}});
    ASSERT_TRUE(createLeague(storage(), random_));
  }
  // A document that cannot be read comes back as a null Json, so comparisons fail instead of
  // throwing.
  Json doc(const char* name) const { return storage().readDocument(name).value_or(Json()); }
  // One round through its computation and its application, the match quit or not played.
  void playRound() {
    ASSERT_TRUE(startRound(storage(), random_).has_value());
    ASSERT_TRUE(applyPendingRound(storage()));
  }
  int leagueCount(const char* count) const { return progressCount(readProgress(storage()), "league", count); }
  // The fixed seed gives the same draws on every run. The fixture is built anew for each test, so
  // the draws do not depend on which tests ran before.
  Random random_{11};
};

TEST_F(LeagueFlow, CreationWritesTheLeagueAndForgetsAnOldPendingRound) {
  // An unread round left by an earlier league. Were it still pending after creation, its results
  // would be applied to the new league's standings.
  storage().writeDocument(kLeagueRoundDocument, {{"1", Json::array()}, {"hasBeenRead", false}});
  newLeague("Peru");
  const auto league = loadLeague(storage());
  ASSERT_TRUE(league);
  EXPECT_EQ(league->record.round, 1);
  EXPECT_EQ(league->record.mode, "2 vs 2");
  EXPECT_EQ(league->record.field, "beach");
  // "note" is a member the league has no use for; it must travel from the new league's document
  // into the record.
  EXPECT_EQ(doc(kLeagueRecordDocument)["note"], "kept");
  EXPECT_EQ(doc(kLeagueRoundDocument)["hasBeenRead"], true);
  EXPECT_EQ(doc(kLeagueQualityDocument), loadQualityTable(storage()));
  EXPECT_EQ(continueLeague(storage()), LeagueStep::leagueView);
  // Edits of the quality table reach only leagues created later.
  Json edited = loadQualityTable(storage());
  edited["Peru"] = 1;
  saveQualityTable(storage(), edited);
  EXPECT_NE(readFrozenQualities(storage(), kLeagueQualityDocument).of("Peru"), 1);
}

TEST_F(LeagueFlow, AQuitMatchIsAppliedAsFiveNilOnContinue) {
  newLeague("Peru");
  const auto start = startRound(storage(), random_);
  ASSERT_TRUE(start);
  EXPECT_FALSE(start->opponent.empty());
  // The record moves on to round 2 as soon as round 1 is computed, before its results reach the
  // standings. This is why a pending round has to be recognised from the round document.
  EXPECT_EQ(doc(kLeagueRecordDocument)["round"], 2);
  EXPECT_EQ(continueLeague(storage()), LeagueStep::roundResult);
  ASSERT_TRUE(applyPendingRound(storage()));
  EXPECT_FALSE(applyPendingRound(storage()));  // applied exactly once
  const auto league = loadLeague(storage());
  const auto& division = league->standings.list(league->record.division);
  const auto peru = std::find_if(division.begin(), division.end(), [](auto& r) { return r.name == "Peru"; });
  // The match was never played, so Peru's row shows one defeat and five goals conceded.
  EXPECT_EQ(*peru, (TeamRecord{"Peru", 0, 0, 1, 0, 5, 0}));
  EXPECT_EQ(continueLeague(storage()), LeagueStep::leagueView);
}

// A match the player kicked off and a close cut short goes into the table as 0-5 and, at
// the next start, into the progress record as the loss a quit counts, once; a quit, a
// played end or a round with no kick-off (older documents too) counts nothing more.
TEST_F(LeagueFlow, AMatchCutOffByACloseCountsItsLossOnceAsAQuit) {
  // `then` stands for what happened between the kick-off mark and the close. The numbers are
  // totals after the later starts, so a loss counted both by the quit and by the settling would
  // show as 2.
  struct Case {
    const char* what;
    bool kickedOff;
    std::function<void(const Storage&)> then;  // what the run did before it was closed
    int total, losses;                         // star3's, after the next starts
  };
  const std::vector<Case> cases = {
      {"closed in the match", true, [](const Storage&) {}, 1, 1},
      {"closed before the kick-off", false, [](const Storage&) {}, 0, 0},
      {"quit from the pause", true, [](const Storage& s) { recordQuitMatch(s, 3); }, 1, 1},
      {"played to its end", true,
       [](const Storage& s) {
         // A 2-0 win in a league match of difficulty 3. recordMatchEnd counts it under star3, so
         // settling afterwards must add neither a match nor a loss.
         Session session;
         session.set(var::gameCondition, gameCondition::league);
         session.set(var::lastMatchDifficult, 3);
         session.set(var::homeGoals, 2);
         session.set(var::awayGoals, 0);
         recordMatchEnd(s, session);
       },
       1, 0},
  };
  for (const Case& c : cases) {
    // Without this the counts of the previous case would carry over; newLeague creates the
    // document again.
    std::filesystem::remove(dir() / kProgressDocument);
    newLeague("Peru");
    ASSERT_TRUE(startRound(storage(), random_)) << c.what;
    if (c.kickedOff) { EXPECT_TRUE(markMatchStarted(storage(), "league", 3)) << c.what; }
    c.then(storage());
    // Two starts in a row: the second must find nothing left to count.
    for (int start = 0; start < 2; ++start) {
      ASSERT_TRUE(settleMatchCounts(storage()) && settleCutOffMatches(storage())) << c.what;
    }
    // Applying the round comes after the counting, and settling once more afterwards must change
    // nothing. By then the "matchStarted" mark has to be gone from the round document, or a later
    // start could count the same loss again.
    ASSERT_TRUE(applyPendingRound(storage())) << c.what;
    EXPECT_TRUE(settleCutOffMatches(storage())) << c.what;
    const Json progress = readProgress(storage());
    EXPECT_EQ(progressCount(progress, "star3", "total"), c.total) << c.what;
    EXPECT_EQ(progressCount(progress, "star3", "losses"), c.losses) << c.what;
    EXPECT_FALSE(doc(kLeagueRoundDocument).contains("matchStarted")) << c.what;
  }
  // Quick play has no round to mark.
  const std::string before = readRaw(kLeagueRoundDocument);
  // Marking a quick match still reports success, but the league's round document must stay the
  // same to the byte.
  EXPECT_TRUE(markMatchStarted(storage(), "normal", 3));
  EXPECT_EQ(readRaw(kLeagueRoundDocument), before);
}

TEST_F(LeagueFlow, AStopBetweenTheWritesOfARoundNeitherLosesNorDoublesIt) {
  newLeague("Peru");
  // Computation stopped after the round document: the record still says round 1. The round
  // is discarded, never applied with the player's match unplayed, and computed again.
  const Json record = doc(kLeagueRecordDocument);
  const Json fresh = doc(kLeagueStandingsDocument);
  ASSERT_TRUE(startRound(storage(), random_));
  // Puts the record back to round 1 while the round document already holds round 1 as pending, the
  // state left by a stop between these two writes.
  storage().writeDocument(kLeagueRecordDocument, record);
  EXPECT_FALSE(applyPendingRound(storage()));
  // continueLeague does the discarding here: after it the round reads as read, while the standings
  // and the record are as they were before the computation.
  EXPECT_EQ(continueLeague(storage()), LeagueStep::leagueView);
  EXPECT_TRUE(readLeagueRound(storage()).hasBeenRead);
  EXPECT_EQ(doc(kLeagueStandingsDocument), fresh);
  EXPECT_EQ(doc(kLeagueRecordDocument), record);
  const auto again = startRound(storage(), random_);
  ASSERT_TRUE(again);
  EXPECT_EQ(again->round, 1);
  ASSERT_TRUE(applyPendingRound(storage()));
  EXPECT_EQ(doc(kLeagueRecordDocument)["round"], 2);  // round 1 is not played twice
  const Json applied = doc(kLeagueStandingsDocument);

  // Application stopped after the standings: the round still reads as pending.
  ASSERT_TRUE(startRound(storage(), random_));
  // Kept while still pending, so that it can be laid back after its results are in the standings.
  Json round = doc(kLeagueRoundDocument);
  ASSERT_TRUE(applyPendingRound(storage()));
  const Json twice = doc(kLeagueStandingsDocument);
  storage().writeDocument(kLeagueRoundDocument, round);
  // The second application succeeds and marks the round as read, but adds no results: the
  // standings remember the last round they took in.
  ASSERT_TRUE(applyPendingRound(storage()));
  EXPECT_EQ(doc(kLeagueStandingsDocument), twice);
  // Guards the check above: round 2 did change the standings, so their staying equal afterwards
  // means something.
  EXPECT_NE(applied, twice);
}

TEST_F(LeagueFlow, PlayerInDivisionFourRestsInTheLastFourRounds) {
  Json table = defaultQualityTable(storage());
  // With every team at 3 and Wales alone at 1, Wales is the weakest and starts in division 4.
  for (auto& [team, q] : table.items()) q = 3;
  table["Wales"] = 1;
  saveQualityTable(storage(), table);
  newLeague("Wales");
  ASSERT_EQ(loadLeague(storage())->record.division, 4);
  for (int round = 1; round <= kRoundsInSeason; ++round) {
    const auto start = startRound(storage(), random_);
    ASSERT_TRUE(start);
    // With fifteen rounds in division 4, round 15 still names an opponent and round 16 gives an
    // empty one.
    EXPECT_EQ(start->opponent.empty(), round > kDivisionFourRounds) << round;
    const Json before = doc(kLeagueStandingsDocument)["4"];
    ASSERT_TRUE(applyPendingRound(storage()));
    // In a resting round division 4 has an empty list of results, and applying the round leaves
    // its table untouched while the round itself still counts.
    if (round > kDivisionFourRounds) {
      EXPECT_EQ(doc(kLeagueRoundDocument)["4"], Json::array());
      EXPECT_EQ(doc(kLeagueStandingsDocument)["4"], before);
    }
  }
  EXPECT_FALSE(startRound(storage(), random_));  // round 20 never computes a round
  EXPECT_EQ(continueLeague(storage()), LeagueStep::leagueView);
}

TEST_F(LeagueFlow, TheOutcomeIsCountedOnceWhereverTheGameStops) {
  newLeague("Peru");
  for (int round = 1; round <= kRoundsInSeason; ++round) playRound();
  // Every match of the player lost 0-5: relegated from any division but the last, out of the last.
  const int division = loadLeague(storage())->record.division;
  const auto end = finishSeason(storage(), random_);
  ASSERT_TRUE(end);
  const char* count = division == 4 ? "losses" : "relegations";
  // After finishSeason the record's "round" holds a word for the outcome in place of a number.
  EXPECT_EQ(doc(kLeagueRecordDocument)["round"], division == 4 ? "lost" : "relegated");
  EXPECT_EQ(continueLeague(storage()), LeagueStep::seasonEnd);
  const auto screen = readSeasonEnd(storage());
  ASSERT_TRUE(screen);
  EXPECT_FALSE(screen->alreadyCounted);
  EXPECT_EQ(leagueCount(count), 0);  // showing the screen counts nothing

  // Stopped after the count, before the record: the next screen knows it was counted.
  const Json outcomeRecord = doc(kLeagueRecordDocument);
  const int before = leagueCount(count);
  Json marked = outcomeRecord;
  // "countedFrom" holds the counter's value before the season is counted. With 0 stored, a counter
  // at 1 means the season was counted already, and a counter still at 0 means it was not.
  marked["countedFrom"] = before;
  storage().writeDocument(kLeagueRecordDocument, marked);
  countLeagueSeason(storage(), outcomeRecord["round"].get<std::string>());
  EXPECT_TRUE(readSeasonEnd(storage())->alreadyCounted);
  // The counter has already moved from 0 to 1, so confirming only finishes the record; a second
  // count would give 2.
  confirmSeasonEnd(storage());
  EXPECT_EQ(leagueCount(count), 1);

  // Stopped after the mark, before the count: counted on the next "Continue".
  storage().writeDocument(kLeagueRecordDocument, marked);
  Json progress = readProgress(storage());
  // Takes the counter back to 0, equal to "countedFrom", so this time confirming has to do the
  // counting itself.
  progress["league"][count] = before;
  storage().writeDocument(kProgressDocument, progress);
  EXPECT_FALSE(readSeasonEnd(storage())->alreadyCounted);
  const LeagueStep next = confirmSeasonEnd(storage());
  EXPECT_EQ(leagueCount(count), 1);
  if (division == 4) {
    EXPECT_EQ(next, LeagueStep::hub);
    EXPECT_EQ(continueLeague(storage()), LeagueStep::hub);  // "lost" ends the league
  } else {
    EXPECT_EQ(next, LeagueStep::leagueView);
    EXPECT_EQ(doc(kLeagueRecordDocument)["round"], 1);
    EXPECT_EQ(doc(kLeagueRecordDocument)["division"], division + 1);
    // The mark must not outlive its season: the counter has moved on since, and an old value would
    // make the next season look counted already.
    EXPECT_FALSE(doc(kLeagueRecordDocument).contains("countedFrom"));
  }
}

TEST_F(LeagueFlow, DroppingOutOfTheLastDivisionEndsTheLeague) {
  Json table = defaultQualityTable(storage());
  for (auto& [team, q] : table.items()) q = 3;
  table["Wales"] = 1;
  saveQualityTable(storage(), table);
  newLeague("Wales");
  for (int round = 1; round <= kRoundsInSeason; ++round) playRound();  // fifteen 0-5 defeats
  const auto end = finishSeason(storage(), random_);
  ASSERT_TRUE(end);
  EXPECT_EQ(end->place, 16);
  EXPECT_EQ(doc(kLeagueRecordDocument)["round"], "lost");
  // Dropping out replaces the division's number with a word, so this member cannot be read as an
  // integer without checking.
  EXPECT_EQ(doc(kLeagueRecordDocument)["division"], "noDivision");
  EXPECT_EQ(readSeasonEnd(storage())->header, "Lost division");
  EXPECT_EQ(confirmSeasonEnd(storage()), LeagueStep::hub);
  EXPECT_EQ(leagueCount("losses"), 1);
  // The record stays on disk after the league has ended; "isThere" set to false is what closes it,
  // and continueLeague then leads to the hub.
  EXPECT_EQ(doc(kLeagueRecordDocument)["isThere"], false);
  EXPECT_EQ(continueLeague(storage()), LeagueStep::hub);
  // Confirming again without a league must be harmless, since the count of losses is checked once
  // more below.
  EXPECT_EQ(confirmSeasonEnd(storage()), LeagueStep::hub);  // nothing more to count
  EXPECT_EQ(leagueCount("losses"), 1);
  newLeague("Wales");  // "New" still works
  EXPECT_EQ(continueLeague(storage()), LeagueStep::leagueView);
}

TEST_F(LeagueFlow, AStopInsideTheEndOfSeasonCompletesItFromTheNewStandings) {
  newLeague("Brazil");
  for (int round = 1; round <= kRoundsInSeason; ++round) playRound();
  const Json record = doc(kLeagueRecordDocument);
  const Json standings = doc(kLeagueStandingsDocument);
  // Stopped after the next fixture order alone: the season ends again from the old standings.
  ASSERT_TRUE(finishSeason(storage(), random_));
  // With both old documents back, only the new fixture order remains from the first attempt. That
  // alone does not mark the season as ended, so it is finished again from the start.
  storage().writeDocument(kLeagueStandingsDocument, standings);
  storage().writeDocument(kLeagueRecordDocument, record);
  EXPECT_EQ(continueLeague(storage()), LeagueStep::leagueView);
  const auto end = finishSeason(storage(), random_);
  ASSERT_TRUE(end);
  EXPECT_EQ(end->standings, *readDivisions(storage(), kLeagueStandingsDocument));
  const Json finished = doc(kLeagueRecordDocument);
  // Now the new standings stay and only the record is old. The two no longer belong to the same
  // season, which continueLeague reports as endOfSeason.
  storage().writeDocument(kLeagueRecordDocument, record);  // the record's write was cut off
  EXPECT_EQ(continueLeague(storage()), LeagueStep::endOfSeason);
  // The random source has moved on since the first finish, yet the record must come out identical:
  // the outcome is completed from the standings already written, not drawn again.
  const auto again = finishSeason(storage(), random_);
  ASSERT_TRUE(again);
  EXPECT_EQ(doc(kLeagueRecordDocument), finished);
  EXPECT_EQ(again->player, end->player);
}

TEST_F(LeagueFlow, DamagedDocumentsMeanNoLeagueAndTouchNothing) {
  newLeague("Peru");
  const Json standings = doc(kLeagueStandingsDocument);
  const Json record = doc(kLeagueRecordDocument);
  // The change is made on a copy, so the sound standings remain at hand for the next row;
  // withRecord does the same for the record.
  auto withStandings = [&](auto change) {
    Json d = standings;
    change(d);
    storage().writeDocument(kLeagueStandingsDocument, d);
  };
  auto withRecord = [&](auto change) {
    Json d = record;
    change(d);
    storage().writeDocument(kLeagueRecordDocument, d);
  };
  // Each row damages documents that were sound just before. The functions capture by reference and
  // run only inside this test, while the copies they use still exist.
  const std::vector<std::function<void()>> damages = {
      [&] { withStandings([](Json& d) { d["4"].erase(0); }); },                        // a division too small
      [&] { withStandings([](Json& d) { d["1"][0]["name"] = d["2"][0]["name"]; }); },  // a team twice
      [&] { withStandings([](Json& d) { d["3"][5]["name"] = "../../etc/passwd"; }); },
      [&] { withStandings([](Json& d) { d["noDivision"] = "x"; }); },
      [&] { withStandings([](Json& d) { d = Json::array(); }); },
      [&] { writeRaw(kLeagueStandingsDocument, "{\"1\": ["); },
      [&] { withRecord([](Json& d) { d["team"] = "Atlantis"; }); },
      [&] { withRecord([](Json& d) { d["round"] = 21; }); },
      [&] { withRecord([](Json& d) { d["round"] = "none 99"; }); },
      [&] { withRecord([](Json& d) { d["division"] = 5; }); },
      [&] { withRecord([](Json& d) { d["division"] = d["division"].get<int>() % 4 + 1; }); },  // not where the team is
      [&] { withRecord([](Json& d) { d["isThere"] = false; }); },
      [&] { withRecord([](Json& d) { d["round"] = "lost"; }); },  // dropped out, yet inside a division
      // The record's round and the round the standings took in last disagree.
      [&] {
        // Either number is within range by itself; only comparing them shows the damage. With
        // round 3 taken in, the record may say 4, or 5 while round 4 is pending, but not 19.
        withStandings([](Json& d) { d["appliedRound"] = 3; });
        withRecord([](Json& d) { d["round"] = 19; });
      },
      [&] { withRecord([](Json& d) { d["round"] = 3; }); },            // two rounds on, none pending
      [&] { withStandings([](Json& d) { d["appliedRound"] = 1; }); },  // taken in ahead of the record
      // Last: the loop does not lay it down again.
      [&] { std::filesystem::remove(dir() / kLeagueFixtureOrderDocument); },
  };
  for (size_t i = 0; i < damages.size(); ++i) {
    // Both documents are laid down again before every row, so one row's damage cannot hide behind
    // that of another.
    storage().writeDocument(kLeagueStandingsDocument, standings);
    storage().writeDocument(kLeagueRecordDocument, record);
    damages[i]();
    // Taken after the damage and before the calls: the damaged text itself must survive, so
    // nothing is repaired or overwritten on the way.
    const std::string standingsNow = readRaw(kLeagueStandingsDocument), recordNow = readRaw(kLeagueRecordDocument);
    EXPECT_FALSE(loadLeague(storage())) << i;
    EXPECT_EQ(continueLeague(storage()), LeagueStep::hub) << i;
    EXPECT_FALSE(startRound(storage(), random_)) << i;
    EXPECT_FALSE(applyPendingRound(storage())) << i;
    EXPECT_FALSE(finishSeason(storage(), random_)) << i;
    EXPECT_EQ(readRaw(kLeagueStandingsDocument), standingsNow) << i;
    EXPECT_EQ(readRaw(kLeagueRecordDocument), recordNow) << i;
  }
}

TEST_F(LeagueFlow, RoundDocumentKeepsOnlyUsableResults) {
  storage().writeDocument(kLeagueRoundDocument, {{"1",
                                                  {{2, 1, "Brazil", "Chile"},
                                                   {1, "x", "Peru", "Chile"},
                                                   {-1, 0, "Peru", "Chile"},
                                                   {1, 0, "Peru", "Nowhere"},
                                                   "junk"}},
                                                 {"2", "not a list"},
                                                 {"hasBeenRead", false},
                                                 {"round", 3}});
  // Of the five entries in division "1" only the first is usable: the others have text for a goal
  // count, a negative count, an unknown team, or no result at all. A bad entry is dropped without
  // losing its neighbours.
  const LeagueRound round = readLeagueRound(storage());
  EXPECT_FALSE(round.hasBeenRead);
  EXPECT_EQ(round.round, 3);
  ASSERT_EQ(round.division[0].size(), 1u);
  EXPECT_EQ(round.division[0][0], (LeagueResult{2, 1, "Brazil", "Chile"}));
  EXPECT_TRUE(round.division[1].empty());
  writeRaw(kLeagueRoundDocument, "[]");
  // Counting it as read means that a damaged round document leaves no round pending.
  EXPECT_TRUE(readLeagueRound(storage()).hasBeenRead);  // unusable counts as read
}

TEST_F(LeagueFlow, OutcomeHeaders) {
  EXPECT_EQ(outcomeHeader("WIN"), "WINNERS");
  EXPECT_EQ(outcomeHeader("lost"), "Lost division");
  EXPECT_EQ(outcomeHeader("none 2"), "2nd place");
  EXPECT_EQ(outcomeHeader("none 3"), "3rd place");
  EXPECT_EQ(outcomeHeader("none 7"), "7th place");
  // 13 takes "th" although it ends in 3, so the ending cannot be chosen from the last digit alone.
  EXPECT_EQ(outcomeHeader("none 13"), "13th place");
}

}  // namespace
}  // namespace kv
