// The match-end overlay over the frozen match. The moment it is built the result is on
// record (the round document of a competition and the progress record, see
// recordPlayedMatch); its button leads on and clears the match scenes away. Below the
// panel, when the match was kept as a replay, "Replay" watches it first and then leads on
// the same way; the back key is the overlay's own button. A result that could not all be
// saved says so on the panel, and either button tries again first: the first press stays
// when the retry fails too, so the player can make room and press again; any press after
// that leads on all the same, the write skipped (what a competition still owes is counted
// once, later, see settleMatchCounts), so a full disk never keeps the player here.
#include "competition/competitionMatch.h"
#include "match/matchResult.h"
#include "platform/audio.h"
#include "platform/scenes.h"
#include "platform/session.h"
#include "platform/storage.h"
#include "scenes/matchesHandler/replayScreen.h"
#include "scenes/nextScene.h"
#include "scenes/ui/look.h"
#include "scenes/ui/notice.h"

namespace kv {
namespace {

// The panel sets the result apart from the frozen pitch beneath, where bodies stand on their
// kick-off spots after a goal. It is nearly as wide as the screen: a score line between two
// long names runs to a thousand units and more.
constexpr float kPanelW = ui::kWidth - 40, kPanelH = 800;
constexpr float kScoreLineWidth = kPanelW - 20;
constexpr float kHeadlineY = ui::kHeight / 2 - 248, kScoreLineY = kHeadlineY + 180, kButtonY = kScoreLineY + 290;
constexpr int kHeadlineSize = 120;
constexpr float kNotSavedY = kScoreLineY + 122;
constexpr int kNotSavedSize = 36;
constexpr float kReplayButtonY = ui::kHeight / 2 + kPanelH / 2 + 40 + ui::kListButtonH / 2;

class MatchEndOverlay : public Scene {
public:
  MatchEndOverlay(Services& s, ReplayHandOff& handOff) : Scene(s), handOff_(handOff) {}

  void create() override {
    match_ = takePlayedMatch(services.storage, services.session);
    saved_ = recordPlayedMatch(services.storage, match_);
    // The count is on record before the match is kept as a replay: a game killed between
    // the two writes keeps no replay of a match it never counted.
    if (Scene* match = services.scenes.current()) match->resultRecorded();
    texts_ = describeMatchEnd(match_.ended, match_.playerTeam);
    Node* v = &view();
    ui::modalPanel(v, "Match end", kPanelW, kPanelH);
    Node* headline = newText(v, texts_.headline, ui::kWidth / 2, kHeadlineY, kHeadlineSize, Align::Center, ui::kWhite);
    // A two-player headline names the winner ("Bosnia and Herzegovina wins").
    ui::fitWidth(headline, kScoreLineWidth);
    Node* scoreLine =
        newText(v, texts_.scoreLine, ui::kWidth / 2, kScoreLineY, texts_.scoreSize, Align::Center, ui::kWhite);
    // A line wider than the panel (a few pairs of long names) is fitted into it.
    ui::fitWidth(scoreLine, kScoreLineWidth);
    notSaved_ =
        newText(v, ui::notSavedText().message, ui::kWidth / 2, kNotSavedY, kNotSavedSize, Align::Center, ui::kWhite);
    notSaved_->visible = !saved_;
    buttons_.add(v, texts_.buttonLabel, ui::kWidth / 2, kButtonY, ui::kMenuButtonW, ui::kMenuButtonH,
                 [this] { leave(scene::sceneOf(texts_.next)); });
    replay_ = handOff_.lastReplay;
    if (!replay_.empty())
      buttons_.add(v, "Replay", ui::kWidth / 2, kReplayButtonY, ui::kListButtonW, ui::kListButtonH, [this] {
        handOff_.chosen = ReplayChoice{replay_, "", scene::sceneOf(texts_.next)};
        leave(scene::matchesHandler::replay);
      });
  }

  void show(Phase phase) override {
    if (phase == Phase::Did) buttons_.setListening(true);
  }

  bool key(const std::string& name) override { return ui::isBackKey(name) && buttons_.press(0); }

  void hide(Phase phase) override {
    // The menu music paused when the match was loaded.
    if (phase == Phase::Did) services.audio.resume(1);
  }

private:
  void leave(SceneName next) {
    ui::playButtonSound(services);
    if (!saved_) {
      saved_ = recordPlayedMatch(services.storage, match_);
      notSaved_->visible = !saved_;
      if (!saved_ && !retried_) {
        retried_ = true;
        return;
      }
    }
    buttons_.setListening(false);
    SceneManager& scenes = services.scenes;
    scenes.hideOverlay();  // discarded: the next match end reads everything afresh
    scenes.gotoScene(next);
    for (SceneName match : scene::matchesHandler::kMatches) scenes.removeScene(match);
  }

  ReplayHandOff& handOff_;
  PlayedMatch match_;
  bool saved_ = false;
  bool retried_ = false;  // a press has tried again and failed: the next one leads on
  Node* notSaved_ = nullptr;
  MatchEndTexts texts_;
  std::string replay_;
  ui::ButtonSet buttons_;
};

}  // namespace

std::unique_ptr<Scene> makeMatchEnd(Services& s, ReplayHandOff& handOff) {
  return std::make_unique<MatchEndOverlay>(s, handOff);
}

}  // namespace kv
