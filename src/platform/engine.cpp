#include "platform/engine.h"

#include "platform/canvas.h"
#include "platform/picture.h"
#include "platform/picturePrefetch.h"
#include "platform/renderer.h"
#include "platform/trace.h"

#include <SDL.h>
#include <SDL_image.h>
#ifdef __EMSCRIPTEN__
#include "platform/webPage.h"
#endif

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <thread>

namespace kv {

namespace {
constexpr int kCanvasW = kCanvasWidth, kCanvasH = kCanvasHeight;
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
  storage_ =
      std::make_unique<Storage>(config_.documentsDir.empty() ? Storage::defaultDocumentsDir() : config_.documentsDir,
                                config_.resourceDir.empty() ? Storage::defaultResourceDir() : config_.resourceDir);
  scenes_ = std::make_unique<SceneManager>();
  services_ =
      std::unique_ptr<Services>(new Services{*storage_, session_, audio_, clock_, timers_, physics_, input_, *scenes_});
  scenes_->setServices(*services_);
  input_.setRoot([this] { return scenes_->inputRoot(); });
  // Real time in a window and a page, whose game clock leaves out the stretches the frames
  // rested; the virtual clock headless, so a script's taps wait in frames.
  input_.setClock([this] { return config_.headless ? clock_.now() : realMs(); });
  if (config_.headless) clock_.countWorkInLooks(kHeadlessWorkLookMs);
  scenes_->setInputChanged([this] { input_.holdTaps(); });
  audio_.setResourceDir(storage_->resourceDir());
  audio_.setClock(&clock_);
  trace().setClock([this] { return clock_.now(); });
}

Engine::~Engine() {
  scenes_.reset();
  physics_.stop();
  renderer_.reset();
  if (sdlRenderer_) SDL_DestroyRenderer(sdlRenderer_);
  if (headlessSurface_) SDL_FreeSurface(headlessSurface_);
  if (window_) SDL_DestroyWindow(window_);
  audio_.close();
  fonts_.close();
  setTextMeasure(nullptr);
  setNodeDestroyedHook(nullptr);
  trace().setClock(nullptr);
  // A venue still decoding on its worker is waited for and freed here, before SDL and its image
  // loader are shut down under that worker; the pixel format the renderer asked for goes with it.
  dropPrefetchedPictures();
  setPrefetchedPictureFormat(0);
  if (sdlStarted_) {
    IMG_Quit();
    SDL_Quit();
  }
}

bool Engine::init(std::string& error) {
  if (!startSystems(error) || !openWindow(error) || !openRenderer(error)) return false;
  openAudio();
  return true;
}

bool Engine::startSystems(std::string& error) {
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
  fonts_.open(storage_->resourceDir());
  setTextMeasure([this](const std::string& t, int size, float& w, float& h) { fonts_.measure(t, size, w, h); });
  setNodeDestroyedHook([this](Node* n) { input_.forget(n); });
  return true;
}

bool Engine::openWindow(std::string& error) {
  if (config_.headless) return true;
  // SDL falls back to a window nobody can see when there is no display; that is not a
  // display unless someone asked for it by name.
  std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
  if ((driver == "offscreen" || driver == "dummy") && !SDL_getenv("SDL_VIDEODRIVER")) {
    error = "no display found; to play without a window run: korvalo --headless --script FILE";
    return false;
  }
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");  // fingers arrive once, as fingers
#ifndef __EMSCRIPTEN__
  // SDL keeps the display awake for as long as it runs; the game does only while a match
  // runs or a replay plays (keepScreenOn).
  SDL_EnableScreenSaver();
#endif
  Uint32 flags =
      SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | (config_.fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
#ifdef __EMSCRIPTEN__
  // The renderer draws with WebGL: a window made for it at once is sized once. Without the
  // flag SDL makes the window again for the renderer, and the canvas is resized twice.
  flags |= SDL_WINDOW_OPENGL;
#endif
  window_ = SDL_CreateWindow("Korvalo", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 540, 960, flags);
  if (!window_) {
    error = "no display found; to play without a window run: korvalo --headless --script FILE";
    return false;
  }
  return true;
}

bool Engine::openRenderer(std::string& error) {
  if (config_.headless) return true;
  sdlRenderer_ = SDL_CreateRenderer(
      window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC | SDL_RENDERER_TARGETTEXTURE);
  if (!sdlRenderer_) sdlRenderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
  if (!sdlRenderer_) {
    error = std::string("no renderer for the display: ") + SDL_GetError();
    return false;
  }
  // Letterboxed: the renderer scales the 1080 x 1920 layout to the window as it draws.
  SDL_RenderSetLogicalSize(sdlRenderer_, kCanvasW, kCanvasH);
  renderer_ = std::make_unique<Renderer>(sdlRenderer_, fonts_, storage_->resourceDir());
  renderer_->composeBackdrops(true);
  keptBase_.open(window_, sdlRenderer_);
  SDL_RendererInfo info;
  if (SDL_GetRendererInfo(sdlRenderer_, &info) == 0 && info.name && std::strncmp(info.name, "opengl", 6) == 0)
    glFinish_ = reinterpret_cast<void (*)()>(SDL_GL_GetProcAddress("glFinish"));
  SDL_DisplayMode mode;
  const int display = SDL_GetWindowDisplayIndex(window_);
  if (display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 && mode.refresh_rate > 0)
    pacer_ = FramePacer(1000.0 / mode.refresh_rate);
  return true;
}

int Engine::warmUps() const { return Renderer::kWarmUps; }

void Engine::warmUp(int step) {
  if (renderer_) renderer_->warmUp(step);
}

void Engine::prepareTextures(double budgetMs) {
  if (renderer_) renderer_->prepareTextures(scenes_->layers(), budgetMs);
}

void Engine::openAudio() {
  // A window opens its sound device once its first frame is shown (see present()): loading
  // the mixer and connecting to the sound server kept that frame waiting. A page does in the
  // frames after its first (see frame()): making its audio context holds the browser too.
  if (config_.headless)
    audio_.open(/*silent=*/true);
  else
    audioAfterFirstPresent_ = true;
  setPicturePrefetching(!config_.headless);
  // Frames fall between steps only at a display rate other than the steps' own (a page takes
  // whatever rate the browser gives it); headless runs draw every step's end.
#ifdef __EMSCRIPTEN__
  physics_.setDrawnBetweenSteps(true);
#else
  physics_.setDrawnBetweenSteps(!config_.headless && pacer_.period() != StepClock::kStepMs);
#endif
#ifdef __EMSCRIPTEN__
  // The page makes most resources after start-up: it hears which ones are wanted first.
  if (renderer_) renderer_->setMissingImageHook(&wantResource);
  if (renderer_) renderer_->setImageReadHook(&pictureRead);
  audio_.setMissingSoundHook(&wantResource);
#endif
  started_ = std::chrono::steady_clock::now();
}

double Engine::realMs() const {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started_).count();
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
    case SDL_QUIT: quit_ = true; break;
    case SDL_APP_WILLENTERBACKGROUND:
    case SDL_APP_DIDENTERBACKGROUND: putAway(true); break;
    case SDL_APP_DIDENTERFOREGROUND: putAway(false); break;
    case SDL_WINDOWEVENT:
      // Shown, uncovered or resized: what the window holds is no longer our last picture.
      pictureLost_ = true;
#ifndef __EMSCRIPTEN__
      // (A page says at once when it is hidden, see webPage; these would come a frame late.)
      switch (e.window.event) {
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_HIDDEN: putAway(true); break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
        case SDL_WINDOWEVENT_SHOWN: putAway(false); break;
        default: break;
      }
#endif
      break;
    case SDL_RENDER_TARGETS_RESET:
    case SDL_RENDER_DEVICE_RESET: pictureLost_ = true; break;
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
    default: break;
  }
}

