/*
 * Checks what the end of a match leaves behind: the stored tournament, league and progress
 * documents, and the texts shown with the result. The fixture tests write a competition record and
 * a round full of placeholder scores, put a final score into the session and call recordMatchEnd.
 * They then compare the whole round document, so a write to a wrong entry fails as surely as a
 * missing one. The last test needs no storage and checks the text helpers on plain strings.
 */
#include <gtest/gtest.h>

#include "app/progress.h"
#include "competition/competitionMatch.h"
#include "match/matchResult.h"
#include "match_fixture.h"

namespace kv {
namespace {

// Each test gets a fresh session, but cases looped inside one test share it, so whatever a case
// depends on has to be set again before its recordMatchEnd.
class MatchEnd : public test::MatchDocuments {
protected:
  // Leaves the session as a finished match would. The score is given from the player's side, home
  // first, and the result follows from it: 3, 1 is "win" and 2, 2 is "draw". The difficulty of 3
  // is why the progress checks look under "star3".
  void played(const char* condition, int home, int away, const char* opponent = "Peru") {
    session.set("gameCondition", condition);
    session.set("homeGoals", home);
    session.set("awayGoals", away);
    session.set("matchResult", home > away ? "win" : home < away ? "lost" : "draw");
    session.set("awayTeam", opponent);
    session.set("lastMatchDifficult", 3);
  }
  // The player's team is Chile in every tournament test, so a round entry naming Chile is the one
  // to be rewritten. Only the phase and the win condition vary.
  void tournamentRecord(const char* phase, const char* win) {
    write("tournament_tournament.json", Json{{"team", "Chile"},
                                             {"phase", phase},
                                             {"winCondition", win},
                                             {"field", "beach"},
                                             {"ball", "old"},
                                             {"mode", "4-a-side"}});
  }
  Session session;
};

// The player is listed second in its entry, so the score must be turned round: a 3-1 win for Chile
// is stored as 1, 3 beside "Peru", "Chile". The other entries and hasBeenRead must come through
// untouched.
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
  EXPECT_EQ(read("tournament_simulateRound.json"), expected);
  const Json progress = readProgress(storage());
  EXPECT_EQ(progressCount(progress, "star3", "wins"), 1);
  EXPECT_EQ(progressCount(progress, "star3", "total"), 1);
}

// The phase is the one the record holds when the match ends, which names the stage after the one
// played: "semiFinals" goes with a quarter-final.
struct KnockoutCase {
  const char* condition;
  const char* phase;
  const char* win;
  const char* playerKey;  // where the player's match stands
  bool written;
};

TEST_F(MatchEnd, KnockoutResultsByPhase) {
  // The cases sit on both sides of each key limit. With "semiFinals" a player under "4" is
  // written, while one under "5" is left alone although the team is there.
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
    // Entries of timed matches carry a golden goal flag between the score and the teams, which
    // moves the team names from positions 2 and 3 to 3 and 4.
    const bool timed = std::string(c.win).find("minute") != std::string::npos;
    Json round{{"hasBeenRead", false}};
    // All eight keys are filled whatever the phase, and only one names Chile. An unwritten case
    // therefore shows that the phase ruled the key out, not that the entry was missing.
    for (int k = 1; k <= 8; ++k) {
      const std::string key = std::to_string(k);
      const char* first = key == c.playerKey ? "Chile" : "Spain";
      round[key] = timed ? Json{0, 5, false, first, "Peru"} : Json{0, 5, first, "Peru"};
    }
    write("tournament_simulateKnockout.json", round);
    played(c.condition, 4, 2);
    session.set("wonInGoldenGoal", timed);
    recordMatchEnd(storage(), session);
    Json expected = round;
    if (c.written) expected[c.playerKey] = timed ? Json{4, 2, true, "Chile", "Peru"} : Json{4, 2, "Chile", "Peru"};
    EXPECT_EQ(read("tournament_simulateKnockout.json"), expected) << c.condition << " " << c.phase;
    // The flag must be cleared even when no entry was written, as in the timed "Final" case with
    // key "3"; left set, it would carry over to the next match.
    EXPECT_FALSE(session.flag("wonInGoldenGoal"));
  }
}

