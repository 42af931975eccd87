#include "game.h"

#include "app/startup.h"
#include "competition/competitionMatch.h"
#include "competition/tournamentDocuments.h"
#include "competition/wholeSave.h"
#include "headless/script.h"
#include "platform/documentsLock.h"
#include "platform/engine.h"
#include "platform/stopSignals.h"
#include "platform/trace.h"
#include "scenes/registry.h"
#include "scenes/sceneNames.h"
#include "scenes/ui/look.h"

#include <SDL.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>

namespace kv {

bool anotherGameRunning(const CommandLine& options, DocumentsLock& lock) {
  const std::string folder = options.dataDir.empty() ? Storage::defaultDocumentsDir() : options.dataDir;
  if (lock.take(folder) != DocumentsLock::Result::heldByAnother) return false;
  const bool shown = !options.headless &&
                     SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, "Korvalo", kAlreadyRunning, nullptr) == 0;
  if (!shown) std::fprintf(stderr, "korvalo: %s\n", kAlreadyRunning);
  return true;
}

int runGame(const CommandLine& options) {
  installStopSignals();
  std::vector<ScriptCommand> commands;
  if (!options.script.empty()) {
    std::ifstream in(options.script);
    if (!in) {
      std::fprintf(stderr, "korvalo: cannot read script %s\n", options.script.c_str());
      return 2;
    }
    std::stringstream text;
    text << in.rdbuf();
    std::string error;
    if (!parseScript(text.str(), commands, error)) {
      std::fprintf(stderr, "korvalo: %s\n", error.c_str());
      return 2;
    }
  }
  if (!options.tracePath.empty() && !trace().open(options.tracePath)) {
    std::fprintf(stderr, "korvalo: cannot write trace %s\n", options.tracePath.c_str());
    return 2;
  }

  Engine engine({options.headless, options.fullscreen, options.dataDir, options.resourceDir});
  std::string error;
  if (!engine.init(error)) {
    std::fprintf(stderr, "korvalo: %s\n", error.c_str());
    return 1;
  }
  registerScenes(engine.scenes());
  // A window of another shape than the canvas: the header's blue above, the foot of the
  // menus' backdrop below (the page's own background takes the same two colours).
  engine.setLetterbox(ui::kHeaderBlue, ui::kBackdropFoot, ui::kHeaderHeight);
  // An import of a whole save that a kill cut short: finished or dropped before anything reads.
  finishImport(engine.storage());
  startUp(engine.storage(), engine.session(), engine.audio(), StartOptions{options.seed});
  // A tournament closed or a match ended just before the game was killed is counted before
  // any screen reads the progress record or counts another match.
  settleTournamentCount(engine.storage());
  settleMatchCounts(engine.storage());
  engine.scenes().gotoScene(scene::mainMenu);

  std::unique_ptr<ScriptRunner> script;
  if (!commands.empty()) script = std::make_unique<ScriptRunner>(engine, std::move(commands));
  if (options.headless && !script) {
    engine.frame();  // start up, present one frame, leave
    return 0;
  }
  engine.run([&] {
    // Between frames, so nothing is left half-written.
    if (stopSignal()) return engine.requestQuit();
    if (script) script->step();
  });
  trace().close();
  if (stopSignal()) return 128 + stopSignal();
  return script ? script->exitCode() : 0;
}

}  // namespace kv
