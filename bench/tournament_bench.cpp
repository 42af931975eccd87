// The tournament's steps without a screen, each with its document reads and writes through
// the real storage (temporary file, flush to disk, rename): creation, the group and
// knockout round simulations and applications, leaving the group stage, the continuation.
// Goal: each well under a frame (2 ms).
#include "app/progress.h"
#include "app/sessionVariables.h"
#include "competition/competitionMatch.h"
#include "competition/tournamentSteps.h"
#include "platform/random.h"
#include "platform/session.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <unistd.h>

namespace {

using kv::Json;

// A documents folder holding a tournament at a given stage, restored between iterations.
struct Stage {
  Stage() : docs(makeDir()), storage(docs, KORVALO_TEST_RESOURCES) { kv::createProgressIfMissing(storage); }
  ~Stage() { std::filesystem::remove_all(docs); }
  // KORVALO_BENCH_DOCS names another folder (a RAM disk, to leave the disk's flushes out).
  static std::string makeDir() {
    const char* base = std::getenv("KORVALO_BENCH_DOCS");
    std::string pattern = std::string(base ? base : "/tmp") + "/korvalo-bench-XXXXXX";
    return mkdtemp(pattern.data());
  }
  void create() {
    storage.writeDocument(kv::kNewTournamentDocument, {{"team", "Brazil"}, {"winCondition", "1 minute"}});
    kv::createTournament(storage, random);
  }
  // Plays rounds with the player winning each match 3-0.
  void groupRound() {
    kv::simulateGroupRoundStep(storage, session, random);
    session.set(kv::var::homeGoals, 3);
    session.set(kv::var::awayGoals, 0);
    kv::recordMatchEnd(storage, session);
    kv::applyGroupRoundStep(storage);
  }
  void knockoutRound() {
    kv::simulateKnockoutStep(storage, session, random);
    session.set(kv::var::homeGoals, 2);
    session.set(kv::var::awayGoals, 1);
    kv::recordMatchEnd(storage, session);
    kv::applyKnockoutStep(storage);
  }
  void save() {
    saved.clear();
    for (auto& entry : std::filesystem::directory_iterator(docs)) {
      const std::string name = entry.path().filename().string();
      if (auto doc = storage.readDocument(name)) saved[name] = *doc;
    }
  }
  void restore() {
    for (auto& [name, doc] : saved) storage.writeDocument(name, doc);
  }

  std::string docs;
  kv::Storage storage;
  kv::Session session;
  kv::Random random{7};
  std::map<std::string, Json> saved;
};

// Runs `step` from the saved stage each iteration; the restore is not timed.
template <typename Step>
void fromStage(benchmark::State& state, Stage& stage, Step step) {
  stage.save();
  for (auto _ : state) {
    state.PauseTiming();
    stage.restore();
    state.ResumeTiming();
    step();
  }
}

// Argument 1: with the folder flushed once after the step, as the game's frame does (0
// leaves it out, to see what the flush costs).
void BM_CreateTournament(benchmark::State& state) {
  Stage stage;
  stage.create();  // a running tournament to give up each time
  stage.storage.flushFolders();
  fromStage(state, stage, [&] {
    stage.create();
    if (state.range(0)) stage.storage.flushFolders();
  });
  stage.storage.flushFolders();
}
BENCHMARK(BM_CreateTournament)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_GroupRoundSimulation(benchmark::State& state) {
  Stage stage;
  stage.create();
  fromStage(state, stage, [&] { kv::simulateGroupRoundStep(stage.storage, stage.session, stage.random); });
}
BENCHMARK(BM_GroupRoundSimulation)->Unit(benchmark::kMicrosecond);

void BM_GroupRoundApplication(benchmark::State& state) {
  Stage stage;
  stage.create();
  kv::simulateGroupRoundStep(stage.storage, stage.session, stage.random);
  fromStage(state, stage, [&] { kv::applyGroupRoundStep(stage.storage); });
}
BENCHMARK(BM_GroupRoundApplication)->Unit(benchmark::kMicrosecond);

void BM_LeaveGroupStage(benchmark::State& state) {
  Stage stage;
  stage.create();
  for (int r = 0; r < 3; ++r) stage.groupRound();
  fromStage(state, stage, [&] { kv::leaveGroupStage(stage.storage); });
}
BENCHMARK(BM_LeaveGroupStage)->Unit(benchmark::kMicrosecond);

// Argument: knockout steps already played before the one measured (0: round of 16 ... 3: final stage).
void BM_KnockoutRoundSimulation(benchmark::State& state) {
  Stage stage;
  stage.create();
  for (int r = 0; r < 3; ++r) stage.groupRound();
  kv::leaveGroupStage(stage.storage);
  for (int k = 0; k < state.range(0); ++k) stage.knockoutRound();
  fromStage(state, stage, [&] { kv::simulateKnockoutStep(stage.storage, stage.session, stage.random); });
}
BENCHMARK(BM_KnockoutRoundSimulation)->DenseRange(0, 3)->Unit(benchmark::kMicrosecond);

void BM_KnockoutRoundApplication(benchmark::State& state) {
  Stage stage;
  stage.create();
  for (int r = 0; r < 3; ++r) stage.groupRound();
  kv::leaveGroupStage(stage.storage);
  for (int k = 0; k < state.range(0); ++k) stage.knockoutRound();
  kv::simulateKnockoutStep(stage.storage, stage.session, stage.random);
  fromStage(state, stage, [&] { kv::applyKnockoutStep(stage.storage); });
}
BENCHMARK(BM_KnockoutRoundApplication)->DenseRange(0, 3)->Unit(benchmark::kMicrosecond);

void BM_Continuation(benchmark::State& state) {
  Stage stage;
  stage.create();
  for (int r = 0; r < 3; ++r) stage.groupRound();
  kv::leaveGroupStage(stage.storage);
  stage.knockoutRound();
  for (auto _ : state) benchmark::DoNotOptimize(kv::continueTournament(stage.storage));
}
BENCHMARK(BM_Continuation)->Unit(benchmark::kMicrosecond);

}  // namespace
