#pragma once
// The platform under the game: SDL start-up, the window (or, headless, none), the services
// scenes use, and the frame loop. A frame: clock, input (real events or the script's),
// timers, physics steps, deferred deletions, then drawing, only when the picture changed,
// straight into the window at its own resolution (the 1080 x 1920 layout scaled as it is
// drawn). Headless runs take the same path with a virtual clock that advances 1000/60 ms a
// frame and draw only for screenshots. Pacing (when frames are shown, and the sleeping in
// between) is the loop's in run(), apart from the frame itself, so a host that paces frames
// on its own can call frame() once per display refresh.
#include "platform/audio.h"
#include "platform/clock.h"
#include "platform/fonts.h"
#include "platform/input.h"
#include "platform/keptBase.h"
#include "platform/pacing.h"
#include "platform/physics.h"
#include "platform/scenes.h"
#include "platform/services.h"
#include "platform/session.h"
#include "platform/storage.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Surface;
union SDL_Event;

namespace kv {

class Renderer;

// One step of the game's start-up, named for the page's performance timeline; false with
// the reason in error when the game cannot go on.
struct StartStep {
  const char* name;
  std::function<bool(std::string& error)> run;
};

struct EngineConfig {
  bool headless = false;
  bool fullscreen = false;
  std::string documentsDir;  // empty: the per-user preference folder
  std::string resourceDir;   // empty: beside the executable, else the share folder
};

class Engine {
public:
  static constexpr double kFrameMs = 1000.0 / 60.0;
  // Headless, a slice of work is counted in looks at its clock rather than timed: each look
  // counts this long. A replay's track looks every 32 steps, so its 5 ms slice is 2560 steps
  // a frame headless, about what it builds in 5 ms here.
  static constexpr double kHeadlessWorkLookMs = 1.0 / 16.0;

  explicit Engine(EngineConfig config);
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  // False with a one-line reason when no display could be opened. The stages below, in a
  // row; a page runs them as steps of its start-up, giving the browser its thread between.
  bool init(std::string& error);
  bool startSystems(std::string& error);  // SDL, the fonts
  bool openWindow(std::string& error);    // the window (a page: its canvas, sized once)
  bool openRenderer(std::string& error);  // the renderer in it (a page: WebGL and its shaders)
  void openAudio();                       // the sound (a window: after its first frame), the clock
  // A page's renderer links its programs in steps of their own: step 0 to warmUps() - 1.
  int warmUps() const;
  void warmUp(int step);
  // Makes the textures of what the current screen shows for at most budgetMs (a page makes
  // its first screen's in a step of its start-up, so that its first frame only draws).
  void prepareTextures(double budgetMs);

  Services& services() { return *services_; }
  Storage& storage() { return *storage_; }
  Session& session() { return session_; }
  Audio& audio() { return audio_; }
  Clock& clock() { return clock_; }
  SceneManager& scenes() { return *scenes_; }
  Input& input() { return input_; }
  bool headless() const { return config_.headless; }

  // Runs frames until quit, paced to the display; beforeFrame runs at the start of each
  // frame (the script). A page first runs the steps of its start-up given here, one a
  // turn of the browser's loop (a window's caller has run them before).
  void run(const std::function<void()>& beforeFrame = {}, std::vector<StartStep> startSteps = {});
  // One frame, presented as soon as it is drawn: for a host that paces frames itself.
  void frame(const std::function<void()>& beforeFrame = {});
  // Whether the frame just run leaves anything that moves by itself: a timer to fire, a
  // world that steps, a picture still to draw. When not, frames can rest until an input
  // event (a host that paces frames itself stops asking for them).
  bool busy() const;

  // The game is put away (its window minimised or hidden, the app in the background, the
  // page hidden) or comes back. Put away: every touch still down is cancelled, a running
  // match pauses as Escape would pause it, the sound stands still and nothing is drawn.
  // Coming back draws what was left and sounds again; the match waits for the player.
  void putAway(bool away);
  bool away() const { return away_; }
  // Whether the screen is kept on: a match runs or a replay plays, and the game is not put
  // away. The display's screensaver (a window) or the page's wake lock follows it.
  bool screenKeptOn() const { return screenKeptOn_; }

