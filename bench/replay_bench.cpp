// Replays: what recording costs a frame of the match, how large a replay is per minute,
// how long playing one again takes, and how fast a replay reaches any moment of a
// ten-minute match (the track is built once, then every moment is a lookup).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <optional>
#include <random>

#include "allocations.h"
#include "match/matchEngine.h"
#include "match/replayPlayer.h"
#include "match/replayRun.h"
#include "match/replayTrack.h"
#include "platform/clock.h"
#include "platform/physics.h"
#include "platform/random.h"

namespace {

using namespace kv;

constexpr std::array<const char*, 3> kModes{"4-a-side", "2 vs 2", "halfline"};
constexpr int kFramesPerMinute = 3600;

MatchSetup setupFor(const char* mode, const char* win = "10 goals") {
  MatchSetup setup;
  setup.mode = mode;
  setup.winCondition = win;
  setup.opponentQuality = 3;
  return setup;
}

// A match driven as the match scene drives it, by a finger that launches a player about
// once a second (put down on one of its spots, held, lifted towards the top).
struct ScriptedMatch {
  ScriptedMatch(const char* mode, bool recording) : random(2024), fingers(7) {
    engine.emplace(physics, setupFor(mode), random);
    replay.inputs.reserve(4096);
    if (recording) engine->recordInto(replay);
    engine->start(stepTimeMs(physics.steps()));
  }
  void frame() {
    const int phase = static_cast<int>(physics.steps() % 60);
    if (phase == 0) {
      const Vec2 spot = modeRules(engine->setup().mode).home[1 % engine->playersPerSide()].kickOff;
      engine->touchBegan(spot, 1);
    } else if (phase == 40) {
      engine->touchEnded({std::uniform_real_distribution<double>(100, 980)(fingers), 400}, 1);
    }
    engine->tick(stepTimeMs(physics.steps()));
    physics.step();
    engine->clearEvents();
  }
  Physics physics;
  Random random;
  std::mt19937 fingers;
  Replay replay;
  std::optional<MatchEngine> engine;
};

// Recording against none, the same match: the difference is what noting inputs costs.
void BM_ScriptedFrame(benchmark::State& state) {
  const char* mode = kModes[static_cast<std::size_t>(state.range(0))];
  const bool recording = state.range(1) != 0;
  auto match = std::make_unique<ScriptedMatch>(mode, recording);
  for (auto _ : state) {
    if (match->engine->over() || match->physics.steps() >= kFramesPerMinute) {
      state.PauseTiming();
      match = std::make_unique<ScriptedMatch>(mode, recording);
      state.ResumeTiming();
    }
    match->frame();
  }
  state.SetLabel(std::string(mode) + (recording ? ", recorded" : ", not recorded"));
  // After the timing: a minute of frames, counting what they allocate.
  ScriptedMatch counted(mode, recording);
  const std::uint64_t before = bench::allocations();
  for (int f = 0; f < kFramesPerMinute && !counted.engine->over(); ++f) counted.frame();
  state.counters["allocations_per_minute"] = static_cast<double>(bench::allocations() - before);
}
BENCHMARK(BM_ScriptedFrame)->ArgsProduct({{0, 1, 2}, {0, 1}});

// The same minute once each way, in functions of their own for scripts/bench-instructions,
// which counts the instructions of each under callgrind.
[[gnu::noipa]] void playRecordedMinute(ScriptedMatch& match) {
  for (int f = 0; f < kFramesPerMinute && !match.engine->over(); ++f) match.frame();
}
[[gnu::noipa]] void playUnrecordedMinute(ScriptedMatch& match) {
  for (int f = 0; f < kFramesPerMinute && !match.engine->over(); ++f) match.frame();
}

void BM_RecordingOnce(benchmark::State& state) {
  const char* mode = kModes[static_cast<std::size_t>(state.range(0))];
  for (auto _ : state) {
    ScriptedMatch recorded(mode, true), unrecorded(mode, false);
    playRecordedMinute(recorded);
    playUnrecordedMinute(unrecorded);
    if (recorded.physics.movingBodiesChecksum() != unrecorded.physics.movingBodiesChecksum())
      state.SkipWithError("recording changed the match");
    state.counters["inputs"] = static_cast<double>(recorded.replay.inputs.size());
  }
  state.SetLabel(mode);
}
BENCHMARK(BM_RecordingOnce)->DenseRange(0, 2)->Iterations(1)->Unit(benchmark::kMillisecond);

// A recorded minute of that play, as the document it is kept as.
Replay recordedMinute(const char* mode) {
  ScriptedMatch match(mode, true);
  match.replay.setup = match.engine->setup();
  match.replay.setup.homeTeam = "Bosnia_and_Herzegovina";
  match.replay.setup.awayTeam = "Trinidad_and_Tobago";
  match.replay.seed = 2024;
  while (match.physics.steps() < kFramesPerMinute) match.frame();
  match.engine->finishWith(match.engine->homeGoals(), match.engine->awayGoals() + 1);
  return match.replay;
}

void BM_ReplayBytesPerMinute(benchmark::State& state) {
  const char* mode = kModes[static_cast<std::size_t>(state.range(0))];
  const Replay replay = recordedMinute(mode);
  std::size_t bytes = 0;
  for (auto _ : state) bytes = replayToJson(replay).dump().size() + 1;
  state.counters["bytes_per_minute"] = static_cast<double>(bytes);
  state.counters["inputs_per_minute"] = static_cast<double>(replay.inputs.size());
  state.SetLabel(mode);
}
BENCHMARK(BM_ReplayBytesPerMinute)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);

