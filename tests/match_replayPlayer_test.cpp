// The replay being watched: moving on at a speed, seeking, the jumps from goal to goal, the
// sounds due and the start again from the kick-off, each the same whether the track was
// built ahead or is built as it is asked for.
#include "match_replays.h"
#include "match/replayPlayer.h"
#include "platform/clock.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

namespace kv {
namespace {

// Two computers, the home one far the better: several goals, the first after three seconds.
Replay goalsReplay() { return test::computersToThreeGoals(6, 1, 3); }

const Replay& sample() {
  static const Replay replay = goalsReplay();
  return replay;
}

std::vector<MatchEventType> typesOf(std::span<const TrackSound> sounds) {
  std::vector<MatchEventType> types;
  for (const TrackSound& s : sounds) types.push_back(s.type);
  return types;
}

constexpr double kLead = 180;  // three seconds of frames
constexpr double kFrameMs = 1000.0 / 60;

TEST(ReplayPlayer, MovesSeeksJumpsAndStartsAgainByItsRules) {
  ReplayTrack whole(sample());
  whole.buildAll();
  ASSERT_TRUE(whole.agrees());
  ASSERT_GE(whole.goals().size(), 3u);
  const std::vector<TrackGoal> goals = whole.goals();
  const auto g = [&](std::size_t i) { return static_cast<double>(goals[i].frame); };
  const double last = static_cast<double>(whole.frames() - 1);
  ASSERT_GT(g(0), kLead);
  ASSERT_GT(g(1) - kLead, g(0) + 60) << "the cases need the goals apart";

  using P = ReplayPlayer;
  struct Case {
    const char* what;
    std::function<void(P&)> steps;
    double position;
    bool playing;
  };
  const std::vector<Case> cases = {
      {"Goal > from the kick-off lands three seconds before the first goal", [](P& p) { p.jumpToNextGoal(); },
       g(0) - kLead, false},
      {"Goal > pressed again goes on to the next goal",
       [](P& p) {
         p.jumpToNextGoal();
         p.jumpToNextGoal();
       },
       g(1) - kLead, false},
      {"Goal > a frame past a landing still goes on", [&](P& p) { p.seek(g(0) - kLead + 1); p.jumpToNextGoal(); },
       g(1) - kLead, false},
      {"Goal > after the last goal stands", [&](P& p) { p.seek(g(goals.size() - 1)); p.jumpToNextGoal(); },
       g(goals.size() - 1), false},
      {"< Goal right after a jump goes to the goal before", [&](P& p) { p.seek(g(1) - kLead); p.jumpToPreviousGoal(); },
       g(0) - kLead, false},
      {"< Goal a second after landing still goes to the goal before",
       [&](P& p) { p.seek(g(1) - kLead + 60); p.jumpToPreviousGoal(); }, g(0) - kLead, false},
      {"< Goal more than a second after landing goes back before the same goal",
       [&](P& p) { p.seek(g(1) - kLead + 61); p.jumpToPreviousGoal(); }, g(1) - kLead, false},
      {"< Goal before the first goal goes to the kick-off", [&](P& p) { p.seek(g(0) - kLead); p.jumpToPreviousGoal(); },
       0, false},
      {"< Goal then Goal > comes back to the same goal",
       [&](P& p) {
         p.seek(g(1));
         p.jumpToPreviousGoal();
         p.jumpToNextGoal();
       },
       g(2) - kLead, false},
      {"a second at 1x is sixty frames", [](P& p) { p.play(); p.advance(1000); }, 60, true},
      {"at 0.5x half as far", [](P& p) { p.setSpeed(0); p.play(); p.advance(1000); }, 30, true},
      {"at 4x four times as far", [](P& p) { p.setSpeed(3); p.play(); p.advance(1000); }, 240, true},
      {"paused it stands", [](P& p) { p.play(); p.pause(); p.advance(1000); }, 0, false},
      {"a seek while playing plays on from there", [](P& p) { p.play(); p.seek(500); p.advance(kFrameMs); }, 501,
       true},
      {"a seek beyond the end stands on the final picture", [](P& p) { p.seek(1e9); }, last, false},
      {"played to the end it stops on the final picture", [&](P& p) { p.seek(last - 30); p.play(); p.advance(1000); },
       last, false},
      {"Play at the end starts again from the kick-off", [&](P& p) { p.seek(last); p.play(); }, 0, true},
      {"Play just before the end plays on", [&](P& p) { p.seek(last - 1); p.play(); }, last - 1, true},
  };
  for (const Case& c : cases) {
    // Once on a track built ahead, once on one built only as far as each step asks.
    for (const bool ahead : {true, false}) {
      ReplayPlayer player(sample());
      Clock clock;
      if (ahead) player.buildFor(1e9, clock);
      c.steps(player);
      EXPECT_DOUBLE_EQ(player.position(), c.position) << c.what << (ahead ? " (built ahead)" : "");
      EXPECT_EQ(player.playing(), c.playing) << c.what << (ahead ? " (built ahead)" : "");
    }
  }
  // A goal coming is known wherever the player stands, built ahead or not.
  ReplayPlayer fresh(sample());
  fresh.seek(g(0) - kLead);
  EXPECT_FALSE(fresh.goalWithin(1500));
  fresh.seek(g(0) - 60);
  ASSERT_TRUE(fresh.goalWithin(1500));
  EXPECT_EQ(fresh.goalWithin(1500)->frame, goals[0].frame);
  fresh.seek(g(0));
  EXPECT_NE(fresh.goalWithin(ReplayPlayer::kGoalLeadMs).value_or(TrackGoal{}).frame, goals[0].frame)
      << "a goal on the moment shown has come";
}

TEST(ReplayPlayer, SoundsWhatIsPlayedThroughOnceAndNothingOfAMomentJumpedTo) {
  ReplayTrack whole(sample());
  whole.buildAll();
  const auto goal = static_cast<double>(whole.goals()[0].frame);
  const double last = static_cast<double>(whole.frames() - 1);
  using T = MatchEventType;
  auto without = [](std::vector<T> types, T type) {
    std::erase(types, type);
    return types;
  };

  ReplayPlayer player(sample());
  player.play();
  EXPECT_EQ(typesOf(player.takeSounds()), std::vector<T>{T::kickOffWhistle}) << "the whistle of the kick-off";
  EXPECT_TRUE(player.takeSounds().empty()) << "each sound once";
  // Onto the goal's frame: not heard; played through it from before: heard once.
  player.seek(goal);
  player.advance(kFrameMs / 2);
  EXPECT_EQ(without(typesOf(player.takeSounds()), T::hit), std::vector<T>{});
  player.seek(goal - 10);
  player.advance(20 * kFrameMs);
  EXPECT_EQ(without(typesOf(player.takeSounds()), T::hit), std::vector<T>{T::goal});
  // Paused, nothing is due; playing to the end, the final whistle.
  player.pause();
  player.seek(last - 5);
  player.advance(1000);
  EXPECT_TRUE(player.takeSounds().empty());
  player.play();
  player.advance(1000);
  std::vector<T> end;
  for (const TrackSound& s : whole.sounds())
    if (s.frame > whole.frames() - 6 && s.type != T::hit) end.push_back(s.type);
  ASSERT_EQ(end.back(), T::finalWhistle);
  EXPECT_EQ(without(typesOf(player.takeSounds()), T::hit), end);
  EXPECT_TRUE(player.atEnd());
  // Play at the end: from the kick-off, with its whistle again.
  EXPECT_TRUE(player.play());
  EXPECT_EQ(typesOf(player.takeSounds()), std::vector<T>{T::kickOffWhistle});
}

TEST(ReplayPlayer, BuiltInSlicesTheTrackIsTheOneBuiltAtOnce) {
  ReplayTrack whole(sample());
  whole.buildAll();
  // Slices of a twentieth of a millisecond on the monotonic clock; and slices with no time at
  // all on a clock counted in looks (as headless runs count it), which still move on by the
  // fewest steps a slice builds, the same number every time.
  for (const bool counted : {false, true}) {
    ReplayPlayer player(sample());
    Clock clock;
    if (counted) clock.countWorkInLooks(1);
    int slices = 0;
    while (!player.track().complete()) {
      const std::int64_t before = player.track().frames();
      player.buildFor(counted ? 0 : 0.05, clock);
      if (counted && !player.track().complete()) {
        ASSERT_EQ(player.track().frames() - before, ReplayPlayer::kStepsBetweenLooks) << "slice " << slices;
      }
      ASSERT_LT(++slices, 1000000);
    }
    EXPECT_GT(slices, 1) << "a slice is bounded";
    const ReplayTrack& sliced = player.track();
    ASSERT_EQ(sliced.frames(), whole.frames());
    EXPECT_TRUE(sliced.agrees());
    for (std::int64_t f = 0; f < whole.frames(); ++f) {
      ASSERT_EQ(std::memcmp(&sliced.bodies(f), &whole.bodies(f), sizeof(MatchBodies)), 0) << "frame " << f;
      ASSERT_EQ(sliced.header(f), whole.header(f)) << "frame " << f;
    }
    ASSERT_EQ(sliced.sounds().size(), whole.sounds().size());
    ASSERT_EQ(sliced.goals().size(), whole.goals().size());
  }
}

TEST(ReplayPlayer, TheBarsTimeAndTheMatchClockAlwaysMakeTheMatchsLength) {
  Replay replay;
  replay.setup.mode = "2 vs 2";
  replay.setup.winCondition = "1 minute";
  replay.setup.opponentQuality = 2;
  replay.homeQuality = 3;
  replay.seed = 5;
  ReplayTrack track(test::withPlayedEnd(replay));
  track.buildAll();
  ASSERT_TRUE(track.agrees());
  for (std::int64_t f = 0; f < track.frames(); ++f) {
    int minutes = 0, seconds = 0;
    ASSERT_EQ(std::sscanf(track.header(f).centre.data(), "%d:%d", &minutes, &seconds), 2) << "frame " << f;
    ASSERT_EQ(minutes * 60 + seconds + ReplayPlayer::shownSeconds(f), 60) << "frame " << f;
  }
  EXPECT_EQ(ReplayPlayer::shownSeconds(0), 0);
}

}  // namespace
}  // namespace kv
