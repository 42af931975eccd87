// Crash consistency: a run that writes documents all the time, killed with SIGKILL at
// random instants. After every kill each document parses, no count went backwards, and
// the next start clears what the kill left and carries on.
#include "e2e_support.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <random>
#include <thread>

namespace kv {
namespace {

namespace fs = std::filesystem;

constexpr int kKills = 30;

// Volumes, quick-play settings and a quit match (the progress record), over and over.
std::string busyScript() {
  std::string script;
  for (int i = 0; i < 200; ++i)
    script +=
        "goto settings\noverlay settings.soundOptions\ntap-text \"Accept\"\n"
        "overlay settings.chooseMode\ntap-text \"Accept\"\n" +
        test::quitAMatch("Brazil", "Chile");
  return script;
}

pid_t start(const std::string& docs, const std::string& script) {
  const pid_t pid = fork();
  if (pid == 0) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    const int null = open("/dev/null", O_WRONLY);
    dup2(null, 1);
    dup2(null, 2);
    execl(KORVALO_TEST_BINARY, KORVALO_TEST_BINARY, "--headless", "--data-dir", docs.c_str(), "--resources",
          KORVALO_TEST_RESOURCES, "--script", script.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  return pid;
}

int matchesCounted(const test::TempDir& docs) {
  auto progress = nlohmann::json::parse(docs.read("progress.json"), nullptr, false);
  return progress.is_discarded() ? -1 : progress["star2"].value("total", 0) + progress["star3"].value("total", 0);
}

TEST(CrashConsistency, KilledAtRandomInstantsEveryDocumentStaysWholeAndTheNextStartGoesOn) {
  test::TempDir docs, work;
  work.write("busy.txt", busyScript());
  work.write("next.txt", "print var mode\nframes 1\n");
  const auto seed = static_cast<unsigned>(std::chrono::steady_clock::now().time_since_epoch().count());
  std::mt19937 random(seed);
  int counted = 0, temporariesLeft = 0;
  for (int kill = 0; kill < kKills; ++kill) {
    const pid_t pid = start(docs.path(), work.file("busy.txt"));
    std::this_thread::sleep_for(std::chrono::milliseconds(std::uniform_int_distribution<int>(20, 400)(random)));
    ::kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);

    for (const auto& path : test::documentsIn(docs.path())) {
      const std::string name = path.filename().string();
      if (path.extension() == ".tmp") {
        ++temporariesLeft;
        continue;
      }
      EXPECT_FALSE(nlohmann::json::parse(docs.read(name), nullptr, false).is_discarded())
          << name << " torn after kill " << kill << " (seed " << seed << ")";
    }
    if (docs.exists("progress.json")) {
      const int now = matchesCounted(docs);
      EXPECT_GE(now, counted) << "a count went back after kill " << kill << " (seed " << seed << ")";
      counted = now;
    }

    auto next = test::runScript(docs, work.read("next.txt"));
    ASSERT_EQ(next.exitCode, 0) << "the start after kill " << kill << " (seed " << seed << "): " << next.out;
    for (const auto& path : test::documentsIn(docs.path()))
      EXPECT_NE(path.extension(), ".tmp") << path << " outlived the next start";
  }
  std::printf("crash: %d kills, %d left a temporary, %d matches counted (seed %u)\n", kKills, temporariesLeft, counted,
              seed);
}

}  // namespace
}  // namespace kv