void BM_ReplayVerifyMinute(benchmark::State& state) {
  const char* mode = kModes[static_cast<std::size_t>(state.range(0))];
  Replay replay = recordedMinute(mode);
  bool agrees = true;
  for (auto _ : state) agrees = agrees && verifyReplay(replay).agrees();
  if (!agrees) state.SkipWithError("the recorded minute did not play again the same");
  state.SetLabel(mode);
}
BENCHMARK(BM_ReplayVerifyMinute)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

// Ten minutes of 4-a-side between two computers, as a replay (the home computer's quality
// in the replay): ten goals are not reached, so the replay stops at its recorded end.
Replay tenMinutes() {
  Replay replay;
  replay.setup = setupFor("4-a-side", "10 goals");
  replay.setup.opponentQuality = 1;
  replay.homeQuality = 1;
  replay.seed = 99;
  replay.end.step = 10 * kFramesPerMinute;
  return replay;
}

void BM_ReplayTrackTenMinutes(benchmark::State& state) {
  const Replay replay = tenMinutes();
  std::int64_t frames = 0;
  for (auto _ : state) {
    ReplayTrack track(replay);
    track.buildAll();
    frames = track.frames();
    benchmark::DoNotOptimize(track.bodies(frames - 1));
  }
  state.counters["frames"] = static_cast<double>(frames);
  state.counters["MB"] = static_cast<double>(frames * static_cast<std::int64_t>(sizeof(MatchBodies))) / 1e6;
}
BENCHMARK(BM_ReplayTrackTenMinutes)->Unit(benchmark::kMillisecond);

// Reaching a moment once the track is built: the picture and the header of a frame drawn
// at random over the whole ten minutes.
void BM_ReplayScrubTenMinutes(benchmark::State& state) {
  ReplayTrack track(tenMinutes());
  track.buildAll();
  std::mt19937_64 random(5);
  std::uniform_int_distribution<std::int64_t> frame(0, track.frames() - 1);
  for (auto _ : state) {
    const std::int64_t f = frame(random);
    const MatchBodies b = between(track.bodies(f), track.bodies(std::min(f + 1, track.frames() - 1)), 0.5f);
    benchmark::DoNotOptimize(b);
    benchmark::DoNotOptimize(track.header(f));
  }
}
BENCHMARK(BM_ReplayScrubTenMinutes)->Unit(benchmark::kNanosecond);

// The replay screen's building: the ten minutes in slices of 5 ms of the work clock (the
// monotonic clock, as in a window), one a frame. "slices" is the frames until the track is
// whole (15 is a quarter of a second); "longestMs" the longest slice, which must stay near its
// budget whatever the device's speed. /4 stands for a device four times slower: its 5 ms are
// 1.25 ms of this one, so the slices get a quarter of the budget, and "slowDeviceLongestMs"
// (the longest slice, four times over) is what such a device would spend of its 16.7 ms frame.
void BM_ReplayPlayerSlicesTenMinutes(benchmark::State& state) {
  constexpr double kSliceMs = 5;
  const double slower = static_cast<double>(state.range(0));
  const Replay replay = tenMinutes();
  double slices = 0, longest = 0;
  for (auto _ : state) {
    ReplayPlayer player(replay);
    Clock clock;
    slices = 0;
    longest = 0;
    while (!player.track().complete()) {
      const auto began = std::chrono::steady_clock::now();
      player.buildFor(kSliceMs / slower, clock);
      longest = std::max(longest,
                         std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - began).count());
      ++slices;
    }
    benchmark::DoNotOptimize(player.track().frames());
  }
  state.counters["slices"] = slices;
  state.counters["longestMs"] = longest;
  state.counters["slowDeviceLongestMs"] = longest * slower;
  state.SetLabel(slower == 1 ? "this device" : "a device four times slower");
}
BENCHMARK(BM_ReplayPlayerSlicesTenMinutes)->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond);

}  // namespace
