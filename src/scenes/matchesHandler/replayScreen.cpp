// The replay screen: a kept match watched again through the match's own view, with its
// sounds at their moments. Below the pitch, a panel of controls: play and pause, the four
// speeds, a bar over the whole match to scrub to any moment (goals marked on it), jumps to
// the previous and the next goal, and the way back. While it plays the panel hides after a
// few seconds, and as a goal into the bottom goal comes near, so the goal is seen; a tap on
// the pitch, or a press on the bar, brings it back. What plays, where and how fast, is the
// ReplayPlayer's (match/replayPlayer.h): this screen draws it and routes the taps to it.
//
// What it plays is handed to it (ReplayHandOff::chosen): a replay among the documents, or a
// file opened from outside them (the browser's file picker), and the scene the way back
// leads to. In the browser the panel can also save the replay to a file, as a download.
#include "scenes/matchesHandler/replayScreen.h"

#include "match/replayDocuments.h"
#include "match/replayPlayer.h"
#include "platform/audio.h"
#include "platform/clock.h"
#include "platform/input.h"
#include "platform/scenes.h"
#include "scenes/matchesHandler/matchSounds.h"
#include "scenes/matchesHandler/matchView.h"
#include "scenes/sceneNames.h"
#include "scenes/ui/look.h"
#ifdef __EMSCRIPTEN__
#include "platform/webPage.h"
#endif

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <optional>

namespace kv {
namespace {

using matchSounds::kCrowd, matchSounds::kCrowdChannel, matchSounds::kHitChannel, matchSounds::kWhistleChannel;

// Time each frame spends playing the match into the track, by the clock's work time (the
// monotonic clock in a window): a ten-minute match is ready within a quarter of a second,
// and on a device four times slower each frame still keeps its period, the match only
// taking four times as many frames to be ready.
constexpr double kBuildSliceMs = 5;
constexpr std::array<const char*, ReplayPlayer::kSpeeds.size()> kSpeedLabels = {"0.5x", "1x", "2x", "4x"};
// Playing, the panel hides this long after the last touch on it.
constexpr double kPanelShownMs = 3000;
// And once a goal into the bottom goal, which it covers, is this much match time away.
constexpr double kGoalClearMs = 1500;

// The panel over the bottom of the pitch.
constexpr float kPanelTop = 1540, kPanelHeight = ui::kHeight - kPanelTop;
constexpr Color kPanelShade{0, 0, 0, 0.6f};
constexpr float kBarY = 1615, kBarLeft = 170, kBarRight = 910, kBarHeight = 14, kKnobRadius = 26;
constexpr float kBarCatchHeight = 110;
constexpr float kMarkerY = kBarY - 34, kMarkerRadius = 11;
constexpr Color kBarEmpty{1, 1, 1, 0.25f}, kBarReady{1, 1, 1, 0.45f}, kBarPlayed{1, 1, 1, 1};
constexpr Color kHomeMarker{1, 1, 1, 1}, kAwayMarker = ui::kRed;
constexpr float kRowY = 1740, kLowRowY = 1858;
constexpr float kButtonH = 96;
constexpr float kPlayW = 200, kPlayX = 130;
constexpr float kSpeedW = 150, kFirstSpeedX = 370, kSpeedGap = 170;
#ifdef __EMSCRIPTEN__
// In the browser the low row has room for "Save file" too.
constexpr float kLowButtonW = 240;
constexpr std::array<float, 4> kLowRowX = {135, 405, 675, 945};
#else
constexpr float kLowButtonW = 300;
constexpr std::array<float, 3> kLowRowX = {180, 540, 900};
#endif

std::string clockText(double ms) {
  const auto seconds = static_cast<long long>(std::max(0.0, ms) / 1000);
  char text[32];
  std::snprintf(text, sizeof text, "%lld:%02lld", seconds / 60, seconds % 60);
  return text;
}

class ReplayScreen : public Scene {
public:
  ReplayScreen(Services& s, const ReplayHandOff& handOff) : Scene(s) {
    services.audio.pause(ui::kMusicChannel);
    for (const char* sound : matchSounds::kAll) services.audio.load(sound);
    const ReplayChoice choice = handOff.chosen.value_or(ReplayChoice{});
    name_ = choice.name;
    path_ = choice.path;
    read_ = path_.empty() ? readReplay(services.storage, name_) : readReplayFile(path_);
    returnTo_ = choice.back;
  }