void Engine::update(double shownMs, const std::function<void()>& beforeFrame) {
  // Headless runs show a frame every 1/60 s of a virtual clock, exactly one step each.
  // Held for a picture on its way: the game clock stands and the world takes no step.
  const int steps =
      heldForImages() ? 0 : stepClock_.advance(config_.headless ? stepClock_.now() + kFrameMs : shownMs);
  clock_.set(stepClock_.now());
  if (!config_.headless) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) handleEvent(e);
  }
  if (beforeFrame) beforeFrame();
  timers_.update();
  // Physics keeps its own fixed 1/60 s pace against the game clock: at 60 Hz exactly one
  // step a frame, and after a stall no more than the clock itself moved on.
  for (int i = 0; i < steps; ++i) {
    scenes_->beforeStep();
    const auto before = physics_.steps();
    physics_.step();
    if (physics_.steps() != before) ++physicsStepsTaken_;
  }
  // At other display rates the frame falls between two steps: bodies are drawn in between.
  physics_.setDrawnFraction(stepClock_.drawnFraction());
  scenes_->sync();
  scenes_->collectGarbage();
  keepScreenOn();
#ifdef __EMSCRIPTEN__
  // The page lets its audio context rest too: no callback runs at all then.
  const bool wasResting = audio_.resting();
  if (audio_.restWhileQuiet() != wasResting) soundRests(audio_.resting());
