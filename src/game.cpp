#include "game.h"

#include "app/progress.h"
#include "app/quality.h"
#include "app/settings.h"
#include "app/startup.h"
#include "competition/competitionMatch.h"
#include "competition/leagueDocuments.h"
#include "competition/tournamentDocuments.h"
#include "competition/wholeSave.h"
#include "headless/script.h"
#include "match/replayDocuments.h"
#include "platform/documentsLock.h"
#include "platform/engine.h"
#include "platform/outputPaths.h"
#include "platform/stopSignals.h"
#include "platform/trace.h"
#include "scenes/registry.h"
#include "scenes/sceneNames.h"
#include "scenes/ui/look.h"

#include <SDL.h>

#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <memory>
#include <vector>

namespace kv {

namespace {

// A message window when the game has a window to show it in, else one line on stderr.
void say(const CommandLine& options, const std::string& message) {
  const bool shown = !options.headless &&
                     SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, "Korvalo", message.c_str(), nullptr) == 0;
  if (!shown) std::fprintf(stderr, "korvalo: %s\n", message.c_str());
}

// Opens the trace and checks where it landed: never on a document or replay of the folder
// in use, nor on the script. Empty when it serves, else the message.
std::string openTrace(const CommandLine& options, const std::string& folder) {
  const std::string& path = options.tracePath;
  const std::string refused = "--trace " + path + ": ";
  if (landsInFolder(path, folder))
    return refused + "lies in the documents folder " + folder + ", where only the game writes";
  if (!trace().open(path)) return stopSignal() ? "" : "cannot write trace " + path;
  struct stat info {};
  // A terminal or /dev/null may well be the script's too; only files and FIFOs are compared.
  if (::fstat(trace().descriptor(), &info) != 0 || !(S_ISREG(info.st_mode) || S_ISFIFO(info.st_mode))) return {};
  const FileIdentity written = identityOf(info);
  if (!options.script.empty() && identityOf(options.script) == written) return refused + "is the script being read";
  if (std::string document = documentThatIs(folder, written); !document.empty())
    return refused + "is the document " + document + " of the folder in use";
  return {};
}

}  // namespace

// Every document the game keeps beside the replays.
constexpr std::array<std::string_view, 18> kOwnDocuments = {kProgressDocument,
                                                            kQuickSettingsDocument,
                                                            kVolumesDocument,
                                                            kQualityDocument,
                                                            kTournamentQualityDocument,
                                                            kLeagueQualityDocument,
                                                            kNewTournamentDocument,
                                                            kTournamentDocument,
                                                            kGroupsDocument,
                                                            kFixturesDocument,
                                                            kGroupRoundDocument,
                                                            kBracketDocument,
                                                            kKnockoutRoundDocument,
                                                            kLeagueRecordDocument,
                                                            kLeagueStandingsDocument,
                                                            kLeagueFixtureOrderDocument,
                                                            kLeagueRoundDocument,
                                                            kNewLeagueDocument};

int clearOwnTemporaries(const Storage& storage) {
  const auto ours = [](std::string_view name) {
    return std::find(kOwnDocuments.begin(), kOwnDocuments.end(), name) != kOwnDocuments.end();
  };
  // The staging folder of an import holds only what the game put there; of the exports,
  // only the names the game gives them.
  const auto exported = [](std::string_view name) {
    return name.starts_with(std::string(kExportsFolder) + "/korvalo-save-") && name.ends_with(".json");
  };
  return storage.clearStaleTemporaries("", ours) +
         storage.clearStaleTemporaries(kReplaysFolder,
                                       [](std::string_view name) { return replayNumber(std::string(name)) >= 0; }) +
         storage.clearStaleTemporaries(kImportFolder, [](std::string_view) { return true; }) +
         storage.clearStaleTemporaries(kExportsFolder, exported);
}

