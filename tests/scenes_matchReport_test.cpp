// What the match scene keeps of what the engine reports (matchReport.h): matches played on
// the fake clock with the scene's own keeper, and the session and documents it leaves.
#include <gtest/gtest.h>

#include <string>

#include "app/progress.h"
#include "app/sessionVariables.h"
#include "match/matchEngine.h"
#include "match_fixture.h"
#include "scenes/matchesHandler/matchReport.h"

namespace kv {
namespace {

using test::kFrameMs;
using test::MatchRig;
using test::passive;
using test::setupFor;
using test::tickWithBallAt;

TEST(MatchEngine, ClockCountsDownAndALevelMatchEndsDrawn) {
  MatchRig rig(setupFor("4-a-side", "1 minute"), passive(), keepMatchEvent);
  std::string shown;
  int frames = 0;
  // The cap of 4000 frames ends the loop even if the match never does, and the checks below then
  // fail.
  while (!rig.engine->over() && frames < 4000) {
    rig.frame();
    ++frames;
    if (frames == 1) {
      EXPECT_EQ(rig.engine->centreText(), "1:00");
    }
    // The text shows the time left before the tick takes its own share: 60 frames have used 1000
    // ms, which leaves 59 000 and reads "0:59".
    if (frames == 61) {  // 59 000 ms before this tick
      EXPECT_EQ(rig.engine->centreText(), "0:59");
    }
    // 3598 frames are gone by now, about 59 967 ms, and the 33 ms left are rounded down to "0:00"
    // while the match still runs.
    if (frames == 3599) {
      EXPECT_EQ(rig.engine->centreText(), "0:00");
    }
  }
  // 60 000 ms are gone after 3600 frames: the match ends in the first tick below 0.
  EXPECT_GE(frames, 3600);
  // One frame of slack covers the rounding in a sum of 3600 fractional frame times.
  EXPECT_LE(frames, 3601);
  EXPECT_EQ(rig.engine->state(), MatchState::ended);
  EXPECT_TRUE(rig.saw(MatchEventType::finalWhistle));
  EXPECT_TRUE(rig.saw(MatchEventType::showMatchEnd));
  EXPECT_TRUE(rig.physics.paused());
  ASSERT_TRUE(rig.engine->result());
  EXPECT_EQ(rig.engine->result()->ending, MatchEnding::played);
  EXPECT_EQ(resultWord(*rig.engine->result()), "draw");
  EXPECT_EQ(rig.session.get(var::matchResult), "draw");
  // The fallback of -1 tells a stored 0 from a missing value, which would otherwise read as 0 too.
  EXPECT_EQ(rig.session.get(var::homeGoals, -1), 0);
  EXPECT_EQ(rig.session.get(var::awayGoals, -1), 0);
  const double frozenAt = rig.engine->playedMs();
  rig.frames(10);  // the tick has stopped for good
  EXPECT_EQ(rig.engine->playedMs(), frozenAt);
}

// A level knockout match has no result at full time: 3700 frames are 100 more than the minute
// holds, and play goes on with the clock held at 0.
TEST(MatchEngine, KnockoutLevelAtTimeGoesToGoldenGoal) {
  MatchRig rig(setupFor("4-a-side", "1 minute", 3, true), passive(), keepMatchEvent);
  // Set to false first, so that the true read below can only come from this match. It turns true
  // on entering golden goal, before anyone has scored.
  rig.session.set(var::wonInGoldenGoal, false);
  rig.frames(3700);
  EXPECT_EQ(rig.engine->state(), MatchState::playing);
  EXPECT_TRUE(rig.engine->inGoldenGoal());
  EXPECT_EQ(rig.engine->remainingMs(), 0);
  EXPECT_EQ(rig.engine->centreText(), "0:00");
  EXPECT_EQ(rig.engine->centreColour(), kGoldenGoalColour);
  EXPECT_TRUE(rig.saw(MatchEventType::goldenGoal));
  EXPECT_FALSE(rig.engine->result());
  EXPECT_TRUE(rig.session.get(var::wonInGoldenGoal));
  // The next goal ends it at once, by one goal.
  tickWithBallAt(rig, 540, 1850);
  EXPECT_EQ(rig.engine->state(), MatchState::ended);
  ASSERT_TRUE(rig.engine->result());
  EXPECT_TRUE(rig.engine->result()->goldenGoal);
  // A ball at y 1850 is a goal for the away side and one at y 200 a goal for the home side, so the
  // session's word here is "lost".
  EXPECT_EQ(rig.engine->result()->awayGoals - rig.engine->result()->homeGoals, 1);
  EXPECT_EQ(rig.session.get(var::matchResult), "lost");
  EXPECT_EQ(rig.engine->awayGoals() - rig.engine->homeGoals(), 1);
}

TEST(MatchEngine, GoalTargetEndsInTheTickOfTheLastGoal) {
  MatchRig rig(setupFor("2 vs 2", "3 goals"), passive(), keepMatchEvent);
  rig.frame();
  // Each round gives one goal to either side, so two rounds make 2 - 2, one short of the target
  // for both. The next home goal must end the match within its own tick, with no further frame.
  for (int goal = 0; goal < 2; ++goal) {
    tickWithBallAt(rig, 540, 200);
    rig.physics.step();
    tickWithBallAt(rig, 540, 1850);
    rig.physics.step();
  }
  EXPECT_EQ(rig.engine->scoreText(), "2 - 2");
  EXPECT_EQ(rig.engine->state(), MatchState::playing);
  tickWithBallAt(rig, 540, 200);
  EXPECT_EQ(rig.engine->state(), MatchState::ended);
  ASSERT_TRUE(rig.engine->result());
  EXPECT_EQ(rig.engine->result()->homeGoals, 3);
  EXPECT_FALSE(rig.engine->result()->goldenGoal);
  EXPECT_EQ(rig.session.get(var::matchResult), "win");
  EXPECT_EQ(rig.session.get(var::homeGoals), 3);
}

TEST(MatchQuit, QuittingCountsALossAndLeaves) {
  MatchRig rig(setupFor("halfline", "1 minute", 4, true), passive(), keepMatchEvent);
  createProgressIfMissing(rig.storage);
  // Golden goal sets the flag in the session, which gives the quit something to take back.
  rig.frames(3700);  // into golden goal
  ASSERT_TRUE(rig.session.get(var::wonInGoldenGoal));
  rig.engine->pause();
  rig.session.set(var::quitGame, "yes");
  // The "yes" is used up here and turned to "no", but the engine is only quitting; it leaves in
  // the next frame.
  resumeFromPause(*rig.engine, rig.session);
  EXPECT_EQ(rig.session.get(var::quitGame), "no");
  EXPECT_EQ(rig.engine->state(), MatchState::quitting);
  // Only a paused match resumes, and the answer is then left alone.
  rig.session.set(var::quitGame, "yes");
  resumeFromPause(*rig.engine, rig.session);
  EXPECT_EQ(rig.session.get(var::quitGame), "yes");
  // With the answer back at "no" the frame below still leaves, so quitting rests on the engine's
  // state and not on the session.
  rig.session.set(var::quitGame, "no");
  rig.clearEvents();
  rig.frame();
  EXPECT_TRUE(rig.saw(MatchEventType::quit));
  EXPECT_FALSE(rig.saw(MatchEventType::showMatchEnd));
  EXPECT_EQ(rig.engine->state(), MatchState::left);
  ASSERT_TRUE(rig.engine->result());
  EXPECT_EQ(rig.engine->result()->ending, MatchEnding::quit);
  EXPECT_FALSE(rig.engine->result()->goldenGoal);
  // The fallback is true, so this passes only if false was really stored.
  EXPECT_FALSE(rig.session.get(var::wonInGoldenGoal, true));
  EXPECT_FALSE(rig.session.has(var::matchResult));
  const Json progress = readProgress(rig.storage);
  // The setup's 4 picks the "star4" entry. The quit adds one to the total and one to the losses,
  // although no match result is put in the session.
  EXPECT_EQ(progressCount(progress, "star4", "total"), 1);
  EXPECT_EQ(progressCount(progress, "star4", "losses"), 1);
  EXPECT_EQ(progressCount(progress, "star4", "wins"), 0);
}

}  // namespace
}  // namespace kv
