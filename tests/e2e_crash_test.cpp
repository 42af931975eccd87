// Crash consistency. A run that writes documents all the time, killed with SIGKILL at
// random writes (drawn from a seed it prints; KORVALO_CRASH_SEED=SEED repeats a run): after
// every kill each document parses, no count went backwards, and the next start clears what
// the kill left and carries on. And the exact test: a fixed
// tournament and a fixed league season, killed at each single write of the run in turn and
// driven on, end with the reference run's documents byte for byte; the same runs with a
// full disk from each write on show the notice and, once there is space, end the same.
#include "e2e_support.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <mutex>
#include <optional>
#include <random>
#include <thread>

namespace kv {
namespace {

namespace fs = std::filesystem;

constexpr int kKills = 30;
// A kill lands at one of the busy run's first writes (about four to a round of its script).
constexpr int kLastKillWrite = 120;

// The seed of the kills: KORVALO_CRASH_SEED when set (to repeat a run), else the clock's.
unsigned crashSeed() {
  if (const char* given = std::getenv("KORVALO_CRASH_SEED"))
    return static_cast<unsigned>(std::strtoul(given, nullptr, 10));
  return static_cast<unsigned>(std::chrono::steady_clock::now().time_since_epoch().count());
}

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

int matchesCounted(const test::TempDir& docs) {
  auto progress = nlohmann::json::parse(docs.read("progress.json"), nullptr, false);
  return progress.is_discarded() ? -1 : progress["star2"].value("total", 0) + progress["star3"].value("total", 0);
}

TEST(CrashConsistency, KilledAtRandomInstantsEveryDocumentStaysWholeAndTheNextStartGoesOn) {
  test::TempDir docs(test::kRamDisk), work(test::kRamDisk);
  work.write("busy.txt", busyScript());
  work.write("next.txt", "print var mode\nframes 1\n");
  const unsigned seed = crashSeed();
  std::printf("crash: seed %u (KORVALO_CRASH_SEED=%u repeats this run)\n", seed, seed);
  std::fflush(stdout);
  std::mt19937 random(seed);
  int counted = 0, temporariesLeft = 0;
  for (int kill = 0; kill < kKills; ++kill) {
    // The game kills itself at that write, its temporary written and not yet renamed; the
    // game's own seed is fixed, so the seed alone replays every kill.
    const int write = std::uniform_int_distribution<int>(1, kLastKillWrite)(random);
    const pid_t pid =
        test::startGame(docs.path(), work.file("busy.txt"), {"KORVALO_KILL_AT_WRITE=" + std::to_string(write)});
    EXPECT_EQ(test::finishGame(pid), 128 + SIGKILL) << "not killed at write " << write << " (seed " << seed << ")";

    // The kept replays too, in their folder.
    for (const auto& entry : fs::recursive_directory_iterator(docs.path())) {
      if (entry.is_directory() || entry.path().filename() == kLockFile) continue;
      const std::string name = entry.path().string().substr(docs.path().size() + 1);
      if (entry.path().extension() == ".tmp") {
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
    for (const auto& entry : fs::recursive_directory_iterator(docs.path()))
      EXPECT_NE(entry.path().extension(), ".tmp") << entry.path() << " outlived the next start";
  }
  std::printf("crash: %d kills, %d left a temporary, %d matches counted (seed %u)\n", kKills, temporariesLeft, counted,
              seed);
}

// ---- The exact test -------------------------------------------------------------------
//
// A run is a list of steps, each one game from the main menu with a seed of its own: it goes
// to the screen the step starts on and plays it to the screen the next one starts on. The
// reference plays them in turn and keeps the documents after each. A killed run starts from
// the documents before its step, plays the step with the kill at its m-th write, then starts
// the game as a player would, taps the hub's "Continue", and finishes the step from the
// screen it lands on (a station of the step). Every simulated result comes from the step's
// seed, so a step the continuation plays again draws what the reference drew.
//
// Its documents at the end of the step must be the reference's, byte for byte. The rest of
// the run is then the reference's own: each later step is a game of its own that reads only
// those documents and its seed. The test drives a few killed runs on to the end all the same.
//
// The instants in each match are the game's rule rather than a step's: killed after the
// match's kick-off marked its round and before the match end wrote the score (the match's
// replay is written in between), the match was never finished, and the round counts it as
// the 0-5 placeholder, counted in the progress record as a quit counts it. Such a run must
// end as the run whose match was quit from the pause overlay. Killed at the kick-off's own
// mark, the match never started as far as the documents know: it ends as the quit run
// but for the loss the quit counted. The kept replays hold the date they were made, so
// their folder is the one part not compared.

using Snapshot = std::map<std::string, std::string>;

// Thousands of documents are written here: on a RAM disk when there is one.
using test::kRamDisk;

constexpr const char* kContinue = "tap-text \"Continue\"\n";
constexpr const char* kMatchMark = "match";

// The commands from a screen the continuation can land on to the end of the step.
struct Station {
  std::string scene;
  std::string commands;
  std::string script() const { return "goto " + scene + "\n" + commands; }
};
struct Step {
  std::vector<Station> stations;  // the first is where the step starts
  bool match = false;             // the player plays a match in it
  const Station* at(const std::string& scene) const {
    for (const Station& s : stations)
      if (s.scene == scene) return &s;
    return nullptr;
  }
};
struct Competition {
  std::string hub, continueLabel, view, resultsView;
  std::vector<Step> steps;
};

std::string wizard(const char* team) {
  return std::string("tap-text \"New\"\n") + "tap-text \"Accept\"\n" + "tap-text \"Accept\"\n" +
         "tap-text \"Accept\"\n" + "tap-text \"Accept\"\n" + "tap-text \"" + team + "\"\ntap-text \"Play\"\n";
}

std::string playMatch(const char* score) {
  return std::string("tap-text \"Play\"\nmark ") + kMatchMark + "\nend-match " + score + "\nframes 1\n" + kContinue +
         kContinue;
}

Step round(const std::string& view, const std::string& resultsView, const char* score) {
  return {{{view, playMatch(score)}, {resultsView, kContinue}}, true};
}

// Argentina through the groups (3-0 each) and every knockout round (2-1), to the standing
// counted on the end screen.
Competition tournament() {
  Competition c{"tournamentHandler.tournament",
                "Continue tournament",
                "tournamentHandler.groupsView",
                "tournamentHandler.groupsResultView",
                {}};
  c.steps.push_back({{{c.hub, wizard("Argentina")}}});
  for (int r = 0; r < 3; ++r) c.steps.push_back(round(c.view, c.resultsView, "3 0"));
  c.steps.push_back({{{c.view, kContinue}}});  // into the knockout
  for (int r = 0; r < 4; ++r) {
    Step step = round("tournamentHandler.knockout", "tournamentHandler.knockoutResultView", "2 1");
    // Until the knockout view is entered, the continuation shows the group view's "Continue".
    if (r == 0) step.stations.push_back({c.view, std::string(kContinue) + playMatch("2 1")});
    c.steps.push_back(step);
  }
  c.steps.push_back({{{"tournamentHandler.END", kContinue}, {c.hub, ""}}});
  return c;
}

// Argentina in division 1, 2-0 in all 19 rounds, to the next season.
Competition league() {
  Competition c{
      "leagueHandler.league", "Continue league", "leagueHandler.leagueView", "leagueHandler.roundResultView", {}};
  c.steps.push_back({{{c.hub, wizard("Argentina")}}});
  for (int r = 0; r < 19; ++r) c.steps.push_back(round(c.view, c.resultsView, "2 0"));
  c.steps.push_back({{{c.view, std::string("tap-text \"Play\"\n") + kContinue}, {"leagueHandler.END", kContinue}}});
  return c;
}

std::string seedOf(size_t step) { return std::to_string(100 + step); }

void layDown(const std::string& folder, const Snapshot& documents) {
  for (const auto& [name, bytes] : documents) std::ofstream(folder + "/" + name, std::ios::binary) << bytes;
}

// One game on a script in `folder`, the script kept in `work`.
test::GameOutcome play(const test::TempDir& work, const std::string& folder, const std::string& script, size_t step,
                       const std::vector<std::string>& environment = {}, const std::string& trace = "") {
  static std::atomic<int> scripts{0};
  const std::string path = work.file("script-" + std::to_string(scripts++) + ".txt");
  work.write(path.substr(work.path().size() + 1), script);
  return test::playGame(folder, path, seedOf(step), environment, trace);
}

struct Reference {
  std::vector<Snapshot> after;  // after[0]: before the first step
  std::vector<int> writes;      // each step's writes
  // The kick-off's mark, the first write once the match is over and the match end's score,
  // 0 without a match; killed from the one after the mark to the score, the match was never
  // finished; killed at the mark, it never started.
  std::vector<int> kickOff, matchOver, scoreWrite;
  std::vector<std::vector<std::string>> documents;  // each write's document
  bool unfinished(size_t step, int write) const {
    return scoreWrite[step] && write > kickOff[step] && write >= matchOver[step] && write <= scoreWrite[step];
  }
  bool unstarted(size_t step, int write) const { return scoreWrite[step] && write == kickOff[step]; }
};

bool isReplay(const std::string& document) { return document.rfind("replays/", 0) == 0; }

// The reference run, and with it the numbers of writes.
Reference reference(const Competition& c, const test::TempDir& work, const std::string& folder,
                    const Snapshot& start = {}) {
  Reference r;
  layDown(folder, start);
  r.after.push_back(test::snapshot(folder));
  for (size_t k = 0; k < c.steps.size(); ++k) {
    const std::string trace = work.file("trace-" + std::to_string(k) + ".jsonl");
    auto o = play(work, folder, c.steps[k].stations.front().script(), k, {}, trace);
    EXPECT_EQ(o.status, 0) << "reference step " << k << ": " << o.out;
    int writes = 0, kickOff = 0, over = 0, score = 0;
    bool inMatch = false;
    std::vector<std::string> documents;
    std::vector<int> inMatchWrites;
    std::ifstream in(trace);
    for (std::string line; std::getline(in, line);) {
      auto e = nlohmann::json::parse(line, nullptr, false);
      if (e.value("event", "") == "mark" && e.value("name", "") == kMatchMark) inMatch = true;
      if (e.value("event", "") == "matchStarted") kickOff = writes;  // its write came just before
      if (e.value("event", "") != "write") continue;
      ++writes;
      documents.push_back(e.value("document", ""));
      if (inMatch) inMatchWrites.push_back(writes);
    }
    // The kick-off's mark may come before or after the script's mark: the match is over
    // from the first write after both.
    for (int w : inMatchWrites) {
      if (w <= kickOff) continue;
      if (!over) over = w;
      if (!score && !isReplay(documents[size_t(w - 1)])) score = w;
    }
    r.writes.push_back(writes);
    r.kickOff.push_back(score ? kickOff : 0);
    r.matchOver.push_back(over);
    r.scoreWrite.push_back(score);
    r.documents.push_back(documents);
    r.after.push_back(test::snapshot(folder));
  }
  return r;
}

// What a killed or failed step leaves is continued as a player would: "Continue" on the hub,
// then the step finished from the screen it lands on. Empty when it ran as it should.
std::string continueStep(const Competition& c, const test::TempDir& work, const std::string& folder, size_t k) {
  auto landing = play(work, folder, "goto " + c.hub + "\ntap-text \"" + c.continueLabel + "\"\nprint scene\n", k);
  if (landing.status != 0) return "the continuation failed: " + landing.out;
  std::string scene;
  std::stringstream lines(landing.out);
  for (std::string line; std::getline(lines, line);)
    if (line.rfind("scene ", 0) == 0) scene = line.substr(6);
  const Station* station = c.steps[k].at(scene);
  if (!station) return "the continuation landed on " + scene + ", where the step does not go";
  auto finish = play(work, folder, station->script(), k);
  return finish.status == 0 ? "" : "finishing the step from " + scene + " failed: " + finish.out;
}

// The documents a run whose match was never finished (killed in the match) ends with: the
// run that quit the match; without the loss the quit counted when the match never started
// as far as the documents know (killed at the kick-off's mark).
Snapshot unfinishedMatch(const Competition& c, const Reference& ref, const test::TempDir& work, size_t k,
                         std::string& problem, bool started) {
  test::TempDir folder(kRamDisk);
  layDown(folder.path(), ref.after[k]);
  const Station& first = c.steps[k].stations.front();
  auto quit = play(work, folder.path(),
                   "goto " + first.scene +
                       "\ntap-text \"Play\"\nwait 500\nkey escape\nframes 1\ntap-text \"Quit match\"\nframes 1\n",
                   k);
  if (quit.status != 0) problem = "quitting failed: " + quit.out;
  if (problem.empty()) problem = continueStep(c, work, folder.path(), k);
  Snapshot documents = test::snapshot(folder.path());
  if (started) return documents;
  // The bucket this match counts in is the one the reference's step raised.
  auto before = nlohmann::json::parse(ref.after[k].at("progress.json"));
  auto after = nlohmann::json::parse(ref.after[k + 1].at("progress.json"));
  auto progress = nlohmann::json::parse(documents["progress.json"], nullptr, false);
  for (auto& [bucket, counts] : after.items())
    if (bucket.rfind("star", 0) == 0 && counts["total"] != before[bucket]["total"]) {
      progress[bucket]["total"] = progress[bucket]["total"].get<int>() - 1;
      progress[bucket]["losses"] = progress[bucket]["losses"].get<int>() - 1;
    }
  documents["progress.json"] = progress.dump(4) + "\n";
  return documents;
}

// The names of the documents that differ.
std::string differences(const Snapshot& got, const Snapshot& want) {
  std::string names;
  for (const auto& [name, bytes] : want)
    if (!got.count(name) || got.at(name) != bytes) names += " " + name;
  for (const auto& [name, bytes] : got)
    if (!want.count(name)) names += " +" + name;
  return names;
}

// Runs jobs on a few threads: the games they start are what takes the time.
void inParallel(size_t jobs, const std::function<void(size_t)>& job) {
  const size_t threads = std::clamp<size_t>(std::thread::hardware_concurrency(), 1, 4);
  std::atomic<size_t> next{0};
  std::vector<std::thread> pool;
  for (size_t t = 0; t < threads; ++t)
    pool.emplace_back([&] {
      for (size_t i; (i = next++) < jobs;) job(i);
    });
  for (auto& thread : pool) thread.join();
}

struct KillPoint {
  size_t step;
  int write;
};

// The step of a kill point played in `folder` from the reference's documents before it,
// killed at its write.
test::GameOutcome playKilled(const Competition& c, const Reference& ref, const test::TempDir& work,
                             const std::string& folder, const KillPoint& p) {
  layDown(folder, ref.after[p.step]);
  return play(work, folder, c.steps[p.step].stations.front().script(), p.step,
              {"KORVALO_KILL_AT_WRITE=" + std::to_string(p.write)});
}

void killAtEveryWrite(const Competition& c, const char* name) {
  test::TempDir work(kRamDisk), folder(kRamDisk);
  const Reference ref = reference(c, work, folder.path());
  ASSERT_FALSE(::testing::Test::HasFailure());

  std::vector<std::optional<Snapshot>> unfinished(c.steps.size()), unstarted(c.steps.size());
  std::vector<std::string> unfinishedProblem(c.steps.size());
  std::vector<size_t> matches;
  for (size_t k = 0; k < c.steps.size(); ++k)
    if (ref.scoreWrite[k]) matches.push_back(k);
  inParallel(matches.size(), [&](size_t i) {
    const size_t k = matches[i];
    unfinished[k] = unfinishedMatch(c, ref, work, k, unfinishedProblem[k], true);
    unstarted[k] = unfinishedMatch(c, ref, work, k, unfinishedProblem[k], false);
  });

  std::vector<KillPoint> points;
  for (size_t k = 0; k < c.steps.size(); ++k)
    for (int m = 1; m <= ref.writes[k]; ++m) points.push_back({k, m});
  std::vector<std::string> problems(points.size());
  std::vector<Snapshot> ended(points.size());
  inParallel(points.size(), [&](size_t i) {
    const KillPoint& p = points[i];
    test::TempDir run(kRamDisk);
    auto killed = playKilled(c, ref, work, run.path(), p);
    if (killed.status != 128 + SIGKILL) {
      problems[i] = "not killed (" + std::to_string(killed.status) + "): " + killed.out;
      return;
    }
    problems[i] = continueStep(c, work, run.path(), p.step);
    ended[i] = test::snapshot(run.path());
  });

  int kills = 0;
  for (size_t i = 0; i < points.size(); ++i) {
    const KillPoint& p = points[i];
    const std::string where = std::string(name) + " step " + std::to_string(p.step) + ", killed at write " +
                              std::to_string(p.write) + " of " + std::to_string(ref.writes[p.step]);
    EXPECT_EQ(problems[i], "") << where;
    if (!problems[i].empty()) continue;
    ++kills;
    if (ref.unfinished(p.step, p.write) || ref.unstarted(p.step, p.write)) {
      EXPECT_EQ(unfinishedProblem[p.step], "") << where;
      const bool started = ref.unfinished(p.step, p.write);
      EXPECT_EQ(differences(ended[i], started ? *unfinished[p.step] : *unstarted[p.step]), "")
          << where << (started ? ", in the match" : ", at the kick-off");
    } else {
      EXPECT_EQ(differences(ended[i], ref.after[p.step + 1]), "") << where;
    }
  }

  // A few killed runs driven on to the end: the later steps, as the reference played them.
  // The creation's first write, a match's count, and the last write but one step.
  const size_t mid = c.steps.size() / 2, last = c.steps.size() - 2;
  const KillPoint driven[] = {
      {0, 1}, {mid, ref.scoreWrite[mid] ? ref.scoreWrite[mid] + 1 : 1}, {last, ref.writes[last]}};
  for (const KillPoint& p : driven) {
    test::TempDir run(kRamDisk);
    playKilled(c, ref, work, run.path(), p);
    EXPECT_EQ(continueStep(c, work, run.path(), p.step), "");
    for (size_t k = p.step + 1; k < c.steps.size(); ++k)
      EXPECT_EQ(play(work, run.path(), c.steps[k].stations.front().script(), k).status, 0);
    EXPECT_EQ(differences(test::snapshot(run.path()), ref.after.back()), "")
        << name << " killed at write " << p.write << " of step " << p.step << ", driven to the end";
  }
  int writes = 0;
  for (int w : ref.writes) writes += w;
  std::printf("exact crash, %s: %zu steps, %d writes, %d killed runs, %zu unfinished matches\n", name, c.steps.size(),
              writes, kills, matches.size());
}

TEST(ExactCrash, ATournamentKilledAtEachWriteEndsAsTheReference) { killAtEveryWrite(tournament(), "tournament"); }

TEST(ExactCrash, ALeagueSeasonKilledAtEachWriteEndsAsTheReference) { killAtEveryWrite(league(), "league"); }

// ---- A full disk ------------------------------------------------------------------------
//
// One step from a state of the reference run, with the writes failing from its k-th write
// on (a full disk), and once more with only the k-th failing (space again right after), for
// each k. Either way the player is told, no write follows the failed one but the player's
// own retry, and the step taken again once there is space ends as the reference's step.

constexpr const char* kNotSaved = "text \"The game could not save.";

// The script with "print texts" after every line, so whatever the screen shows is seen.
std::string showingEachScreen(const std::string& script) {
  std::string out;
  std::stringstream lines(script);
  for (std::string line; std::getline(lines, line);) out += line + "\nprint texts\n";
  return out;
}

struct DiskRow {
  const char* name;
  Competition competition;  // its hub, and the one step of the row
  const Snapshot& start;    // the state of the whole reference run the row starts from
  std::string newDocument;  // the wizard's own document, which its retries write
};

void fullDiskRow(const DiskRow& row) {
  test::TempDir work(kRamDisk), stepFolder(kRamDisk);
  const Competition& c = row.competition;
  const Reference ref = reference(c, work, stepFolder.path(), row.start);
  ASSERT_FALSE(::testing::Test::HasFailure());
  std::string unfinishedProblem;
  const Snapshot unfinished =
      ref.scoreWrite[0] ? unfinishedMatch(c, ref, work, 0, unfinishedProblem, true) : Snapshot();
  const Snapshot unstarted =
      ref.scoreWrite[0] ? unfinishedMatch(c, ref, work, 0, unfinishedProblem, false) : Snapshot();
  EXPECT_EQ(unfinishedProblem, "") << row.name;
  const Snapshot& end = ref.after[1];
  const std::string script = c.steps[0].stations.front().script();
  auto without = [&](Snapshot s) {
    s.erase(row.newDocument);
    return s;
  };

  const int writes = ref.writes[0];
  std::vector<std::string> problems(size_t(writes) * 2);
  inParallel(size_t(writes), [&](size_t i) {
    const int k = int(i) + 1;
    const bool matchEnd = ref.scoreWrite[0] && (k == ref.scoreWrite[0] || k == ref.scoreWrite[0] + 1);
    // What the step has written when its k-th write is cut off, with what a start then
    // settles (the count a close still owes, which the hub settles as well).
    test::TempDir cut(kRamDisk);
    playKilled(c, ref, work, cut.path(), {0, k});
    Snapshot cutOff = test::snapshot(cut.path());
    std::erase_if(cutOff, [](const auto& file) { return file.first.ends_with(".tmp"); });
    play(work, cut.path(), "frames 1\n", 0);
    const Snapshot settled = test::snapshot(cut.path());

    for (const bool once : {false, true}) {
      std::string& problem = problems[i * 2 + (once ? 1 : 0)];
      test::TempDir run(kRamDisk);
      layDown(run.path(), ref.after[0]);
      std::vector<std::string> fault = {"KORVALO_FAIL_WRITES_FROM=" + std::to_string(k)};
      if (once) fault.push_back("KORVALO_FAIL_WRITES_UNTIL=" + std::to_string(k));
      auto failed = play(work, run.path(), showingEachScreen(script), 0, fault);
      if (failed.status != 0 && failed.status != 2) problem = "ended with " + std::to_string(failed.status) + "; ";
      // A replay that cannot be kept is not offered, and said nowhere else; nor is a
      // kick-off's mark, which only a close of that match would have needed.
      const bool quiet = isReplay(ref.documents[0][size_t(k - 1)]) || ref.unstarted(0, k);
      if (failed.out.find(kNotSaved) == std::string::npos && !(once && quiet)) problem += "no notice; ";
      Snapshot left = test::snapshot(run.path());
      // The match end tries its writes again on "Continue": with space back at once the
      // step goes on to its end, and so it does past a replay or a mark that could not be kept.
      if (once && (matchEnd || quiet) && left == end) continue;
      // From the k-th write on nothing is written at all; with space back after it, what a
      // start would settle.
      const Snapshot& before = once ? settled : cutOff;
      if (without(left) != without(before))
        problem += "written after the failed write:" + differences(left, before) + "; ";
      if (const std::string stuck = continueStep(c, work, run.path(), 0); !stuck.empty()) problem += stuck + "; ";
      const bool unplayed = !once && ref.unfinished(0, k), unmarked = !once && ref.unstarted(0, k);
      const std::string wrong = differences(test::snapshot(run.path()), unplayed   ? unfinished
                                                                        : unmarked ? unstarted
                                                                                   : end);
      if (!wrong.empty()) problem += "taken again, it ends otherwise:" + wrong;
    }
  });
  for (size_t i = 0; i < problems.size(); ++i)
    EXPECT_EQ(problems[i], "") << row.name << ": writes failing " << (i % 2 ? "at" : "from") << " write " << i / 2 + 1
                               << " of " << writes;
  std::printf("full disk, %s: %d writes, each failing alone and from there on\n", row.name, writes);
}

// A new tournament over a running one (which it gives up), and a group round with its match.
TEST(ExactCrash, AFullDiskInATournamentStartsNothingHalfMadeAndTheRetryEndsAsTheReference) {
  const Competition t = tournament();
  test::TempDir work(kRamDisk), folder(kRamDisk);
  const Reference whole = reference(t, work, folder.path());
  ASSERT_FALSE(::testing::Test::HasFailure());
  Competition creation = t;
  creation.steps = {{{{t.hub, wizard("Argentina")}, {t.view, "tap-text \"Back\"\n" + wizard("Argentina")}}}};
  fullDiskRow({"tournament creation", creation, whole.after[3], "tournament_newTournament.json"});
  Competition groupRound = t;
  groupRound.steps = {t.steps[2]};
  fullDiskRow({"tournament round", groupRound, whole.after[2], ""});
}

TEST(ExactCrash, AFullDiskInALeagueStartsNothingHalfMadeAndTheRetryEndsAsTheReference) {
  const Competition l = league();
  test::TempDir work(kRamDisk), folder(kRamDisk);
  const Reference whole = reference(l, work, folder.path());
  ASSERT_FALSE(::testing::Test::HasFailure());
  Competition creation = l;
  creation.steps = {{{{l.hub, wizard("Argentina")}, {l.view, "tap-text \"Back\"\n" + wizard("Argentina")}}}};
  fullDiskRow({"league creation", creation, whole.after[3], "league_newLeague.json"});
  Competition leagueRound = l;
  leagueRound.steps = {l.steps[2]};
  fullDiskRow({"league round", leagueRound, whole.after[2], ""});
}

}  // namespace
}  // namespace kv
