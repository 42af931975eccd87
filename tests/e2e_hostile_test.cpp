// The real binary against a hostile command line and a hostile machine: bad options,
// a file-size limit, signals from outside, and a second game on the same documents.
#include "e2e_support.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <map>
#include <sstream>
#include <thread>

namespace kv {
namespace {

test::RunResult shell(const std::string& command) {
  return test::shellRun("SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy " + command + " 2>&1");
}

std::string game() { return std::string(KORVALO_TEST_BINARY) + " --headless --resources " + KORVALO_TEST_RESOURCES; }

// A shell command started without waiting for it, its output thrown away; the process is
// the command's own (exec), for kill and finishGame.
pid_t startCommand(const std::string& command) {
  const std::string line = "SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy exec " + command;
  const char* argv[] = {"/bin/sh", "-c", line.c_str(), nullptr};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, 1, 2);
  pid_t pid = -1;
  if (posix_spawn(&pid, argv[0], &actions, nullptr, const_cast<char**>(argv), environ) != 0) pid = -1;
  posix_spawn_file_actions_destroy(&actions);
  return pid;
}

// Waits for a process to end within a bound far beyond any prompt exit: its status, or -1
// when it was still running (it is then killed).
int finishWithin(pid_t pid, std::chrono::seconds bound) {
  const auto until = std::chrono::steady_clock::now() + bound;
  for (int status = 0; std::chrono::steady_clock::now() < until;) {
    if (waitpid(pid, &status, WNOHANG) == pid) return test::exitStatus(status);
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  ::kill(pid, SIGKILL);
  test::finishGame(pid);
  return -1;
}

// A script that waits on the sound options, far longer than any test.
std::string idleScript() {
  std::string idle = "goto settings\noverlay settings.soundOptions\ntap-text \"Accept\"\n";
  for (int i = 0; i < 2000; ++i) idle += "frames 216000\n";
  return idle;
}

TEST(HostileCommandLine, EveryBadCommandLineSaysOneLineAndFails) {
  namespace fs = std::filesystem;
  test::TempDir work;
  work.write("file", "x");
  work.write("script.txt", "frames 1\n");
  fs::create_directory(work.file("folder"));
  // Documents a trace must never land on, however its path reaches them.
  fs::create_directories(work.file("docs/replays"));
  work.write("docs/progress.json", "{\"the\": \"progress record\"}");
  work.write("docs/replays/replay-000001.json", "{\"a\": \"replay\"}");
  const auto documents = test::snapshot(work.file("docs")), replays = test::snapshot(work.file("docs/replays"));
  fs::create_symlink(work.file("docs/progress.json"), work.file("link"));
  fs::create_symlink(work.file("docs/replays/replay-000002.json"), work.file("dangling"));
  fs::create_hard_link(work.file("docs/progress.json"), work.file("hard"));
  fs::create_hard_link(work.file("docs/replays/replay-000001.json"), work.file("hard-replay"));
  work.write("long-line.txt", "frames 1\n# " + std::string(std::size_t{2} << 20, '-') + "\nframes 1\n");
  const std::string noLocks = std::string("ASAN_OPTIONS=verify_asan_link_order=0 LD_PRELOAD=") + KORVALO_TEST_NO_LOCKS;
  struct Case {
    std::string options;
    const char* message;
    std::string before = "";  // words before the game's: its environment, or a pipe into it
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
      // Scripts that never end, or whose lines do not, are refused at a stated bound.
      {"--script /dev/zero", "script line 1: longer than 1048576 bytes (1 MiB), the most a line may hold"},
      {"--script " + work.file("long-line.txt"), "script line 2: longer than 1048576 bytes"},
      {"--script /dev/stdin", "the script is longer than 8388608 bytes (8 MiB)", "yes '# a comment' | "},
      // A trace never lands where the game reads.
      {"--trace " + work.file("docs/progress.json"), "lies in the documents folder"},
      {"--trace " + work.file("docs/replays/../replays/new.jsonl"), "lies in the documents folder"},
      {"--trace " + work.file("link"), "lies in the documents folder"},
      {"--trace " + work.file("dangling"), "lies in the documents folder"},
      {"--trace " + work.file("hard"), "is the document progress.json of the folder in use"},
      {"--trace " + work.file("hard-replay"), "is the document replays/replay-000001.json"},
      {"--script " + work.file("script.txt") + " --trace " + work.file("script.txt"), "is the script being read"},
      // A folder that cannot be locked at all is not played unlocked.
      {"--script " + work.file("script.txt"), "cannot be locked against a second game", noLocks + " "},
  };
  for (const Case& c : cases) {
    // The resources named last win over the default ones.
    auto o = shell(c.before + game() + " --data-dir " + work.path() + "/docs " + c.options);
    EXPECT_EQ(o.exitCode, 2) << c.options << "\n" << o.out;
    EXPECT_NE(o.out.find(c.message), std::string::npos) << c.options << "\n" << o.out;
    EXPECT_EQ(std::count(o.out.begin(), o.out.end(), '\n'), 1) << c.options << "\n" << o.out;
  }
  EXPECT_EQ(test::snapshot(work.file("docs")), documents);
  EXPECT_EQ(test::snapshot(work.file("docs/replays")), replays);
  EXPECT_FALSE(fs::exists(work.file("docs/replays/new.jsonl")));
  EXPECT_EQ(work.read("script.txt"), "frames 1\n");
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
  std::map<std::string, std::string> unfinished;  // by pid: a call another thread's cut in two
  for (std::string line; std::getline(calls, line);) {
    const std::string pid = line.substr(0, line.find(' '));
    if (const auto cut = line.find(" <unfinished ...>"); cut != std::string::npos) {
      unfinished[pid] = line.substr(0, cut);
      continue;
    }
    if (const auto resumed = line.find(" resumed>"); resumed != std::string::npos && unfinished.count(pid)) {
      line = unfinished[pid] + line.substr(resumed + 9);
      unfinished.erase(pid);
    }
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
  work.write("idle.txt", idleScript());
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

// One game per folder without exception: whatever stands at the lock file's name, the
// first game takes a lock every later one meets, and leaves the name as it found it.
TEST(HostileMachine, WhateverStandsAtTheLockASecondGameIsKeptOut) {
  namespace fs = std::filesystem;
  // As root the lock file left by another user is tested as that other user's game.
  const bool root = ::geteuid() == 0;
  // (Another user may also be kept from the game itself: a build inside a folder only root
  // may enter, as a private temporary folder is.)
  const auto canRunAsAnotherUser = [] {
    test::TempDir probe;
    fs::permissions(probe.path(), fs::perms(0777));
    return test::shellRun("setpriv --reuid=65534 --regid=65534 --clear-groups " + game() + " --data-dir " +
                          probe.path() + " --script /dev/null")
               .exitCode == 0;
  };
  const bool canDrop = !root || canRunAsAnotherUser();
  struct Case {
    const char* name;
    std::function<void(const test::TempDir& docs)> prepare;
    bool asAnotherUser = false;
  } cases[] = {
      {"a folder named korvalo.lock", [](const test::TempDir& docs) { fs::create_directory(docs.file(kLockFile)); }},
      {"a dangling link",
       [](const test::TempDir& docs) { fs::create_symlink(docs.file("gone/elsewhere"), docs.file(kLockFile)); }},
      {"a link to a file elsewhere",
       [](const test::TempDir& docs) { fs::create_symlink("/dev/null", docs.file(kLockFile)); }},
      {"a lock file this user may only read",
       [root](const test::TempDir& docs) {
         docs.write(kLockFile, "");
         // Root's own file, of a mode that lets others read it; or this user's, made read-only.
         fs::permissions(docs.file(kLockFile), root ? fs::perms(0644) : fs::perms(0444));
       },
       true},
  };
  for (const Case& c : cases) {
    if (c.asAnotherUser && !canDrop) {
      std::printf("%s: left out, root cannot run the game as another user here\n", c.name);
      continue;
    }
    test::TempDir docs, work;
    const std::string as = c.asAnotherUser && root ? "setpriv --reuid=65534 --regid=65534 --clear-groups " : "";
    fs::permissions(work.path(), fs::perms(0755));
    fs::permissions(docs.path(), fs::perms(0777));
    work.write("idle.txt", idleScript());
    work.write("busy.txt", test::quitAMatch("Brazil", "Chile"));
    c.prepare(docs);
    const auto kind = fs::symlink_status(docs.file(kLockFile)).type();
    const pid_t first = startCommand(as + game() + " --data-dir " + docs.path() + " --script " + work.file("idle.txt"));
    for (int i = 0; i < 2000 && !docs.exists("audio.json"); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    ASSERT_TRUE(docs.exists("audio.json")) << c.name;
    const auto before = test::snapshot(docs.path());

    auto second = shell(game() + " --data-dir " + docs.path() + " --script " + work.file("busy.txt"));
    EXPECT_EQ(second.exitCode, 2) << c.name << "\n" << second.out;
    EXPECT_EQ(second.out, "korvalo: Korvalo is already running with these documents.\n") << c.name;
    EXPECT_EQ(test::snapshot(docs.path()), before) << c.name;
    ::kill(first, SIGTERM);
    EXPECT_EQ(test::finishGame(first), 128 + SIGTERM) << c.name;
    EXPECT_EQ(fs::symlink_status(docs.file(kLockFile)).type(), kind) << c.name;
    EXPECT_FALSE(fs::exists(docs.file("gone"))) << c.name;
  }
}

// A FIFO named for the script or the trace waits for its other end, but unlocked, so
// another game can play meanwhile, and SIGTERM or SIGINT ends the wait at once. A pipe and
// a FIFO that is written still give their script.
TEST(HostileMachine, AFifoWaitsUnlockedAndEndsOnTermAndInt) {
  test::TempDir docs, work;
  work.write("script.txt", "print scene\n");
  ASSERT_EQ(::mkfifo(work.file("fifo").c_str(), 0600), 0);
  const std::string script = " --script " + work.file("script.txt");
  struct Case {
    std::string options;
    int signal;
  } cases[] = {
      {" --script " + work.file("fifo"), SIGTERM},
      {" --script " + work.file("fifo"), SIGINT},
      {script + " --trace " + work.file("fifo"), SIGTERM},
      {script + " --trace " + work.file("fifo"), SIGINT},
  };
  for (const Case& c : cases) {
    const pid_t first = startCommand(game() + " --data-dir " + docs.path() + c.options);
    // A whole game plays on the folder while the first one waits.
    auto other = shell(game() + " --data-dir " + docs.path() + script);
    EXPECT_EQ(other.exitCode, 0) << c.options << "\n" << other.out;
    EXPECT_EQ(other.out, "scene mainMenu\n") << c.options;
    int status = 0;
    ASSERT_EQ(waitpid(first, &status, WNOHANG), 0) << c.options << " ended without its FIFO";
    ::kill(first, c.signal);
    EXPECT_EQ(finishWithin(first, std::chrono::seconds(30)), 128 + c.signal) << c.options;
  }
  auto piped = shell("printf 'print scene\\n' | " + game() + " --data-dir " + docs.path() + " --script /dev/stdin");
  EXPECT_EQ(piped.exitCode, 0) << piped.out;
  EXPECT_EQ(piped.out, "scene mainMenu\n");
  EXPECT_EQ(shell("true | " + game() + " --data-dir " + docs.path() + " --script /dev/stdin").exitCode, 0);
  const pid_t writer = startCommand("sh -c \"printf 'print scene\\n' > " + work.file("fifo") + "\"");
  auto fed = shell(game() + " --data-dir " + docs.path() + " --script " + work.file("fifo"));
  EXPECT_EQ(fed.exitCode, 0) << fed.out;
  EXPECT_EQ(fed.out, "scene mainMenu\n");
  EXPECT_EQ(finishWithin(writer, std::chrono::seconds(30)), 0);
}

}  // namespace
}  // namespace kv
