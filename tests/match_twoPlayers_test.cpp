// Two people on one phone: one finger at a time drives each side, a finger belongs to the
// side whose player it takes, their replays play again the same, and the match end names
// the winner.
#include <gtest/gtest.h>

#include <set>

#include "app/gameCondition.h"
#include "app/sessionVariables.h"
#include "match/matchPicture.h"
#include "match/matchResult.h"
#include "match/replayRun.h"
#include "match_fixture.h"

namespace kv {
namespace {

MatchSetup twoPlayerSetup(const std::string& mode, const std::string& win = "5 goals") {
  MatchSetup setup = test::setupFor(mode, win, 6);
  setup.gameCondition = std::string(gameCondition::twoPlayers);
  setup.bothHuman = true;
  return setup;
}

Vec2 at(test::MatchRig& rig, Side side, int index) { return rig.pitch().playerPosition(side, index); }

TEST(TwoPlayers, BothPeopleHoldChargeAndLaunchAtOnceWithNoComputer) {
  test::MatchRig rig(twoPlayerSetup("4-a-side"));
  MatchEngine& e = *rig.engine;
  EXPECT_EQ(e.computer(Side::away), nullptr);
  ASSERT_NE(e.touch(Side::away), nullptr);
  rig.frame();
  e.touchBegan(at(rig, Side::home, 1), 1);
  e.touchBegan(at(rig, Side::away, 2), 2);
  rig.frames(30);
  // Each person's ring shows their own charge.
  EXPECT_EQ(e.touch(Side::home)->held(), 1);
  EXPECT_EQ(e.touch(Side::away)->held(), 2);
  const MatchBodies b = bodiesOf(e);
  EXPECT_EQ(b.held, 1);
  EXPECT_EQ(b.awayHeld, 2);
  EXPECT_EQ(b.awayHeldRing, e.player(Side::away, 2).ring);
  EXPECT_NE(b.awayHeldRing, e.touch(Side::away)->restingRing(2));
  EXPECT_EQ(b.heldRing, b.awayHeldRing) << "the same hold, the same ring";

  e.touchEnded({at(rig, Side::home, 1).x, 200}, 1);
  e.touchEnded({at(rig, Side::away, 2).x, 1800}, 2);
  EXPECT_LT(rig.pitch().playerVelocity(Side::home, 1).y, -500);
  EXPECT_GT(rig.pitch().playerVelocity(Side::away, 2).y, 500);
  EXPECT_FALSE(e.touch(Side::home)->owner());
  EXPECT_FALSE(e.touch(Side::away)->owner());

  // Untouched, the away side stands: nobody plays it but its person.
  test::MatchRig still(twoPlayerSetup("2 vs 2"));
  still.frame();
  const Vec2 keeper = at(still, Side::away, 0), field = at(still, Side::away, 1);
  still.frames(300);
  EXPECT_EQ(at(still, Side::away, 0).y, keeper.y);
  EXPECT_EQ(at(still, Side::away, 1).y, field.y);
}

TEST(TwoPlayers, OneFingerASideAndAFingerBelongsToTheSideOfThePlayerItTakes) {
  test::MatchRig rig(twoPlayerSetup("4-a-side"));
  MatchEngine& e = *rig.engine;
  const TouchControl& home = *e.touch(Side::home);
  const TouchControl& away = *e.touch(Side::away);
  rig.frame();
  // Off every player a finger is nobody's and blocks nobody.
  e.touchBegan({540, 1020}, 7);
  EXPECT_FALSE(home.owner());
  EXPECT_FALSE(away.owner());
  e.touchBegan(at(rig, Side::home, 3), 1);
  EXPECT_EQ(home.owner(), 1);
  // A second finger on the same side is ignored while the first owns it...
  e.touchBegan(at(rig, Side::home, 2), 3);
  EXPECT_EQ(home.owner(), 1);
  EXPECT_EQ(home.held(), 3);
  // ...and the finger holding a home player slides over an away one without taking it.
  e.touchMoved(at(rig, Side::away, 3), 1);
  EXPECT_FALSE(away.owner());
  // The free finger slides onto an away player and takes it with a fresh charge.
  e.touchMoved(at(rig, Side::away, 1), 7);
  EXPECT_EQ(away.owner(), 7);
  EXPECT_EQ(away.held(), 1);
  EXPECT_EQ(away.holdMs(), 0);
  // A cancelled finger gives up its side only.
  e.touchCancelled(7);
  EXPECT_FALSE(away.owner());
  EXPECT_EQ(home.owner(), 1);
  // Lifted under the pause, neither side launches; both give up their fingers.
  e.touchBegan(at(rig, Side::away, 2), 8);
  e.pause();
  const Vec2 before = rig.pitch().playerVelocity(Side::away, 2);
  e.touchEnded({540, 1800}, 8);
  e.touchEnded({540, 200}, 1);
  EXPECT_EQ(rig.pitch().playerVelocity(Side::away, 2).y, before.y);
  EXPECT_FALSE(home.owner());
  EXPECT_FALSE(away.owner());
  e.resume(false);

  // At the final whistle both let go and every ring rests.
  e.touchBegan(at(rig, Side::home, 0), 1);
  e.touchBegan(at(rig, Side::away, 0), 2);
  ASSERT_TRUE(e.finishWith(1, 2));
  EXPECT_FALSE(home.held());
  EXPECT_FALSE(away.held());
  EXPECT_EQ(bodiesOf(e).awayHeld, -1);
}

// Recorded as the match scene records, played again by the replay run: two people's
// simultaneous launches come out the same in every mode.
TEST(TwoPlayers, BothPeoplesTouchesAreRecordedAndPlayAgainTheSameInEveryMode) {
  for (const char* mode : {"4-a-side", "2 vs 2", "halfline"}) {
    Physics physics;
    Random random(11);
    Replay replay;
    replay.setup = twoPlayerSetup(mode, "1 minute");
    replay.seed = 11;
    MatchEngine engine(physics, replay.setup, random);
    engine.recordInto(replay);
    engine.start(stepTimeMs(physics.steps()));
    const int perSide = engine.playersPerSide();
    for (int launch = 0; !engine.over(); ++launch) {
      const std::int64_t step = physics.steps();
      const int i = launch % perSide;
      if (step % 50 == 0) {
        engine.touchBegan(engine.pitch().playerPosition(Side::home, i), 1);
        engine.touchBegan(engine.pitch().playerPosition(Side::away, (i + 1) % perSide), 2);
      } else if (step % 50 == 35) {
        engine.touchEnded({engine.pitch().ballPosition().x, 150}, 1);
        engine.touchEnded({engine.pitch().ballPosition().x + 40, 1900}, 2);
      }
      engine.tick(stepTimeMs(step));
      if (!engine.over()) physics.step();
    }
    ASSERT_TRUE(engine.recorded()) << mode;
    std::set<std::int64_t> fingers;
    for (const ReplayInput& input : replay.inputs) fingers.insert(input.finger);
    EXPECT_EQ(fingers, (std::set<std::int64_t>{1, 2})) << mode;

    const ReplayRead read = replayFromJson(replayToJson(replay));
    ASSERT_TRUE(read.replay) << mode;
    EXPECT_TRUE(read.replay->setup.bothHuman) << mode;
    const ReplayVerdict verdict = verifyReplay(*read.replay);
    EXPECT_TRUE(verdict.agrees()) << mode;
    // Played back with a computer on the away side it would not agree: the flag is what
    // switches it off.
    Replay asQuickPlay = *read.replay;
    asQuickPlay.setup.gameCondition = std::string(gameCondition::normal);
    asQuickPlay.setup.bothHuman = false;
    EXPECT_FALSE(verifyReplay(asQuickPlay).checksumAgrees) << mode;
  }
}

TEST(TwoPlayers, TheMatchEndNamesTheWinnerAndLeadsBackToThePick) {
  struct Case {
    int home, away;
    const char* headline;
  };
  const Case cases[] = {{2, 1, "Costa Rica wins"}, {0, 3, "Spain wins"}, {1, 1, "Draw"}};
  for (const Case& c : cases) {
    MatchEndVariables ended;
    ended.gameCondition = gameCondition::twoPlayers;
    ended.matchResult = c.home > c.away ? "win" : c.home < c.away ? "lost" : "draw";
    ended.homeGoals = c.home;
    ended.awayGoals = c.away;
    ended.awayTeam = "Spain";
    const MatchEndTexts texts = describeMatchEnd(ended, "Costa_Rica");
    EXPECT_EQ(texts.headline, c.headline);
    EXPECT_EQ(texts.scoreLine, "Costa Rica " + std::to_string(c.home) + " - " + std::to_string(c.away) + " Spain");
    EXPECT_EQ(texts.buttonLabel, "Back");
    EXPECT_EQ(texts.next, AfterMatch::twoPlayerPick);
  }
}

}  // namespace
}  // namespace kv
