// The replay screen: a kept match watched again through the match's own view, with its
// sounds at their moments. Below the pitch, a panel of controls: play and pause, the four
// speeds, a bar over the whole match to scrub to any moment (goals marked on it), jumps to
// the previous and the next goal, and the way back. While it plays the panel hides after a
// few seconds; a tap on the pitch brings it back. The match is played again once, a slice
// each frame, into a track of pictures (see replayTrack.h), so every moment is at hand.
//
// Session (chooseReplay sets it): `replayFile` names the replay among the documents, or `replayPath` gives a file
// opened from outside them (the browser's file picker); `replayReturn` names the scene the
// way back leads to (the list when it names none). In the browser the panel can also save
// the replay to a file, as a download.
#include "scenes/matchesHandler/replayScreen.h"

#include "match/replayDocuments.h"
#include "match/replayTrack.h"
#include "platform/audio.h"
#include "platform/input.h"
#include "platform/scenes.h"
#include "platform/session.h"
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
#include <filesystem>
#include <optional>

namespace kv {
namespace {

using matchSounds::kCrowd, matchSounds::kCrowdChannel, matchSounds::kHitChannel, matchSounds::kWhistleChannel;

// Steps of the match played into the track each frame: a ten-minute match is ready in a
// quarter of a second, and no frame spends more than a few milliseconds on it.
constexpr int kBuildStepsPerFrame = 2400;
constexpr std::array<double, 4> kSpeeds = {0.5, 1, 2, 4};
constexpr std::array<const char*, 4> kSpeedLabels = {"0.5x", "1x", "2x", "4x"};
constexpr std::size_t kNormalSpeed = 1;
// A jump lands this long before the goal, so the move that made it is seen.
constexpr double kGoalLeadMs = 3000;
// Playing, the panel hides this long after the last touch on it.
constexpr double kPanelShownMs = 3000;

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
  explicit ReplayScreen(Services& s) : Scene(s) {
    services.audio.pause(ui::kMusicChannel);
    for (const char* sound : matchSounds::kAll) services.audio.load(sound);
    const std::string name = services.session.text("replayFile");
    path_ = services.session.text("replayPath");
    if (path_.empty()) path_ = (std::filesystem::path(services.storage.documentsDir()) / name).string();
    read_ = readReplayFile(path_);
    returnTo_ = scene::named(services.session.text("replayReturn")).value_or(scene::replays);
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
    track_.emplace(*read_.replay);
    track_->build(kBuildStepsPerFrame);
    view_.emplace(&view(), track_->replay().setup);
    // The panel has the replay's own controls; where the match had its pause button, the
    // header says what this is.
    Node* pauseButton = view_->pauseButton();
    pauseButton->visible = false;
    newText(pauseButton->parent(), "Replay", ui::kWidth - 100, ui::kHeaderHeight / 2, 36, Align::Center, ui::kWhite);
    view_->venue()->onTap = [this](const TapEvent&) {
      showPanel(!panel_->visible || !playing_);
      return true;
    };
    buildPanel();
    showFrame();
  }