#else
  audio_.restWhileQuiet();
#endif
  // Once for everything this frame's steps wrote, however many documents that was.
  storage_->flushFolders();
  ++frames_;
}

void Engine::keepScreenOn() {
  const Scene* shown = scenes_->current();
  const bool on = !away_ && ((physics_.running() && !physics_.paused()) || (shown && shown->playing()));
  if (on == screenKeptOn_) return;
  screenKeptOn_ = on;
  if (config_.headless) return;
#ifdef __EMSCRIPTEN__
  keepPageScreenOn(on);
#else
  if (on)
    SDL_DisableScreenSaver();
  else
    SDL_EnableScreenSaver();
#endif
}

void Engine::holdForImages(std::function<bool(const std::string&)> coming, std::function<void(bool)> onHeld) {
  imagesComing_ = std::move(coming);
  onHeld_ = std::move(onHeld);
}

bool Engine::drawIfChanged() {
  const auto layers = scenes_->layers();
  const std::uint64_t picture = pictureFingerprint(layers);
  if (picture == shownPicture_ && !pictureLost_) return false;
#ifdef __EMSCRIPTEN__
  // A page makes a new screen's textures a few a frame (each upload holds the browser), and
  // draws it once all are made; the last picture stays shown meanwhile.
  preparing_ = !renderer_->prepareTextures(layers, kPreparingMs);
  if (preparing_) return false;
#endif
  if (imagesComing_) {
    const double now = realMs();
    if (heldForImages() && now - heldSince_ >= kMaxHoldMs) holdGivenUp_ = true;  // drawn as it is, holes and all
    const bool wait = !holdGivenUp_ && renderer_->waitsForImages(layers, imagesComing_);
    if (wait != heldForImages()) {
      heldSince_ = wait ? now : -1;
      if (onHeld_) onHeld_(wait);
    }
    if (wait) return false;
  }
  if (pictureLost_) renderer_->forgetBase();
  renderer_->draw(layers);
  shownPicture_ = picture;
  pictureLost_ = false;
  ++framesDrawn_;
  return true;
}

void Engine::finishDrawing() {
  SDL_RenderFlush(sdlRenderer_);
  if (glFinish_) glFinish_();
}

void Engine::present() {
  if (keptBase_.available())
    renderer_->keepBase(keptBase_.present(sdlRenderer_, renderer_->changedPixels()));
  else
    SDL_RenderPresent(sdlRenderer_);
#ifndef __EMSCRIPTEN__
  if (audioAfterFirstPresent_) {
    audioAfterFirstPresent_ = false;
    audio_.open(/*silent=*/false);
  }
#endif
}

void Engine::frame(const std::function<void()>& beforeFrame) {
  if (config_.headless) {
    update(0, beforeFrame);
    return;
  }
#ifdef __EMSCRIPTEN__
  // The frame after the first makes the page's audio context, the next opens the sound
  // device on it: each a task apart from the drawing of the first.
  if (audioAfterFirstPresent_ && framesDrawn_ > 0) {
    if (!audioContextMade_) {
      makeAudioContext();
      audioContextMade_ = true;
    } else {
      audioAfterFirstPresent_ = false;
      audio_.open(/*silent=*/false);
    }
  }
#endif
  update(pacer_.beginFrame(realMs()), beforeFrame);
  drewLastFrame_ = !away_ && drawIfChanged();
  if (drewLastFrame_) {
    present();
    pacer_.presented(realMs(), true);  // the host paced it
  }
}

