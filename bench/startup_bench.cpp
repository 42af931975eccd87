// Start-up to the first drawn frame, headless, and the memory the game holds afterwards.
#include "app/sessionVariables.h"
#include "app/startup.h"
#include "headlessGame.h"
#include "platform/engine.h"
#include "platform/picturePrefetch.h"
#include "scenes/registry.h"
#include "scenes/matchesHandler/replayScreen.h"
#include "scenes/sceneNames.h"
#include "scenes/ui/look.h"
#include "match/replayDocuments.h"

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <unistd.h>
#include <utility>

namespace {

double residentMegabytes() {
  long pages = 0, resident = 0;
  if (FILE* f = std::fopen("/proc/self/statm", "r")) {
    if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
    std::fclose(f);
  }
  return resident * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

void BM_HeadlessStartupToFirstFrame(benchmark::State& state) {
  char pattern[] = "/tmp/korvalo-bench-XXXXXX";
  std::string docs = mkdtemp(pattern);
  double resident = 0;
  for (auto _ : state) {
    kv::Engine engine({/*headless=*/true, false, docs, KORVALO_TEST_RESOURCES});
    std::string error;
    if (!engine.init(error)) state.SkipWithError(error.c_str());
    kv::registerScenes(engine.scenes());
    kv::startUp(engine.storage(), engine.session(), engine.audio(), kv::StartOptions{1});
    engine.scenes().gotoScene(kv::scene::mainMenu);
    engine.frame();
    engine.drawOffscreen();
    resident = residentMegabytes();
  }
  state.counters["resident_MB"] = resident;
  std::filesystem::remove_all(docs);
}
BENCHMARK(BM_HeadlessStartupToFirstFrame)->Unit(benchmark::kMillisecond)->Iterations(20);

// The anchor of the start-up above: SDL started and stopped as the game does it headless, and
// one frame of the same size cleared in the software renderer. Start-up over this is what the
// game itself adds (documents, fonts, scenes, the menu's pictures).
void BM_BareSdlInitAndOneFrame(benchmark::State& state) {
  for (auto _ : state) {
    if (SDL_Init(SDL_INIT_TIMER | SDL_INIT_EVENTS) != 0) state.SkipWithError(SDL_GetError());
    SDL_Surface* canvas = SDL_CreateRGBSurfaceWithFormat(0, 1080, 1920, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Renderer* renderer = canvas ? SDL_CreateSoftwareRenderer(canvas) : nullptr;
    if (!renderer) state.SkipWithError("no software renderer");
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    SDL_RenderPresent(renderer);
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(canvas);
    SDL_Quit();
  }
}
BENCHMARK(BM_BareSdlInitAndOneFrame)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace

namespace {

// One whole match frame (tick, physics, sync) drawn into the software renderer at 1080 x 1920,
// flags, ball, rings, nets and header included.
void BM_MatchFrameDrawn(benchmark::State& state) {
  const kv::SceneName scene = kv::scene::matchesHandler::kMatches[size_t(state.range(0))];
  {
    bench::HeadlessGame game(state, scene);
    kv::Engine& engine = game.engine();
    for (int i = 0; i < 120; ++i) engine.frame();  // past the kick-off, bodies moving
    for (auto _ : state) {
      engine.frame();
      engine.drawOffscreen();
    }
    state.SetLabel(std::string(scene));
  }
}
BENCHMARK(BM_MatchFrameDrawn)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

}  // namespace

namespace {

// A started game, headless, on a documents folder of its own that goes with it.
struct HeadlessGame {
  explicit HeadlessGame(benchmark::State& state) : docs(madeFolder()), engine({true, false, docs, KORVALO_TEST_RESOURCES}) {
    std::string error;
    if (!engine.init(error)) state.SkipWithError(error.c_str());
    kv::registerScenes(engine.scenes());
    kv::startUp(engine.storage(), engine.session(), engine.audio(), kv::StartOptions{1});
  }
  ~HeadlessGame() { std::filesystem::remove_all(docs); }
  static std::string madeFolder() {
    char pattern[] = "/tmp/korvalo-bench-XXXXXX";
    return mkdtemp(pattern);
  }
  const std::string docs;
  kv::Engine engine;
};

}  // namespace

namespace {

// From the tap that starts a match to its first frame drawn (the match scene built, one frame,
// drawn headless at 1080 x 1920): /0 from a screen that decoded nothing ahead, /1 from the team
// pick, where the player chose both teams (Algeria, Angola) and the venue was decoded before
// the tap on "Play" (given 200 ms here, untimed).
void BM_MatchFirstFrameAfterTheTap(benchmark::State& state) {
  const bool fromTeamPick = state.range(0) == 1;
  for (auto _ : state) {
    state.PauseTiming();
    {
      HeadlessGame game(state);
      kv::Engine& engine = game.engine;
      kv::setPicturePrefetching(true);  // as a window's engine does: this run draws its frames
      engine.session().set(kv::var::homeTeam, "Brazil");
      engine.session().set(kv::var::awayTeam, "Spain");
      engine.session().set(kv::var::field, "beach");
      engine.scenes().gotoScene(fromTeamPick ? kv::scene::chooseTeams : kv::scene::mainMenu);
      engine.frame();
      engine.drawOffscreen();
      if (fromTeamPick) {
        for (int i = 0; i < 30; ++i) engine.frame();  // a screen just on view takes no taps
        for (const auto& [x, y] : {std::pair{90.0f, 520.0f}, std::pair{990.0f, 720.0f}}) {
          engine.input().touch(kv::TouchEvent::Phase::Began, x, y, 1);
          engine.input().touch(kv::TouchEvent::Phase::Ended, x, y, 1);
          engine.frame();
        }
        usleep(200000);
      }
      state.ResumeTiming();
      engine.scenes().gotoScene(kv::scene::matchesHandler::standardMatch);
      engine.frame();
      engine.drawOffscreen();
      state.PauseTiming();
    }
    state.ResumeTiming();
  }
  state.SetLabel(fromTeamPick ? "from the team pick" : "nothing decoded ahead");
}
BENCHMARK(BM_MatchFirstFrameAfterTheTap)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace

namespace {

// From the tap that opens a replay to its first frame drawn (the replay read, its screen built
// with what the kick-off's picture needs, one frame drawn headless at 1080 x 1920), on the
// beach: /0 a row of the list tapped with nothing decoded ahead, /1 the same row where the list
// decoded its newest replays' venues while on view (given 200 ms here, untimed), /2 "Replay" on
// the match end of the match just played there (its venue already on the screen), /3 a row below
// two newer replays of other venues, timed from the finger's lift after 100 ms held on it.
void BM_ReplayFirstFrameAfterTheTap(benchmark::State& state) {
  const int from = static_cast<int>(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    {
      HeadlessGame game(state);
      kv::Engine& engine = game.engine;
      auto tap = [&](float x, float y) {
        engine.input().touch(kv::TouchEvent::Phase::Began, x, y, 1);
        engine.input().touch(kv::TouchEvent::Phase::Ended, x, y, 1);
      };
      auto settle = [&] {
        for (int i = 0; i < 30; ++i) engine.frame();  // a screen just on view takes no taps
        engine.drawOffscreen();
      };
      kv::setPicturePrefetching(from != 0);  // as a window's engine does: this run draws its frames
      float x = 540, y = kv::ui::kHeaderHeight + 85;  // the list's first row
      if (from == 2) {
        engine.session().set(kv::var::homeTeam, "Brazil");
        engine.session().set(kv::var::awayTeam, "Spain");
        engine.session().set(kv::var::field, "beach");
        engine.session().set(kv::var::winCondition, "5 minutes");
        engine.scenes().gotoScene(kv::scene::matchesHandler::standardMatch);
        for (int i = 0; i < 120; ++i) engine.frame();
        engine.drawOffscreen();
        if (!engine.scenes().current()->endMatchNow(1, 0, false)) state.SkipWithError("no match to end");
        for (int i = 0; i < 60 && !engine.scenes().overlay(); ++i) engine.frame();
        settle();
        y = 1448;  // "Replay", below the panel
      } else {
        kv::Replay replay;
        replay.setup.mode = "4-a-side";
        replay.setup.winCondition = "10 goals";
        replay.setup.venue = "beach";
        replay.setup.homeTeam = "Brazil";
        replay.setup.awayTeam = "Spain";
        replay.homeQuality = 3;
        replay.seed = 99;
        replay.end.step = 3600;
        kv::keepReplay(engine.storage(), replay);
        if (from == 3)
          for (const char* newer : {"hockey", "tennis"}) {
            replay.setup.venue = newer;
            kv::keepReplay(engine.storage(), replay);
          }
        engine.scenes().gotoScene(kv::scene::replays);
        settle();
        if (from == 1) usleep(200000);
      }
      if (from == 3) {
        y += 2 * 170;  // the third row
        engine.input().touch(kv::TouchEvent::Phase::Began, x, y, 1);
        engine.frame();
        usleep(100000);
      }
      state.ResumeTiming();
      if (from == 3)
        engine.input().touch(kv::TouchEvent::Phase::Ended, x, y, 1);
      else
        tap(x, y);
      engine.frame();
      engine.drawOffscreen();
      state.PauseTiming();
      if (engine.scenes().currentName() != std::string(kv::scene::matchesHandler::replay))
        state.SkipWithError("no replay screen");
    }
    state.ResumeTiming();
  }
  static constexpr const char* kFrom[] = {"list, nothing decoded ahead", "list, venues decoded ahead",
                                          "the match end", "list, a third venue held 0.1 s"};
  state.SetLabel(kFrom[from]);
}
BENCHMARK(BM_ReplayFirstFrameAfterTheTap)->DenseRange(0, 3)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace
