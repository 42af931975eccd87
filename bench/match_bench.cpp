// The match's cost per frame against Box2D stepping the same bodies through the same
// motion on its own, and how much match time the simulator plays per second of wall time.
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <array>
#include <memory>
#include <optional>
#include <vector>

#include "allocations.h"
#include "match/engineSimulation.h"
#include "match/matchEngine.h"
#include "platform/physics.h"
#include "platform/random.h"

namespace {

using namespace kv;

constexpr double kFrameMs = 1000.0 / 60.0;
constexpr int kRecordedFrames = 3600;  // one minute of play
constexpr std::array<const char*, 3> kModes{"4-a-side", "2 vs 2", "halfline"};
constexpr std::uint64_t kSeed = 2024;
constexpr int kQuality = 3;

// A computer-against-computer match from kick-off on the fake clock; without hits, as the
// simulator plays it.
struct Match {
  explicit Match(const char* mode, bool hits = true) : random(kSeed) {
    setup.mode = mode;
    setup.winCondition = "10 goals";
    setup.opponentQuality = kQuality;
    control.homeComputerQuality = kQuality;
    control.hits = hits;
    begin();
  }
  Match(const MatchSetup& s, const MatchControl& c, std::uint64_t seed) : random(seed), setup(s), control(c) { begin(); }
  void begin() {
    physics.setDrawnBetweenSteps(false);  // a 60 Hz display or none, as simulate and headless runs
    engine.emplace(physics, setup, random, control);
    engine->start(now);
  }
  void frame() {
    now += kFrameMs;
    engine->tick(now);
    physics.step();
    engine->clearEvents();
  }
  Physics physics;
  Random random;
  MatchSetup setup;
  MatchControl control;
  std::optional<MatchEngine> engine;
  double now = 0;
};

std::vector<b2Body*> bodiesById(b2World* world) {
  std::vector<b2Body*> bodies(static_cast<std::size_t>(world->GetBodyCount()));
  for (b2Body* b = world->GetBodyList(); b; b = b->GetNext()) bodies[b->GetUserData().pointer - 1] = b;
  return bodies;
}

// What the match tick did to one body in one frame, in Box2D's own terms.
struct BodyChange {
  int frame;
  std::size_t body;
  b2Vec2 position;
  float angle;
  b2Vec2 velocity;
  float spin;
  bool moved, launched, spun;  // which of the three the tick set
};

struct BodyState {
  b2Vec2 position, velocity;
  float angle, spin;
};

BodyState stateOf(const b2Body* b) {
  return {b->GetPosition(), b->GetLinearVelocity(), b->GetAngle(), b->GetAngularVelocity()};
}

// Plays a match (at most maxFrames, -1 for all) and notes every change the ticks made to a
// body, so Box2D alone can be put through exactly the same motion; the steps taken.
int recordTicks(const MatchSetup& setup, const MatchControl& control, std::uint64_t seed, int maxFrames,
                std::vector<BodyChange>& changes, b2Vec2& finalBall) {
  Match match(setup, control, seed);
  const auto bodies = bodiesById(match.physics.world());
  std::vector<BodyState> before(bodies.size());
  int f = 0;
  for (; f != maxFrames && !match.engine->over(); ++f) {
    for (std::size_t i = 0; i < bodies.size(); ++i) before[i] = stateOf(bodies[i]);
    match.now += kFrameMs;
    match.engine->tick(match.now);
    for (std::size_t i = 0; i < bodies.size(); ++i) {
      if (bodies[i]->GetType() != b2_dynamicBody) continue;
      const BodyState now = stateOf(bodies[i]);
      const bool moved = now.position != before[i].position || now.angle != before[i].angle;
      const bool launched = now.velocity != before[i].velocity;
      const bool spun = now.spin != before[i].spin;
      if (moved || launched || spun)
        changes.push_back({f, i, now.position, now.angle, now.velocity, now.spin, moved, launched, spun});
    }
    match.physics.step();
    match.engine->clearEvents();
  }
  finalBall = bodies[static_cast<std::size_t>(match.engine->pitch().ball())]->GetPosition();
  return static_cast<int>(match.physics.steps());  // the frame that ends a match takes no step
}

// The first minute of the benchmarks' own match, as recordTicks notes it.
std::vector<BodyChange> recordTicks(const char* mode, b2Vec2& finalBall) {
  Match shape(mode);
  std::vector<BodyChange> changes;
  recordTicks(shape.setup, shape.control, kSeed, kRecordedFrames, changes, finalBall);
  return changes;
}

// The game's match frame (hits reported, for their sound), and with /1 the simulator's.
void BM_MatchFrame(benchmark::State& state) {
  const char* mode = kModes[static_cast<std::size_t>(state.range(0))];
  const bool hits = state.range(1) == 0;
  auto match = std::make_unique<Match>(mode, hits);
  int frame = 0;
  for (auto _ : state) {
    if (frame == kRecordedFrames || match->engine->over()) {
      state.PauseTiming();
      match = std::make_unique<Match>(mode, hits);
      frame = 0;
      state.ResumeTiming();
    }
    match->frame();
    ++frame;
  }
  state.SetLabel(std::string(mode) + (hits ? "" : ", as simulated"));

  // After the timing: a minute of ticks from kick-off, counting what the tick alone allocates.
  const std::uint64_t beforeSetUp = bench::allocations();
  Match counted(mode);
  state.counters["set_up_allocations"] = static_cast<double>(bench::allocations() - beforeSetUp);
  std::uint64_t tickAllocations = 0;
  for (int f = 0; f < kRecordedFrames && !counted.engine->over(); ++f) {
    counted.now += kFrameMs;
    const std::uint64_t before = bench::allocations();
    counted.engine->tick(counted.now);
    tickAllocations += bench::allocations() - before;
    counted.physics.step();
    counted.engine->clearEvents();
  }
  state.counters["tick_allocations_per_minute"] = static_cast<double>(tickAllocations);
}
BENCHMARK(BM_MatchFrame)->ArgsProduct({{0, 1, 2}, {0, 1}});

// The recorded changes of one frame, from `next` on, put on the bare world's bodies; the
// index of the first change of a later frame.
inline std::size_t applyChanges(const std::vector<b2Body*>& bodies, const std::vector<BodyChange>& changes,
                                std::size_t next, int frame) {
  for (; next < changes.size() && changes[next].frame == frame; ++next) {
    const BodyChange& c = changes[next];
    b2Body* b = bodies[c.body];
    if (c.moved) b->SetTransform(c.position, c.angle);
    if (c.launched) b->SetLinearVelocity(c.velocity);
    if (c.spun) b->SetAngularVelocity(c.spin);
  }
  return next;
}

// Whether the bare world's ball ended where the match's did.
bool sameBall(Match& shell, const std::vector<b2Body*>& bodies, b2Vec2 expected) {
  const b2Vec2 ball = bodies[static_cast<std::size_t>(shell.engine->pitch().ball())]->GetPosition();
  return ball.x == expected.x && ball.y == expected.y;
}

void BM_BareBox2DSameMotion(benchmark::State& state) {
  const char* mode = kModes[static_cast<std::size_t>(state.range(0))];
  b2Vec2 expectedBall;
  const std::vector<BodyChange> changes = recordTicks(mode, expectedBall);
  // The same bodies, created in the same order, in a world without listener or tick.
  std::unique_ptr<Match> shell;
  auto fresh = [&] {
    shell.reset();
    shell = std::make_unique<Match>(mode);
    shell->physics.clearContactListener();
  };
  fresh();
  b2World* world = shell->physics.world();
  auto bodies = bodiesById(world);
  std::size_t next = 0;
  int frame = 0;
  bool checked = false;
  for (auto _ : state) {
    if (frame == kRecordedFrames) {
      state.PauseTiming();
      if (!checked) {
        if (!sameBall(*shell, bodies, expectedBall)) state.SkipWithError("replay diverged from the match");
        checked = true;
      }
      fresh();
      world = shell->physics.world();
      bodies = bodiesById(world);
      next = 0;
      frame = 0;
      state.ResumeTiming();
    }
    next = applyChanges(bodies, changes, next, frame);
    world->Step(kStepSeconds, kVelocityIterations, kPositionIterations);
    ++frame;
  }
  state.SetLabel(mode);
}
BENCHMARK(BM_BareBox2DSameMotion)->DenseRange(0, 2);

// The same comparison once, a minute of each, in functions of their own, so that
// scripts/bench-instructions can count the instructions each retires under callgrind: a
// count the machine's load does not move (times swing by a third and more on a busy
// machine). The match is played as the game plays it and as the simulator does (no hits).
[[gnu::noipa]] int playMatchMinute(Match& match) {
  int frames = 0;
  for (; frames < kRecordedFrames && !match.engine->over(); ++frames) match.frame();
  return frames;
}
[[gnu::noipa]] int playSimulatedMinute(Match& match) {
  int frames = 0;
  for (; frames < kRecordedFrames && !match.engine->over(); ++frames) match.frame();
  return frames;
}

[[gnu::noipa]] void stepBareMinute(b2World* world, const std::vector<b2Body*>& bodies,
                                   const std::vector<BodyChange>& changes, int frames) {
  std::size_t next = 0;
  for (int frame = 0; frame < frames; ++frame) {
    next = applyChanges(bodies, changes, next, frame);
    world->Step(kStepSeconds, kVelocityIterations, kPositionIterations);
  }
}

void BM_MatchAgainstBareBox2DOnce(benchmark::State& state) {
  const char* mode = kModes[static_cast<std::size_t>(state.range(0))];
  b2Vec2 expectedBall;
  const std::vector<BodyChange> changes = recordTicks(mode, expectedBall);
  for (auto _ : state) {
    Match match(mode);
    const int frames = playMatchMinute(match);
    Match simulated(mode, false);
    if (playSimulatedMinute(simulated) != frames) state.SkipWithError("the simulated minute went otherwise");
    Match shell(mode);
    shell.physics.clearContactListener();
    const auto bodies = bodiesById(shell.physics.world());
    stepBareMinute(shell.physics.world(), bodies, changes, frames);
    if (!sameBall(shell, bodies, expectedBall)) state.SkipWithError("replay diverged from the match");
    state.counters["frames"] = frames;
  }
  state.SetLabel(mode);
}
BENCHMARK(BM_MatchAgainstBareBox2DOnce)->DenseRange(0, 2)->Iterations(1)->Unit(benchmark::kMillisecond);

// The simulator's one-minute matches the throughput below cycles through, one seed each:
// a fixed set, so that its anchor can step exactly the same matches.
constexpr int kThroughputSeeds = 8;
SimulationOptions throughputOptions(int mode, int match) {
  SimulationOptions options;
  options.mode = kModes[static_cast<std::size_t>(mode)];
  options.winCondition = "1 minute";
  options.matches = 1;
  options.seed = 2 + static_cast<std::uint64_t>(match % kThroughputSeeds);
  return options;
}

// Match time played per second of wall time on one core ("x real time").
void BM_SimulationThroughput(benchmark::State& state) {
  double matchSeconds = 0;
  int match = 0;
  for (auto _ : state) {
    const SimulationSummary summary = runSimulation(throughputOptions(static_cast<int>(state.range(0)), match++));
    matchSeconds += summary.matchMinutes * 60;
  }
  state.counters["realTimes"] = benchmark::Counter(matchSeconds, benchmark::Counter::kIsRate);
  state.SetLabel(kModes[static_cast<std::size_t>(state.range(0))]);
}
BENCHMARK(BM_SimulationThroughput)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

// The throughput's anchor: Box2D alone stepping the same bodies through the same matches, as
// fast as it can, in the same x real time. (The matches differ in how much they collide, so
// an anchor of other matches would measure the seeds, not the simulator.)
void BM_BareBox2DSimulatedMotion(benchmark::State& state) {
  const int mode = static_cast<int>(state.range(0));
  struct Recorded {
    MatchSetup setup;
    MatchControl control;
    std::uint64_t seed = 0;
    std::vector<BodyChange> changes = {};
    b2Vec2 finalBall = {0, 0};
    int frames = 0;
    double seconds = 0;
  };
  std::vector<Recorded> recorded;
  for (int m = 0; m < kThroughputSeeds; ++m) {
    const SimulationOptions options = throughputOptions(mode, m);
    Recorded r{simulatedSetup(options), simulatedControl(options), options.seed};
    r.frames = recordTicks(r.setup, r.control, options.seed, -1, r.changes, r.finalBall);
    r.seconds = r.frames * kFrameMs / 1000;
    recorded.push_back(std::move(r));
  }
  double matchSeconds = 0;
  int match = 0;
  for (auto _ : state) {
    state.PauseTiming();
    const Recorded& r = recorded[static_cast<std::size_t>(match++ % kThroughputSeeds)];
    auto shell = std::make_unique<Match>(r.setup, r.control, r.seed);  // the same bodies, placed alike
    shell->physics.clearContactListener();
    b2World* world = shell->physics.world();
    const auto bodies = bodiesById(world);
    state.ResumeTiming();
    std::size_t next = 0;
    for (int frame = 0; frame < r.frames; ++frame) {
      next = applyChanges(bodies, r.changes, next, frame);
      world->Step(kStepSeconds, kVelocityIterations, kPositionIterations);
    }
    matchSeconds += r.seconds;
    if (!sameBall(*shell, bodies, r.finalBall)) state.SkipWithError("replay diverged from the match");
  }
  state.counters["realTimes"] = benchmark::Counter(matchSeconds, benchmark::Counter::kIsRate);
  state.SetLabel(kModes[static_cast<std::size_t>(mode)]);
}
BENCHMARK(BM_BareBox2DSimulatedMotion)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

}  // namespace
