// The three match scenes: one scene over the one match engine, told apart by the mode.
// Building the scene is the match's set-up (the menu music pauses, venue, ball, flags and
// quality are settled, the sounds load); creating it builds the pitch and what is drawn;
// showing it starts the match. The scene draws only what the engine's state says, and
// keeps what the engine reports (see matchReport.h).
#include "competition/competitionMatch.h"
#include "match/matchEngine.h"
#include "match/matchSetup.h"
#include "match/pitchGeometry.h"
#include "platform/audio.h"
#include "platform/clock.h"
#include "platform/input.h"
#include "platform/physics.h"
#include "platform/random.h"
#include "platform/scenes.h"
#include "platform/session.h"
#include "platform/storage.h"
#include "scenes/matchesHandler/matchReport.h"
#include "scenes/ui/look.h"

#include <cstdio>
#include <optional>

namespace kv {
namespace {

namespace g = pitch;

constexpr const char* kWhistle = "Audio/whistle.mp3";
constexpr const char* kGoal = "Audio/goal.mp3";
constexpr const char* kHit = "Audio/hit.mp3";
constexpr const char* kCrowd = "Audio/crowd.mp3";
constexpr int kMusicChannel = 1, kCrowdChannel = 2, kGoalChannel = 3, kWhistleChannel = 4, kHitChannel = 5;
// Shorter than a frame, so the tick runs at every displayed frame; the tick itself uses
// the measured time between ticks, never this period.
constexpr double kTickPeriodMs = 500.0 / 60.0 - 1;
constexpr Color kPostGrey{0.7f, 0.7f, 0.7f, 1};
constexpr Color kNetWhite{1, 1, 1, 0.55f};
constexpr float kHeaderFlag = 72;
constexpr float kPauseButton = 75;

Color toColor(Colour c) { return {c.r, c.g, c.b, 1}; }

class MatchScene : public Scene {
public:
  MatchScene(Services& s, std::string mode) : Scene(s), mode_(std::move(mode)) {
    services.audio.pause(kMusicChannel);
    setup_ = resolveMatchSetup(services.storage, services.session);
    setup_.mode = mode_;  // the scene plays its own mode whatever the document said
    for (const char* sound : {kWhistle, kGoal, kHit, kCrowd}) services.audio.load(sound);
  }

  void create() override {
    engine_.emplace(services.physics, setup_, rng());
    buildPitch();
    buildHeader();
    sync();
  }

  void show(Phase phase) override {
    if (phase != Phase::Did || started_) return;
    started_ = true;
    engine_->start(services.clock.now());
    handleEvents();
    attachListeners();
    tickTimer_ = services.timers.every(kTickPeriodMs, [this] { tick(); });
  }

  void destroy() override {
    stopTick();
    venue_->onTouch = nullptr;
    engine_.reset();  // its contact listener goes with it
    services.physics.stop();
    for (const char* sound : {kWhistle, kGoal, kHit, kCrowd}) services.audio.release(sound);
  }

  void overlayHiding(const std::string& overlay) override {
    if (overlay != scene::matchesHandler::pause.view()) return;
    services.audio.resume(kCrowdChannel);
    resumeFromPause(*engine_, services.session);
  }

  bool key(const std::string& key) override {
    if (!ui::isBackKey(key)) return false;
    pause();
    return true;
  }

  // Put away, the match pauses as Escape pauses it, and waits under the pause overlay for
  // the player to come back. A match not yet kicked off is kicked off first, so that it
  // can pause like any other.
  void putAway() override {
    if (!engine_ || !started_ || !tickTimer_) return;
    if (engine_->state() == MatchState::beforeKickOff) tick();
    pause();
  }

  void sync() override {
    if (!engine_) return;
    for (int side = 0; side < 2; ++side)
      for (int i = 0; i < engine_->playersPerSide(); ++i) {
        PlayerView p = engine_->player(side == 0 ? Side::home : Side::away, i);
        Node* ring = rings_[side][i];
        ring->x = static_cast<float>(p.position.x);
        ring->y = static_cast<float>(p.position.y);
        ring->fill = toColor(p.ring);
        flags_[side][i]->x = ring->x;
        flags_[side][i]->y = ring->y;
      }
    BallView b = engine_->ball();
    ball_->x = static_cast<float>(b.position.x);
    ball_->y = static_cast<float>(b.position.y);
    ball_->rotation = static_cast<float>(b.rotation);
    score_->setText(std::string(engine_->scoreText()));
    centre_->setText(std::string(engine_->centreText()));
    centre_->fill = toColor(engine_->centreColour());
    if (countdown_) {
      countdown_->setText(std::string(engine_->countdownText()));
      countdown_->fill = toColor(engine_->countdownColour());
    }
  }

