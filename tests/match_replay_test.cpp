// Replays: the document and its bounded reader, the kept folder with its rotation, and
// playing a replay again, which must come out the same bit for bit.
#include "app_fixture.h"
#include "e2e_support.h"
#include "match_replays.h"
#include "match/replayDocuments.h"
#include "match/replayRun.h"
#include "match/replayTrack.h"
#include "platform/trace.h"

#include <sys/stat.h>

#include <filesystem>
#include <functional>

namespace kv {
namespace {

namespace fs = std::filesystem;
constexpr const char* kFirstReplayName = "replays/replay-000001.json";
using test::detail::sampleReplay;

TEST(ReplayDocument, WritesAndReadsBackTheSameReplayCompactly) {
  const Replay replay = sampleReplay();
  const Json written = replayToJson(replay);
  const ReplayRead read = replayFromJson(written);
  ASSERT_EQ(read.problem, ReplayProblem::none);
  EXPECT_EQ(replayToJson(*read.replay), written);
  EXPECT_EQ(read.replay->inputs, replay.inputs);
  EXPECT_EQ(read.replay->end, replay.end);
  // Asset paths come back from the names, never from the document.
  EXPECT_EQ(read.replay->setup.venueImage, "Images/Fields/beach_field.png");
  EXPECT_EQ(read.replay->setup.homeFlag, "Images/Teams/Peru_flag.png");
  // Whole touch points are written as whole numbers, the rest exactly.
  EXPECT_EQ(written["inputs"][0].dump(), "[4,\"began\",540,1250,-1]");
  EXPECT_EQ(written["inputs"][1].dump(), "[50,\"ended\",610.5,700.25,-1]");
  EXPECT_EQ(written["inputs"][2].dump(), "[80,\"pause\"]");
  EXPECT_EQ(written["inputs"][7].dump(), "[200,\"finish\",2,1,false]");
}

// The list and the replay command write a replay's score as the match end did: on one line,
// with the shown spellings, and a side without a team named for its end.
TEST(ReplayDocument, TheScoreLineIsTheMatchEndsOnOneLine) {
  EXPECT_EQ(replayScoreLine("Bosnia_and_Herzegovina", 2, 1, "Croacia"), "Bosnia and Herzegovina 2 - 1 Croatia");
  EXPECT_EQ(replayScoreLine("", 0, 3, "Peru"), "Home 0 - 3 Peru");
  EXPECT_EQ(replayScoreLine("Peru", 1, 1, ""), "Peru 1 - 1 Away");
}

TEST(ReplayDocument, ANewerFormatSaysSoAndAnythingUnplayableIsDamaged) {
  struct Case {
    const char* what;
    std::function<void(Json&)> change;
    ReplayProblem problem;
  };
  const std::vector<Case> cases = {
      {"format 2", [](Json& d) { d["format"] = 2; }, ReplayProblem::newerFormat},
      {"format 0", [](Json& d) { d["format"] = 0; }, ReplayProblem::damaged},
      {"no format", [](Json& d) { d.erase("format"); }, ReplayProblem::damaged},
      {"a step back", [](Json& d) { d["inputs"][1][0] = 3; }, ReplayProblem::damaged},
      {"before the start", [](Json& d) { d["start"] = 10; }, ReplayProblem::damaged},
      {"beyond the end", [](Json& d) { d["inputs"][7][0] = d["end"]["step"].get<int>() + 1; }, ReplayProblem::damaged},
      {"an unknown input", [](Json& d) { d["inputs"][2][1] = "jump"; }, ReplayProblem::damaged},
      {"a touch without a finger", [](Json& d) { d["inputs"][0].erase(4); }, ReplayProblem::damaged},
      {"a pause with a point", [](Json& d) { d["inputs"][2].push_back(1); }, ReplayProblem::damaged},
      {"a touch far off", [](Json& d) { d["inputs"][0][2] = 1e6; }, ReplayProblem::damaged},
      {"a negative step", [](Json& d) { d["inputs"][0][0] = -1; }, ReplayProblem::damaged},
      {"a fractional step", [](Json& d) { d["inputs"][0][0] = 4.5; }, ReplayProblem::damaged},
      {"a finish beyond any score", [](Json& d) { d["inputs"][7][2] = 5000; }, ReplayProblem::damaged},
      {"a random venue", [](Json& d) { d["setup"]["venue"] = "random"; }, ReplayProblem::damaged},
      {"a venue as a path", [](Json& d) { d["setup"]["venue"] = "../../etc/passwd"; }, ReplayProblem::damaged},
      {"an unknown team", [](Json& d) { d["setup"]["awayTeam"] = "Atlantis"; }, ReplayProblem::damaged},
      {"an unknown mode", [](Json& d) { d["setup"]["mode"] = "11-a-side"; }, ReplayProblem::damaged},
      {"quality 7", [](Json& d) { d["setup"]["awayQuality"] = 7; }, ReplayProblem::damaged},
      {"an unknown condition", [](Json& d) { d["setup"]["gameCondition"] = "friendly"; }, ReplayProblem::damaged},
      {"a negative seed", [](Json& d) { d["seed"] = -4; }, ReplayProblem::damaged},
      {"a short checksum", [](Json& d) { d["end"]["checksum"] = "00ff"; }, ReplayProblem::damaged},
      {"an end past an hour", [](Json& d) { d["end"]["step"] = kMaxReplaySteps + 1; }, ReplayProblem::damaged},
      {"too many inputs",
       [](Json& d) {
         for (std::size_t i = 0; i < kMaxReplayInputs; ++i) d["inputs"].push_back({200, "pause"});
       },
       ReplayProblem::damaged},
      {"no date", [](Json& d) { d.erase("date"); }, ReplayProblem::none},
      {"an empty team", [](Json& d) { d["setup"]["homeTeam"] = ""; }, ReplayProblem::none},
  };
  const Json sound = replayToJson(sampleReplay());
  for (const Case& c : cases) {
    Json d = sound;
    c.change(d);
    const ReplayRead read = replayFromJson(d);
    EXPECT_EQ(read.problem, c.problem) << c.what;
    EXPECT_EQ(read.replay.has_value(), c.problem == ReplayProblem::none) << c.what;
  }
  EXPECT_EQ(replayFromJson(std::nullopt).problem, ReplayProblem::missing);
  Json newer = sound;
  newer["format"] = 3;
  EXPECT_EQ(describeProblem(replayFromJson(newer)),
            "made by a newer version of the game (replay format 3; this one plays format 1)");
}

TEST(ReplayRun, PlayingAgainComesOutTheSameAndAnyChangeShows) {
  const Replay replay = sampleReplay();
  EXPECT_EQ(replay.end.homeGoals, 2);
  EXPECT_EQ(replay.end.awayGoals, 1);
  EXPECT_EQ(replay.end.step, 200);
  EXPECT_TRUE(verifyReplay(replay).agrees());
  EXPECT_EQ(sampleReplay().end, replay.end) << "two runs of one replay differ";

  Replay launchedHarder = replay;
  launchedHarder.inputs[1].step += 1;  // released a step later: a longer charge
  const ReplayVerdict later = verifyReplay(launchedHarder);
  EXPECT_TRUE(later.scoreAgrees);
  EXPECT_FALSE(later.checksumAgrees);

  Replay otherSeed = replay;
  otherSeed.seed += 1;
  EXPECT_FALSE(verifyReplay(otherSeed).checksumAgrees);

  Replay otherScore = replay;
  otherScore.end.homeGoals = 3;
  EXPECT_FALSE(verifyReplay(otherScore).scoreAgrees);

  // A recording whose match does not end by its recorded end never agrees, and stops there.
  Replay cut = replay;
  cut.inputs.pop_back();
  const ReplayVerdict unfinished = verifyReplay(cut);
  EXPECT_FALSE(unfinished.outcome.ended);
  EXPECT_EQ(unfinished.outcome.endStep, 200);
  EXPECT_FALSE(unfinished.agrees());

  // A pause that is never resumed stops the run where the match stood.
  Replay paused = replay;
  paused.inputs.erase(paused.inputs.begin() + 3);
  const ReplayVerdict standing = verifyReplay(paused);
  EXPECT_FALSE(standing.outcome.ended);
  EXPECT_EQ(standing.outcome.endStep, 80);
}

TEST(ReplayRun, AQuitAndAPlayedOutMatchEndWhereTheyEnded) {
  Replay replay = sampleReplay();
  using K = ReplayInputKind;
  replay.inputs = {{30, K::pause}, {30, K::quit}};
  replay.end.step = kMaxReplaySteps;
  const ReplayOutcome quit = ReplayRun(replay).finish();
  EXPECT_TRUE(quit.ended);
  EXPECT_TRUE(quit.quit);
  EXPECT_EQ(quit.endStep, 30);

  replay.inputs.clear();
  replay.setup.winCondition = "1 minute";
  const ReplayOutcome played = ReplayRun(replay).finish();
  EXPECT_TRUE(played.ended);
  EXPECT_FALSE(played.quit);
  // The first tick comes at the whistle's step, with no time passed; a minute is 3600 more.
  EXPECT_NEAR(static_cast<double>(played.endStep), 3601, 1);
}

class ReplayFolder : public test::DocumentsDir {};

TEST_F(ReplayFolder, KeepsTheLastTwentyNewestFirstAndSkipsTheDamaged) {
  Replay replay = sampleReplay();
  writeRaw("replays/notes.txt", "mine");
  for (int i = 1; i <= 23; ++i) {
    replay.end.homeGoals = i;
    char name[64];
    std::snprintf(name, sizeof name, "replays/replay-%06d.json", i);
    EXPECT_EQ(keepReplay(storage(), replay), name);
  }
  auto list = listReplays(storage());
  ASSERT_EQ(list.size(), kKeptReplays);
  EXPECT_EQ(list.front().homeGoals, 23);
  EXPECT_EQ(list.back().homeGoals, 4);
  EXPECT_FALSE(exists("replays/replay-000003.json"));
  EXPECT_TRUE(exists("replays/replay-000004.json"));
  EXPECT_EQ(readRaw("replays/notes.txt"), "mine");
  // Compact: a few hundred bytes for this short match, no indentation.
  EXPECT_LT(readRaw("replays/replay-000023.json").size(), 1000u);
  EXPECT_EQ(readRaw("replays/replay-000023.json").find("\n    "), std::string::npos);

  writeRaw("replays/replay-000010.json", "{\"format\": 1, \"torn");
  Json newer = replayToJson(replay);
  newer["format"] = 2;
  writeRaw("replays/replay-000011.json", newer.dump());
  list = listReplays(storage());
  ASSERT_EQ(list.size(), kKeptReplays - 1);
  for (const ReplayEntry& e : list) EXPECT_NE(e.name, "replays/replay-000010.json");
  const auto it = std::find_if(list.begin(), list.end(),
                               [](const ReplayEntry& e) { return e.name == "replays/replay-000011.json"; });
  ASSERT_NE(it, list.end());
  EXPECT_EQ(it->problem, ReplayProblem::newerFormat);
  EXPECT_EQ(it->format, 2);
  EXPECT_TRUE(exists("replays/replay-000010.json")) << "a damaged replay is left where it is";

  // The numbering goes on after the highest, whatever was removed or damaged.
  EXPECT_EQ(keepReplay(storage(), replay), "replays/replay-000024.json");
  EXPECT_FALSE(exists("replays/replay-000004.json"));
}

// The largest replay the recorder can keep: every input it takes, each at its longest (the
// last step, the longest name, coordinates of 17 digits with a three-digit exponent, the
// widest finger). The list and the reader take it back whole.
TEST_F(ReplayFolder, TheLargestReplayTheRecorderKeepsReadsBack) {
  Replay replay = sampleReplay();
  replay.setup.homeTeam = "Bosnia_and_Herzegovina";
  replay.setup.awayTeam = "United_Arab_Emirates";
  replay.seed = std::numeric_limits<std::uint64_t>::max();
  replay.date = std::numeric_limits<std::int64_t>::max();
  replay.end.step = kMaxReplaySteps;
  replay.end.homeGoals = replay.end.awayGoals = 999;
  const double longest = -1.2345678901234567e-100;
  replay.inputs.assign(kMaxReplayInputs, {kMaxReplaySteps, ReplayInputKind::cancelled, longest, longest,
                                          std::numeric_limits<std::int64_t>::min()});
  EXPECT_EQ(Json(longest).dump().size(), 24u);
  const std::string name = keepReplay(storage(), replay);
  ASSERT_EQ(name, kFirstReplayName);
  const auto bytes = static_cast<long>(readRaw(name).size());
  EXPECT_GT(bytes, kMaxDocumentBytes) << "not the hard case";
  EXPECT_LE(bytes, kMaxReplayBytes);
  const ReplayRead read = readReplay(storage(), name);
  ASSERT_EQ(read.problem, ReplayProblem::none);
  EXPECT_EQ(read.replay->inputs, replay.inputs);
  EXPECT_EQ(read.replay->end, replay.end);
  ASSERT_EQ(listReplays(storage()).size(), 1u);
  EXPECT_EQ(readReplayFile((dir() / name).string()).problem, ReplayProblem::none);
}

// Numbers come only from names the list reads, and a new replay never lands on another
// file: an odd name at the last number has the kept ones numbered again, in their order.
TEST_F(ReplayFolder, AnOddNameNeitherHidesNorIsWrittenOverByLaterReplays) {
  Replay replay = sampleReplay();
  replay.end.homeGoals = 7;
  writeRaw("replays/replay-000003.json", replayToJson(replay).dump());
  writeRaw("replays/replay-999999999999999.json", replayToJson(replay).dump());
  writeRaw("replays/replay-1000000000000000.json", "not a name the list reads");
  for (int goals = 1; goals <= 3; ++goals) {
    replay.end.homeGoals = goals;
    EXPECT_NE(keepReplay(storage(), replay), "") << goals;
  }
  const auto list = listReplays(storage());
  ASSERT_EQ(list.size(), 5u);
  std::vector<int> goals;
  for (const ReplayEntry& e : list) goals.push_back(e.homeGoals);
  EXPECT_EQ(goals, (std::vector<int>{3, 2, 1, 7, 7}));
  EXPECT_EQ(list.front().name, "replays/replay-000005.json");
  EXPECT_EQ(readRaw("replays/replay-1000000000000000.json"), "not a name the list reads");

  // Whatever stands at the next name stays; the replay is not kept.
  ASSERT_EQ(mkfifo((dir() / "replays/replay-000006.json").c_str(), 0644), 0);
  EXPECT_EQ(keepReplay(storage(), replay), "");
  EXPECT_EQ(std::filesystem::status(dir() / "replays/replay-000006.json").type(), fs::file_type::fifo);
  EXPECT_EQ(listReplays(storage()).size(), 5u);
}

// A "replays" that links elsewhere is not followed: nothing is written or removed there.
TEST_F(ReplayFolder, AReplaysFolderThatIsALinkKeepsNothing) {
  test::TempDir elsewhere;
  for (int i = 1; i <= 20; ++i) {
    char name[64];
    std::snprintf(name, sizeof name, "replay-%06d.json", i);
    elsewhere.write(name, replayToJson(sampleReplay()).dump());
  }
  const auto before = test::snapshot(elsewhere.path());
  fs::create_directory_symlink(elsewhere.path(), dir() / "replays");
  EXPECT_EQ(keepReplay(storage(), sampleReplay()), "");
  EXPECT_EQ(test::snapshot(elsewhere.path()), before);
}

// An oldest replay that cannot be removed: the new one is not kept, so the folder stays at
// the kept ones (and the one more a kill may leave), and the trace says why.
TEST_F(ReplayFolder, AnOldestThatWillNotGoKeepsTheFolderFromGrowing) {
  for (int i = 0; i < 20; ++i) ASSERT_NE(keepReplay(storage(), sampleReplay()), "");
  const fs::path oldest = dir() / kFirstReplayName;
  if (!test::setImmutable(oldest, true)) GTEST_SKIP() << "no immutable files here (needs root on ext4 or tmpfs)";
  test::TempDir traceDir;
  trace().open(traceDir.file("trace.jsonl"));
  std::vector<std::string> kept;
  for (int i = 0; i < 3; ++i) kept.push_back(keepReplay(storage(), sampleReplay()));
  trace().close();
  test::setImmutable(oldest, false);
  EXPECT_EQ(kept, (std::vector<std::string>(3, "")));
  EXPECT_EQ(std::distance(fs::directory_iterator(dir() / "replays"), {}), 20);
  EXPECT_NE(traceDir.read("trace.jsonl").find("the oldest replay replays/replay-000001.json could not be removed"),
            std::string::npos);
}

TEST_F(ReplayFolder, AFolderThatCannotHoldReplaysKeepsNoneAndChangesNothing) {
  writeRaw("replays", "a file where the folder should be");
  EXPECT_EQ(keepReplay(storage(), sampleReplay()), "");
  EXPECT_TRUE(listReplays(storage()).empty());
  EXPECT_EQ(readRaw("replays"), "a file where the folder should be");
  EXPECT_EQ(replayNumber("replays/replay-000042.json"), 42);
  EXPECT_EQ(replayNumber("replay-7.json"), 7);
  for (const char* name : {"replays/replay-.json", "replays/replay-12a.json", "replays/other-000001.json",
                           "replays/replay-000001.json.tmp", "replays/replay-1234567890123456.json"})
    EXPECT_EQ(replayNumber(name), -1) << name;
}

}  // namespace
}  // namespace kv

