// The monkey over the real binary: seeded random input across every scene, in chunks of
// one process each. KORVALO_MONKEY_EVENTS and KORVALO_MONKEY_SEED make it a soak (make soak).
// A failing chunk prints its seed; the script it ran stays beside the tests to replay.
#include "monkey.h"
#include "e2e_support.h"
#include "match/replayDocuments.h"
#include "match/replayRun.h"
#include "platform/boundedJson.h"
#include "platform/scenes.h"
#include "scenes/registry.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>

namespace kv {
namespace {

// Events per process; the default 200000 make eight runs, each with its own seed and script.
constexpr long kChunkEvents = 25000;
constexpr long kCiEvents = 200000;

// atol gives 0 for text that isn't a number, so the floor of 1 keeps at least one chunk running.
long eventsToRun() {
  const char* asked = std::getenv("KORVALO_MONKEY_EVENTS");
  return asked ? std::max(1L, std::atol(asked)) : kCiEvents;
}

// An explicit seed wins. Without one, a soak takes the clock so that each covers new ground, while
// a plain run keeps one fixed seed and so repeats the same scripts.
std::uint64_t firstSeed() {
  if (const char* asked = std::getenv("KORVALO_MONKEY_SEED")) return std::strtoull(asked, nullptr, 10);
  return std::getenv("KORVALO_MONKEY_EVENTS")
             ? static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count())
             : 20261223;
}

std::vector<std::string> registeredScenes() {
  SceneManager scenes;
  registerScenes(scenes);
  return scenes.names();
}

// monkeyScript writes no goto for a name that matches no row, so an uncovered scene would go
// unvisited without a word; this test makes that gap visible.
TEST(Monkey, EveryRegisteredSceneHasAWayIn) {
  for (const std::string& name : registeredScenes()) {
    bool covered = false;
    for (const auto& row : test::monkeyScenes()) covered = covered || test::monkeyCovers(row, name);
    EXPECT_TRUE(covered) << name << " needs a row in tests/monkey.h";
  }
}

TEST(Monkey, RandomInputAcrossEverySceneLeavesWholeDocuments) {
  const std::vector<std::string> scenes = registeredScenes();
  const long events = eventsToRun();
  const std::uint64_t seed = firstSeed();
  long done = 0, chunks = 0, replays = 0, twoPlayerReplays = 0;
  std::printf("monkey: %ld events from seed %llu\n", events, static_cast<unsigned long long>(seed));
  // Flushed now so the seed is already on screen if a run below hangs or takes the test down.
  std::fflush(stdout);
  // Chunks take consecutive seeds and the last is cut to what is left: 60000 events from seed 7
  // run as 25000, 25000 and 10000 with seeds 7, 8 and 9.
  for (std::uint64_t chunk = seed; done < events; ++chunk) {
    const long now = std::min(kChunkEvents, events - done);
    const std::string script = test::monkeyScript(chunk, now, scenes);
    const std::string kept = "monkey-" + std::to_string(chunk) + ".txt";
    // The unnamed stream closes at the end of this statement, so the script is whole on disk
    // before the run starts.
    std::ofstream(kept) << script;  // for a replay, should the run below never return
    // A fresh directory per chunk, so whatever is found in it afterwards came from this seed.
    test::TempDir docs;
    auto r = test::runScript(docs, script, "--seed " + std::to_string(chunk));
    // A fatal check: it leaves the test before the remove below, which is what keeps the script.
    ASSERT_EQ(r.exitCode, 0) << "monkey seed " << chunk << " (" << now << " events) failed; replay with\n  "
                             << KORVALO_TEST_BINARY << " --headless --script "
                             << std::filesystem::absolute(kept).string() << "\n"
                             << r.out.substr(0, 4000);
    // The lock file is no JSON document; every other file, at any depth, must parse.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(docs.path())) {
      if (entry.is_directory() || entry.path().filename() == kLockFile) continue;
      std::ifstream in(entry.path());
      std::stringstream text;
      text << in.rdbuf();
      EXPECT_TRUE(parseBoundedJson(text.str())) << "monkey seed " << chunk << ": " << entry.path();
    }
    // Every match the monkey played (or quit) plays again to the same end.
    const Storage storage(docs.path(), docs.path());
    for (const ReplayEntry& entry : listReplays(storage)) {
      const ReplayRead read = readReplay(storage, entry.name);
      // Fatal because the lines below dereference the replay.
      ASSERT_TRUE(read.replay) << "monkey seed " << chunk << ": " << entry.name;
      EXPECT_TRUE(verifyReplay(*read.replay).agrees())
          << "monkey seed " << chunk << ": " << entry.name << " plays again otherwise\n"
          << docs.read(entry.name).substr(0, 2000);
      ++replays;
      twoPlayerReplays += read.replay->setup.bothHuman;
    }
    std::filesystem::remove(kept);
    done += now;
    ++chunks;
  }
  std::printf("monkey: %ld events in %ld runs from seed %llu, %ld replays verified (%ld of two players)\n", done,
              chunks, static_cast<unsigned long long>(seed), replays, twoPlayerReplays);
}

}  // namespace
}  // namespace kv
