#include "platform/webPage.h"

#include "platform/engine.h"

#include <emscripten.h>

#include <cstdio>
#include <cstdlib>

namespace kv {

namespace {

struct BrowserLoop {
  Engine* engine = nullptr;    // once started: what the page calls reaches it from then on
  Engine* starting = nullptr;  // while the steps of start-up run
  std::function<void()> beforeFrame;
  std::vector<StartStep> startSteps;
  std::size_t nextStep = 0;
  // What the page said meanwhile, told the game once it has started.
  int awayMeanwhile = -1;
  bool arrivedMeanwhile = false;
  bool resting = false;
};
BrowserLoop loop;

// The screen where the game itself has no use for the back gesture: the first one it
// showed, with nothing over it. There the gesture leaves the page, as in any other page.
bool backLeavesPage() {
  const SceneManager& scenes = loop.engine->scenes();
  return scenes.currentName() == scenes.firstSceneName() && !scenes.overlay();
}

// Put away, the frames stay at rest whatever comes (an input, a resource made): coming
// back wakes them.
void wake() {
  if (!loop.resting || loop.engine->away()) return;
  loop.resting = false;
  emscripten_resume_main_loop();
}

// A step that ends this soon after its task began is followed by the next in the same task
// (the documents after the sound, which does next to nothing): each task of the page's costs a
// few milliseconds of its own on a slow phone.
constexpr double kStepsTogetherMs = 4;

// One step of start-up, measured on the page's performance timeline ("korvalo <step>").
// False when it failed.
bool startStep() {
  const StartStep& step = loop.startSteps[loop.nextStep++];
  EM_ASM({ performance.mark('korvalo step'); });
  std::string error;
  const bool ok = step.run(error);
  EM_ASM(
      {
        var name = 'korvalo ' + UTF8ToString($0);
        performance.measure(name, 'korvalo step');
      },
      step.name);
  if (!ok) {
    // Said on the page too: its loading screen would otherwise stand at "Starting" for good.
    std::fprintf(stderr, "korvalo: %s\n", error.c_str());
    EM_ASM(
        {
          var load = window.korvaloLoad;
          if (load && load.fail) load.fail('The game could not start (' + UTF8ToString($0) + ').');
        },
        error.c_str());
    emscripten_cancel_main_loop();
  }
  return ok;
}

// The steps follow each other as tasks of their own, as quickly as the page allows
// (setImmediate's timing, not a display frame's), a quick one together with the next; after
// the last the frames take the display's timing.
void startSteps() {
  const double began = emscripten_get_now();
  do {
    if (!startStep()) return;
  } while (loop.nextStep < loop.startSteps.size() && emscripten_get_now() - began < kStepsTogetherMs);
  // (The renderer's vsync puts the loop back on display frames: the steps go on without.)
  if (loop.nextStep < loop.startSteps.size()) emscripten_set_main_loop_timing(EM_TIMING_SETIMMEDIATE, 0);
  if (loop.nextStep == loop.startSteps.size()) {
    loop.startSteps.clear();
    emscripten_set_main_loop_timing(EM_TIMING_RAF, 1);
    loop.engine = loop.starting;
    if (loop.awayMeanwhile >= 0) loop.engine->putAway(loop.awayMeanwhile != 0);
    if (loop.arrivedMeanwhile) loop.engine->resourcesArrived();
  }
}

void oneFrame() {
  if (!loop.startSteps.empty()) {
    startSteps();
    return;
  }
  if (loop.engine->quitRequested()) {
    emscripten_cancel_main_loop();
    return;
  }
  loop.engine->frame(loop.beforeFrame);
  // Nothing will move by itself, or the game is put away (the page hidden, or covered by
  // its notice to turn the phone): no more frames until something wakes them.
  loop.resting = loop.engine->away() || !loop.engine->busy();
  if (loop.resting) emscripten_pause_main_loop();
  // The page counts frames (its loading cover goes with the first) and physics steps,
  // learns whether the frames rest and whether back would leave it.
  EM_ASM(
      {
        if (Module.korvaloFrameDone) Module.korvaloFrameDone($0, $1, !!$2, !!$3, $4);
      },
      static_cast<double>(loop.engine->framesRun()), static_cast<double>(loop.engine->framesDrawn()), loop.resting,
      backLeavesPage(), static_cast<double>(loop.engine->physicsStepsTaken()));
}

}  // namespace

void makeAudioContext() {
  EM_ASM({
    var sdl = Module['SDL2'] = Module['SDL2'] || {};
    if (sdl.audioContext) return;
    var Context = typeof AudioContext !== 'undefined' ? AudioContext
                : typeof webkitAudioContext !== 'undefined' ? webkitAudioContext : null;
    if (!Context) return;
    // Made by the page before its first paint where it could (making one holds the page's
    // thread); as SDL does when it makes it, started by the player's first touch or key.
    var early = window.korvaloLoad && korvaloLoad.audioContext;
    sdl.audioContext = early || new Context();
    autoResumeAudioContext(sdl.audioContext);
  });
}

void persistDocument(const std::string& path) {
  EM_ASM(
      {
        if (Module.korvaloPersist) Module.korvaloPersist(UTF8ToString($0));
      },
      path.c_str());
}

void forgetDocument(const std::string& path) {
  EM_ASM(
      {
        if (Module.korvaloForget) Module.korvaloForget(UTF8ToString($0));
      },
      path.c_str());
}

void downloadFile(const std::string& path, const std::string& name) {
  EM_ASM(
      {
        if (Module.korvaloDownload) Module.korvaloDownload(UTF8ToString($0), UTF8ToString($1));
      },
      path.c_str(), name.c_str());
}

void chooseFile() {
  EM_ASM({
    if (Module.korvaloChooseFile) Module.korvaloChooseFile();
  });
}

void keepPageScreenOn(bool on) {
  EM_ASM(
      {
        if (Module.korvaloKeepScreenOn) Module.korvaloKeepScreenOn(!!$0);
      },
      on);
}

void soundRests(bool resting) {
  EM_ASM(
      {
        if (Module.korvaloSoundRests) Module.korvaloSoundRests(!!$0);
      },
      resting);
}

void wantResource(const std::string& path) {
  EM_ASM(
      {
        if (Module.korvaloWant) Module.korvaloWant(UTF8ToString($0));
      },
      path.c_str());
}

void pictureRead(const std::string& path) {
  EM_ASM(
      {
        if (Module.korvaloPictureRead) Module.korvaloPictureRead(UTF8ToString($0));
      },
      path.c_str());
}

void runInBrowser(Engine& engine, const std::function<void()>& beforeFrame, std::vector<StartStep> startSteps) {
  loop.starting = &engine;
  loop.beforeFrame = beforeFrame;
  loop.startSteps = std::move(startSteps);
  // No screen is drawn with a picture the page is still making: the game waits for it,
  // and the page says so once the wait is long enough to be seen.
  engine.holdForImages(
      [](const std::string& path) {
        return EM_ASM_INT(
                   {
                     return Module.korvaloComing && Module.korvaloComing(UTF8ToString($0)) ? 1 : 0;
                   },
                   path.c_str()) != 0;
      },
      [](bool held) {
        EM_ASM(
            {
              if (Module.korvaloHeld) Module.korvaloHeld(!!$0);
            },
            held);
      });
  // The first step of start-up at once (a timeout of a millisecond rather than the next
  // display frame); the steps then follow as quickly as the page allows, and the frames take
  // the browser's own display rate (see startStep). The engine takes its time from the
  // browser's clock and steps physics at 1/60 s whatever the display rate is.
  emscripten_set_main_loop(oneFrame, 1000, /*simulate_infinite_loop=*/1);
  std::abort();  // not reached: the call above unwinds into the browser
}

}  // namespace kv

