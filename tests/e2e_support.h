#pragma once
// Runs the real game binary headless on a script, in a documents folder of the test's own.
#include "platform/documentsLock.h"

#include <nlohmann/json.hpp>

#include <fcntl.h>
#include <linux/fs.h>
#include <spawn.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace kv::test {

// One line of "print texts": the text and the centre of its box.
struct ShownText {
  std::string text;
  int x = 0, y = 0;
};

struct RunResult {
  int exitCode = -1;
  std::string out;
  std::vector<nlohmann::json> trace;
  // Lines of stdout that start with a prefix ("var ", "scene ").
  std::vector<std::string> lines(const std::string& prefix) const {
    std::vector<std::string> found;
    std::stringstream in(out);
    for (std::string line; std::getline(in, line);)
      if (line.rfind(prefix, 0) == 0) found.push_back(line);
    return found;
  }
  // Each "print texts" of the run, in order; consecutive ones need another print between them.
  std::vector<std::vector<ShownText>> textBlocks() const {
    std::vector<std::vector<ShownText>> blocks;
    bool inBlock = false;
    std::stringstream in(out);
    for (std::string line; std::getline(in, line);) {
      if (line.rfind("text ", 0) != 0) {
        inBlock = false;
        continue;
      }
      if (!inBlock) blocks.emplace_back();
      inBlock = true;
      size_t end = line.rfind(' '), mid = line.rfind(' ', end - 1);
      ShownText t;
      t.text = nlohmann::json::parse(line.substr(5, mid - 5)).get<std::string>();
      t.x = std::stoi(line.substr(mid + 1, end - mid - 1));
      t.y = std::stoi(line.substr(end + 1));
      blocks.back().push_back(t);
    }
    return blocks;
  }
  // Trace events of one kind ("audio", "scene", "write"), with an op when given.
  std::vector<nlohmann::json> events(const std::string& event, const std::string& op = "") const {
    std::vector<nlohmann::json> found;
    for (auto& e : trace)
      if (e.value("event", "") == event && (op.empty() || e.value("op", "") == op)) found.push_back(e);
    return found;
  }
  // The channels a sound was played on, in order.
  std::vector<int> plays(const std::string& path) const {
    std::vector<int> channels;
    for (auto& e : events("audio", "play"))
      if (e.value("path", "") == path) channels.push_back(e.value("channel", 0));
    return channels;
  }
  // The part of the run after the script's "mark NAME" and before its next mark.
  RunResult section(const std::string& name) const {
    RunResult part;
    part.exitCode = exitCode;
    bool in = false;
    std::stringstream lines(out);
    for (std::string line; std::getline(lines, line);) {
      if (line.rfind("mark ", 0) == 0)
        in = line == "mark " + name;
      else if (in)
        part.out += line + "\n";
    }
    in = false;
    for (auto& e : trace) {
      if (e.value("event", "") == "mark")
        in = e.value("name", "") == name;
      else if (in)
        part.trace.push_back(e);
    }
    return part;
  }
  // Every scene gone to, in order.
  std::vector<std::string> scenes() const {
    std::vector<std::string> names;
    for (auto& e : events("scene")) names.push_back(e.value("name", ""));
    return names;
  }
};

// The documents of a folder: every file but the lock a running game holds there.
inline std::vector<std::filesystem::path> documentsIn(const std::string& folder) {
  std::vector<std::filesystem::path> found;
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    if (entry.path().filename() != kLockFile) found.push_back(entry.path());
  return found;
}

// Every document of a folder by name, with its bytes (its folders, such as the kept
// replays, left out).
inline std::map<std::string, std::string> snapshot(const std::string& folder) {
  std::map<std::string, std::string> all;
  for (const auto& path : documentsIn(folder)) {
    if (std::filesystem::is_directory(path)) continue;
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    all[path.filename().string()] = bytes.str();
  }
  return all;
}

// The game's command line and environment, as posix_spawn takes them.
struct GameLaunch {
  std::vector<std::string> args, environment;
  std::vector<char*> argv, envp;
  GameLaunch(const std::string& docs, const std::string& scriptPath, const std::string& seed,
             const std::vector<std::string>& extra, const std::string& tracePath) {
    args = {KORVALO_TEST_BINARY,    "--headless", "--data-dir", docs,       "--resources",
            KORVALO_TEST_RESOURCES, "--seed",     seed,         "--script", scriptPath};
    if (!tracePath.empty()) args.insert(args.end(), {"--trace", tracePath});
    for (char** e = environ; *e; ++e) environment.emplace_back(*e);
    environment.insert(environment.end(), {"SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=dummy"});
    environment.insert(environment.end(), extra.begin(), extra.end());
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    for (auto& e : environment) envp.push_back(e.data());
    envp.push_back(nullptr);
  }
};