  bool endMatchNow(int homeGoals, int awayGoals, bool goldenGoal) override {
    if (!engine_ || !started_ || services.scenes.overlay()) return false;
    // A knockout decided by a golden goal carries its mark to the match end, as a played one.
    if (!engine_->finishWith(homeGoals, awayGoals, goldenGoal)) return false;
    handleEvents();
    return true;
  }

  std::vector<std::string> describeBodies() const override {
    std::vector<std::string> lines;
    if (!engine_) return lines;
    char line[160];
    const Pitch& p = engine_->pitch();
    for (Side side : {Side::home, Side::away})
      for (int i = 0; i < p.playersPerSide(); ++i) {
        Vec2 at = p.playerPosition(side, i), v = p.playerVelocity(side, i);
        std::snprintf(line, sizeof line, "body %s%d %.2f %.2f %.2f %.2f", side == Side::home ? "home" : "away", i, at.x,
                      at.y, v.x, v.y);
        lines.emplace_back(line);
      }
    Vec2 at = p.ballPosition(), v = p.ballVelocity();
    std::snprintf(line, sizeof line, "body ball %.2f %.2f %.2f %.2f", at.x, at.y, v.x, v.y);
    lines.emplace_back(line);
    return lines;
  }

private:
  void buildPitch() {
    Node* v = &view();
    // The venue image covers the canvas and takes the finger everywhere, the header included.
    venue_ =
        newImage(v, setup_.venueImage, g::kCanvasWidth / 2, g::kCanvasHeight / 2, g::kCanvasWidth, g::kCanvasHeight);
    Node* ringLayer = newGroup(v);
    Node* flagLayer = newGroup(v);
    for (int side = 0; side < 2; ++side) {
      const std::string& flag = side == 0 ? setup_.homeFlag : setup_.awayFlag;
      for (int i = 0; i < engine_->playersPerSide(); ++i) {
        rings_[side][i] = newCircle(ringLayer, g::kCentreX, g::kCentreY, g::kPlayerRadius);
        flags_[side][i] = newImage(flagLayer, flag, g::kCentreX, g::kCentreY, g::kFlagSize, g::kFlagSize);
      }
    }
    ball_ = newImage(flagLayer, setup_.ballImage, g::kCentreX, g::kCentreY, g::kBallImageSize, g::kBallImageSize);
    Node* goals = newGroup(v);
    buildGoal(goals, g::kPlayTop, +1);
    buildGoal(goals, g::kPlayBottom, -1);
  }

  // Posts, post ends, crossbar and net of the goal whose back is at edgeY; inward is the
  // direction of the pitch from there.
  void buildGoal(Node* layer, float edgeY, float inward) {
    float postEnd = edgeY + inward * g::kPostLength;
    float postMid = edgeY + inward * g::kPostLength / 2;
    float mouth = g::kGoalMouthRightX - g::kGoalMouthLeftX;
    for (int i = 1; i <= 6; ++i)
      newRect(layer, g::kCentreX, edgeY + inward * g::kPostLength * i / 7, mouth, 2, kNetWhite);
    for (int i = 1; i <= 15; ++i)
      newRect(layer, g::kGoalMouthLeftX + mouth * i / 16, postMid, 2, g::kPostLength, kNetWhite);
    for (float x : {g::kGoalMouthLeftX, g::kGoalMouthRightX}) {
      newRect(layer, x, postMid, g::kPostWidth, g::kPostLength, kPostGrey);
      newCircle(layer, x, postEnd, g::kPostEndRadius, kPostGrey);
    }
    newRect(layer, g::kCentreX, postEnd, g::kCrossbarLength, g::kCrossbarThickness, kPostGrey);
  }