// Here the first key belongs to two other teams, so the search has to go on to "2". Chile is
// second there and lost 1-3, which is stored as 3, 1.
TEST_F(MatchEnd, FinalStageWritesTheFirstEntryHoldingThePlayer) {
  tournamentRecord("END", "3 goals");
  const Json round{{"1", {0, 5, "Spain", "Italy"}}, {"2", {5, 0, "Peru", "Chile"}}, {"hasBeenRead", false}};
  write("tournament_simulateKnockout.json", round);
  played("tournament knockout", 1, 3);
  recordMatchEnd(storage(), session);
  Json expected = round;
  expected["2"] = Json{3, 1, "Peru", "Chile"};
  EXPECT_EQ(read("tournament_simulateKnockout.json"), expected);
}

// The record says division 4 throughout, yet the team is also placed in 1 and 3 and written there,
// so the entry is found by team name. Round 16 is the last that writes division 4; division 1 is
// still written in round 20.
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
      // Division 4 has eight entries and the others ten, so index 6 exists in all of them.
      for (int i = 0; i < (std::string(d) == "4" ? 8 : 10); ++i) list.push_back(Json{1, 1, "Spain", "Italy"});
      if (std::string(d) == c.division) list[6] = Json{0, 5, "Wales", "Peru"};
      round[d] = list;
    }
    write("league_simulateRound.json", round);
    played("league", 2, 2);
    recordMatchEnd(storage(), session);
    Json expected = round;
    if (c.written) expected[c.division][6] = Json{2, 2, "Wales", "Peru"};
    EXPECT_EQ(read("league_simulateRound.json"), expected) << c.division << " round " << c.round;
  }
}

// The stored round names Chile, the same team the player picks here, so only the "normal"
// condition keeps the result out of the tournament. The draw still counts in the progress.
TEST_F(MatchEnd, QuickPlayCountsOnlyTheProgress) {
  createProgressIfMissing(storage());
  write("tournament_simulateRound.json", Json{{"A", {{0, 5, "Chile", "Peru"}}}});
  tournamentRecord("round1", "1 minute");
  played("normal", 2, 2);
  session.set("homeTeam", "Chile");
  recordMatchEnd(storage(), session);
  EXPECT_EQ(read("tournament_simulateRound.json")["A"][0], (Json{0, 5, "Chile", "Peru"}));
  const Json progress = readProgress(storage());
  EXPECT_EQ(progressCount(progress, "star3", "draws"), 1);
  EXPECT_EQ(progressCount(progress, "star3", "total"), 1);
  const MatchEndTexts texts = describeMatchEnd(session, playerTeamOf(storage(), session));
  EXPECT_EQ(texts.headline, "YOU DREW");
  EXPECT_EQ(texts.buttonLabel, "Back");
  EXPECT_EQ(texts.nextScene, "mainMenu");
  EXPECT_EQ(texts.scoreLine, "Chile 2 - 2 Peru");
  EXPECT_EQ(texts.scoreSize, 60);
}

TEST(MatchEndTexts, ScenesLabelsHeadlinesAndSizes) {
  struct Scene {
    const char* condition;
    const char* label;
    const char* next;
  };
  const Scene scenes[] = {{"normal", "Back", "mainMenu"},
                          {"tournament group", "Continue", "tournamentHandler.groupsResult"},
                          {"tournament knockout", "Continue", "tournamentHandler.knockoutResult"},
                          {"tournament Final", "Continue", "tournamentHandler.knockoutResult"},
                          {"league", "Continue", "leagueHandler.roundResult"}};
  for (const auto& s : scenes) {
    EXPECT_EQ(matchEndButtonLabel(s.condition), s.label);
    EXPECT_EQ(matchEndNextScene(s.condition), s.next);
  }
  EXPECT_EQ(matchEndHeadline("win"), "YOU WON");
  EXPECT_EQ(matchEndHeadline("draw"), "YOU DREW");
  EXPECT_EQ(matchEndHeadline("lost"), "YOU LOST");
  // Underscores turn into spaces without changing the length: 22 letters and spaces, 7 for the
  // score and 19 more make 48. The sizes step down with length: 60 up to 30 characters, 50 from 31
  // to at least 40, and 40 at 48.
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
