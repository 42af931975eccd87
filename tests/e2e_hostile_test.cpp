// The real binary against a hostile command line and a hostile machine: bad options,
// a file-size limit, signals from outside, and a second game on the same documents.
#include "e2e_support.h"

#include <gtest/gtest.h>

#include <signal.h>

#include <chrono>
#include <map>
#include <sstream>
#include <thread>

namespace kv {
namespace {

test::RunResult shell(const std::string& command) {
  return test::shellRun("SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy " + command + " 2>&1");
}

std::string game() { return std::string(KORVALO_TEST_BINARY) + " --headless --resources " + KORVALO_TEST_RESOURCES; }

TEST(HostileCommandLine, EveryBadCommandLineSaysOneLineAndFails) {
  test::TempDir work;
  work.write("file", "x");
  work.write("script.txt", "frames 1\n");
  std::filesystem::create_directory(work.file("folder"));
  struct Case {
    std::string options;
    const char* message;
  } cases[] = {
      {"--data-dir " + work.file("file"), "--data-dir"},
      {"--data-dir " + work.file("file") + "/under", "--data-dir"},
      {"--data-dir /proc", "cannot be written"},
      {"--data-dir ''", "--data-dir needs a value"},
      {"--script " + work.file("folder"), "is a folder"},
      {"--script ''", "--script needs a value"},
      {"--script " + work.file("missing.txt"), "cannot be read"},
      {"--seed 18446744073709551616", "--seed needs a whole number"},
      {"--seed ' -1'", "--seed needs a whole number"},
      {"--seed 12x", "--seed needs a whole number"},
      {"--resources " + work.file("missing"), "no such folder"},
      {"--resources " + work.file("folder"), "holds no data/resetDifficult.json"},
      {"--trace", "--trace needs a value"},
      {"--colour red", "unknown option --colour"},
  };
  for (const Case& c : cases) {
    // The resources named last win over the default ones.
    auto o = shell(game() + " --data-dir " + work.path() + "/docs " + c.options);
    EXPECT_EQ(o.exitCode, 2) << c.options << "\n" << o.out;
    EXPECT_NE(o.out.find(c.message), std::string::npos) << c.options << "\n" << o.out;
    EXPECT_EQ(std::count(o.out.begin(), o.out.end(), '\n'), 1) << c.options << "\n" << o.out;
  }
  EXPECT_EQ(shell(game() + " --data-dir " + work.file("docs") + " --seed 18446744073709551615 --script " +
                  work.file("script.txt"))
                .exitCode,
            0);
}

TEST(HostileMachine, AFileSizeLimitFailsTheWriteAndLeavesNoTemporary) {
  test::TempDir docs, work;
  work.write("script.txt", "print scene\n");
  // Not a byte more: the first progress record cannot be written, and the main menu says
  // so as after any failed write.
  auto o = shell("bash -c 'ulimit -f 0; exec " + game() + " --data-dir " + docs.path() + " --script " +
                 work.file("script.txt") + "'");
  EXPECT_EQ(o.exitCode, 0) << o.out;
  EXPECT_EQ(o.out, "scene mainMenu\noverlay notSaved\n");
  EXPECT_FALSE(docs.exists("progress.json"));
  EXPECT_FALSE(docs.exists("progress.json.tmp"));
}

TEST(HostileMachine, TermAndIntEndAHeadlessRunPromptlyAndWhole) {
  for (const char* signal : {"TERM", "INT"}) {
    test::TempDir docs, work;
    // The volumes written over and over, far longer than the signal's wait.
    std::string script = "goto settings\n";
    for (int i = 0; i < 20000; ++i) script += "overlay settings.soundOptions\ntap-text \"Accept\"\nframes 30\n";
    work.write("script.txt", script);
    // Still running after ten seconds means the signal was ignored: then SIGKILL (137).
    auto o = shell(std::string("timeout --preserve-status -k 10 -s ") + signal + " 1 " + game() + " --data-dir " +
                   docs.path() + " --script " + work.file("script.txt"));
    EXPECT_EQ(o.exitCode, 128 + (std::string(signal) == "TERM" ? SIGTERM : SIGINT)) << signal << "\n" << o.out;
    for (const auto& path : test::documentsIn(docs.path())) {
      EXPECT_EQ(path.extension(), ".json") << path;
      EXPECT_FALSE(nlohmann::json::parse(docs.read(path.filename()), nullptr, false).is_discarded()) << path;
    }
  }
}

// A power cut must not undo a rename the game acted on: the folder is flushed after the
// documents are renamed into it, once for a step however many it wrote. Seen in the
// system calls of a tournament's creation (its wizard writes at each page, the creation
// several documents in one step).
TEST(HostileMachine, RenamedDocumentsHaveTheirFolderFlushedOncePerStep) {
  if (shell("strace -o /dev/null true").exitCode != 0) GTEST_SKIP() << "no strace here";
  test::TempDir docs, work;
  std::string script = "goto tournamentHandler.tournament\ntap-text \"New\"\n";
  for (int page = 0; page < 4; ++page) script += "tap-text \"Accept\"\n";
  work.write("script.txt", script + "tap-text \"Argentina\"\ntap-text \"Play\"\n");
  // (The leak checker of a sanitizer build cannot run under a tracer.)
  auto o = shell(
      "ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0 strace -f -qq -e trace=openat,fsync,rename -o " +
      work.file("calls.txt") + " " + game() + " --data-dir " + docs.path() + " --script " + work.file("script.txt"));
  ASSERT_EQ(o.exitCode, 0) << o.out;
  ASSERT_TRUE(docs.exists("tournament_tournament.json"));
  std::map<std::string, bool> folderFd;  // by "pid fd": opened on the documents folder
  int renames = 0, flushes = 0, renamesSinceFlush = 0;
  std::stringstream calls(work.read("calls.txt"));
  for (std::string line; std::getline(calls, line);) {
    const std::string pid = line.substr(0, line.find(' '));
    if (line.find("openat(") != std::string::npos && line.find(" = ") != std::string::npos) {
      const std::string fd = line.substr(line.rfind(" = ") + 3);
      folderFd[pid + " " + fd] = line.find("\"" + docs.path() + "\", O_RDONLY") != std::string::npos &&
                                 line.find("O_DIRECTORY") != std::string::npos;
    } else if (line.find("rename(\"" + docs.path() + "/") != std::string::npos && line.ends_with(" = 0")) {
      ++renames;
      ++renamesSinceFlush;
    } else if (const auto at = line.find("fsync("); at != std::string::npos && line.ends_with(" = 0")) {
      const std::string fd = line.substr(at + 6, line.find(')', at) - at - 6);
      if (folderFd[pid + " " + fd]) {
        ++flushes;
        renamesSinceFlush = 0;
      }
    }
  }
  EXPECT_GT(renames, 6);
  EXPECT_GE(flushes, 1);
  EXPECT_LT(flushes, renames) << "flushed once per document";
  EXPECT_EQ(renamesSinceFlush, 0) << "renamed after the last flush";
}

// Two games on one folder would each write back what they read and lose the other's
// counts: the second refuses in one line and leaves every document as the first has it;
// once the first is killed its lock is gone and the next start plays.
TEST(HostileMachine, ASecondGameOnTheSameDocumentsRefusesAndWritesNothing) {
  test::TempDir docs, work;
  std::string idle = "goto settings\noverlay settings.soundOptions\ntap-text \"Accept\"\n";
  for (int i = 0; i < 2000; ++i) idle += "frames 216000\n";  // idle frames: far longer than the test
  work.write("idle.txt", idle);
  work.write("busy.txt", "goto settings\noverlay settings.soundOptions\ntap-text \"Accept\"\n" +
                             test::quitAMatch("Brazil", "Chile"));
  const pid_t first = test::startGame(docs.path(), work.file("idle.txt"));
  for (int i = 0; i < 1000 && !docs.exists("audio.json"); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  ASSERT_TRUE(docs.exists("audio.json"));
  const auto before = test::snapshot(docs.path());

  for (const char* extra : {"", " --seed 3"}) {
    auto o = shell(game() + " --data-dir " + docs.path() + extra + " --script " + work.file("busy.txt"));
    EXPECT_EQ(o.exitCode, 2) << o.out;
    EXPECT_EQ(o.out, "korvalo: Korvalo is already running with these documents.\n");
  }
  EXPECT_EQ(test::snapshot(docs.path()), before);
  size_t files = 0;
  for (auto it = std::filesystem::directory_iterator(docs.path()); it != std::filesystem::directory_iterator(); ++it)
    ++files;
  EXPECT_EQ(files, before.size() + 1);  // the documents and the lock, nothing left by the second game

  ::kill(first, SIGKILL);
  EXPECT_EQ(test::finishGame(first), 128 + SIGKILL);
  auto next = shell(game() + " --data-dir " + docs.path() + " --script " + work.file("busy.txt"));
  EXPECT_EQ(next.exitCode, 0) << next.out;
  EXPECT_NE(test::snapshot(docs.path()), before);  // it played: the quit match is counted
}

}  // namespace
}  // namespace kv
