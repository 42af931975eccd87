// A two-player match counts nowhere, played out or quit, through the match scene's own keeper.
#include <gtest/gtest.h>

#include <filesystem>

#include "app/gameCondition.h"
#include "competition/competitionMatch.h"
#include "match_fixture.h"
#include "scenes/matchesHandler/matchReport.h"

namespace kv {
namespace {

// Ends a two-player match in two ways, by handing a 3-0 score straight to recordMatchEnd and by
// quitting a running match whose events go to keepMatchEvent, then checks that neither left a
// file.
class TwoPlayerCounts : public test::MatchDocuments {};

TEST_F(TwoPlayerCounts, AMatchPlayedOrQuitCountsNowhere) {
  Session session;
  session.set(var::gameCondition, gameCondition::twoPlayers);
  session.set(var::homeGoals, 3);
  session.set(var::awayGoals, 0);
  session.set(var::lastMatchDifficult, 6);
  // True does not mean that a result was written; the folder checks at the end cover that.
  EXPECT_TRUE(recordMatchEnd(storage(), session));
  EXPECT_FALSE(countsMatches(gameCondition::twoPlayers));
  EXPECT_TRUE(countsMatches(gameCondition::normal));
  EXPECT_TRUE(countsMatches(gameCondition::league));

  MatchSetup setup = test::setupFor("halfline", "5 goals", 6);
  setup.gameCondition = std::string(gameCondition::twoPlayers);
  setup.bothHuman = true;
  test::MatchRig rig(setup, {}, keepMatchEvent);
  rig.frame();
  rig.engine->pause();
  rig.engine->resume(true);
  rig.frame();
  // Stops the test here if no quit was reported, since empty folders would then prove nothing.
  ASSERT_TRUE(rig.saw(MatchEventType::quit));
  EXPECT_TRUE(std::filesystem::is_empty(dir()));
  EXPECT_TRUE(std::filesystem::is_empty(rig.docs.path()));
}

}  // namespace
}  // namespace kv