bool Engine::busy() const {
#ifdef __EMSCRIPTEN__
  if (audioAfterFirstPresent_) return true;  // the sound device is still to open
#endif
  return pictureLost_ || drewLastFrame_ || heldForImages() || preparing_ || timers_.any() ||
         (physics_.running() && !physics_.paused());
}

void Engine::setLetterbox(Color above, Color below, float headerHeight) {
  if (renderer_) renderer_->setLetterbox(above, below, headerHeight);
  pictureLost_ = true;
}

void Engine::resourcesArrived() {
  if (renderer_) renderer_->retryMissingImages();
  holdGivenUp_ = false;
  audio_.retryMissingSounds();
  pictureLost_ = true;
}

void Engine::putAway(bool away) {
  if (away == away_) return;
  away_ = away;
  if (away) {
    mouseDown_ = false;
    input_.cancelAll();
    scenes_->putAway();
    audio_.suspend(true);
  } else {
    audio_.suspend(false);
    pictureLost_ = true;
  }
}

void Engine::run(const std::function<void()>& beforeFrame, std::vector<StartStep> startSteps) {
#ifdef __EMSCRIPTEN__
  // The browser calls each frame from its own animation clock; this never returns. The
  // frames are paced from the end of start-up.
  startSteps.push_back({"frames", [this](std::string&) {
                          pacer_.start(realMs());
                          return true;
                        }});
  runInBrowser(*this, beforeFrame, std::move(startSteps));
  return;
#else
  (void)startSteps;
#endif
  if (config_.headless) {
    while (!quit_) frame(beforeFrame);
    return;
  }
  pacer_.start(realMs());
  while (!quit_) {
    if (away_) {
      // Nothing is shown: the loop wakes for the window's events and, a few times a
      // second, for the timers; the game clock moves no faster than the steps it stands for.
      SDL_WaitEventTimeout(nullptr, 100);
      update(pacer_.beginFrame(realMs()), beforeFrame);
      continue;
    }
    update(pacer_.beginFrame(realMs()), beforeFrame);
    const bool drawn = drawIfChanged();
    if (drawn && !pacer_.sleepsBeforePresent()) {
      present();  // waits for the display
      pacer_.presented(realMs(), true);
      continue;
    }
    // Sleep out the rest of the frame rather than spin: a phone's battery and a desktop's
    // fans both notice. The deadline is absolute, so the frames keep an exact 60 Hz.
    if (drawn) finishDrawing();
    const double wait = pacer_.deadline() - realMs();
    if (wait > 0) std::this_thread::sleep_for(std::chrono::duration<double, std::milli>(wait));
    if (drawn) {
      present();
      pacer_.presented(realMs(), false);
    }
  }
}

bool Engine::drawOffscreen() {
  if (!config_.headless) {
    renderer_->draw(scenes_->layers());
    present();
    pictureLost_ = true;  // the next frame draws again, as if nothing had been shown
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
    // The window draws at its own size; a screenshot is the full canvas, drawn for it alone.
    SDL_Texture* canvas =
        SDL_CreateTexture(sdlRenderer_, SDL_PIXELFORMAT_RGBA8888, SDL_TEXTUREACCESS_TARGET, kCanvasW, kCanvasH);
    if (!canvas) return false;
    SDL_SetRenderTarget(sdlRenderer_, canvas);
    renderer_->draw(scenes_->layers());
    shot = SDL_CreateRGBSurfaceWithFormat(0, kCanvasW, kCanvasH, 32, SDL_PIXELFORMAT_RGBA32);
    if (shot) SDL_RenderReadPixels(sdlRenderer_, nullptr, SDL_PIXELFORMAT_RGBA32, shot->pixels, shot->pitch);
    SDL_SetRenderTarget(sdlRenderer_, nullptr);
    SDL_DestroyTexture(canvas);
    pictureLost_ = true;
  }
  bool ok = shot && IMG_SavePNG(shot, path.c_str()) == 0;
  if (shot && shot != headlessSurface_) SDL_FreeSurface(shot);
  return ok;
}

}  // namespace kv