  void create() override {
    if (!read_.replay) {
      // Damaged or newer since the list was drawn: say so, and offer only the way back.
      ui::screenFrame(&view(), "Replay", ui::kDenseTint);
      newText(&view(), "This replay cannot be played:", ui::kWidth / 2, 780, 40, Align::Center, ui::kWhite);
      // The reason, and what it is in brackets on a line of its own.
      const std::string why = describeProblem(read_);
      const std::size_t bracket = why.find(" (");
      float y = 870;
      for (const std::string& line :
           {why.substr(0, bracket), bracket == std::string::npos ? "" : why.substr(bracket + 1)}) {
        if (!line.empty())
          ui::fitWidth(newText(&view(), line, ui::kWidth / 2, y, 36, Align::Center, ui::kWhite), ui::kWidth - 80);
        y += 60;
      }
      buttons_.add(&view(), backLabel(), ui::kWidth / 2, ui::kBottomButtonY, ui::kListButtonW, ui::kListButtonH,
                   [this] { leave(); });
      return;
    }
    // The player builds what the kick-off's picture needs (and the lead a goal coming asks
    // for); the rest of the track waits for the frames after the first, whose time goes to
    // putting the venue on the screen.
    player_.emplace(*read_.replay);
    view_.emplace(&view(), player_->track().replay().setup);
    // The panel has the replay's own controls; where the match had its pause button, the
    // header says what this is.
    Node* pauseButton = view_->pauseButton();
    pauseButton->visible = false;
    newText(pauseButton->parent(), "Replay", ui::kWidth - 100, ui::kHeaderHeight / 2, 36, Align::Center, ui::kWhite);
    view_->venue()->onTap = [this](const TapEvent&) {
      showPanel(!panel_->visible || !player_->playing());
      return true;
    };
    buildPanel();
    showFrame();
  }

  void show(Phase phase) override {
    if (phase != Phase::Did) return;
    buttons_.setListening(true);
    if (player_ && !started_) {
      started_ = true;
      lastClockMs_ = services.clock.now();
      setPlaying(true);
    }
  }

  void destroy() override {
    stopMatchChannels();
    for (const char* sound : matchSounds::kAll) services.audio.release(sound);
  }

  bool key(const std::string& key) override {
    if (!ui::isBackKey(key)) return false;
    leave();
    return true;
  }

  void putAway() override {
    if (player_ && player_->playing()) setPlaying(false);
  }

  bool playing() const override { return player_ && player_->playing(); }

  void sync() override {
    if (!player_) return;
    const double now = services.clock.now();
    const double elapsed = std::max(0.0, now - lastClockMs_);
    lastClockMs_ = now;
    if (!player_->track().complete() && builds_) player_->buildFor(kBuildSliceMs, services.clock);
    builds_ = true;
    if (player_->playing() && !scrubbing_) {
      player_->advance(elapsed);
      playDueSounds();
      // The end of the match: it stands on its final picture, as the match did.
      if (!player_->playing()) setPlaying(false);
    }
    // A goal into the bottom goal comes near: the panel makes way for it (once; a tap
    // brings the panel back over it).
    const std::optional<TrackGoal> near = player_->goalWithin(kGoalClearMs);
    const bool goalNear = near && near->scorer == Side::away;
    const bool shown = panel_->visible && player_->playing() && !scrubbing_;
    if (shown && (now - panelShownAt_ > kPanelShownMs || (goalNear && !goalWasNear_))) showPanel(false);
    goalWasNear_ = goalNear;
    showFrame();
  }

private:
  std::string backLabel() const {
    // Onward to a competition's results after its match, back to a list, a menu or the
    // two-player pick otherwise.
    const bool back = returnTo_ == scene::replays || returnTo_ == scene::mainMenu || returnTo_ == scene::twoPlayers;
    return back ? std::string("Back") : std::string("Continue");
  }

