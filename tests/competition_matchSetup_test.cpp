/*
 * Checks how resolveMatchSetup gathers what a match needs: venue, ball, teams, flags, win
 * condition, mode and the opponent's quality. The game condition in the session selects the
 * source: a quick match reads the session itself, while tournament and league matches read their
 * stored record and a quality table of their own. The call also writes the quality back to the
 * session. The fixture's helpers prepare the session and the documents, and must run before the
 * call.
 */
#include <gtest/gtest.h>

#include <set>

#include "app/progress.h"
#include "app/quality.h"
#include "app/sessionVariables.h"
#include "competition/competitionMatch.h"
#include "match/matchSetup.h"
#include "match_fixture.h"

namespace kv {
namespace {

// Each test starts with its own session; the helpers fill it for one kind of match.
class MatchSetupTest : public test::MatchDocuments {
protected:
  void quickPlay(const char* field, const char* ball) {
    session.set(var::gameCondition, "normal");
    session.set(var::field, field);
    session.set(var::ball, ball);
    session.set(var::winCondition, "3 goals");
    session.set(var::mode, "2 vs 2");
    session.set(var::homeTeam, "Costa_Rica");
    session.set(var::awayTeam, "Brazil");
  }
  // Keys in record replace those of the base document, so a test names just the fields it wants to
  // differ. The helper also sets the away team to Brazil, so a test that needs another opponent
  // must set it afterwards.
  void tournament(const char* condition, Json record = {}) {
    Json base{{"mode", "halfline"}, {"winCondition", "2 minutes"},
              {"field", "beach"},   {"ball", "golf"},
              {"team", "Chile"},    {"isThere", true},
              {"phase", "Final"}};
    for (auto& [k, v] : record.items()) base[k] = v;
    write("tournament_tournament.json", base);
    write("tournament_difficult.json", Json{{"Brazil", 5}, {"Spain", 2}});
    session.set(var::gameCondition, condition);
    session.set(var::homeTeam, "Costa_Rica");  // left over from an earlier quick match
    session.set(var::awayTeam, "Brazil");
  }
  Session session;
};

TEST_F(MatchSetupTest, QuickPlayReadsTheSessionAndTheQualityTable) {
  quickPlay("tennis", "leather");
  const MatchSetup s = resolveMatchSetup(storage(), session);
  EXPECT_EQ(s.venue, "tennis");
  EXPECT_EQ(s.ball, "leather");
  EXPECT_EQ(s.venueImage, "Images/Fields/tennis_field.png");
  EXPECT_EQ(s.ballImage, "Images/Balls/leather_ball.png");
  EXPECT_EQ(s.homeFlag, "Images/Teams/Costa_Rica_flag.png");
  EXPECT_EQ(s.awayFlag, "Images/Teams/Brazil_flag.png");
  EXPECT_EQ(s.winCondition, "3 goals");
  EXPECT_EQ(s.mode, "2 vs 2");
  EXPECT_FALSE(s.knockout);
  // No "difficult.json" yet: the default table decides.
  const int expected = qualityOf(defaultQualityTable(storage()), "Brazil");
  EXPECT_EQ(s.opponentQuality, expected);
  // The match end files its win, draw or loss under this number of stars, so it must equal the
  // quality the match was played at.
  EXPECT_EQ(session.get(var::lastMatchDifficult), expected);
  // The table is looked up again on each call: once the document exists, it overrides the default
  // from the next match on.
  write("difficult.json", Json{{"Brazil", 1}});
  EXPECT_EQ(resolveMatchSetup(storage(), session).opponentQuality, 1);
}

TEST_F(MatchSetupTest, RandomVenueAndBallFollowTheProgressRecord) {
  createProgressIfMissing(storage());
  quickPlay("random", "random");
  std::set<std::string> venues, balls;
  for (int i = 0; i < 40; ++i) {
    const MatchSetup s = resolveMatchSetup(storage(), session);
    venues.insert(s.venue);
    balls.insert(s.ball);
  }
  // A fresh progress record has one venue and one ball open, so 40 draws may give nothing else.
  EXPECT_EQ(venues, (std::set<std::string>{"neighborhood"}));
  EXPECT_EQ(balls, (std::set<std::string>{"old"}));
  // Ten matches played open the basketball venue; five won the basketball ball.
  for (int i = 0; i < 10; ++i) countMatch(storage(), 2, 3, 1);
  // The sets still hold the first loop's names, so these draws must add basketball to both and
  // nothing that is still locked.
  for (int i = 0; i < 60; ++i) {
    const MatchSetup s = resolveMatchSetup(storage(), session);
    venues.insert(s.venue);
    balls.insert(s.ball);
  }
  EXPECT_EQ(venues, (std::set<std::string>{"neighborhood", "basketball"}));
  EXPECT_EQ(balls, (std::set<std::string>{"old", "basketball"}));
}

TEST_F(MatchSetupTest, TournamentMatchesTakeTheRecordAndItsFrozenQualities) {
  struct Case {
    const char* condition;
    bool knockout;
    int quality;
  };
  // The record's phase is "Final" in all three cases, so the difference comes from the condition
  // alone. Brazil is stored with 5 stars, yet the final is played at 6, above the table's value;
  // the other two keep 5.
  const Case cases[] = {
      {"tournament Final", true, 6}, {"tournament knockout", true, 5}, {"tournament group", false, 5}};
  for (const auto& c : cases) {
    tournament(c.condition);
    write("difficult.json", Json{{"Brazil", 1}});  // an edit after creation changes nothing
    const MatchSetup s = resolveMatchSetup(storage(), session);
    EXPECT_EQ(s.knockout, c.knockout) << c.condition;
    EXPECT_EQ(s.opponentQuality, c.quality) << c.condition;
    // The session receives the raised 6 as well, not the stored 5.
    EXPECT_EQ(session.get(var::lastMatchDifficult), c.quality);
    EXPECT_EQ(s.homeFlag, "Images/Teams/Chile_flag.png");  // not the quick-play team
    EXPECT_EQ(s.venue, "beach");
    EXPECT_EQ(s.ball, "golf");
    EXPECT_EQ(s.winCondition, "2 minutes");
    EXPECT_EQ(s.mode, "halfline");
  }
}

TEST_F(MatchSetupTest, LeagueMatchesTakeTheLeagueRecord) {
  write("league_league.json", Json{{"mode", "4-a-side"},
                                   {"winCondition", "5 goals"},
                                   {"field", "hockey"},
                                   {"ball", "ice_hockey"},
                                   {"team", "Wales"},
                                   {"isThere", true},
                                   {"round", 3}});
  write("league_difficult.json", Json{{"Brazil", 2}});
  // No field, ball or home team is put in the session here, so those values can come from the
  // league record alone.
  session.set(var::gameCondition, "league");
  session.set(var::awayTeam, "Brazil");
  const MatchSetup s = resolveMatchSetup(storage(), session);
  EXPECT_EQ(s.homeTeam, "Wales");
  EXPECT_EQ(s.venueImage, "Images/Fields/hockey_field.png");
  EXPECT_EQ(s.ball, "ice_hockey");
  EXPECT_EQ(s.opponentQuality, 2);
  EXPECT_FALSE(s.knockout);
}

TEST_F(MatchSetupTest, UnknownNamesNeverReachAnAssetPath) {
  // One bad value of each kind: a path as the field, "random" as the ball, a team that is not in
  // the catalogue, and a number where the win condition should be text. Each is replaced by a
  // default before a path is built from it.
  tournament("tournament group",
             Json{{"field", "../../etc"}, {"ball", "random"}, {"team", "Atlantis"}, {"winCondition", 7}});
  // Has to follow tournament(), which would set the opponent back to Brazil.
  session.set(var::awayTeam, "Images/../x");
  const MatchSetup s = resolveMatchSetup(storage(), session);
  EXPECT_EQ(s.venue, "neighborhood");
  EXPECT_EQ(s.ball, "old");
  EXPECT_EQ(s.venueImage, "Images/Fields/neighborhood_field.png");
  EXPECT_EQ(s.homeFlag, "Images/Teams/random_flag.png");
  EXPECT_EQ(s.awayFlag, "Images/Teams/random_flag.png");
  EXPECT_EQ(s.winCondition, "1 minute");
  // The tournament's table has no entry for this name, so the test asks for a value within 1 to 5,
  // not an exact one.
  EXPECT_GE(s.opponentQuality, 1);
  EXPECT_LE(s.opponentQuality, 5);
}

}  // namespace
}  // namespace kv
