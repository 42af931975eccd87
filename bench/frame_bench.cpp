// Heap allocations in a steady frame, for a minute of the main menu, of a team list being
// scrolled and of a match: the frame itself (input, timers, physics, views) and the picture's
// fingerprint every frame, and the drawing of a frame on top.
#include "allocations.h"
#include "app/startup.h"
#include "headlessGame.h"
#include "platform/engine.h"
#include "platform/picture.h"
#include "scenes/registry.h"
#include "scenes/sceneNames.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

constexpr int kMinute = 3600;
constexpr int kDrawnFrames = 60;

void BM_SteadyFrameAllocations(benchmark::State& state) {
  static constexpr kv::SceneName kScenes[] = {kv::scene::mainMenu, kv::scene::chooseTeams,
                                              kv::scene::matchesHandler::standardMatch};
  const kv::SceneName scene = kScenes[state.range(0)];
  const bool scrolls = state.range(0) == 1;
  {
    bench::HeadlessGame game(state, scene);
    kv::Engine& engine = game.engine();
    std::uint64_t fingerprints = 0;
    // A flick of the wheel twice a second keeps the list moving, alternately down and up.
    auto frame = [&](int f) {
      if (scrolls && f % 30 == 0) engine.input().wheel(300, 1000, 0, (f / 30) % 2 ? 3.0f : -3.0f);
      engine.frame();
      fingerprints += kv::pictureFingerprint(engine.scenes().layers());
    };
    for (int f = 0; f < 120; ++f) frame(f);
    engine.drawOffscreen();  // images and texts loaded once

    std::uint64_t frameAllocations = 0;
    int frames = 0;
    for (auto _ : state) {
      const std::uint64_t before = bench::allocations();
      for (int f = 0; f < kMinute; ++f) frame(f);
      frameAllocations += bench::allocations() - before;
      frames += kMinute;
    }
    const std::uint64_t beforeDrawing = bench::allocations();
    for (int f = 0; f < kDrawnFrames; ++f) {
      frame(f);
      engine.drawOffscreen();
    }
    const std::uint64_t drawn = bench::allocations() - beforeDrawing;
    state.counters["allocations_per_minute"] = static_cast<double>(frameAllocations) * kMinute / frames;
    state.counters["drawn_frame_allocations"] = static_cast<double>(drawn) / kDrawnFrames;
    state.SetLabel(std::string(scene));
    benchmark::DoNotOptimize(fingerprints);
  }
}
BENCHMARK(BM_SteadyFrameAllocations)->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
