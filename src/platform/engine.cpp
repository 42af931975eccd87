#include "platform/engine.h"

#include "platform/renderer.h"
#include "platform/trace.h"

#include <SDL.h>
#include <SDL_image.h>
#ifdef __EMSCRIPTEN__
#include "platform/webPage.h"
#endif

#include <algorithm>
#include <string>

namespace kv {

namespace {
constexpr int kCanvasW = 1080, kCanvasH = 1920;
constexpr int kMaxStepsPerFrame = 4;  // a stalled frame does not make the world sprint
constexpr long kMouseId = -1;

const char* keyName(SDL_Keycode key) {
  switch (key) {
    case SDLK_ESCAPE: return "escape";
    case SDLK_AC_BACK: return "back";
    default: return nullptr;
  }
}
}  // namespace

Engine::Engine(EngineConfig config) : config_(std::move(config)) {
  storage_ = std::make_unique<Storage>(
      config_.documentsDir.empty() ? Storage::defaultDocumentsDir() : config_.documentsDir,
      config_.resourceDir.empty() ? Storage::defaultResourceDir() : config_.resourceDir);
  scenes_ = std::make_unique<SceneManager>();
  services_ = std::unique_ptr<Services>(
      new Services{*storage_, session_, audio_, clock_, timers_, physics_, input_, *scenes_});
  scenes_->setServices(*services_);
  input_.setRoot([this] { return scenes_->inputRoot(); });
  audio_.setResourceDir(storage_->resourceDir());
  audio_.setClock(&clock_);
  trace().setClock([this] { return clock_.now(); });
}

Engine::~Engine() {
  scenes_.reset();
  physics_.stop();
  renderer_.reset();
  if (canvas_) SDL_DestroyTexture(canvas_);
  if (sdlRenderer_) SDL_DestroyRenderer(sdlRenderer_);
  if (headlessSurface_) SDL_FreeSurface(headlessSurface_);
  if (window_) SDL_DestroyWindow(window_);
  audio_.close();
  fonts_.close();
  setTextMeasure(nullptr);
  setNodeDestroyedHook(nullptr);
  trace().setClock(nullptr);
  if (sdlStarted_) {
    IMG_Quit();
    SDL_Quit();
  }
}

bool Engine::init(std::string& error) {
#ifndef __EMSCRIPTEN__
  // Without a Wayland session, probing for one only prints complaints.
  if (!config_.headless && !SDL_getenv("SDL_VIDEODRIVER") && !SDL_getenv("WAYLAND_DISPLAY"))
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11,KMSDRM,offscreen");
#endif
  Uint32 systems = SDL_INIT_TIMER | SDL_INIT_EVENTS | (config_.headless ? 0 : SDL_INIT_VIDEO);
  if (SDL_Init(systems) != 0) {
    error = config_.headless ? std::string("SDL could not start: ") + SDL_GetError()
                             : "no display found; to play without a window run: korvalo --headless --script FILE";
    return false;
  }
  sdlStarted_ = true;
  IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
  fonts_.open();
  setTextMeasure([this](const std::string& t, int size, float& w, float& h) { fonts_.measure(t, size, w, h); });
  setNodeDestroyedHook([this](Node* n) { input_.forget(n); });

  if (!config_.headless) {
    // SDL falls back to a window nobody can see when there is no display; that is not a
    // display unless someone asked for it by name.
    std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    if ((driver == "offscreen" || driver == "dummy") && !SDL_getenv("SDL_VIDEODRIVER")) {
      error = "no display found; to play without a window run: korvalo --headless --script FILE";
      return false;
    }
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");  // fingers arrive once, as fingers
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | (config_.fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    window_ = SDL_CreateWindow("Korvalo", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 540, 960, flags);
    if (!window_) {
      error = "no display found; to play without a window run: korvalo --headless --script FILE";
      return false;
    }
    sdlRenderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC |
                                                       SDL_RENDERER_TARGETTEXTURE);
    if (!sdlRenderer_) sdlRenderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    if (!sdlRenderer_) {
      error = std::string("no renderer for the display: ") + SDL_GetError();
      return false;
    }
    SDL_RenderSetLogicalSize(sdlRenderer_, kCanvasW, kCanvasH);  // letterbox
    canvas_ = SDL_CreateTexture(sdlRenderer_, SDL_PIXELFORMAT_RGBA8888, SDL_TEXTUREACCESS_TARGET, kCanvasW, kCanvasH);
    renderer_ = std::make_unique<Renderer>(sdlRenderer_, fonts_, storage_->resourceDir());
  }
  audio_.open(/*silent=*/config_.headless);
  startTicks_ = static_cast<double>(SDL_GetTicks64());
  return true;
}

bool Engine::ensureHeadlessCanvas() {
  if (renderer_) return true;
  headlessSurface_ = SDL_CreateRGBSurfaceWithFormat(0, kCanvasW, kCanvasH, 32, SDL_PIXELFORMAT_RGBA32);
  if (!headlessSurface_) return false;
  sdlRenderer_ = SDL_CreateSoftwareRenderer(headlessSurface_);
  if (!sdlRenderer_) return false;
  renderer_ = std::make_unique<Renderer>(sdlRenderer_, fonts_, storage_->resourceDir());
  return true;
}

void Engine::handleEvent(const SDL_Event& e) {
  using P = TouchEvent::Phase;
  switch (e.type) {
    case SDL_QUIT:
      quit_ = true;
      break;
    case SDL_KEYDOWN:
      if (e.key.repeat) break;
      if (e.key.keysym.sym == SDLK_F11 && window_) {
        bool full = SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP;
        SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
      } else if (const char* name = keyName(e.key.keysym.sym)) {
        scenes_->key(name);
      }
      break;
    case SDL_MOUSEBUTTONDOWN:
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
      mouseDown_ = true;
      input_.touch(P::Began, static_cast<float>(e.button.x), static_cast<float>(e.button.y), kMouseId);
      break;
    case SDL_MOUSEMOTION:
      if (e.motion.which == SDL_TOUCH_MOUSEID || !mouseDown_) break;
      input_.touch(P::Moved, static_cast<float>(e.motion.x), static_cast<float>(e.motion.y), kMouseId);
      break;
    case SDL_MOUSEBUTTONUP:
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || !mouseDown_) break;
      mouseDown_ = false;
      input_.touch(P::Ended, static_cast<float>(e.button.x), static_cast<float>(e.button.y), kMouseId);
      break;
    case SDL_MOUSEWHEEL: {
      int mx, my;
      SDL_GetMouseState(&mx, &my);
      float lx = 0, ly = 0;
      SDL_RenderWindowToLogical(sdlRenderer_, mx, my, &lx, &ly);
      input_.wheel(lx, ly, e.wheel.preciseX, e.wheel.preciseY);
      break;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      // The renderer has already mapped fingers into the letterboxed canvas (0..1).
      P phase = e.type == SDL_FINGERDOWN ? P::Began : e.type == SDL_FINGERUP ? P::Ended : P::Moved;
      input_.touch(phase, e.tfinger.x * kCanvasW, e.tfinger.y * kCanvasH, static_cast<long>(e.tfinger.fingerId));
      break;
    }
    default:
      break;
  }
}