// Starts the game headless on a script without waiting for it, its output thrown away and
// each NAME=VALUE of `environment` set for it alone. Gives the process, for finishGame.
inline pid_t startGame(const std::string& docs, const std::string& scriptPath,
                       const std::vector<std::string>& environment = {}, const std::string& seed = "7") {
  GameLaunch launch(docs, scriptPath, seed, environment, "");
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, 1, 2);
  pid_t pid = -1;
  if (posix_spawn(&pid, launch.argv[0], &actions, nullptr, launch.argv.data(), launch.envp.data()) != 0) pid = -1;
  posix_spawn_file_actions_destroy(&actions);
  return pid;
}

// A wait status as a shell gives it: the exit status, or 128 + the signal that ended it.
inline int exitStatus(int waitStatus) {
  return WIFEXITED(waitStatus) ? WEXITSTATUS(waitStatus) : 128 + WTERMSIG(waitStatus);
}

// Waits for a game of startGame: its exit status, or 128 + the signal that ended it.
inline int finishGame(pid_t pid) {
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  return exitStatus(status);
}

// Runs the game headless on a script to its end, from any thread: its status (128 + the
// signal that ended it) and everything it printed.
struct GameOutcome {
  int status = -1;
  std::string out;
};
inline GameOutcome playGame(const std::string& docs, const std::string& scriptPath, const std::string& seed,
                            const std::vector<std::string>& environment = {}, const std::string& tracePath = "") {
  GameLaunch launch(docs, scriptPath, seed, environment, tracePath);
  GameOutcome outcome;
  int pipeEnds[2];
  // Close-on-exec, so no other game started meanwhile holds the pipe open; spawned, not
  // forked, so a test that runs several at once never copies itself.
  if (pipe2(pipeEnds, O_CLOEXEC) != 0) return outcome;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], 1);
  posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], 2);
  pid_t pid = -1;
  if (posix_spawn(&pid, launch.argv[0], &actions, nullptr, launch.argv.data(), launch.envp.data()) != 0) pid = -1;
  posix_spawn_file_actions_destroy(&actions);
  close(pipeEnds[1]);
  char buffer[4096];
  for (ssize_t n; (n = read(pipeEnds[0], buffer, sizeof buffer)) != 0;) {
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) break;
    outcome.out.append(buffer, size_t(n));
  }
  close(pipeEnds[0]);
  outcome.status = pid > 0 ? finishGame(pid) : -1;
  return outcome;
}

// Where a test writes so many documents that the disk's flushes would be most of its time:
// a RAM disk when there is one (TempDir falls back to /tmp).
inline const std::string kRamDisk = "/dev/shm";

class TempDir {
public:
  // Under /tmp, or under `base` (a RAM disk, where a test writes so many documents that the
  // disk's flushes would be most of its time).
  explicit TempDir(const std::string& base = "/tmp") {
    std::string pattern = base + "/korvalo-test-XXXXXX";
    if (!mkdtemp(pattern.data())) pattern = "/tmp/korvalo-test-XXXXXX", mkdtemp(pattern.data());
    path_ = pattern;
  }
  ~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  const std::string& path() const { return path_; }
  std::string file(const std::string& name) const { return path_ + "/" + name; }
  std::string read(const std::string& name) const {
    std::ifstream in(file(name));
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  void write(const std::string& name, const std::string& text) const { std::ofstream(file(name)) << text; }
  bool exists(const std::string& name) const { return std::filesystem::exists(file(name)); }

private:
  std::string path_;
};

// Makes a file immutable (nobody may remove or change it) or lets it go again; false where
// the file system or the user's rights do not allow it.
inline bool setImmutable(const std::filesystem::path& path, bool on) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  int flags = 0;
  bool ok = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
  flags = on ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
  ok = ok && ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
  ::close(fd);
  return ok;
}

// A shell command's status (128 + the signal that ended it) and everything it printed
// (the command redirects stderr itself).
inline RunResult shellRun(const std::string& command) {
  RunResult r;
  if (FILE* p = popen(command.c_str(), "r")) {
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) r.out.append(buf, n);
    r.exitCode = exitStatus(pclose(p));
  }
  return r;
}

// The script runs with --headless --seed 7 unless extra arguments say otherwise.
inline RunResult runScript(const TempDir& docs, const std::string& script, const std::string& extra = "--seed 7") {
  TempDir work;
  work.write("script.txt", script);
  RunResult r =
      shellRun(std::string("SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy ") + KORVALO_TEST_BINARY +
               " --headless --script " + work.file("script.txt") + " --trace " + work.file("trace.jsonl") +
               " --data-dir " + docs.path() + " --resources " + KORVALO_TEST_RESOURCES + " " + extra + " 2>&1");
  std::ifstream trace(work.file("trace.jsonl"));
  for (std::string line; std::getline(trace, line);)
    if (!line.empty()) r.trace.push_back(nlohmann::json::parse(line, nullptr, false));
  return r;
}

// Script lines that start a 4-a-side quick match and leave it from the pause overlay, which
// counts a loss against the away team's stars.
inline std::string quitAMatch(const std::string& home, const std::string& away) {
  return "set homeTeam \"" + home + "\"\nset awayTeam \"" + away +
         "\"\n"
         "goto matchesHandler.standardMatch\nwait 500\nkey escape\nframes 1\n"
         "tap-text \"Quit match\"\nframes 1\n";
}

}  // namespace kv::test