  // Resources missing so far may be there now (a browser's page makes some of them after
  // the game has started): images and sounds that could not be read are read again.
  void resourcesArrived();

  void requestQuit() { quit_ = true; }
  bool quitRequested() const { return quit_; }
  long framesRun() const { return frames_; }
  // Physics steps the world actually took since start-up (a paused or missing world takes
  // none), over every match: what a page put away must not add to.
  long physicsStepsTaken() const { return physicsStepsTaken_; }

  // The colours of the bars a window of another shape leaves beside the canvas (see
  // Renderer::setLetterbox).
  void setLetterbox(Color above, Color below, float headerHeight);

  // A browser's page makes pictures after start-up. Given coming(path), true while a picture
  // is still on its way, no frame is drawn with such a picture missing: the last one stays
  // shown and the game holds (no step, its clock stands) until it arrives, for at most
  // kMaxHoldMs; onHeld hears when a hold starts and ends.
  static constexpr double kMaxHoldMs = 10000;
  void holdForImages(std::function<bool(const std::string&)> coming, std::function<void(bool)> onHeld);
  bool heldForImages() const { return heldSince_ >= 0; }

  // Writes the 1080 x 1920 canvas as it stands now.
  bool screenshot(const std::string& path);
  // Draws the picture once, whether or not it changed (headless runs draw only on demand);
  // in a window it is presented too.
  bool drawOffscreen();
  // Frames drawn in the window so far (a frame whose picture did not change draws nothing).
  long framesDrawn() const { return framesDrawn_; }

private:
  void handleEvent(const SDL_Event& event);
  bool ensureHeadlessCanvas();
  // Everything of a frame but drawing, for a frame shown at shownMs (window runs).
  void update(double shownMs, const std::function<void()>& beforeFrame);
  // Draws the window's picture when it changed since the last one drawn; true when it did.
  bool drawIfChanged();
  // Has the GPU finish the drawing, so the present at the deadline only shows it.
  void finishDrawing();
  void present();
  double realMs() const;
  void keepScreenOn();

  EngineConfig config_;
  Clock clock_;
  Timers timers_{clock_};
  Session session_;
  Audio audio_;
  Physics physics_;
  Input input_;
  Fonts fonts_;
  std::unique_ptr<Storage> storage_;
  std::unique_ptr<SceneManager> scenes_;
  std::unique_ptr<Services> services_;

  SDL_Window* window_ = nullptr;
  SDL_Renderer* sdlRenderer_ = nullptr;
  SDL_Surface* headlessSurface_ = nullptr;
  std::unique_ptr<Renderer> renderer_;
  void (*glFinish_)() = nullptr;  // the OpenGL renderer's, when that is the one in use
  KeptBase keptBase_;             // frames drawn in parts on the last one's pixels, where that pays

  std::chrono::steady_clock::time_point started_ = std::chrono::steady_clock::now();
  FramePacer pacer_;
  StepClock stepClock_;  // the game clock and the physics steps since start-up
  long frames_ = 0;
  long framesDrawn_ = 0;
  long physicsStepsTaken_ = 0;
  std::uint64_t shownPicture_ = 0;
  bool pictureLost_ = true;  // the window needs drawing whatever the list says
  bool quit_ = false;
  bool away_ = false;
  bool screenKeptOn_ = false;
  std::function<bool(const std::string&)> imagesComing_;
  std::function<void(bool)> onHeld_;
  double heldSince_ = -1;  // real ms the hold began, -1 when none
  bool holdGivenUp_ = false;  // until more pictures arrive
  bool drewLastFrame_ = false;
  // A page's frame makes new textures for this long at most (at least one), see drawIfChanged.
  static constexpr double kPreparingMs = 8;
  bool preparing_ = false;
  bool mouseDown_ = false;
  bool sdlStarted_ = false;
  bool audioAfterFirstPresent_ = false;  // a window's sound device, opened at its first present
  bool audioContextMade_ = false;        // a page's, made in the frame after its first
};

}  // namespace kv
