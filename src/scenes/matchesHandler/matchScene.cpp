// The three match scenes: one scene over the one match engine, told apart by the mode.
// Building the scene is the match's set-up (the menu music pauses, venue, ball, flags and
// quality are settled, the sounds load); creating it builds the pitch and what is drawn;
// showing it starts the match. The scene draws only what the engine's state says, and
// keeps what the engine reports (see matchReport.h). Every match is recorded: the engine
// notes its inputs into the scene's replay, written to the kept replays when the match ends.
#include "competition/competitionMatch.h"
#include "match/matchEngine.h"
#include "match/matchSetup.h"
#include "match/replayDocuments.h"
#include "platform/audio.h"
#include "platform/input.h"
#include "platform/physics.h"
#include "platform/random.h"
#include "platform/scenes.h"
#include "platform/session.h"
#include "platform/storage.h"
#include "scenes/matchesHandler/matchReport.h"
#include "scenes/matchesHandler/matchSounds.h"
#include "scenes/matchesHandler/matchView.h"
#include "scenes/matchesHandler/replayScreen.h"
#include "scenes/ui/look.h"

#include <cstdio>
#include <ctime>
#include <optional>

namespace kv {
namespace {

using matchSounds::kCrowdChannel, matchSounds::kHitChannel, matchSounds::kWhistleChannel;
using ui::kMusicChannel;
// Room for the inputs of a long match, so noting one never allocates during the match.
constexpr std::size_t kReplayRoom = 4096;

class MatchScene : public Scene {
public:
  MatchScene(Services& s, std::string mode, ReplayHandOff& handOff)
      : Scene(s), mode_(std::move(mode)), handOff_(handOff) {
    services.audio.pause(kMusicChannel);
    setup_ = resolveMatchSetup(services.storage, services.session);
    setup_.mode = mode_;          // the scene plays its own mode whatever the document said
    handOff_.lastReplay.clear();  // until this match is kept
    for (const char* sound : matchSounds::kAll) services.audio.load(sound);
  }

  void create() override {
    // The computer draws from a generator of the match's own, seeded from the game's, so
    // the replay needs only the seed.
    replay_.seed = rng().bits();
    random_.seed(replay_.seed);
    engine_.emplace(services.physics, setup_, random_);
    replay_.inputs.reserve(kReplayRoom);
    engine_->recordInto(replay_);
    view_.emplace(&view(), setup_);
    venue_ = view_->venue();
    sync();
  }

  void show(Phase phase) override {
    if (phase != Phase::Did || started_) return;
    started_ = true;
    engine_->start(stepTimeMs(services.physics.steps()));
    handleEvents();
    attachListeners();
  }

  // The tick runs once before every step the world takes, at the world's own time, so the
  // match clock, the charge and the computer move by exactly the steps the bodies move by,
  // and a replay that steps the same way plays the same match.
  void beforeStep() override {
    if (!engine_ || !started_ || engine_->over() || services.physics.paused()) return;
    kickOff();
    engine_->tick(stepTimeMs(services.physics.steps()));
  }

  // A close from here on counts as the loss a quit counts (the quit's bucket). Written at the
  // match's first step (or a scripted finish before it), outside the step that led here,
  // whose own writes decide its notice; a mark that cannot be written only leaves a close
  // uncounted.
  void kickOff() {
    if (kickedOff_) return;
    kickedOff_ = true;
    markMatchStarted(services.storage, setup_.gameCondition, setup_.opponentQuality);
  }

