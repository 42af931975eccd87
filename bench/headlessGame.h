#pragma once
// A headless game in a scratch documents folder, started up and on a match between Brazil
// and Spain long enough that no benchmark run sees its end; the folder goes with it.
#include "app/sessionVariables.h"
#include "app/startup.h"
#include "platform/engine.h"
#include "scenes/registry.h"
#include "scenes/sceneNames.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

namespace bench {

class HeadlessGame {
public:
  HeadlessGame(benchmark::State& state, kv::SceneName scene) : docs_(scratchFolder()) {
    engine_ = std::make_unique<kv::Engine>(kv::EngineConfig{/*headless=*/true, false, docs_, KORVALO_TEST_RESOURCES});
    std::string error;
    if (!engine_->init(error)) state.SkipWithError(error.c_str());
    kv::registerScenes(engine_->scenes());
    kv::startUp(engine_->storage(), engine_->session(), engine_->audio(), kv::StartOptions{1});
    engine_->session().set(kv::var::homeTeam, "Brazil");
    engine_->session().set(kv::var::awayTeam, "Spain");
    engine_->session().set(kv::var::winCondition, "5 minutes");
    engine_->scenes().gotoScene(scene);
  }
  ~HeadlessGame() {
    engine_.reset();
    std::filesystem::remove_all(docs_);
  }
  kv::Engine& engine() { return *engine_; }

private:
  static std::string scratchFolder() {
    char pattern[] = "/tmp/korvalo-bench-XXXXXX";
    return mkdtemp(pattern);
  }
  std::string docs_;
  std::unique_ptr<kv::Engine> engine_;
};

}  // namespace bench