namespace kv {
namespace {

// The engine driven as the match scene drives it: inputs as they come, one tick before every
// step at the step's time, none while paused.
struct RecordingRig {
  RecordingRig() : random(21) {
    setup.mode = "4-a-side";
    setup.winCondition = "1 minute";
    setup.opponentQuality = 5;
    engine.emplace(physics, setup, random);
    replay.seed = 21;
    replay.setup = setup;
    engine->recordInto(replay);
    engine->start(stepTimeMs(physics.steps()));
  }
  void step() {
    if (!physics.paused()) engine->tick(stepTimeMs(physics.steps()));
    physics.step();
  }
  void steps(int n) {
    for (int i = 0; i < n; ++i) step();
  }
  Physics physics;
  Random random;
  MatchSetup setup;
  Replay replay;
  std::optional<MatchEngine> engine;
};

TEST(ReplayRecording, TheEngineNotesWhatChangesSomethingAndItPlaysAgainTheSame) {
  RecordingRig rig;
  using K = ReplayInputKind;
  rig.steps(3);
  rig.engine->touchMoved({290, 1320}, 4);  // no finger owns the control: changes nothing
  rig.engine->touchBegan({100, 1500}, 4);  // on nobody, but the finger now owns the control
  rig.engine->touchBegan({290, 1320}, 5);  // a second finger is ignored
  rig.steps(2);
  rig.engine->touchMoved({200, 1500}, 4);  // picks nobody
  rig.engine->touchMoved({290, 1320}, 4);  // slides onto player 1
  rig.engine->touchMoved({300, 1300}, 4);  // held already
  rig.steps(30);
  rig.engine->touchEnded({540, 700}, 4);
  rig.steps(10);
  rig.engine->pause();
  rig.engine->pause();  // already paused
  rig.steps(5);         // the world stands still: no ticks, no steps
  rig.engine->resume(false);
  rig.steps(20);
  rig.engine->touchCancelled(9);
  rig.steps(1);
  ASSERT_TRUE(rig.engine->finishWith(1, 0));
  ASSERT_TRUE(rig.engine->recorded());

  const std::vector<ReplayInput> expected = {{3, K::began, 100, 1500, 4},
                                             {3, K::began, 290, 1320, 5},
                                             {5, K::moved, 290, 1320, 4},
                                             {35, K::ended, 540, 700, 4},
                                             {45, K::pause},
                                             {45, K::resume},
                                             {65, K::cancelled, 0, 0, 9},
                                             {66, K::finish, 1, 0, 0}};
  EXPECT_EQ(rig.replay.inputs, expected);
  EXPECT_EQ(rig.replay.start, 0);
  EXPECT_EQ(rig.replay.end.step, 66);
  EXPECT_EQ(rig.replay.end.checksum, rig.physics.movingBodiesChecksum());
  // Player 1 was launched: the replay moves it the same way.
  const ReplayVerdict verdict = verifyReplay(rig.replay);
  EXPECT_TRUE(verdict.agrees());
  // Through the document and back, too.
  const ReplayRead read = replayFromJson(replayToJson(rig.replay));
  ASSERT_TRUE(read.replay);
  EXPECT_TRUE(verifyReplay(*read.replay).agrees());
}

TEST(ReplayRecording, AnEngineTickedOtherwiseThanAReplayWouldIsNotRecorded) {
  const std::vector<std::pair<const char*, std::function<void(RecordingRig&)>>> drives = {
      {"two ticks at one step",
       [](RecordingRig& r) {
         r.engine->tick(stepTimeMs(r.physics.steps()));
         r.step();
       }},
      {"a step without a tick", [](RecordingRig& r) { r.physics.step(); }},
      {"a tick off the step's time", [](RecordingRig& r) { r.engine->tick(stepTimeMs(r.physics.steps()) + 1); }},
      // Not kept either: a point the replay's reader would refuse.
      {"a touch beyond the reader's bound", [](RecordingRig& r) { r.engine->touchEnded({2e5, 900}, 1); }},
  };
  for (const auto& [what, drive] : drives) {
    RecordingRig rig;
    rig.steps(10);
    drive(rig);
    rig.steps(10);
    rig.engine->finishWith(2, 2);
    EXPECT_TRUE(rig.engine->over()) << what;
    EXPECT_FALSE(rig.engine->recorded()) << what;
  }
  RecordingRig sound;
  sound.steps(20);
  sound.engine->finishWith(2, 2);
  EXPECT_TRUE(sound.engine->recorded());
}

}  // namespace
}  // namespace kv

namespace kv {
namespace {

TEST(ReplayTrack, KeepsEveryStepsPictureTheHeaderAsItChangesAndTheGoalsWhereTheyCame) {
  Replay replay;
  replay.setup.mode = "2 vs 2";
  replay.setup.winCondition = "2 goals";
  replay.setup.opponentQuality = 1;
  replay.homeQuality = 6;
  replay.seed = 12;
  replay = test::withPlayedEnd(replay);

  ReplayTrack track(replay);
  EXPECT_EQ(track.expectedFrames(), replay.end.step + 1);
  EXPECT_TRUE(track.build(100));
  EXPECT_EQ(track.frames(), 100);
  track.buildAll();
  ASSERT_TRUE(track.complete());
  EXPECT_TRUE(track.agrees());
  EXPECT_EQ(track.frames(), track.expectedFrames());
  ASSERT_EQ(track.goals().size(), 2u);
  EXPECT_EQ(track.goals().back().frame, track.frames() - 1) << "the second goal ends the match";
  // The score in the header turns at each goal and only there; the bodies jump to the kick-off.
  for (const TrackGoal& g : track.goals()) {
    EXPECT_NE(track.header(g.frame).score, track.header(g.frame - 1).score);
    EXPECT_EQ(track.header(g.frame - 1).score, track.header(g.frame - 30).score);
    EXPECT_TRUE(track.bodies(g.frame).placed);
    const MatchBodies halfway = between(track.bodies(g.frame - 1), track.bodies(g.frame), 0.5f);
    EXPECT_EQ(halfway.ball.x, track.bodies(g.frame - 1).ball.x);
  }
  EXPECT_EQ(std::string(track.header(track.frames() - 1).score.data()),
            std::to_string(replay.end.homeGoals) + " - " + std::to_string(replay.end.awayGoals));
  // The whistle at the kick-off, the final whistle on the last frame.
  ASSERT_FALSE(track.sounds().empty());
  EXPECT_EQ(track.sounds().front().type, MatchEventType::kickOffWhistle);
  EXPECT_EQ(track.sounds().front().frame, 0);
  EXPECT_EQ(track.sounds().back().type, MatchEventType::finalWhistle);
  EXPECT_EQ(track.sounds().back().frame, track.frames() - 1);
  // Between two frames of play the bodies are drawn between them.
  const MatchBodies a = track.bodies(10), b = track.bodies(11);
  EXPECT_FLOAT_EQ(between(a, b, 0.25f).ball.y, a.ball.y + (b.ball.y - a.ball.y) * 0.25f);
}

}  // namespace
}  // namespace kv