  void destroy() override {
    venue_->onTouch = nullptr;
    engine_.reset();  // its contact listener goes with it
    services.physics.stop();
    for (const char* sound : matchSounds::kAll) services.audio.release(sound);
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
  // the player to come back. A match not yet kicked off pauses too, and kicks off on resuming.
  void putAway() override {
    if (!engine_ || !started_ || engine_->over()) return;
    pause();
  }

  // The events of the frame's ticks first (sounds, the match end, a quit), then the picture.
  void sync() override {
    if (!engine_) return;
    if (started_) handleEvents();
    if (!engine_) return;  // quit: the scene is gone
    view_->show(bodiesOf(*engine_));
    view_->show(headerOf(*engine_));
  }

  bool endMatchNow(int homeGoals, int awayGoals, bool goldenGoal) override {
    if (!engine_ || !started_ || services.scenes.overlay()) return false;
    if (!engine_->over()) kickOff();
    // A knockout decided by a golden goal carries its mark to the match end, as a played one.
    if (!engine_->finishWith(homeGoals, awayGoals, goldenGoal)) return false;
    handleEvents();
    return true;
  }

  void resultRecorded() override {
    if (engine_ && engine_->over() && !kept_) keepTheReplay();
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
    view_->pauseButton()->onTap = [this](const TapEvent&) {
      pause();
      return true;
    };
  }

  void pause() {
    const MatchState state = engine_ ? engine_->state() : MatchState::ended;
    if ((state != MatchState::playing && state != MatchState::beforeKickOff) || services.scenes.overlay()) return;
    services.audio.pause(kCrowdChannel);
    engine_->pause();
    services.scenes.showOverlay(scene::matchesHandler::pause);
  }

  void handleEvents() {
    Audio& audio = services.audio;
    bool quit = false, matchEnd = false;
    const int failedBefore = services.storage.failedWrites();
    for (const MatchEvent& e : engine_->events()) {
      keepMatchEvent(e, *engine_, services.session, services.storage);
      if (matchSounds::play(audio, e.type)) stopMatchChannels(kWhistleChannel);
      matchEnd = matchEnd || e.type == MatchEventType::showMatchEnd;
      quit = quit || e.type == MatchEventType::quit;
    }
    // Only a quit writes here: its counted loss. A replay that cannot be kept is simply
    // not offered, so its write is left out of this.
    const bool lossNotSaved = services.storage.failedWrites() > failedBefore;
    engine_->clearEvents();
    // A quit's loss is counted above; a match end's result is counted by its overlay, which
    // then has the replay kept (resultRecorded): never a replay of a match not yet counted.
    if (quit) keepTheReplay();
    if (matchEnd) services.scenes.showOverlay(scene::matchesHandler::matchEnd);
    if (quit) leaveForMainMenu(lossNotSaved);
  }

  // Written once the match is over, never during it; the match-end overlay offers it by
  // the name in the hand-off's `lastReplay` ("" when the match could not be kept).
  void keepTheReplay() {
    kept_ = true;
    std::string name;
    if (engine_->recorded()) {
      replay_.game = KORVALO_VERSION;
      replay_.build = std::string(replayBuild());
      replay_.date = static_cast<std::int64_t>(std::time(nullptr));
      replay_.setup = setup_;
      name = keepReplay(services.storage, replay_);
    }
    handOff_.lastReplay = name;
  }

  // The match's own channels, crowd to hit. The button and selection sounds on the channels
  // above ring out: the click of "Quit match" is what asked for the quit.
  void stopMatchChannels(int except) {
    for (int ch = kCrowdChannel; ch <= kHitChannel; ++ch)
      if (ch != except && services.audio.isPlaying(ch)) services.audio.stop(ch);
  }

  // The player quit from the pause overlay: the loss is counted and the golden-goal mark
  // cleared (keepMatchEvent). A loss the disk would not take is not owed later, as a
  // competition's count is: the player is told it was not saved.
  void leaveForMainMenu(bool lossNotSaved) {
    stopMatchChannels(0);
    services.audio.resume(kMusicChannel);
    services.scenes.gotoScene(scene::mainMenu);
    services.scenes.removeScene(name());
    if (lossNotSaved) services.scenes.showOverlay(scene::notSaved);
  }

  std::string mode_;
  ReplayHandOff& handOff_;
  MatchSetup setup_;
  Random random_;
  Replay replay_;
  std::optional<MatchEngine> engine_;
  bool started_ = false;
  bool kickedOff_ = false;  // the round knows the match is under way
  bool kept_ = false;  // the replay, once the match is over
  std::optional<MatchView> view_;
  Node* venue_ = nullptr;
};

}  // namespace

std::unique_ptr<Scene> makeMatchScene(Services& s, const std::string& mode, ReplayHandOff& handOff) {
  return std::make_unique<MatchScene>(s, mode, handOff);
}

}  // namespace kv