  void buildHeader() {
    Node* h = newGroup(&view());
    float mid = g::kHeaderHeight / 2;
    newRect(h, g::kCanvasWidth / 2, mid, g::kCanvasWidth, g::kHeaderHeight, {0.05f, 0.1f, 0.35f, 0.85f});
    newImage(h, setup_.homeFlag, 70, mid, kHeaderFlag, kHeaderFlag);
    score_ = newText(h, "0 - 0", 205, mid, 40, Align::Center, ui::kWhite);
    newImage(h, setup_.awayFlag, 340, mid, kHeaderFlag, kHeaderFlag);
    centre_ = newText(h, "", g::kCentreX, mid, 40, Align::Center, ui::kWhite);
    if (engine_->hasCountdown()) countdown_ = newText(h, "10", g::kCentreX + 200, mid, 40, Align::Center, ui::kWhite);
    pauseButton_ = newImage(h, "Images/pauseButton.png", g::kCanvasWidth - 70, mid, kPauseButton, kPauseButton);
  }

  void attachListeners() {
    venue_->onTouch = [this](const TouchEvent& e) {
      Vec2 at{e.x, e.y};
      switch (e.phase) {
        case TouchEvent::Phase::Began:
          services.input.setFocus(venue_, e.id);
          engine_->touchBegan(at, e.id);
          break;
        case TouchEvent::Phase::Moved: engine_->touchMoved(at, e.id); break;
        case TouchEvent::Phase::Ended:
          services.input.releaseFocus(e.id);
          engine_->touchEnded(at, e.id);
          break;
        case TouchEvent::Phase::Cancelled:
          services.input.releaseFocus(e.id);
          engine_->touchCancelled(e.id);
          break;
      }
      return true;
    };
    pauseButton_->onTap = [this](const TapEvent&) {
      pause();
      return true;
    };
  }

  void pause() {
    if (!engine_ || engine_->state() != MatchState::playing || services.scenes.overlay()) return;
    services.audio.pause(kCrowdChannel);
    engine_->pause();
    services.scenes.showOverlay(scene::matchesHandler::pause);
  }

  void tick() {
    engine_->tick(services.clock.now());
    handleEvents();
  }

  void handleEvents() {
    Audio& audio = services.audio;
    bool quit = false, matchEnd = false;
    for (const MatchEvent& e : engine_->events()) {
      keepMatchEvent(e, *engine_, services.session, services.storage);
      switch (e.type) {
        case MatchEventType::kickOffWhistle:
          audio.play(kWhistle, kWhistleChannel);
          audio.play(kCrowd, kCrowdChannel, -1);
          break;
        case MatchEventType::goal: audio.play(kGoal, kGoalChannel); break;
        case MatchEventType::hit: audio.play(kHit, kHitChannel); break;
        case MatchEventType::goldenGoal: break;
        case MatchEventType::finalWhistle:
          audio.play(kWhistle, kWhistleChannel);
          stopMatchChannels(kWhistleChannel);
          break;
        case MatchEventType::showMatchEnd: matchEnd = true; break;
        case MatchEventType::quit: quit = true; break;
      }
    }
    engine_->clearEvents();
    if (matchEnd) {
      stopTick();
      services.scenes.showOverlay(scene::matchesHandler::matchEnd);
    }
    if (quit) leaveForMainMenu();
  }

  // The match's own channels, crowd to hit. The button and selection sounds on the channels
  // above ring out: the click of "Quit match" is what asked for the quit.
  void stopMatchChannels(int except) {
    for (int ch = kCrowdChannel; ch <= kHitChannel; ++ch)
      if (ch != except && services.audio.isPlaying(ch)) services.audio.stop(ch);
  }

  // The player quit from the pause overlay: the loss is counted and the golden-goal mark
  // cleared (keepMatchEvent).
  void leaveForMainMenu() {
    stopMatchChannels(0);
    services.audio.resume(kMusicChannel);
    services.scenes.gotoScene(scene::mainMenu);
    stopTick();
    services.scenes.removeScene(name());
  }

  void stopTick() {
    if (tickTimer_) services.timers.cancel(tickTimer_);
    tickTimer_ = 0;
  }

  std::string mode_;
  MatchSetup setup_;
  std::optional<MatchEngine> engine_;
  bool started_ = false;
  TimerId tickTimer_ = 0;
  Node* venue_ = nullptr;
  Node* rings_[2][kMaxPlayersPerSide] = {};
  Node* flags_[2][kMaxPlayersPerSide] = {};
  Node* ball_ = nullptr;
  Node* score_ = nullptr;
  Node* centre_ = nullptr;
  Node* countdown_ = nullptr;
  Node* pauseButton_ = nullptr;
};

}  // namespace

std::unique_ptr<Scene> makeMatchScene(Services& s, const std::string& mode) {
  return std::make_unique<MatchScene>(s, mode);
}

}  // namespace kv