// What the page calls, at the moment its event happens.
extern "C" {

// The page was hidden (1) or shown again (0).
EMSCRIPTEN_KEEPALIVE void korvalo_put_away(int away) {
  if (!kv::loop.engine) {
    kv::loop.awayMeanwhile = away != 0;
    return;
  }
  kv::loop.engine->putAway(away != 0);
  kv::wake();
}

// The back gesture: the game's back key on this screen. 1 when the page stays (the game
// took it, or has no use for it here but is not on its first screen); 0 when the page
// should leave.
EMSCRIPTEN_KEEPALIVE int korvalo_back() {
  if (!kv::loop.engine) return 0;
  const bool used = kv::loop.engine->scenes().key("back");
  kv::wake();
  return used || !kv::backLeavesPage() ? 1 : 0;
}

// Resources the page made have been written into the resource folder.
EMSCRIPTEN_KEEPALIVE void korvalo_resources_arrived() {
  if (!kv::loop.engine) {
    kv::loop.arrivedMeanwhile = true;
    return;
  }
  kv::loop.engine->resourcesArrived();
  kv::wake();
}

// A file the player chose in the page's file picker now lies at kOpenedFile.
EMSCRIPTEN_KEEPALIVE void korvalo_file_opened() {
  if (!kv::loop.engine) return;
  kv::loop.engine->scenes().fileOpened(kv::kOpenedFile);
  kv::wake();
}

// An input event came: the frames that rest go on.
EMSCRIPTEN_KEEPALIVE void korvalo_wake() {
  if (kv::loop.engine) kv::wake();
}
}