  void buildPanel() {
    panel_ = newGroup(&view());
    Node* shade = newRect(panel_, ui::kWidth / 2, kPanelTop + kPanelHeight / 2, ui::kWidth, kPanelHeight, kPanelShade);
    shade->onTouch = [](const TouchEvent&) { return true; };  // taps between the controls stay in the panel
    time_ = newText(panel_, "0:00", kBarLeft - 30, kBarY, 36, Align::Right, ui::kWhite);
    // The whole match, as the bar's time will read on its final picture.
    const auto total = static_cast<double>(ReplayPlayer::shownSeconds(player_->track().expectedFrames() - 1));
    newText(panel_, clockText(total * 1000), kBarRight + 30, kBarY, 36, Align::Left, ui::kWhite);
    const float barWidth = kBarRight - kBarLeft;
    newRect(panel_, (kBarLeft + kBarRight) / 2, kBarY, barWidth, kBarHeight, kBarEmpty);
    ready_ = newRect(panel_, kBarLeft, kBarY, 0, kBarHeight, kBarReady);
    played_ = newRect(panel_, kBarLeft, kBarY, 0, kBarHeight, kBarPlayed);
    markers_ = newGroup(panel_);
    knob_ = newCircle(panel_, kBarLeft, kBarY, kKnobRadius, kBarPlayed);

    buttons_.add(panel_, "Pause", kPlayX, kRowY, kPlayW, kButtonH, [this] {
      ui::playButtonSound(services);
      setPlaying(!player_->playing());
    });
    for (std::size_t i = 0; i < ReplayPlayer::kSpeeds.size(); ++i)
      buttons_.add(panel_, kSpeedLabels[i], kFirstSpeedX + kSpeedGap * static_cast<float>(i), kRowY, kSpeedW, kButtonH,
                   [this, i] {
                     ui::playSelectionSound(services);
                     player_->setSpeed(i);
                     panelShownAt_ = services.clock.now();
                   });
    buttons_.add(panel_, "< Goal", kLowRowX[0], kLowRowY, kLowButtonW, kButtonH, [this] { jump(false); });
    buttons_.add(panel_, "Goal >", kLowRowX[1], kLowRowY, kLowButtonW, kButtonH, [this] { jump(true); });
#ifdef __EMSCRIPTEN__
    buttons_.add(panel_, "Save file", kLowRowX[2], kLowRowY, kLowButtonW, kButtonH, [this] { save(); });
#endif
    buttons_.add(panel_, backLabel(), kLowRowX.back(), kLowRowY, kLowButtonW, kButtonH, [this] { leave(); });

    // The bar takes a press even while the panel is hidden: the panel shows and the press
    // moves the replay at once, since the finger is already where the bar stands. (The
    // buttons, hidden, only bring the panel back: a press there could not have been meant.)
    // Its tap stays with it rather than going on to the pitch below, which would hide the
    // panel again.
    Node* catcher = newRect(&view(), (kBarLeft + kBarRight) / 2, kBarY, barWidth + 2 * kKnobRadius, kBarCatchHeight,
                            {0, 0, 0, 0});
    catcher->touchSize = kFingertip;
    catcher->onTouch = [this, catcher](const TouchEvent& e) { return scrub(e, catcher); };
    catcher->onTap = [](const TapEvent&) { return true; };
  }

  void showPanel(bool shown) {
    panel_->visible = shown;
    panelShownAt_ = services.clock.now();
  }

  // Playing or paused, as the player now is (at the end it has stopped by itself); Play at
  // the end starts the match again from its kick-off, without what still sounded of it.
  void setPlaying(bool playing) {
    if (playing) {
      if (player_->play()) stopMatchChannels();
    } else {
      player_->pause();
    }
    buttons_[kPlayButton].label()->setText(playing ? "Pause" : "Play");
    if (playing) {
      playDueSounds();
      if (services.audio.isPaused(kCrowdChannel)) services.audio.resume(kCrowdChannel);
    } else if (services.audio.isPlaying(kCrowdChannel)) {
      services.audio.pause(kCrowdChannel);
    }
    showPanel(true);
  }

  // Every sound of the frames played through, each once, as the match played them.
  void playDueSounds() {
    Audio& audio = services.audio;
    for (const TrackSound& s : player_->takeSounds()) {
      if (matchSounds::play(audio, s.type)) stopMatchChannels(kWhistleChannel);
      if (s.type == MatchEventType::quit) stopMatchChannels();
    }
  }

  // A moment reached without playing up to it sounds nothing; the crowd goes on.
  void movedTo() {
    panelShownAt_ = services.clock.now();
    const ReplayTrack& track = player_->track();
    if (player_->playing() && !services.audio.isPlaying(kCrowdChannel) && player_->position() < track.frames() - 1)
      services.audio.play(kCrowd, kCrowdChannel, -1);
  }

  bool scrub(const TouchEvent& e, Node* catcher) {
    if (e.phase == TouchEvent::Phase::Began && !panel_->visible) showPanel(true);
    if (!panel_->visible) return false;
    switch (e.phase) {
      case TouchEvent::Phase::Began:
        services.input.setFocus(catcher, e.id);
        scrubbing_ = true;
        break;
      case TouchEvent::Phase::Moved: break;
      case TouchEvent::Phase::Ended:
      case TouchEvent::Phase::Cancelled:
        services.input.releaseFocus(e.id);
        scrubbing_ = false;
        break;
    }
    const float fraction = std::clamp((e.x - kBarLeft) / (kBarRight - kBarLeft), 0.0f, 1.0f);
    player_->seek(fraction * static_cast<double>(player_->track().expectedFrames() - 1));
    movedTo();
    showFrame();
    return true;
  }

