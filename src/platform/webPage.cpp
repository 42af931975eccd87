#include "platform/webPage.h"

#include "platform/engine.h"

#include <emscripten.h>

#include <cstdlib>

namespace kv {

namespace {

struct BrowserLoop {
  Engine* engine = nullptr;
  std::function<void()> beforeFrame;
};
BrowserLoop loop;

void oneFrame() {
  if (loop.engine->quitRequested()) {
    emscripten_cancel_main_loop();
    return;
  }
  loop.engine->frame(loop.beforeFrame);
  // The page counts drawn frames: its loading cover goes once the first one is up.
  EM_ASM(
      {
        if (Module.korvaloFrameDrawn) Module.korvaloFrameDrawn($0);
      },
      static_cast<double>(loop.engine->framesRun()));
}

}  // namespace

void persistDocuments() {
  EM_ASM({
    if (Module.korvaloPersist) Module.korvaloPersist();
  });
}

void runInBrowser(Engine& engine, const std::function<void()>& beforeFrame) {
  loop.engine = &engine;
  loop.beforeFrame = beforeFrame;
  // 0 frames per second: the browser's own display rate. The engine takes its time from
  // the browser's clock and steps physics at 1/60 s whatever the display rate is.
  emscripten_set_main_loop(oneFrame, 0, /*simulate_infinite_loop=*/1);
  std::abort();  // not reached: the call above unwinds into the browser
}

}  // namespace kv