void Engine::frame(const std::function<void()>& beforeFrame) {
  if (config_.headless) {
    clock_.advance(kFrameMs);
  } else {
    clock_.set(static_cast<double>(SDL_GetTicks64()) - startTicks_);
    SDL_Event e;
    while (SDL_PollEvent(&e)) handleEvent(e);
  }
  if (beforeFrame) beforeFrame();
  timers_.update();
  // Physics keeps its own fixed 1/60 s pace against the clock.
  int steps = 0;
  while (physicsTime_ + kFrameMs <= clock_.now() + 1e-6 && steps < kMaxStepsPerFrame) {
    physics_.step();
    physicsTime_ += kFrameMs;
    ++steps;
  }
  if (physicsTime_ + kFrameMs <= clock_.now()) physicsTime_ = clock_.now();
  scenes_->sync();
  scenes_->collectGarbage();
  if (!config_.headless) draw();
  ++frames_;
}

void Engine::run(const std::function<void()>& beforeFrame) {
#ifdef __EMSCRIPTEN__
  // The browser calls each frame from its own animation clock; this never returns.
  runInBrowser(*this, beforeFrame);
  return;
#endif
  const double ticksPerMs = static_cast<double>(SDL_GetPerformanceFrequency()) / 1000.0;
  while (!quit_) {
    const Uint64 start = SDL_GetPerformanceCounter();
    frame(beforeFrame);
    if (config_.headless) continue;
    // Where presenting does not wait for the display (no vsync), sleep out the rest of the
    // frame rather than spin: a phone's battery and a desktop's fans both notice.
    const double spent = static_cast<double>(SDL_GetPerformanceCounter() - start) / ticksPerMs;
    if (spent < kFrameMs - 1.0) SDL_Delay(static_cast<Uint32>(kFrameMs - spent));
  }
}

void Engine::draw() {
  SDL_SetRenderTarget(sdlRenderer_, canvas_);
  renderer_->draw(scenes_->layers());
  SDL_SetRenderTarget(sdlRenderer_, nullptr);
  SDL_SetRenderDrawColor(sdlRenderer_, 0, 0, 0, 255);
  SDL_RenderClear(sdlRenderer_);
  SDL_RenderCopy(sdlRenderer_, canvas_, nullptr, nullptr);
  SDL_RenderPresent(sdlRenderer_);
}

bool Engine::drawOffscreen() {
  if (!config_.headless) {
    draw();
    return true;
  }
  if (!ensureHeadlessCanvas()) return false;
  renderer_->draw(scenes_->layers());
  return true;
}

bool Engine::screenshot(const std::string& path) {
  SDL_Surface* shot = nullptr;
  if (config_.headless) {
    if (!ensureHeadlessCanvas()) return false;
    renderer_->draw(scenes_->layers());
    shot = headlessSurface_;
  } else {
    SDL_SetRenderTarget(sdlRenderer_, canvas_);
    renderer_->draw(scenes_->layers());
    shot = SDL_CreateRGBSurfaceWithFormat(0, kCanvasW, kCanvasH, 32, SDL_PIXELFORMAT_RGBA32);
    if (shot) SDL_RenderReadPixels(sdlRenderer_, nullptr, SDL_PIXELFORMAT_RGBA32, shot->pixels, shot->pitch);
    SDL_SetRenderTarget(sdlRenderer_, nullptr);
  }
  bool ok = shot && IMG_SavePNG(shot, path.c_str()) == 0;
  if (shot && shot != headlessSurface_) SDL_FreeSurface(shot);
  return ok;
}

}  // namespace kv