  // To a few seconds before the next goal after the moment shown, or before the previous one.
  void jump(bool forward) {
    ui::playButtonSound(services);
    if (forward ? player_->jumpToNextGoal() : (player_->jumpToPreviousGoal(), true)) movedTo();
    showFrame();
  }

  void showFrame() {
    const ReplayTrack& track = player_->track();
    const std::int64_t last = track.frames() - 1;
    const double position = player_->position();
    const std::int64_t at = player_->frame();
    const auto fraction = static_cast<float>(position - static_cast<double>(at));
    const MatchBodies& from = track.bodies(at);
    view_->show(at < last && fraction > 0 ? between(from, track.bodies(at + 1), fraction) : from);
    view_->show(track.header(at));

    const float barWidth = kBarRight - kBarLeft;
    const double total = static_cast<double>(std::max<std::int64_t>(1, track.expectedFrames() - 1));
    const auto playedWidth = static_cast<float>(position / total) * barWidth;
    const auto readyWidth = static_cast<float>(static_cast<double>(last) / total) * barWidth;
    played_->width = playedWidth;
    played_->x = kBarLeft + playedWidth / 2;
    ready_->width = readyWidth;
    ready_->x = kBarLeft + readyWidth / 2;
    knob_->x = kBarLeft + playedWidth;
    time_->setText(clockText(static_cast<double>(ReplayPlayer::shownSeconds(at)) * 1000));
    // Goals are marked as the track finds them.
    const auto& goals = track.goals();
    while (markedGoals_ < goals.size()) {
      const TrackGoal& g = goals[markedGoals_++];
      const auto x = kBarLeft + static_cast<float>(static_cast<double>(g.frame) / total) * barWidth;
      newCircle(markers_, x, kMarkerY, kMarkerRadius, g.scorer == Side::home ? kHomeMarker : kAwayMarker);
    }
    for (std::size_t i = 0; i < ReplayPlayer::kSpeeds.size(); ++i)
      buttons_[kFirstSpeedButton + i].label()->fill = i == player_->speed() ? ui::kRed : ui::kBlack;
  }

#ifdef __EMSCRIPTEN__
  // A download named by the match: "korvalo-replay-Peru-2-1-Spain.json".
  void save() {
    ui::playButtonSound(services);
    panelShownAt_ = services.clock.now();
    const Replay& r = player_->track().replay();
    const std::string name = "korvalo-replay-" + (r.setup.homeTeam.empty() ? "Home" : r.setup.homeTeam) + "-" +
                             std::to_string(r.end.homeGoals) + "-" + std::to_string(r.end.awayGoals) + "-" +
                             (r.setup.awayTeam.empty() ? "Away" : r.setup.awayTeam) + ".json";
    downloadFile(path_.empty() ? services.storage.documentPath(name_) : path_, name);
  }
#endif

  void stopMatchChannels(int except = 0) {
    for (int ch = kCrowdChannel; ch <= kHitChannel; ++ch)
      if (ch != except && (services.audio.isPlaying(ch) || services.audio.isPaused(ch))) services.audio.stop(ch);
  }

  void leave() {
    ui::playButtonSound(services);
    buttons_.setListening(false);
    stopMatchChannels();
    services.audio.resume(ui::kMusicChannel);
    SceneManager& scenes = services.scenes;
    // Built afresh for the next replay: the track of this one goes with it.
    if (!ui::leadTo(services, returnTo_, [this](bool on) { buttons_.setListening(on); })) return;
    scenes.removeScene(name());
  }

  static constexpr std::size_t kPlayButton = 0, kFirstSpeedButton = 1;

  std::string name_;  // the replay among the documents, or
  std::string path_;  // a file from outside them
  ReplayRead read_;
  SceneName returnTo_ = scene::replays;
  std::optional<ReplayPlayer> player_;
  std::optional<MatchView> view_;
  ui::ButtonSet buttons_;
  Node* panel_ = nullptr;
  Node* time_ = nullptr;
  Node* ready_ = nullptr;
  Node* played_ = nullptr;
  Node* knob_ = nullptr;
  Node* markers_ = nullptr;
  std::size_t markedGoals_ = 0;
  bool started_ = false;
  bool builds_ = false;  // from the second frame on
  bool goalWasNear_ = false;
  bool scrubbing_ = false;
  double lastClockMs_ = 0;
  double panelShownAt_ = 0;
};

}  // namespace

std::unique_ptr<Scene> makeReplayScreen(Services& s, const ReplayHandOff& handOff) {
  return std::make_unique<ReplayScreen>(s, handOff);
}

}  // namespace kv