  void show(Phase phase) override {
    if (phase != Phase::Did) return;
    buttons_.setListening(true);
    if (track_ && !started_) {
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
    if (playing_) setPlaying(false);
  }

  void sync() override {
    if (!track_) return;
    const double now = services.clock.now();
    const double elapsed = std::max(0.0, now - lastClockMs_);
    lastClockMs_ = now;
    if (!track_->complete()) track_->build(kBuildStepsPerFrame);
    if (playing_ && !scrubbing_) {
      const double last = static_cast<double>(track_->frames() - 1);
      const double next = std::min(last, position_ + elapsed / stepTimeMs(1) * kSpeeds[speed_]);
      soundsUpTo(next);
      position_ = next;
      // The end of the match: it stands on its final picture, as the match did.
      if (track_->complete() && position_ >= last) setPlaying(false);
    }
    if (playing_ && panel_->visible && now - panelShownAt_ > kPanelShownMs && !scrubbing_) showPanel(false);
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
    newText(panel_, clockText(ReplayTrack::timeMs(track_->expectedFrames() - 1)), kBarRight + 30, kBarY, 36,
            Align::Left, ui::kWhite);
    const float barWidth = kBarRight - kBarLeft;
    newRect(panel_, (kBarLeft + kBarRight) / 2, kBarY, barWidth, kBarHeight, kBarEmpty);
    ready_ = newRect(panel_, kBarLeft, kBarY, 0, kBarHeight, kBarReady);
    played_ = newRect(panel_, kBarLeft, kBarY, 0, kBarHeight, kBarPlayed);
    markers_ = newGroup(panel_);
    knob_ = newCircle(panel_, kBarLeft, kBarY, kKnobRadius, kBarPlayed);
    Node* catcher =
        newRect(panel_, (kBarLeft + kBarRight) / 2, kBarY, barWidth + 2 * kKnobRadius, kBarCatchHeight, {0, 0, 0, 0});
    catcher->onTouch = [this, catcher](const TouchEvent& e) { return scrub(e, catcher); };

    buttons_.add(panel_, "Pause", kPlayX, kRowY, kPlayW, kButtonH, [this] {
      ui::playButtonSound(services);
      setPlaying(!playing_);
    });
    for (std::size_t i = 0; i < kSpeeds.size(); ++i)
      buttons_.add(panel_, kSpeedLabels[i], kFirstSpeedX + kSpeedGap * static_cast<float>(i), kRowY, kSpeedW, kButtonH,
                   [this, i] {
                     ui::playSelectionSound(services);
                     speed_ = i;
                     panelShownAt_ = services.clock.now();
                   });
    buttons_.add(panel_, "< Goal", kLowRowX[0], kLowRowY, kLowButtonW, kButtonH, [this] { jump(false); });
    buttons_.add(panel_, "Goal >", kLowRowX[1], kLowRowY, kLowButtonW, kButtonH, [this] { jump(true); });
#ifdef __EMSCRIPTEN__
    buttons_.add(panel_, "Save file", kLowRowX[2], kLowRowY, kLowButtonW, kButtonH, [this] { save(); });
#endif
    buttons_.add(panel_, backLabel(), kLowRowX.back(), kLowRowY, kLowButtonW, kButtonH, [this] { leave(); });
  }

  void showPanel(bool shown) {
    panel_->visible = shown;
    panelShownAt_ = services.clock.now();
  }

  void setPlaying(bool playing) {
    const double last = static_cast<double>(track_->frames() - 1);
    // Play at the end starts the match again from its kick-off.
    if (playing && track_->complete() && position_ >= last) {
      position_ = 0;
      soundedUpTo_ = -1;
      stopMatchChannels();
    }
    playing_ = playing;
    buttons_[kPlayButton].label()->setText(playing ? "Pause" : "Play");
    if (playing) {
      soundsUpTo(position_);
      if (services.audio.isPaused(kCrowdChannel)) services.audio.resume(kCrowdChannel);
    } else if (services.audio.isPlaying(kCrowdChannel)) {
      services.audio.pause(kCrowdChannel);
    }
    showPanel(true);
  }

  // Every sound of the frames up to `position`, each once, as the match played them.
  void soundsUpTo(double position) {
    const auto upTo = static_cast<std::int64_t>(std::floor(position));
    Audio& audio = services.audio;
    for (const TrackSound& s : track_->sounds()) {
      if (s.frame <= soundedUpTo_ || s.frame > upTo) continue;
      if (matchSounds::play(audio, s.type)) stopMatchChannels(kWhistleChannel);
      if (s.type == MatchEventType::quit) stopMatchChannels();
    }
    soundedUpTo_ = std::max(soundedUpTo_, upTo);
  }

  // A moment reached without playing up to it sounds nothing; the crowd goes on.
  void moveTo(double position) {
    position_ = std::clamp(position, 0.0, static_cast<double>(track_->frames() - 1));
    soundedUpTo_ = static_cast<std::int64_t>(std::floor(position_));
    panelShownAt_ = services.clock.now();
    if (playing_ && !services.audio.isPlaying(kCrowdChannel) && position_ < track_->frames() - 1)
      services.audio.play(kCrowd, kCrowdChannel, -1);
  }

  bool scrub(const TouchEvent& e, Node* catcher) {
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
    moveTo(fraction * static_cast<double>(track_->expectedFrames() - 1));
    showFrame();
    return true;
  }

  // To a few seconds before the next goal after the moment shown, or before the previous one.
  void jump(bool forward) {
    ui::playButtonSound(services);
    const double lead = kGoalLeadMs / stepTimeMs(1);
    const auto& goals = track_->goals();
    std::optional<double> to;
    if (forward) {
      for (const TrackGoal& g : goals)
        if (g.frame - lead > position_ + 1) {
          to = std::max(0.0, g.frame - lead);
          break;
        }
    } else {
      // Pressed again within a second of a jump, it goes on to the goal before.
      for (auto it = goals.rbegin(); it != goals.rend(); ++it)
        if (it->frame - lead < position_ - lead / 3) {
          to = std::max(0.0, it->frame - lead);
          break;
        }
      if (!to) to = 0.0;
    }
    if (to) moveTo(*to);
    showFrame();
  }

  void showFrame() {
    const std::int64_t last = track_->frames() - 1;
    // The clock's frame times do not add up exactly: a step all but reached is reached.
    const auto at = static_cast<std::int64_t>(std::floor(position_ + 1e-6));
    const auto fraction = static_cast<float>(position_ - static_cast<double>(at));
    const MatchBodies& from = track_->bodies(at);
    view_->show(at < last && fraction > 0 ? between(from, track_->bodies(at + 1), fraction) : from);
    view_->show(track_->header(at));

    const float barWidth = kBarRight - kBarLeft;
    const double total = static_cast<double>(std::max<std::int64_t>(1, track_->expectedFrames() - 1));
    const auto playedWidth = static_cast<float>(position_ / total) * barWidth;
    const auto readyWidth = static_cast<float>(static_cast<double>(last) / total) * barWidth;
    played_->width = playedWidth;
    played_->x = kBarLeft + playedWidth / 2;
    ready_->width = readyWidth;
    ready_->x = kBarLeft + readyWidth / 2;
    knob_->x = kBarLeft + playedWidth;
    time_->setText(clockText(ReplayTrack::timeMs(at)));
    // Goals are marked as the track finds them.
    const auto& goals = track_->goals();
    while (markedGoals_ < goals.size()) {
      const TrackGoal& g = goals[markedGoals_++];
      const auto x = kBarLeft + static_cast<float>(static_cast<double>(g.frame) / total) * barWidth;
      newCircle(markers_, x, kMarkerY, kMarkerRadius, g.scorer == Side::home ? kHomeMarker : kAwayMarker);
    }
    for (std::size_t i = 0; i < kSpeeds.size(); ++i)
      buttons_[kFirstSpeedButton + i].label()->fill = i == speed_ ? ui::kRed : ui::kBlack;
  }

#ifdef __EMSCRIPTEN__
  // A download named by the match: "korvalo-replay-Peru-2-1-Spain.json".
  void save() {
    ui::playButtonSound(services);
    panelShownAt_ = services.clock.now();
    const Replay& r = track_->replay();
    const std::string name = "korvalo-replay-" + (r.setup.homeTeam.empty() ? "Home" : r.setup.homeTeam) + "-" +
                             std::to_string(r.end.homeGoals) + "-" + std::to_string(r.end.awayGoals) + "-" +
                             (r.setup.awayTeam.empty() ? "Away" : r.setup.awayTeam) + ".json";
    downloadFile(path_, name);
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

  std::string path_;  // the replay's file
  ReplayRead read_;
  SceneName returnTo_ = scene::replays;
  std::optional<ReplayTrack> track_;
  std::optional<MatchView> view_;
  ui::ButtonSet buttons_;
  Node* panel_ = nullptr;
  Node* time_ = nullptr;
  Node* ready_ = nullptr;
  Node* played_ = nullptr;
  Node* knob_ = nullptr;
  Node* markers_ = nullptr;
  std::size_t markedGoals_ = 0;
  double position_ = 0;  // frames from the kick-off; between two frames when slowed down
  std::int64_t soundedUpTo_ = -1;
  std::size_t speed_ = kNormalSpeed;
  bool playing_ = false;
  bool started_ = false;
  bool scrubbing_ = false;
  double lastClockMs_ = 0;
  double panelShownAt_ = 0;
};

}  // namespace

std::unique_ptr<Scene> makeReplayScreen(Services& s) { return std::make_unique<ReplayScreen>(s); }

void chooseReplay(Session& session, const std::string& name, const std::string& path, SceneName back) {
  session.set("replayFile", name);
  session.set("replayPath", path);
  session.set("replayReturn", std::string(back));
}

}  // namespace kv