int runGame(const CommandLine& options) {
  // Signals first: every step below that may wait on the outside ends on them, and none of
  // them waits while the documents are locked.
  installStopSignals();
  std::string error;
#ifndef __EMSCRIPTEN__  // a page's game has no words to check, and the checker's file brings CLI11
  if (!checkCommandLine(options, error)) {
    std::fprintf(stderr, "korvalo: %s\n", error.c_str());
    return 2;
  }
#endif
  const std::string folder = options.dataDir.empty() ? Storage::defaultDocumentsDir() : options.dataDir;
  std::vector<ScriptCommand> commands;
  if (!options.script.empty() && !readScript(options.script, commands, error)) {
    if (stopSignal()) return 128 + stopSignal();
    std::fprintf(stderr, "korvalo: %s\n", error.c_str());
    return 2;
  }
  if (!options.tracePath.empty()) {
    error = openTrace(options, folder);
    if (stopSignal()) return 128 + stopSignal();
    if (!error.empty()) {
      trace().close();
      std::fprintf(stderr, "korvalo: %s\n", error.c_str());
      return 2;
    }
  }
  // One game per documents folder, settled before anything is written there.
  DocumentsLock lock;
  switch (lock.take(folder)) {
    case DocumentsLock::Result::taken:
      break;
    case DocumentsLock::Result::heldByAnother:
      say(options, kAlreadyRunning);
      return 2;
    case DocumentsLock::Result::unavailable:
      say(options, "The documents in " + folder + " cannot be locked against a second game (" + lock.problem() +
                       "), so the game does not start.");
      return 2;
  }
  trace().startAfresh();

  Engine engine({options.headless, options.fullscreen, options.dataDir, options.resourceDir});
  StartReport started;
  // Start-up in steps: a window's game runs them in a row; a page one at a time, giving
  // the browser its thread between them (see runInBrowser).
  std::vector<StartStep> steps = {
      {"systems", [&](std::string& e) { return engine.startSystems(e); }},
      {"window", [&](std::string& e) { return engine.openWindow(e); }},
      {"renderer", [&](std::string& e) { return engine.openRenderer(e); }},
      {"sound",
       [&](std::string&) {
         engine.openAudio();
         return true;
       }},
      {"documents",
       [&](std::string&) {
         registerScenes(engine.scenes());
         // A window of another shape than the canvas: the header's blue above, the foot of
         // the menus' backdrop below (the page's own background takes the same two colours).
         engine.setLetterbox(ui::kHeaderBlue, ui::kBackdropFoot, ui::kHeaderHeight);
         clearOwnTemporaries(engine.storage());
         // An import of a whole save that a kill cut short: finished or dropped before
         // anything reads.
         finishImport(engine.storage());
         started = startUp(engine.storage(), engine.session(), engine.audio(), StartOptions{options.seed});
         // A tournament closed, a match ended or a match cut off just before the game was
         // killed is counted before any screen reads the progress record or counts another
         // match.
         settleOwedCounts(engine.storage());
         return true;
       }},
      {"menu",
       [&](std::string&) {
         engine.scenes().gotoScene(scene::mainMenu);
         // Said once, over the main menu: a write of start-up that failed, as every step's,
         // else a progress record that had to be started again.
         if (engine.storage().failedWrites() > 0)
           engine.scenes().showOverlay(scene::notSaved);
         else if (started.progressDamaged)
           engine.scenes().showOverlay(scene::progressDamaged);
         return true;
       }},
  };
#ifdef __EMSCRIPTEN__
  // A page's own steps: the renderer's programs linked one at a time, each after a step of
  // the page's own work. A program's first draw has the GPU compile it for what it draws
  // into, and the next link waits for that: with the documents or the menu between two links,
  // the GPU compiles while the page works.
  const auto program = [&engine](int i) {
    return StartStep{"programs", [&engine, i](std::string&) {
                       engine.warmUp(i);
                       return true;
                     }};
  };
  std::vector<StartStep> interleaved;
  int linked = 0;
  for (StartStep& step : steps) {
    const std::string_view name = step.name;
    interleaved.push_back(std::move(step));
    if ((name == "renderer" || name == "documents") && linked < engine.warmUps())
      interleaved.push_back(program(linked++));
  }
  while (linked < engine.warmUps()) interleaved.push_back(program(linked++));
  // The main menu's texts (its backdrop came with the page) in a step of at most about 20 ms
  // rather than in display frames: its first frame then only draws. What is left on a slower
  // device is made by the frames, as on any new screen.
  interleaved.push_back({"textures", [&engine](std::string&) {
                           engine.prepareTextures(20);
                           return true;
                         }});
  steps = std::move(interleaved);
  engine.run(
      [&] {
        if (stopSignal()) return engine.requestQuit();
      },
      std::move(steps));
  return 0;  // not reached: the page's loop runs the steps and then the frames
#else
  for (const StartStep& step : steps)
    if (!step.run(error)) {
      std::fprintf(stderr, "korvalo: %s\n", error.c_str());
      return 1;
    }

  std::unique_ptr<ScriptRunner> script;
  if (!commands.empty()) script = std::make_unique<ScriptRunner>(engine, std::move(commands));
  if (options.headless && !script) {
    engine.frame();  // start up, present one frame, leave
    return stopSignal() ? 128 + stopSignal() : 0;
  }
  engine.run([&] {
    // Between frames, so nothing is left half-written.
    if (stopSignal()) return engine.requestQuit();
    if (script) script->step();
  });
  trace().close();
  if (stopSignal()) return 128 + stopSignal();
  return script ? script->exitCode() : 0;
#endif
}

}  // namespace kv
