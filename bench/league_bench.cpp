// The league's cost: a round computed and applied with the reads and writes of its
// documents, as the two pass-through scenes do it, and a whole season of the rules alone.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <optional>

#include "app/progress.h"
#include "app/quality.h"
#include "competition/leagueFlow.h"
#include "platform/random.h"

namespace {

using namespace kv;

constexpr std::uint64_t kSeed = 2024;

struct Documents {
  Documents() {
    // KORVALO_BENCH_DOCS names another folder (a RAM disk, to leave the disk's flushes out).
    const char* base = std::getenv("KORVALO_BENCH_DOCS");
    std::string pattern = std::string(base ? base : "/tmp") + "/korvalo-bench-XXXXXX";
    dir = mkdtemp(pattern.data());
    storage.emplace(dir.string(), KORVALO_TEST_RESOURCES);
    storage->writeDocument(kNewLeagueDocument, {{"mode", "4-a-side"},
                                                {"winCondition", "3 minutes"},
                                                {"field", "neighborhood"},
                                                {"ball", "old"},
                                                {"team", "Peru"}});
    createLeague(*storage, random);
  }
  ~Documents() {
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
  std::filesystem::path dir;
  std::optional<Storage> storage;
  Random random{kSeed};
};

// Round computation and application, documents included; the record and the standings are
// set back to round 1 every 19 rounds so the season never ends. Argument 1: with the folder
// flushed once after each of the two steps, as the game's frames do (0 leaves it out).
void BM_LeagueRoundWithDocuments(benchmark::State& state) {
  Documents docs;
  const Json fresh = *docs.storage->readDocument(kLeagueRecordDocument);
  const Json freshStandings = *docs.storage->readDocument(kLeagueStandingsDocument);
  const bool flush = state.range(0) != 0;
  int round = 1;
  for (auto _ : state) {
    if (round++ > kRoundsInSeason) {
      state.PauseTiming();
      docs.storage->writeDocument(kLeagueStandingsDocument, freshStandings);
      docs.storage->writeDocument(kLeagueRecordDocument, fresh);
      docs.storage->flushFolders();
      round = 2;
      state.ResumeTiming();
    }
    if (!startRound(*docs.storage, docs.random)) state.SkipWithError("the round did not start");
    if (flush) docs.storage->flushFolders();
    if (!applyPendingRound(*docs.storage)) state.SkipWithError("the round was not applied");
    if (flush) docs.storage->flushFolders();
  }
}
BENCHMARK(BM_LeagueRoundWithDocuments)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// Nineteen rounds and the end of season, no documents.
void BM_LeagueSeasonRules(benchmark::State& state) {
  Qualities qualities;
  for (size_t i = 0; i < qualities.stars.size(); ++i) qualities.stars[i] = int(1 + i % 5);
  const NewLeague league = createDivisions(qualities, "Peru");
  Random random(kSeed);
  Divisions standings = league.standings;
  Divisions order = shuffledFixtureOrder(standings, random);
  int division = league.playerDivision;
  for (auto _ : state) {
    for (int round = 1; round <= kRoundsInSeason; ++round)
      applyRound(standings, computeRound(order, qualities, "3 minutes", round, "", random).round, round + 1);
    SeasonEnd end = endSeason(standings, qualities, "Peru", division, random);
    if (end.player.outcome == "lost") {
      standings = league.standings;
      division = league.playerDivision;
      order = shuffledFixtureOrder(standings, random);
    } else {
      standings = std::move(end.standings);
      division = end.player.division;
      order = std::move(end.fixtureOrder);
    }
    benchmark::DoNotOptimize(standings);
  }
}
BENCHMARK(BM_LeagueSeasonRules)->Unit(benchmark::kMicrosecond);

}  // namespace
