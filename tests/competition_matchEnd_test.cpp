#include <gtest/gtest.h>

#include "app/progress.h"
#include "app/sessionVariables.h"
#include "competition/competitionMatch.h"
#include "match/matchResult.h"
#include "match_fixture.h"

#include <cstdlib>
#include <memory>

namespace kv {
namespace {

class MatchEnd : public test::MatchDocuments {
protected:
  void played(const char* condition, int home, int away, const char* opponent = "Peru") {
    session.set(var::gameCondition, condition);
    session.set(var::homeGoals, home);
    session.set(var::awayGoals, away);
    session.set(var::matchResult, home > away ? "win" : home < away ? "lost" : "draw");
    session.set(var::awayTeam, opponent);
    session.set(var::lastMatchDifficult, 3);
  }
  void tournamentRecord(const char* phase, const char* win) {
    write("tournament_tournament.json", Json{{"team", "Chile"},
                                             {"phase", phase},
                                             {"winCondition", win},
                                             {"field", "beach"},
                                             {"ball", "old"},
                                             {"mode", "4-a-side"}});
  }
  // A round document as the match end left it, its count mark checked for presence and
  // taken out.
  static Json withoutCountMark(Json document, bool marked) {
    EXPECT_EQ(document.contains("matchCount"), marked);
    document.erase("matchCount");
    return document;
  }
  Session session;
};

TEST_F(MatchEnd, GroupMatchWritesThePlayersPosition) {
  createProgressIfMissing(storage());
  tournamentRecord("round2", "1 minute");
  const Json round{{"A", {{2, 1, "Spain", "Italy"}, {0, 0, "Japan", "Ghana"}}},
                   {"C", {{1, 1, "Iran", "Iraq"}, {5, 0, "Peru", "Chile"}}},
                   {"hasBeenRead", false}};
  write("tournament_simulateRound.json", round);
  played("tournament group", 3, 1);
  recordMatchEnd(storage(), session);
  Json expected = round;
  expected["C"][1] = Json{1, 3, "Peru", "Chile"};
  // The count still owed rides in the same write as the score.
  expected["matchCount"] = {{"stars", 3}, {"teamGoals", 3}, {"opponentGoals", 1}, {"countedFrom", 0}};
  EXPECT_EQ(read("tournament_simulateRound.json"), expected);
  const Json progress = readProgress(storage());
  EXPECT_EQ(progressCount(progress, "star3", "wins"), 1);
  EXPECT_EQ(progressCount(progress, "star3", "total"), 1);
}

struct KnockoutCase {
  const char* condition;
  const char* phase;
  const char* win;
  const char* playerKey;  // where the player's match stands
  bool written;
};

TEST_F(MatchEnd, KnockoutResultsByPhase) {
  const KnockoutCase cases[] = {
      {"tournament knockout", "quarterFinals", "3 goals", "8", true},  // round of 16: "1".."8"
      {"tournament knockout", "semiFinals", "3 goals", "4", true},     // quarter-finals: "1".."4"
      {"tournament knockout", "semiFinals", "3 goals", "5", false},
      {"tournament knockout", "Final", "2 minutes", "2", true},  // semi-finals
      {"tournament knockout", "Final", "2 minutes", "3", false},
      {"tournament Final", "END", "2 minutes", "1", true},          // the final
      {"tournament knockout", "END", "3 goals", "2", true},         // the match for third place
      {"tournament knockout", "roundOf16", "3 goals", "1", false},  // not a knockout phase yet
      {"tournament Final", "Final", "3 goals", "1", false},
  };
  for (const auto& c : cases) {
    tournamentRecord(c.phase, c.win);
    const bool timed = std::string(c.win).find("minute") != std::string::npos;
    Json round{{"hasBeenRead", false}};
    for (int k = 1; k <= 8; ++k) {
      const std::string key = std::to_string(k);
      const char* first = key == c.playerKey ? "Chile" : "Spain";
      round[key] = timed ? Json{0, 5, false, first, "Peru"} : Json{0, 5, first, "Peru"};
    }
    write("tournament_simulateKnockout.json", round);
    played(c.condition, 4, 2);
    session.set(var::wonInGoldenGoal, timed);
    recordMatchEnd(storage(), session);
    Json expected = round;
    if (c.written) expected[c.playerKey] = timed ? Json{4, 2, true, "Chile", "Peru"} : Json{4, 2, "Chile", "Peru"};
    EXPECT_EQ(withoutCountMark(read("tournament_simulateKnockout.json"), c.written), expected)
        << c.condition << " " << c.phase;
    EXPECT_FALSE(session.get(var::wonInGoldenGoal));
  }
}

TEST_F(MatchEnd, FinalStageWritesTheFirstEntryHoldingThePlayer) {
  tournamentRecord("END", "3 goals");
  const Json round{{"1", {0, 5, "Spain", "Italy"}}, {"2", {5, 0, "Peru", "Chile"}}, {"hasBeenRead", false}};
  write("tournament_simulateKnockout.json", round);
  played("tournament knockout", 1, 3);
  recordMatchEnd(storage(), session);
  Json expected = round;
  expected["2"] = Json{3, 1, "Peru", "Chile"};
  EXPECT_EQ(withoutCountMark(read("tournament_simulateKnockout.json"), true), expected);
}

TEST_F(MatchEnd, LeagueDivisionFourOnlyWhileItPlays) {
  struct Case {
    const char* division;
    int round;
    bool written;
  };
  const Case cases[] = {{"1", 20, true}, {"3", 5, true}, {"4", 16, true}, {"4", 17, false}};
  for (const auto& c : cases) {
    write("league_league.json", Json{{"team", "Wales"}, {"round", c.round}, {"division", 4}});
    Json round{{"hasBeenRead", false}};
    for (const char* d : {"1", "2", "3", "4"}) {
      Json list = Json::array();
      for (int i = 0; i < (std::string(d) == "4" ? 8 : 10); ++i) list.push_back(Json{1, 1, "Spain", "Italy"});
      if (std::string(d) == c.division) list[6] = Json{0, 5, "Wales", "Peru"};
      round[d] = list;
    }
    write("league_simulateRound.json", round);
    played("league", 2, 2);
    recordMatchEnd(storage(), session);
    Json expected = round;
    if (c.written) expected[c.division][6] = Json{2, 2, "Wales", "Peru"};
    EXPECT_EQ(withoutCountMark(read("league_simulateRound.json"), c.written), expected)
        << c.division << " round " << c.round;
  }
}

TEST_F(MatchEnd, QuickPlayCountsOnlyTheProgress) {
  createProgressIfMissing(storage());
  write("tournament_simulateRound.json", Json{{"A", {{0, 5, "Chile", "Peru"}}}});
  tournamentRecord("round1", "1 minute");
  played("normal", 2, 2);
  session.set(var::homeTeam, "Chile");
  recordMatchEnd(storage(), session);
  EXPECT_EQ(read("tournament_simulateRound.json")["A"][0], (Json{0, 5, "Chile", "Peru"}));
  const Json progress = readProgress(storage());
  EXPECT_EQ(progressCount(progress, "star3", "draws"), 1);
  EXPECT_EQ(progressCount(progress, "star3", "total"), 1);
  const PlayedMatch ended = takePlayedMatch(storage(), session);
  EXPECT_EQ(ended.playerTeam, "Chile");
  const MatchEndTexts texts = describeMatchEnd(ended.ended, ended.playerTeam);
  EXPECT_EQ(texts.headline, "YOU DREW");
  EXPECT_EQ(texts.buttonLabel, "Back");
  EXPECT_EQ(texts.next, AfterMatch::mainMenu);
  EXPECT_EQ(texts.scoreLine, "Chile 2 - 2 Peru");
  EXPECT_EQ(texts.scoreSize, 60);
}

// A storage over the same folder whose writes fail from the n-th on (to the m-th when given).
std::unique_ptr<Storage> failingFrom(const std::filesystem::path& dir, int n, int m = 0) {
  setenv("KORVALO_FAIL_WRITES_FROM", std::to_string(n).c_str(), 1);
  if (m) setenv("KORVALO_FAIL_WRITES_UNTIL", std::to_string(m).c_str(), 1);
  auto storage = std::make_unique<Storage>(dir.string(), KORVALO_TEST_RESOURCES);
  unsetenv("KORVALO_FAIL_WRITES_FROM");
  unsetenv("KORVALO_FAIL_WRITES_UNTIL");
  return storage;
}

// The match end writes the score with its count mark, then the count. Stopped between the
// two (here the count's write fails), the match is counted once by whatever comes next: a
// start, the step that applies the round, or another match's end, which counts it before
// its own count could be taken for it. A retry on the same match counts nothing twice.
TEST_F(MatchEnd, ACountCutOffAfterTheScoreIsCountedOnceLater) {
  createProgressIfMissing(storage());
  tournamentRecord("round2", "1 minute");
  write("tournament_simulateRound.json", Json{{"C", {{5, 0, "Peru", "Chile"}}}, {"hasBeenRead", false}});
  played("tournament group", 3, 1);
  auto full = failingFrom(dir(), 2);  // the score goes in, the count does not
  PlayedMatch match = takePlayedMatch(*full, session);
  EXPECT_FALSE(recordPlayedMatch(*full, match));
  EXPECT_TRUE(match.scoreStored);
  EXPECT_EQ(read("tournament_simulateRound.json")["C"][0], (Json{1, 3, "Peru", "Chile"}));
  EXPECT_EQ(progressCount(readProgress(storage()), "star3", "total"), 0);

  // A quick match against the same stars: the owed count first, then its own.
  played("normal", 0, 0);
  EXPECT_TRUE(recordMatchEnd(storage(), session));
  // Once space is back the overlay tries again: nothing is counted twice.
  EXPECT_TRUE(recordPlayedMatch(storage(), match));
  EXPECT_TRUE(settleMatchCounts(storage()));
  const Json progress = readProgress(storage());
  EXPECT_EQ(progressCount(progress, "star3", "total"), 2);
  EXPECT_EQ(progressCount(progress, "star3", "wins"), 1);
  EXPECT_EQ(progressCount(progress, "star3", "draws"), 1);
}

// A score that could not be written is not followed by a count: the match is not on record
// until its retry stores both.
TEST_F(MatchEnd, AScoreThatCouldNotBeWrittenCountsNothingUntilItsRetry) {
  createProgressIfMissing(storage());
  tournamentRecord("round2", "1 minute");
  const Json round{{"C", {{5, 0, "Peru", "Chile"}}}, {"hasBeenRead", false}};
  write("tournament_simulateRound.json", round);
  played("tournament group", 3, 1);
  auto full = failingFrom(dir(), 1, 1);
  PlayedMatch match = takePlayedMatch(*full, session);
  EXPECT_FALSE(recordPlayedMatch(*full, match));
  EXPECT_FALSE(match.scoreStored);
  EXPECT_EQ(read("tournament_simulateRound.json"), round);
  EXPECT_EQ(progressCount(readProgress(storage()), "star3", "total"), 0);
  EXPECT_TRUE(recordPlayedMatch(*full, match));  // the second try has space
  EXPECT_EQ(read("tournament_simulateRound.json")["C"][0], (Json{1, 3, "Peru", "Chile"}));
  EXPECT_EQ(progressCount(readProgress(storage()), "star3", "wins"), 1);
}

TEST(MatchEndTexts, ScenesLabelsHeadlinesAndSizes) {
  struct Scene {
    const char* condition;
    const char* label;
    AfterMatch next;
  };
  const Scene scenes[] = {{"normal", "Back", AfterMatch::mainMenu},
                          {"tournament group", "Continue", AfterMatch::groupRound},
                          {"tournament knockout", "Continue", AfterMatch::knockoutRound},
                          {"tournament Final", "Continue", AfterMatch::knockoutRound},
                          {"league", "Continue", AfterMatch::leagueRound}};
  for (const auto& s : scenes) {
    EXPECT_EQ(matchEndButtonLabel(s.condition), s.label);
    EXPECT_EQ(matchEndNext(s.condition), s.next);
  }
  EXPECT_EQ(matchEndHeadline("win"), "YOU WON");
  EXPECT_EQ(matchEndHeadline("draw"), "YOU DREW");
  EXPECT_EQ(matchEndHeadline("lost"), "YOU LOST");
  const std::string longest = matchEndScoreLine("Bosnia_and_Herzegovina", 2, 1, "Trinidad_and_Tobago");
  EXPECT_EQ(longest, "Bosnia and Herzegovina 2 - 1 Trinidad and Tobago");
  EXPECT_EQ(longest.size(), 48u);
  EXPECT_EQ(matchEndScoreSize(longest), 40);
  EXPECT_EQ(matchEndScoreSize(std::string(40, 'x')), 50);
  EXPECT_EQ(matchEndScoreSize(std::string(31, 'x')), 50);
  EXPECT_EQ(matchEndScoreSize(std::string(30, 'x')), 60);
}

}  // namespace
}  // namespace kv
